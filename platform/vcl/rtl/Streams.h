// Streams: the abstract byte stream and its file, memory and string kinds.
//
// Positions and sizes are 64-bit.  Read and Write move as many bytes as they
// can and return the count; ReadBuffer and WriteBuffer insist on the whole
// count and raise EReadError / EWriteError otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/rtl/System.h"

enum TSeekOrigin { soBeginning, soCurrent, soEnd };
// The older origin names; the same values.
inline constexpr TSeekOrigin soFromBeginning = soBeginning;
inline constexpr TSeekOrigin soFromCurrent = soCurrent;
inline constexpr TSeekOrigin soFromEnd = soEnd;

class TStream : public TObject {
  KX_CLASS(TStream, TObject)
public:
  ~TStream() override = default;

  // Reads up to Count bytes at the position; returns how many were read.
  virtual std::int64_t Read(void* Buffer, std::int64_t Count) = 0;
  // Writes up to Count bytes at the position; returns how many were written.
  virtual std::int64_t Write(const void* Buffer, std::int64_t Count) = 0;
  // Moves the position; returns the new position, or -1 when the stream
  // cannot move there.
  virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;

  // Reads or writes exactly Count bytes, else raises EReadError
  // "Stream read error" / EWriteError "Stream write error".
  void ReadBuffer(void* Buffer, std::int64_t Count);
  void WriteBuffer(const void* Buffer, std::int64_t Count);

  // Copies Count bytes from Source's position; Count 0 copies all of
  // Source from its beginning.  Returns the bytes copied.
  std::int64_t CopyFrom(TStream* Source, std::int64_t Count);

  std::int64_t Position();
  void SetPosition(std::int64_t Value);
  virtual std::int64_t Size();
  // Streams that cannot change size raise EStreamError.
  virtual void SetSize(std::int64_t NewSize);
};

// Open modes: one access mode, optionally or-ed with one share mode.  Share
// modes are accepted for compatibility; Linux files are not locked.
inline constexpr unsigned fmCreate = 0xFF00;
inline constexpr unsigned fmOpenRead = 0x0000;
inline constexpr unsigned fmOpenWrite = 0x0001;
inline constexpr unsigned fmOpenReadWrite = 0x0002;
inline constexpr unsigned fmShareCompat = 0x0000;
inline constexpr unsigned fmShareExclusive = 0x0010;
inline constexpr unsigned fmShareDenyWrite = 0x0020;
inline constexpr unsigned fmShareDenyRead = 0x0030;
inline constexpr unsigned fmShareDenyNone = 0x0040;

// A stream over an open file descriptor; the descriptor stays the caller's.
class THandleStream : public TStream {
  KX_CLASS(THandleStream, TStream)
public:
  explicit THandleStream(int Handle) : handle_(Handle) {}

  int Handle() const { return handle_; }

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  void SetSize(std::int64_t NewSize) override;

protected:
  int handle_ = -1;
};

// A stream over a named file.  fmCreate creates or empties the file; a file
// that cannot be opened raises EFOpenError "Cannot open file "%s". %s", one
// that cannot be created EFCreateError "Cannot create file "%s". %s".
class TFileStream : public THandleStream {
  KX_CLASS(TFileStream, THandleStream)
public:
  TFileStream(const std::string& FileName, unsigned Mode);
  ~TFileStream() override;

  const std::string& FileName() const { return fileName_; }

private:
  std::string fileName_;
};

// A stream over a block of memory it does not own: reads and seeks, but
// neither writes nor changes size (TResourceStream builds on it).
class TCustomMemoryStream : public TStream {
  KX_CLASS(TCustomMemoryStream, TStream)
public:
  void* Memory() const { return memory_; }

  std::int64_t Read(void* Buffer, std::int64_t Count) override;
  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;
  std::int64_t Size() override { return size_; }

  void SaveToStream(TStream* Stream);
  void SaveToFile(const std::string& FileName);

protected:
  // Points the stream at Size bytes at Ptr; the position is kept.
  void SetPointer(void* Ptr, std::int64_t Size);

  std::int64_t position_ = 0;

private:
  void* memory_ = nullptr;
  std::int64_t size_ = 0;
};

// A growable stream in memory.  Memory() stays valid until the next write
// or SetSize that grows the stream.
class TMemoryStream : public TCustomMemoryStream {
  KX_CLASS(TMemoryStream, TCustomMemoryStream)
public:
  TMemoryStream() = default;
  ~TMemoryStream() override;

  std::int64_t Write(const void* Buffer, std::int64_t Count) override;
  void SetSize(std::int64_t NewSize) override;
  void Clear();

  void LoadFromStream(TStream* Stream);
  void LoadFromFile(const std::string& FileName);

  std::int64_t Capacity() const { return capacity_; }

private:
  void Reserve(std::int64_t NewCapacity);

  std::int64_t capacity_ = 0;
};

// A memory stream initialised from and readable as a string.
class TStringStream : public TMemoryStream {
  KX_CLASS(TStringStream, TMemoryStream)
public:
  explicit TStringStream(const std::string& AString = {});

  std::string DataString();
  // Reads up to Count bytes at the position as a string.
  std::string ReadString(std::int64_t Count);
  void WriteString(const std::string& AString);
};
