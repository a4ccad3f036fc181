/*
 * Tests an INI reader and writer against real files in a temporary folder, comparing the exact
 * bytes left on disk after each change. The IniFile fixture supplies the path, writes the starting
 * content with Given and reads the result back with OnDisk, while TIniFile does the edits in
 * between. The later file tests provoke failures through permissions, size limits, pipes, devices
 * and folders, and check that an error is raised, the original survives and no temporary file
 * stays behind. Two tests use TIniDocument directly on a string, without a file.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "vcl/rtl/IniFiles.h"
#include "vcl/rtl/StringList.h"
#include "vcl/rtl/SysUtils.h"

namespace {

using Lines = std::vector<std::string>;

// Copies the list into a vector so that a whole result can be compared in one expectation.
Lines Items(const TStrings& list) {
  Lines result;
  for (int i = 0; i < list.Count(); ++i) result.push_back(list[i]);
  return result;
}

// Shared sample with CRLF line ends, both comment signs, a section with no keys, a key with an
// empty value and a key padded with blanks. Tests search it for exact substrings, so a change here
// also affects their offsets and replacements.
const char* const kWinIni =
    "; for 16-bit app support\r\n"
    "[fonts]\r\n"
    "\r\n"
    "[Windows]\r\n"
    "load=\r\n"
    "  Run = C:\\old\\run.exe  \r\n"
    "# hash comment\r\n"
    "NullPort=None\r\n"
    "\r\n"
    "[Mail]\r\n"
    "MAPI=1\r\n";

class IniFile : public ::testing::Test {
protected:
  std::string Path() const { return dir_.File("win.ini"); }
  // Replaces the file behind the back of an existing TIniFile, which some tests use to change the
  // content midway.
  void Given(const std::string& bytes) const { TempDir::Write(Path(), bytes); }
  std::string OnDisk() const { return TempDir::Read(Path()); }

  TempDir dir_;
};

TEST_F(IniFile, ReadsCaseInsensitivelyAndTrimsNamesAndValues) {
  Given(kWinIni);
  TIniFile ini(Path());
  EXPECT_EQ(ini.FileName(), Path());
  EXPECT_EQ(ini.ReadString("WINDOWS", "run", "x"), "C:\\old\\run.exe");
  // The default is for missing keys only; a key that exists with nothing after the equals sign
  // yields an empty string.
  EXPECT_EQ(ini.ReadString("windows", "LOAD", "x"), "");  // present, empty
  EXPECT_EQ(ini.ReadString("Windows", "missing", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadString("Nowhere", "Run", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadString("Windows", "# hash comment", "dflt"), "dflt");
  EXPECT_TRUE(ini.ValueExists("windows", "Load"));
  EXPECT_FALSE(ini.ValueExists("windows", "hash"));
  EXPECT_TRUE(ini.SectionExists("FONTS"));  // a header alone is a section
  EXPECT_FALSE(ini.SectionExists("Other"));
}

TEST_F(IniFile, WritingAValueChangesOnlyThatLine) {
  Given(kWinIni);
  TIniFile ini(Path());
  ini.WriteString("WINDOWS", "RUN", "C:\\PROGRA~1\\HIVEMI~1\\HIVEMI~1.EXE");
  std::string expected = kWinIni;
  const std::string old = "  Run = C:\\old\\run.exe  ";
  // The key's indentation, spelling and the blanks around the equals sign stay as they were, while
  // the blanks after the old value go.
  expected.replace(expected.find(old), old.size(), "  Run = C:\\PROGRA~1\\HIVEMI~1\\HIVEMI~1.EXE");
  EXPECT_EQ(OnDisk(), expected);

  // An empty value is written as "key=" and the key stays.
  ini.WriteString("Windows", "Run", "");
  expected.replace(expected.find("  Run = C:\\PROGRA"), std::string("  Run = C:\\PROGRA~1\\HIVEMI~1\\HIVEMI~1.EXE").size(), "  Run =");
  EXPECT_EQ(OnDisk(), expected);
  EXPECT_TRUE(ini.ValueExists("Windows", "Run"));
  EXPECT_EQ(ini.ReadString("Windows", "Run", "x"), "");
}

// The new key lands before the blank line that separates the sections, not after it, and under a
// bare header it becomes the first line.
TEST_F(IniFile, NewKeysGoAfterTheLastKeyOfTheirSection) {
  Given(kWinIni);
  TIniFile ini(Path());
  ini.WriteString("windows", "Device", "HP");
  ini.WriteString("fonts", "Arial", "arial.ttf");
  std::string expected = kWinIni;
  // 15 is the length of "NullPort=None" plus CRLF, so the insertion point is the start of the
  // following blank line. The 9 below skips "[fonts]" plus CRLF in the same way.
  expected.insert(expected.find("NullPort=None\r\n") + 15, "Device=HP\r\n");
  expected.insert(expected.find("[fonts]\r\n") + 9, "Arial=arial.ttf\r\n");
  EXPECT_EQ(OnDisk(), expected);
}

TEST_F(IniFile, ANewSectionIsAppendedInTheFilesLineBreakStyle) {
  Given("[A]\nx=1");  // no final line break
  TIniFile ini(Path());
  ini.WriteString("B", "y", "2");
  // The unfinished last line first gets its line break, then a blank line separates the new
  // section.
  EXPECT_EQ(OnDisk(), "[A]\nx=1\n\n[B]\ny=2\n");
  // The same TIniFile object must work from the new content; text remembered from the earlier
  // write would bring section A back.
  Given(kWinIni);
  ini.WriteString("New", "k", "v");
  EXPECT_EQ(OnDisk(), std::string(kWinIni) + "\r\n[New]\r\nk=v\r\n");
}

TEST_F(IniFile, WritingToAMissingFileCreatesIt) {
  TIniFile ini(Path());
  EXPECT_EQ(ini.ReadString("WINDOWS", "RUN", "none"), "none");  // missing file: defaults
  ini.WriteString("WINDOWS", "RUN", "");
  // The first section of an empty file has no blank line before it, and LF is used where there is
  // no existing style to follow.
  EXPECT_EQ(OnDisk(), "[WINDOWS]\nRUN=\n");
  ini.WriteString("WINDOWS", "RUN", "/opt/finish");
  EXPECT_EQ(OnDisk(), "[WINDOWS]\nRUN=/opt/finish\n");
  ini.WriteString("WINDOWS", "RUN", "");
  EXPECT_EQ(OnDisk(), "[WINDOWS]\nRUN=\n");
}

// Without skipping the three mark bytes, the first line would not begin with a bracket and its
// section would not be found.
TEST_F(IniFile, AByteOrderMarkDoesNotHideTheFirstSection) {
  Given("\xEF\xBB\xBF[Windows]\nRun=old\n");
  TIniFile ini(Path());
  EXPECT_EQ(ini.ReadString("windows", "run", ""), "old");
  ini.WriteString("Windows", "Run", "new");
  EXPECT_EQ(OnDisk(), "\xEF\xBB\xBF[Windows]\nRun=new\n");
  ini.EraseSection("Windows");
  // The mark belongs to the file and not to the section, so it outlives the erased text. The next
  // section then follows it directly, with no blank line between.
  EXPECT_EQ(OnDisk(), "\xEF\xBB\xBF");
  ini.WriteString("Next", "k", "v");
  EXPECT_EQ(OnDisk(), "\xEF\xBB\xBF[Next]\nk=v\n");
}

TEST_F(IniFile, ValuesKeepInnerBlanks) {
  TIniFile ini(Path());
  ini.WriteString("S", "path", "/a folder/with  blanks");
  EXPECT_EQ(ini.ReadString("S", "PATH", ""), "/a folder/with  blanks");
}

// Integers are accepted in both hex notations, $1F as 31 and 0x20 as 32. Text that is only partly
// a number, such as 12a, gives the default and not 12. Written values are read back as strings to
// fix their stored form, for example 1 for true.
TEST_F(IniFile, TypedValues) {
  Given("[N]\nhex=$1F\nchex=0x20\nbad=12a\nyes=1\nno=0\nf=2.5\n");
  TIniFile ini(Path());
  EXPECT_EQ(ini.ReadInteger("N", "hex", 0), 31);
  EXPECT_EQ(ini.ReadInteger("N", "chex", 0), 32);
  EXPECT_EQ(ini.ReadInteger("N", "bad", -1), -1);
  EXPECT_EQ(ini.ReadInteger("N", "missing", 7), 7);
  EXPECT_TRUE(ini.ReadBool("N", "yes", false));
  EXPECT_FALSE(ini.ReadBool("N", "no", true));
  EXPECT_TRUE(ini.ReadBool("N", "missing", true));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("N", "f", 0), 2.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("N", "bad", 1.5), 1.5);
  ini.WriteInteger("N", "count", -42);
  ini.WriteBool("N", "flag", true);
  ini.WriteFloat("N", "ratio", 0.1);
  EXPECT_EQ(ini.ReadString("N", "count", ""), "-42");
  EXPECT_EQ(ini.ReadString("N", "flag", ""), "1");
  EXPECT_EQ(ini.ReadString("N", "ratio", ""), "0.1");
}

TEST_F(IniFile, ListsSectionsKeysAndValues) {
  // Adds a second Windows section in another spelling, with one repeated key and one new key. The
  // two blocks must be listed as one section under the first spelling, and the first "load" wins
  // over the duplicate.
  Given(kWinIni + std::string("[windows]\r\nload=dup\r\nextra=1\r\n"));
  TIniFile ini(Path());
  TStringList list;
  // An entry from before the call must be gone afterwards, since the read methods replace the
  // list's content.
  list.Add("stale");
  ini.ReadSections(&list);
  EXPECT_EQ(Items(list), (Lines{"fonts", "Windows", "Mail"}));
  ini.ReadSection("WINDOWS", &list);
  EXPECT_EQ(Items(list), (Lines{"load", "Run", "NullPort", "extra"}));
  ini.ReadSectionValues("Windows", &list);
  EXPECT_EQ(Items(list), (Lines{"load=", "Run=C:\\old\\run.exe", "NullPort=None", "extra=1"}));
  ini.ReadSection("fonts", &list);
  EXPECT_EQ(list.Count(), 0);
}

// Both blocks named A are removed, whatever their case. The blank line and comment above B lie
// inside A's range but are kept, because they describe what follows.
TEST_F(IniFile, EraseSectionKeepsTheCommentsOfTheNextSection) {
  Given("[A]\na=1\n\n; about B\n[B]\nb=2\n[a]\nmore=3\n");
  TIniFile ini(Path());
  ini.EraseSection("a");
  EXPECT_EQ(OnDisk(), "\n; about B\n[B]\nb=2\n");
  EXPECT_FALSE(ini.SectionExists("A"));
}

// Duplicates of the key go too: "k=1" and "K = 3" both match. The file had no final line break, so
// the line that is now last ends without one as well.
TEST_F(IniFile, DeleteKeyRemovesOnlyThatKey) {
  Given("[S]\n; keep\nk=1\nother=2\nK = 3");
  TIniFile ini(Path());
  ini.DeleteKey("s", "K");
  EXPECT_EQ(OnDisk(), "[S]\n; keep\nother=2");
  const auto before = std::filesystem::last_write_time(Path());
  ini.DeleteKey("s", "absent");  // nothing to do: the file is not rewritten
  ini.EraseSection("absent");
  EXPECT_EQ(std::filesystem::last_write_time(Path()), before);
  EXPECT_EQ(OnDisk(), "[S]\n; keep\nother=2");
}

// Each input would read back as something else: a line break could start a new section, a bracket
// would end the header early, an equals sign would move the split between name and value, and a
// leading semicolon would make a comment.
TEST_F(IniFile, RefusesNamesAndValuesThatWouldChangeTheFilesStructure) {
  Given(kWinIni);
  TIniFile ini(Path());
  EXPECT_THROW(ini.WriteString("Windows", "Run", "x\r\n[Evil]\r\nk=v"), EIniFileException);
  EXPECT_THROW(ini.WriteString("Win]dows", "Run", "x"), EIniFileException);
  EXPECT_THROW(ini.WriteString("Windows", "a=b", "x"), EIniFileException);
  EXPECT_THROW(ini.WriteString("Windows", "", "x"), EIniFileException);
  EXPECT_THROW(ini.WriteString("Windows", ";k", "x"), EIniFileException);
  // The explicit length keeps the NUL inside the string; built from the literal alone it would end
  // after "a".
  EXPECT_THROW(ini.WriteString("Windows", "k", std::string("a\0b", 3)), EIniFileException);
  EXPECT_EQ(OnDisk(), kWinIni);
}

// Renaming a new file onto the link's own path would replace the link with a regular file and
// leave the target unchanged. The link must therefore be resolved first.
TEST_F(IniFile, WritesGoThroughASymbolicLinkToItsTarget) {
  Given("[S]\nk=1\n");
  const std::string link = dir_.File("link.ini");
  ASSERT_EQ(::symlink(Path().c_str(), link.c_str()), 0);
  TIniFile ini(link);
  ini.WriteString("S", "k", "2");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(OnDisk(), "[S]\nk=2\n");
}

// The replacement is a newly created file, so it has the old mode only if that is copied over.
TEST_F(IniFile, ReplacingKeepsTheFileModeAndLeavesNoTemporaryFiles) {
  Given("[S]\nk=1\n");
  ASSERT_EQ(::chmod(Path().c_str(), 0640), 0);
  TIniFile ini(Path());
  ini.WriteString("S", "k", "2");
  struct stat info {};
  ASSERT_EQ(::stat(Path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
    ++entries;
    EXPECT_EQ(entry.path().filename(), "win.ini");
  }
  EXPECT_EQ(entries, 1);
}

// A failure in the middle of writing the new version: a file-size limit
// below the new size makes the write of the temporary file fail.
TEST_F(IniFile, AFailedWriteRaisesAndLeavesTheOriginalIntact) {
  Given(kWinIni);
  TIniFile ini(Path());
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  // By default SIGXFSZ ends the process. When it is ignored, the write that exceeds the limit
  // returns an error that the code can turn into an exception.
  ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previous), 0);
  rlimit saved {};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  // Lowers the soft limit only, so the process may raise it again afterwards. 64 bytes is less
  // than the 200-character value alone.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  try {
    ini.WriteString("Windows", "Run", std::string(200, 'x'));
  } catch (const EIniFileException& e) {
    message = e.Message();
  }
  // The limit and the signal handling apply to the whole process, so both are restored before the
  // checks and whatever runs next.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(message, "Unable to write to " + Path());
  EXPECT_EQ(OnDisk(), kWinIni);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.Path())) ++entries;
  EXPECT_EQ(entries, 1) << "the temporary file was removed";
}

TEST_F(IniFile, AFolderThatCannotBeWrittenRaises) {
  Given(kWinIni);
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  // Without write permission on the folder no temporary file can be created in it. The mode is set
  // back before the final check.
  ASSERT_EQ(::chmod(dir_.Path().c_str(), 0555), 0);
  TIniFile ini(Path());
  EXPECT_THROW(ini.WriteString("Windows", "Run", "new"), EIniFileException);
  ::chmod(dir_.Path().c_str(), 0755);
  EXPECT_EQ(OnDisk(), kWinIni);
}

TEST_F(IniFile, AMissingFolderOrAFolderInTheWayRaises) {
  TIniFile missing(dir_.File("no/such/win.ini"));
  EXPECT_THROW(missing.WriteString("S", "k", "v"), EIniFileException);
  // The missing parent folders must not be created as a side effect of the failed write.
  EXPECT_FALSE(std::filesystem::exists(dir_.File("no")));

  // The name is taken by a folder: the rename cannot replace it.
  std::filesystem::create_directory(Path());
  TIniFile blocked(Path());
  // A folder at the path is an error even for reading, unlike a missing file, which gives the
  // default.
  EXPECT_THROW(blocked.ReadString("S", "k", "dflt"), EIniFileException);
  EXPECT_THROW(blocked.WriteString("S", "k", "v"), EIniFileException);
  EXPECT_TRUE(std::filesystem::is_directory(Path()));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.Path())) ++entries;
  EXPECT_EQ(entries, 1);
}

// Parsing must lose nothing: mixed and lone line breaks, a missing final break and NUL bytes come
// back as they went in. This is what lets an edit leave the other lines untouched.
TEST(IniDocument, BytesRoundTripExactly) {
  for (const std::string& bytes : {std::string(""), std::string("\n"), std::string("a\r\nb\rc\n\n"),
                                  std::string(kWinIni), std::string("[x]\nk=v\r"),
                                  std::string("no newline"), std::string("\0[\0]=\n", 7)}) {
    EXPECT_EQ(TIniDocument(bytes).Bytes(), bytes);
  }
}

// A key line needs a section above it, a name and an equals sign. The header without a closing
// bracket starts no new section, so the last line still belongs to S. It is split at the first
// equals sign, giving the value "v = w".
TEST(IniDocument, LinesThatAreNotKeysAreNotKeys) {
  const TIniDocument doc("k=before\n[S]\nnovalue\n=empty name\n[broken\n; k=comment\nk = v = w\n");
  std::string value;
  EXPECT_FALSE(doc.Find("", "k", value));  // keys before any section belong to none
  EXPECT_EQ(doc.Keys("S"), (Lines{"k"}));
  ASSERT_TRUE(doc.Find("s", "K", value));
  EXPECT_EQ(value, "v = w");
  EXPECT_EQ(doc.Sections(), (Lines{"S"}));
}

}  // namespace

// ---- Files that must not be replaced or read without bounds -------------------

TEST_F(IniFile, AFileThatCannotBeReadIsNeverReplaced) {
  // If an unreadable file were treated like a missing one, the write would start from empty
  // content and replace everything in it.
  Given(kWinIni);
  ASSERT_EQ(::chmod(Path().c_str(), 0000), 0);
  TIniFile ini(Path());
  std::string message;
  try {
    ini.WriteString("Windows", "Run", "new");
  } catch (const EIniFileException& e) {
    message = e.Message();
  }
  // Root may read the file, but its owner may not write it either.
  EXPECT_FALSE(message.empty());
  if (::geteuid() != 0) {
    // Compares just the start of the message, as the text after the colon is the reason for the
    // failure.
    EXPECT_EQ(message.rfind("Unable to read " + Path() + ": ", 0), 0u) << message;
    EXPECT_THROW(ini.ReadString("Windows", "Run", ""), EIniFileException);
  }
  ASSERT_EQ(::chmod(Path().c_str(), 0600), 0);
  EXPECT_EQ(OnDisk(), kWinIni);
}

// The folder is still writable, so replacing the file by rename would succeed despite mode 0444.
// The refusal has to come from looking at the file's own permissions.
TEST_F(IniFile, AReadOnlyFileIsNotWrittenAndKeepsItsMode) {
  Given(kWinIni);
  ASSERT_EQ(::chmod(Path().c_str(), 0444), 0);
  TIniFile ini(Path());
  EXPECT_EQ(ini.ReadString("Windows", "NullPort", ""), "None");
  try {
    ini.WriteString("Windows", "Run", "new");
    FAIL() << "the write went through";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), "Unable to write to " + Path());
  }
  EXPECT_THROW(ini.EraseSection("Mail"), EIniFileException);
  struct stat info {};
  ASSERT_EQ(::stat(Path().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0444u);
  EXPECT_EQ(OnDisk(), kWinIni);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.Path())) ++entries;
  EXPECT_EQ(entries, 1) << "no temporary file is left";
}

// A file created by root belongs to root, so the replacement must be given the old owner and group
// explicitly.
TEST_F(IniFile, AWriteKeepsTheFilesOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another owner";
  Given(kWinIni);
  ASSERT_EQ(::chown(Path().c_str(), 4321, 4322), 0);
  TIniFile(Path()).WriteString("Windows", "Run", "new");
  struct stat info {};
  ASSERT_EQ(::stat(Path().c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 4322u);
}

TEST_F(IniFile, OnlyRegularFilesAreRead) {
  // A pipe must not block the read, a device must not be read at all.
  ASSERT_EQ(::mkfifo(Path().c_str(), 0644), 0);
  // Opening a pipe for reading normally waits for a writer, and none exists here, so a plain open
  // would hang the test.
  TIniFile fifo(Path());
  try {
    fifo.ReadString("S", "k", "");
    FAIL() << "a pipe was read";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), "Unable to read " + Path() + ": not a regular file");
  }
  EXPECT_THROW(fifo.WriteString("S", "k", "v"), EIniFileException);
  struct stat info {};
  ASSERT_EQ(::lstat(Path().c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "the pipe stays";

  // The device supplies zeros without end. Reaching it through a link shows that the check applies
  // to the target and not to the link.
  const std::string zero = dir_.File("zero.ini");
  ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
  EXPECT_THROW(TIniFile(zero).ReadString("S", "k", ""), EIniFileException);
  EXPECT_THROW(TIniFile(zero).WriteString("S", "k", "v"), EIniFileException);
}

TEST_F(IniFile, AFileAboveTheSizeCapIsRefused) {
  Given("[S]\nk=v\n");
  // Extends the file to one byte above the cap. Writing is refused as well, because an edit has to
  // read the existing content first.
  ASSERT_EQ(::truncate(Path().c_str(), kMaxIniFileSize + 1), 0);  // sparse: costs no disk
  try {
    TIniFile(Path()).ReadString("S", "k", "");
    FAIL() << "a file above the cap was read";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), "Unable to read " + Path() + ": larger than 64 MiB");
  }
  EXPECT_THROW(TIniFile(Path()).WriteString("S", "k", "w"), EIniFileException);
  EXPECT_EQ(std::filesystem::file_size(Path()), std::uintmax_t(kMaxIniFileSize + 1));
}
