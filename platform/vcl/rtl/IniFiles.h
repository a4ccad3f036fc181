// INI files: sections of key=value lines.
//
// Section and key names compare case-insensitively; blanks around names and
// values are not part of them.  Writing changes only the line of the key (or
// adds it, and its section, when missing): every other byte of the file —
// other keys, comments (";" and "#"), blank lines, their order and line
// breaks — stays as it was.
//
// TIniFile works on the disk as the Windows profile functions do: each read
// looks at the file as it is now, each write reaches the disk at once.  A
// write replaces the file atomically (a temporary file in the same folder,
// flushed, then renamed over the original), so the file is always either
// the old or the new version; a failed write raises EIniFileException
// "Unable to write to %s" and leaves the original untouched, and so does a
// write to a file whose owner may not write it.
//
// Only a file that does not exist reads as empty.  A file that exists but
// cannot be read, is no regular file (a folder, a pipe, a device) or is
// larger than kMaxIniFileSize raises EIniFileException "Unable to read %s:
// <reason>" on every read and write, so that a write never replaces a file
// whose content it could not see.
#pragma once

#include <string>
#include <vector>

#include "vcl/rtl/System.h"

class TStrings;

// The largest INI file TIniFile reads: 64 MiB.
inline constexpr long long kMaxIniFileSize = 64ll << 20;

// The text of an INI file and the edits on it, without any file access.
class TIniDocument {
public:
  explicit TIniDocument(std::string Bytes = {});

  // The document as bytes: the original bytes plus the edits made.
  std::string Bytes() const;

  // True and the value when the key exists in the section.
  bool Find(const std::string& Section, const std::string& Ident, std::string& Value) const;
  // Raises EIniFileException for names or values that the file could not
  // hold as given: line breaks or NUL anywhere, "]" in a section name, "="
  // in a key, a key that is empty or starts with "[", ";" or "#".
  void Write(const std::string& Section, const std::string& Ident, const std::string& Value);
  // Return whether anything was removed.
  bool EraseSection(const std::string& Section);
  bool DeleteKey(const std::string& Section, const std::string& Ident);

  bool SectionExists(const std::string& Section) const;
  // In file order, each name once (as first spelt).
  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(const std::string& Section) const;

private:
  enum class Kind { Blank, Comment, Section, Key, Other };
  struct Line {
    std::string text;        // without its line break
    std::string terminator;  // "\r\n", "\n" or "" for a last line without one
  };
  struct Parsed {
    Kind kind = Kind::Other;
    std::string name;   // section or key name, trimmed
    std::string value;  // key value, trimmed
  };
  static Parsed Parse(const std::string& text);
  // Indexes of the lines that belong to sections named Section (headers
  // excluded), in order; HeaderIndex gets the first header or -1.
  std::vector<int> SectionLines(const std::string& Section, int* HeaderIndex) const;
  std::string NewLineBreak() const;

  std::string byteOrderMark_;  // kept apart so that no edit can lose it
  std::vector<Line> lines_;
};

// The typed reading and writing shared by INI file kinds, over their string
// operations.
class TCustomIniFile : public TObject {
  KX_CLASS(TCustomIniFile, TObject)
public:
  explicit TCustomIniFile(std::string FileName) : fileName_(std::move(FileName)) {}
  ~TCustomIniFile() override = default;

  const std::string& FileName() const { return fileName_; }

  virtual std::string ReadString(const std::string& Section, const std::string& Ident,
                                 const std::string& Default) = 0;
  virtual void WriteString(const std::string& Section, const std::string& Ident,
                           const std::string& Value) = 0;
  // Fills Strings with the key names / section names / "key=value" lines.
  virtual void ReadSection(const std::string& Section, TStrings* Strings) = 0;
  virtual void ReadSections(TStrings* Strings) = 0;
  virtual void ReadSectionValues(const std::string& Section, TStrings* Strings);
  virtual void EraseSection(const std::string& Section) = 0;
  virtual void DeleteKey(const std::string& Section, const std::string& Ident) = 0;
  // Makes sure every write has reached the file.
  virtual void UpdateFile() = 0;

  virtual bool SectionExists(const std::string& Section);
  virtual bool ValueExists(const std::string& Section, const std::string& Ident);

  // Decimal or hexadecimal ("$1F", "0x1F"); anything else gives Default.
  int ReadInteger(const std::string& Section, const std::string& Ident, int Default);
  void WriteInteger(const std::string& Section, const std::string& Ident, int Value);
  // A number other than 0 is true; written as "1" and "0".
  bool ReadBool(const std::string& Section, const std::string& Ident, bool Default);
  void WriteBool(const std::string& Section, const std::string& Ident, bool Value);
  double ReadFloat(const std::string& Section, const std::string& Ident, double Default);
  void WriteFloat(const std::string& Section, const std::string& Ident, double Value);

private:
  std::string fileName_;
};

class TIniFile : public TCustomIniFile {
  KX_CLASS(TIniFile, TCustomIniFile)
public:
  explicit TIniFile(const std::string& FileName) : TCustomIniFile(FileName) {}
  ~TIniFile() override = default;

  std::string ReadString(const std::string& Section, const std::string& Ident,
                         const std::string& Default) override;
  void WriteString(const std::string& Section, const std::string& Ident,
                   const std::string& Value) override;
  void ReadSection(const std::string& Section, TStrings* Strings) override;
  void ReadSections(TStrings* Strings) override;
  void ReadSectionValues(const std::string& Section, TStrings* Strings) override;
  void EraseSection(const std::string& Section) override;
  void DeleteKey(const std::string& Section, const std::string& Ident) override;
  // Writes go to the disk as they happen, so there is nothing left to do.
  void UpdateFile() override {}
  bool SectionExists(const std::string& Section) override;

private:
  // The file as it is on the disk now; a missing or unreadable file is empty.
  TIniDocument Load() const;
  // Replaces the file with Document when its bytes differ from Before.
  void Store(const TIniDocument& Document, const std::string& Before) const;
};
