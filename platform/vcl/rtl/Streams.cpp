/*
 * Implements streams over file handles and memory blocks behind a common Read, Write and Seek. The
 * base class builds exact transfers, copying, Position and Size from those three, so a descendant
 * gets them by overriding the primitives. Read and Write report a shortfall by their count, and
 * ReadBuffer and WriteBuffer turn it into an exception. Memory streams share a pointer, size and
 * position; TMemoryStream adds a capacity and owns its block.
 */
#include "vcl/rtl/Streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include "vcl/rtl/SysUtils.h"
#include "vcl/rtl/RTLConsts.h"

// ---- TStream ---------------------------------------------------------------

void TStream::ReadBuffer(void* Buffer, std::int64_t Count) {
  // A short read has already moved the position and filled part of Buffer by the time this raises.
  if (Count != 0 && Read(Buffer, Count) != Count) throw EReadError(SReadError);
}

void TStream::WriteBuffer(const void* Buffer, std::int64_t Count) {
  if (Count != 0 && Write(Buffer, Count) != Count) throw EWriteError(SWriteError);
}

std::int64_t TStream::CopyFrom(TStream* Source, std::int64_t Count) {
  // A Count of 0 asks for the whole source from its start; another Count copies from the source's
  // current position.
  if (Count == 0) {
    Source->SetPosition(0);
    Count = Source->Size();
  }
  constexpr std::int64_t kChunk = 64 * 1024;
  char buffer[kChunk];
  const std::int64_t total = Count;
  while (Count > 0) {
    // Copying 150000 bytes takes chunks of 65536, 65536 and 18928. If a later chunk fails, the
    // earlier ones stay written.
    const std::int64_t n = std::min(Count, kChunk);
    Source->ReadBuffer(buffer, n);
    WriteBuffer(buffer, n);
    Count -= n;
  }
  return total;
}

std::int64_t TStream::Position() { return Seek(0, soCurrent); }

void TStream::SetPosition(std::int64_t Value) { Seek(Value, soBeginning); }

std::int64_t TStream::Size() {
  const std::int64_t here = Seek(0, soCurrent);
  const std::int64_t size = Seek(0, soEnd);
  // Measuring moves the position to the end, so it has to be put back for the caller's next read
  // or write.
  Seek(here, soBeginning);
  return size;
}

void TStream::SetSize(std::int64_t) {
  throw EStreamError(std::string("Stream of class ") + ClassName() + " cannot change its size");
}

// ---- THandleStream ---------------------------------------------------------

namespace {
// POSIX read/write may move fewer bytes than asked and may be interrupted;
// the framework's contract is "as many as possible".
template <class Op>
std::int64_t TransferAll(Op op, std::int64_t Count) {
  std::int64_t done = 0;
  while (done < Count) {
    const std::size_t chunk =
        static_cast<std::size_t>(std::min<std::int64_t>(Count - done, 1 << 30));
    const ssize_t n = op(done, chunk);
    // An interrupted call moved nothing, so it is repeated at the same offset.
    if (n < 0 && errno == EINTR) continue;
    // Zero is end of file when reading and a negative value an error; either way the caller gets
    // the bytes moved so far.
    if (n <= 0) break;
    done += n;
  }
  return done;
}
}  // namespace

std::int64_t THandleStream::Read(void* Buffer, std::int64_t Count) {
  if (Count <= 0 || handle_ < 0) return 0;
  char* out = static_cast<char*>(Buffer);
  return TransferAll(
      [&](std::int64_t done, std::size_t chunk) { return ::read(handle_, out + done, chunk); },
      Count);
}

std::int64_t THandleStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0 || handle_ < 0) return 0;
  const char* in = static_cast<const char*>(Buffer);
  return TransferAll(
      [&](std::int64_t done, std::size_t chunk) { return ::write(handle_, in + done, chunk); },
      Count);
}

std::int64_t THandleStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  const int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
  return ::lseek(handle_, static_cast<off_t>(Offset), whence);
}

void THandleStream::SetSize(std::int64_t NewSize) {
  if (NewSize < 0 || ::ftruncate(handle_, static_cast<off_t>(NewSize)) != 0)
    throw EStreamError(SWriteError);
  // ftruncate leaves the file offset alone, so after a cut it may lie past the end, and a later
  // write there would leave a gap.
  if (Position() > NewSize) Seek(0, soEnd);
}

// ---- TFileStream -----------------------------------------------------------

TFileStream::TFileStream(const std::string& FileName, unsigned Mode)
    : THandleStream(-1), fileName_(FileName) {
  // Creating opens for reading and writing and empties an existing file; the low mode bits play no
  // part here.
  if ((Mode & 0xFF00) == fmCreate) {
    handle_ = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (handle_ < 0)
      throw EFCreateError::CreateFmt(SFCreateErrorEx, {FileName, SysErrorMessage(errno)});
    return;
  }
  int flags = O_CLOEXEC;
  switch (Mode & 0x3) {
    case fmOpenWrite: flags |= O_WRONLY; break;
    case fmOpenReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
  }
  handle_ = ::open(FileName.c_str(), flags);
  // Saved at once, because fstat and close below may overwrite errno before the message is built.
  int error = errno;
  if (handle_ >= 0) {
    // open() succeeds on a directory for reading; a file stream needs a file.
    struct stat info {};
    if (::fstat(handle_, &info) == 0 && S_ISDIR(info.st_mode)) {
      ::close(handle_);
      // The destructor does not run when a constructor throws, so the descriptor is closed here;
      // -1 then leads into the common error below.
      handle_ = -1;
      error = EISDIR;
    }
  }
  if (handle_ < 0)
    throw EFOpenError::CreateFmt(SFOpenErrorEx, {FileName, SysErrorMessage(error)});
}

TFileStream::~TFileStream() {
  if (handle_ >= 0) ::close(handle_);
}

// ---- TCustomMemoryStream ---------------------------------------------------

void TCustomMemoryStream::SetPointer(void* Ptr, std::int64_t Size) {
  // Only records the block: nothing is copied or freed, and the position stays as it was.
  memory_ = Ptr;
  size_ = Size;
}

std::int64_t TCustomMemoryStream::Read(void* Buffer, std::int64_t Count) {
  if (Count <= 0 || position_ < 0 || position_ >= size_) return 0;
  // With 10 bytes held and the position at 7, a request for 5 yields 3.
  const std::int64_t n = std::min(Count, size_ - position_);
  std::memcpy(Buffer, static_cast<const char*>(memory_) + position_, static_cast<std::size_t>(n));
  position_ += n;
  return n;
}

// The base accepts no bytes, so WriteBuffer on it raises EWriteError for a nonzero count unless a
// descendant overrides this.
std::int64_t TCustomMemoryStream::Write(const void*, std::int64_t) { return 0; }

std::int64_t TCustomMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  std::int64_t base = Origin == soBeginning ? 0 : Origin == soCurrent ? position_ : size_;
  std::int64_t target = 0;
  // A target before the start or beyond 64 bits returns -1 and keeps the old position. One past
  // the end is accepted: Read then returns 0, and TMemoryStream's Write fills the gap.
  if (__builtin_add_overflow(base, Offset, &target) || target < 0) return -1;
  position_ = target;
  return position_;
}

void TCustomMemoryStream::SaveToStream(TStream* Stream) {
  // Writes the whole block whatever the position, and does not move it.
  if (size_ > 0) Stream->WriteBuffer(memory_, size_);
}

void TCustomMemoryStream::SaveToFile(const std::string& FileName) {
  TFileStream file(FileName, fmCreate);
  SaveToStream(&file);
}

// ---- TMemoryStream ---------------------------------------------------------

TMemoryStream::~TMemoryStream() { std::free(Memory()); }

void TMemoryStream::Reserve(std::int64_t NewCapacity) {
  if (NewCapacity <= capacity_) return;
  // Grow geometrically so that many small writes stay linear overall.
  std::int64_t grown = std::max<std::int64_t>(NewCapacity, capacity_ + capacity_ / 2);
  // Rounds up to a multiple of 4096: a first request for 10 bytes gets 4096, and one for 8193 with
  // 8192 in hand gets 12288.
  grown = (grown + 0xFFF) & ~std::int64_t{0xFFF};
  void* block = nullptr;
  if (grown > 0 && static_cast<std::uint64_t>(grown) <= std::numeric_limits<std::size_t>::max() / 2)
    block = std::realloc(Memory(), static_cast<std::size_t>(grown));
  // A failed realloc leaves the old block intact, and no field has changed yet, so the contents
  // survive the exception.
  if (!block) throw EStreamError(SMemoryStreamError);
  capacity_ = grown;
  // realloc may have moved the block, so pointers taken from Memory() earlier are no longer valid.
  SetPointer(block, Size());
}

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count) {
  if (Count <= 0 || position_ < 0) return 0;
  std::int64_t end = 0;
  if (__builtin_add_overflow(position_, Count, &end))
    throw EStreamError(SMemoryStreamError);
  // With size 10 and position 20, writing 5 bytes sets the size to 25; SetSize zeroes 10..24 and
  // the copy then fills 20..24.
  if (end > Size()) SetSize(end);
  std::memcpy(static_cast<char*>(Memory()) + position_, Buffer, static_cast<std::size_t>(Count));
  position_ = end;
  return Count;
}

void TMemoryStream::SetSize(std::int64_t NewSize) {
  if (NewSize < 0) throw EStreamError(SWriteError);
  const std::int64_t oldSize = Size();
  Reserve(NewSize);
  // Bytes that come into being (growing, or a write past the end) read as
  // zero rather than whatever the allocator left there.
  if (NewSize > oldSize)
    std::memset(static_cast<char*>(Memory()) + oldSize, 0,
                static_cast<std::size_t>(NewSize - oldSize));
  // Shrinking lowers only the size; the capacity stays for later growth until Clear releases it.
  SetPointer(Memory(), NewSize);
  if (position_ > NewSize) position_ = NewSize;
}

void TMemoryStream::Clear() {
  std::free(Memory());
  // The null pointer keeps the destructor from freeing the block twice, and lets the next realloc
  // allocate afresh.
  SetPointer(nullptr, 0);
  capacity_ = 0;
  position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* Stream) {
  Stream->SetPosition(0);
  const std::int64_t count = Stream->Size();
  // The old contents are given up before reading, so a failed read does not bring them back.
  SetSize(count);
  if (count != 0) Stream->ReadBuffer(Memory(), count);
  position_ = 0;
}

void TMemoryStream::LoadFromFile(const std::string& FileName) {
  // Opening comes first, so a file that cannot be opened raises while the current contents are
  // still untouched.
  TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&file);
}

// ---- TStringStream ---------------------------------------------------------

TStringStream::TStringStream(const std::string& AString) {
  WriteString(AString);
  // Writing left the position at the end; rewinding lets the first read start at the text's
  // beginning.
  position_ = 0;
}

std::string TStringStream::DataString() {
  // Takes all bytes by length, whatever the position, so embedded zero bytes are kept.
  return std::string(static_cast<const char*>(Memory()), static_cast<std::size_t>(Size()));
}

std::string TStringStream::ReadString(std::int64_t Count) {
  if (Count <= 0 || position_ < 0 || position_ >= Size()) return {};
  // Sized by what remains, so an oversized Count is harmless: "hello" at position 3 with Count 10
  // gives "lo".
  std::string result(static_cast<std::size_t>(std::min(Count, Size() - position_)), '\0');
  Read(result.data(), static_cast<std::int64_t>(result.size()));
  return result;
}

void TStringStream::WriteString(const std::string& AString) {
  // Stores the bare bytes at the current position, with no length or terminator, so a reader must
  // know how many to ask for.
  WriteBuffer(AString.data(), static_cast<std::int64_t>(AString.size()));
}
