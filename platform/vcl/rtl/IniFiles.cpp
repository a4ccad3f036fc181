/*
 * Reads and edits INI text line by line and saves it by swapping in a complete new file.
 * TIniDocument splits the bytes into lines that keep their own line breaks, and its lookups and
 * edits classify lines with Parse on each call instead of keeping a parsed tree. TIniFile holds no
 * content between calls: a read loads a fresh document, and a change loads, edits and hands the
 * result to Store, which calls ReplaceFile if the bytes differ. TCustomIniFile converts numbers
 * and flags to and from the strings those calls carry.
 */
#include "vcl/rtl/IniFiles.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "vcl/rtl/StringList.h"
#include "vcl/rtl/SysUtils.h"
#include "vcl/rtl/RTLConsts.h"

// ---- TIniDocument ----------------------------------------------------------

TIniDocument::TIniDocument(std::string Bytes) {
  std::size_t pos = 0;
  // A UTF-8 byte-order mark belongs to the file, not to its first line.
  if (Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    byteOrderMark_ = Bytes.substr(0, 3);
    pos = 3;
  }
  const std::size_t n = Bytes.size();
  while (pos < n) {
    const std::size_t newline = Bytes.find('\n', pos);
    // Text after the last newline becomes a line with an empty terminator. Input that ends in a
    // newline gets no extra empty line, so Bytes() gives back exactly what came in.
    if (newline == std::string::npos) {
      lines_.push_back({Bytes.substr(pos), ""});
      break;
    }
    std::size_t end = newline;
    std::string terminator = "\n";
    if (end > pos && Bytes[end - 1] == '\r') {
      --end;
      terminator = "\r\n";
    }
    lines_.push_back({Bytes.substr(pos, end - pos), terminator});
    pos = newline + 1;
  }
}

std::string TIniDocument::Bytes() const {
  std::string result = byteOrderMark_;
  for (const Line& line : lines_) {
    result += line.text;
    result += line.terminator;
  }
  return result;
}

// Classifies a line by its first nonblank character, then by the first "=": "a=b=c" is key a with
// value b=c, and text after "]" in a header is ignored. A "[" without "]" or a line with nothing
// before "=" stays Other, so it is kept in the file but not found as a key.
TIniDocument::Parsed TIniDocument::Parse(const std::string& text) {
  Parsed p;
  const std::string t = Trim(text);
  if (t.empty()) {
    p.kind = Kind::Blank;
  } else if (t[0] == ';' || t[0] == '#') {
    p.kind = Kind::Comment;
  } else if (t[0] == '[') {
    const std::size_t close = t.find(']');
    if (close != std::string::npos) {
      p.kind = Kind::Section;
      p.name = Trim(std::string_view(t).substr(1, close - 1));
    }
  } else if (const std::size_t eq = t.find('='); eq != std::string::npos) {
    p.name = Trim(std::string_view(t).substr(0, eq));
    if (!p.name.empty()) {
      p.kind = Kind::Key;
      p.value = Trim(std::string_view(t).substr(eq + 1));
    }
  }
  return p;
}

// Headers with the same name act as one section: each header switches inSection on or off, so
// lines under a repeated [A] are gathered too. Keys above the first header belong to no section.
// The indexes hold only until lines_ gains or loses a line.
std::vector<int> TIniDocument::SectionLines(const std::string& SectionName, int* HeaderIndex) const {
  const std::string Section = Trim(SectionName);
  std::vector<int> result;
  bool inSection = false;
  if (HeaderIndex) *HeaderIndex = -1;
  for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
    const Parsed p = Parse(lines_[i].text);
    if (p.kind == Kind::Section) {
      inSection = AnsiSameText(p.name, Section);
      if (inSection && HeaderIndex && *HeaderIndex < 0) *HeaderIndex = i;
    } else if (inSection) {
      result.push_back(i);
    }
  }
  return result;
}

std::string TIniDocument::NewLineBreak() const {
  for (const Line& line : lines_)
    if (!line.terminator.empty()) return line.terminator;
  return "\n";
}

// The first match wins when a key occurs twice, and Value is left alone when there is none.
bool TIniDocument::Find(const std::string& Section, const std::string& Ident,
                        std::string& Value) const {
  for (int i : SectionLines(Section, nullptr)) {
    const Parsed p = Parse(lines_[i].text);
    if (p.kind == Kind::Key && AnsiSameText(p.name, Trim(Ident))) {
      Value = p.value;
      return true;
    }
  }
  return false;
}

namespace {

// The explicit length 3 is needed: without it the string would end at the NUL and that byte would
// go unchecked.
bool HasLineBreakOrNul(const std::string& s) { return s.find_first_of(std::string("\r\n\0", 3)) != std::string::npos; }

// Refuses text that Parse would read back as something else, such as a value whose line break
// starts a new line. The key's first character is checked after trimming because Parse trims
// before it looks.
void CheckWritable(const std::string& Section, const std::string& Ident, const std::string& Value) {
  const char* problem = nullptr;
  if (HasLineBreakOrNul(Section) || Section.find(']') != std::string::npos)
    problem = "section name";
  else if (Trim(Ident).empty() || HasLineBreakOrNul(Ident) || Ident.find('=') != std::string::npos ||
           Trim(Ident)[0] == '[' || Trim(Ident)[0] == ';' || Trim(Ident)[0] == '#')
    problem = "key name";
  else if (HasLineBreakOrNul(Value))
    problem = "value";
  // The first letter of problem picks the text to quote, so the three wordings must keep different
  // first letters.
  if (problem)
    throw EIniFileException(Format("Invalid %s for an INI file: %s", {problem, QuotedStr(
        problem[0] == 'v' ? Value : problem[0] == 's' ? Section : Ident)}));
}

}  // namespace

// Changes the first matching key in place; failing that, adds the key to the first section of that
// name, or to a new section at the end. The check comes first, so a refused name or value leaves
// the document unchanged.
void TIniDocument::Write(const std::string& SectionName, const std::string& IdentName,
                         const std::string& Value) {
  CheckWritable(SectionName, IdentName, Value);
  const std::string Section = Trim(SectionName);
  const std::string Ident = Trim(IdentName);
  int header = -1;
  const std::vector<int> lines = SectionLines(Section, &header);
  for (int i : lines) {
    const Parsed p = Parse(lines_[i].text);
    if (p.kind != Kind::Key || !AnsiSameText(p.name, Ident)) continue;
    // Keep the key as spelt and the blanks around "="; replace the value.
    std::string& text = lines_[i].text;
    // For "a = 1" and Value 2, keep moves past the blank after "=" and the line becomes "a = 2".
    // An empty Value cuts right after "=", leaving no trailing blank.
    std::size_t keep = text.find('=') + 1;
    if (!Value.empty())
      while (keep < text.size() && (text[keep] == ' ' || text[keep] == '\t')) ++keep;
    text = text.substr(0, keep) + Value;
    return;
  }

  const std::string lineBreak = NewLineBreak();
  const std::string entry = Ident + "=" + Value;
  if (header >= 0) {
    // After the last key of the (first) section, or right after its header.
    int last = header;
    // Tracking the last key puts the new one above blank lines and comments that trail the
    // section; with no keys yet, last remains the header.
    for (int i = header + 1; i < static_cast<int>(lines_.size()); ++i) {
      const Parsed p = Parse(lines_[i].text);
      if (p.kind == Kind::Section) break;
      if (p.kind == Kind::Key) last = i;
    }
    if (lines_[last].terminator.empty()) lines_[last].terminator = lineBreak;
    lines_.insert(lines_.begin() + last + 1, Line{entry, lineBreak});
    return;
  }

  if (!lines_.empty()) {
    if (lines_.back().terminator.empty()) lines_.back().terminator = lineBreak;
    if (Parse(lines_.back().text).kind != Kind::Blank) lines_.push_back({"", lineBreak});
  }
  lines_.push_back({"[" + Section + "]", lineBreak});
  lines_.push_back({entry, lineBreak});
}

// Copies the lines to keep into a new list and drops every section of that name. With the lines
// [A], x=1, a blank, ;note and [B], erasing A steps cut back over the note and the blank, so only
// the first two lines go.
bool TIniDocument::EraseSection(const std::string& Section) {
  std::vector<Line> kept;
  bool removed = false;
  std::size_t i = 0;
  while (i < lines_.size()) {
    const Parsed p = Parse(lines_[i].text);
    if (p.kind != Kind::Section || !AnsiSameText(p.name, Trim(Section))) {
      kept.push_back(lines_[i++]);
      continue;
    }
    removed = true;
    std::size_t end = i + 1;
    while (end < lines_.size() && Parse(lines_[end].text).kind != Kind::Section) ++end;
    // Blank lines and comments just above the next header belong with that
    // header; they stay.
    std::size_t cut = end;
    // After the last section no header follows to claim trailing blanks and comments, so they go
    // with it.
    if (end < lines_.size())
      while (cut > i + 1) {
        const Kind k = Parse(lines_[cut - 1].text).kind;
        if (k != Kind::Blank && k != Kind::Comment) break;
        --cut;
      }
    for (std::size_t j = cut; j < end; ++j) kept.push_back(lines_[j]);
    i = end;
  }
  if (removed) lines_.swap(kept);
  return removed;
}

// Removes every occurrence, since Find would otherwise turn up a later duplicate.
bool TIniDocument::DeleteKey(const std::string& Section, const std::string& Ident) {
  const std::vector<int> lines = SectionLines(Section, nullptr);
  bool removed = false;
  // Back to front, because erasing a line shifts the indexes after it.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    const Parsed p = Parse(lines_[*it].text);
    if (p.kind == Kind::Key && AnsiSameText(p.name, Trim(Ident))) {
      // A last line without a line break hands its (missing) break on.
      if (*it == static_cast<int>(lines_.size()) - 1 && *it > 0 && lines_[*it].terminator.empty())
        lines_[*it - 1].terminator.clear();
      lines_.erase(lines_.begin() + *it);
      removed = true;
    }
  }
  return removed;
}

bool TIniDocument::SectionExists(const std::string& Section) const {
  int header = -1;
  SectionLines(Section, &header);
  return header >= 0;
}

std::vector<std::string> TIniDocument::Sections() const {
  std::vector<std::string> result;
  for (const Line& line : lines_) {
    const Parsed p = Parse(line.text);
    if (p.kind != Kind::Section) continue;
    bool seen = false;
    for (const std::string& s : result) seen = seen || AnsiSameText(s, p.name);
    if (!seen) result.push_back(p.name);
  }
  return result;
}

std::vector<std::string> TIniDocument::Keys(const std::string& Section) const {
  std::vector<std::string> result;
  for (int i : SectionLines(Section, nullptr)) {
    const Parsed p = Parse(lines_[i].text);
    if (p.kind != Kind::Key) continue;
    bool seen = false;
    for (const std::string& k : result) seen = seen || AnsiSameText(k, p.name);
    if (!seen) result.push_back(p.name);
  }
  return result;
}

// ---- TCustomIniFile --------------------------------------------------------

void TCustomIniFile::ReadSectionValues(const std::string& Section, TStrings* Strings) {
  // TStringList is released through Free(), hence the custom deleter. Filling this separate list
  // first means that a failing ReadSection leaves Strings untouched.
  std::unique_ptr<TStringList, void (*)(TStringList*)> keys(new TStringList,
                                                            [](TStringList* l) { l->Free(); });
  ReadSection(Section, keys.get());
  Strings->BeginUpdate();
  try {
    Strings->Clear();
    for (int i = 0; i < keys->Count(); ++i)
      Strings->Add(keys->Get(i) + "=" + ReadString(Section, keys->Get(i), ""));
  } catch (...) {
    Strings->EndUpdate();
    throw;
  }
  Strings->EndUpdate();
}

// Goes by keys, so a section with a bare header counts as absent here; TIniFile overrides this
// with a header search.
bool TCustomIniFile::SectionExists(const std::string& Section) {
  TStringList keys;
  ReadSection(Section, &keys);
  return keys.Count() > 0;
}

bool TCustomIniFile::ValueExists(const std::string& Section, const std::string& Ident) {
  TStringList keys;
  ReadSection(Section, &keys);
  return keys.IndexOf(Ident) >= 0;
}

// Reading with an empty default makes a missing key and an empty value alike fail to convert and
// give Default.
int TCustomIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default) {
  return StrToIntDef(ReadString(Section, Ident, ""), Default);
}

void TCustomIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value) {
  WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) {
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
  WriteString(Section, Ident, Value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const std::string& Section, const std::string& Ident,
                                 double Default) {
  return StrToFloatDef(ReadString(Section, Ident, ""), Default);
}

void TCustomIniFile::WriteFloat(const std::string& Section, const std::string& Ident, double Value) {
  WriteString(Section, Ident, FloatToStr(Value));
}

// ---- TIniFile --------------------------------------------------------------

namespace {

[[noreturn]] void ReadError(const std::string& FileName, const std::string& Reason) {
  throw EIniFileException(Format(SIniFileReadError, {FileName, Reason}));
}

// The file's bytes; empty for a file that does not exist.  Anything else
// that keeps the whole content from being read raises.
std::string ReadWholeFile(const std::string& FileName) {
  std::string bytes;
  // Not blocking: a FIFO must not wait for a writer before it is refused.
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return bytes;
    ReadError(FileName, SysErrorMessage(errno));
  }
  // Closes the descriptor before raising. The reason is built before the call, so errno is read
  // before close can change it.
  auto fail = [&](const std::string& Reason) {
    ::close(fd);
    ReadError(FileName, Reason);
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) fail(SysErrorMessage(errno));
  if (!S_ISREG(info.st_mode)) fail("not a regular file");
  if (info.st_size > kMaxIniFileSize) fail("larger than 64 MiB");
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  char buffer[64 * 1024];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(SysErrorMessage(errno));
    if (n == 0) break;
    // A file that grows while it is read is held to the same bound.
    if (static_cast<long long>(bytes.size()) + n > kMaxIniFileSize) fail("larger than 64 MiB");
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

// write may take only part of the data, so the loop goes on from done, and a signal interruption
// is retried. A result of 0 counts as failure, since retrying it could loop forever.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// umask can only be read by setting it, so it is set and put back at once. The mode has to be
// computed because mkostemp creates files with 0600; a mask of 022 gives 0644.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Replaces FileName by Bytes so that the file is at every moment either the
// old or the new version, even across a crash.
void ReplaceFile(const std::string& FileName, const std::string& Bytes) {
  auto fail = [&] { throw EIniFileException(Format(SIniFileWriteError, {FileName})); };
  // Through a symbolic link the file it names is replaced; the link stays.
  std::string target = FileName;
  if (char* resolved = ::realpath(FileName.c_str(), nullptr)) {
    target = resolved;
    std::free(resolved);
  }
  std::string folder = ExtractFileDir(target);
  if (folder.empty()) folder = ".";
  // The temporary file sits in the target's folder because rename is atomic only within one file
  // system.
  std::string temp = IncludeTrailingPathDelimiter(folder) + "." + ExtractFileName(target) + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) fail();

  struct stat original {};
  const bool exists = ::stat(target.c_str(), &original) == 0;
  // As the profile functions: a file its owner may not write is not
  // written, whoever the caller is.
  if (exists && !(original.st_mode & S_IWUSR)) {
    ::close(fd);
    ::unlink(temp.c_str());
    fail();
  }
  const mode_t mode = exists ? (original.st_mode & 07777) : NewFileMode();
  // The new file keeps the old one's owner where the system lets us.
  if (exists) (void)!::fchown(fd, original.st_uid, original.st_gid);
  // The mode is set after fchown, which may clear the set-user-ID and set-group-ID bits. fsync
  // precedes the rename so that after a crash the name does not lead to content that never reached
  // the disk.
  bool ok = WriteAll(fd, Bytes) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  // close runs even after a failure, and its own error counts, as some file systems report a
  // failed write only then.
  ok = (::close(fd) == 0) && ok;
  if (!ok || ::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    fail();
  }
  // Make the rename itself durable.  The new content is in place already, so
  // a failure here is not an error of the write.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

void FillStrings(TStrings* Strings, const std::vector<std::string>& items) {
  Strings->BeginUpdate();
  try {
    Strings->Clear();
    for (const std::string& s : items) Strings->Add(s);
  } catch (...) {
    Strings->EndUpdate();
    throw;
  }
  Strings->EndUpdate();
}

}  // namespace

TIniDocument TIniFile::Load() const { return TIniDocument(ReadWholeFile(FileName())); }

// Writing a value that is already there changes no byte, so the file and its timestamp are left
// alone.
void TIniFile::Store(const TIniDocument& Document, const std::string& Before) const {
  const std::string bytes = Document.Bytes();
  if (bytes != Before) ReplaceFile(FileName(), bytes);
}

// A key that exists with an empty value gives the empty text, not Default.
std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident,
                                 const std::string& Default) {
  std::string value;
  return Load().Find(Section, Ident, value) ? value : Default;
}

void TIniFile::WriteString(const std::string& Section, const std::string& Ident,
                           const std::string& Value) {
  TIniDocument document = Load();
  const std::string before = document.Bytes();
  document.Write(Section, Ident, Value);
  Store(document, before);
}

void TIniFile::ReadSection(const std::string& Section, TStrings* Strings) {
  FillStrings(Strings, Load().Keys(Section));
}

void TIniFile::ReadSections(TStrings* Strings) { FillStrings(Strings, Load().Sections()); }

// Takes all pairs from one load, whereas the inherited version would read the file again for each
// key and could mix two states of it.
void TIniFile::ReadSectionValues(const std::string& Section, TStrings* Strings) {
  const TIniDocument document = Load();
  std::vector<std::string> pairs;
  for (const std::string& key : document.Keys(Section)) {
    std::string value;
    document.Find(Section, key, value);
    pairs.push_back(key + "=" + value);
  }
  FillStrings(Strings, pairs);
}

void TIniFile::EraseSection(const std::string& Section) {
  TIniDocument document = Load();
  const std::string before = document.Bytes();
  // Nothing removed means nothing to save, so erasing from a missing file does not create it.
  if (document.EraseSection(Section)) Store(document, before);
}

void TIniFile::DeleteKey(const std::string& Section, const std::string& Ident) {
  TIniDocument document = Load();
  const std::string before = document.Bytes();
  if (document.DeleteKey(Section, Ident)) Store(document, before);
}

bool TIniFile::SectionExists(const std::string& Section) { return Load().SectionExists(Section); }
