/*
 * Checks file search, deletion, folder creation, attributes and short path names against real
 * entries on a POSIX file system. Tests build their entries in a TempFolder of their own, call the
 * functions on paths inside it and compare the outcome with stat, std::filesystem or the last
 * error. The search tests go through Enumerate, which turns a FindFirst, FindNext, FindClose run
 * into a map from name to attributes, and Names, which drops the attributes where only the
 * selection matters. GetLastError is read right after the failing call, before another call can
 * replace the code.
 */
#include "winapi/base/FileSystem.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "platform/winapi/base/TempFolder.h"
#include "winapi/base/WinError.h"

namespace {

// Every name FindFirst/FindNext give for the pattern and mask, with its
// attributes; the first call's result code under the key "".
std::map<std::string, int> Enumerate(const std::string& path, int mask, int* firstResult = nullptr) {
  std::map<std::string, int> found;
  TSearchRec rec;
  int result = FindFirst(path, mask, rec);
  // Copied before the loop, which reuses the variable for the codes of FindNext.
  if (firstResult) *firstResult = result;
  while (result == 0) {
    found[rec.Name] = rec.Attr;
    result = FindNext(rec);
  }
  // The end code is checked only after a hit, because a search that finds nothing may stop with
  // another code, such as ERROR_FILE_NOT_FOUND for a pattern without a match.
  if (!found.empty()) {
    EXPECT_EQ(result, static_cast<int>(ERROR_NO_MORE_FILES)) << path;
  }
  // Reached after a failed FindFirst too, so closing has to accept a record that holds no open
  // search.
  FindClose(rec);
  return found;
}

std::set<std::string> Names(const std::map<std::string, int>& found) {
  std::set<std::string> names;
  for (const auto& [name, attr] : found) names.insert(name);
  return names;
}

// Fills a fresh folder with one entry for each case the attributes tell apart. The tests below
// spell out these names in their expected sets, so adding an entry here means extending those
// sets.
class FindFirstTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir.Write("plain.txt", "12345");
    dir.Write("noext");
    dir.Write(".hidden");
    dir.MakeFolder("sub");
    std::string readOnly = dir.Write("locked.dat");
    // Mode 0444 has no write bit for anyone, which is what makes the entry count as read-only.
    chmod(readOnly.c_str(), 0444);
    // Relative link targets resolve against the folder that holds the link, so they work wherever
    // the temporary folder lies.
    symlink("plain.txt", (dir / "link-to-file").c_str());
    symlink("sub", (dir / "link-to-folder").c_str());
    // The target does not exist, so only the link itself can be described and no folder bit can
    // come from it.
    symlink("/nonexistent/target", (dir / "dangling").c_str());
    // A pipe is neither a regular file nor a folder and stands for the entries reported as
    // faSysFile.
    mkfifo((dir / "pipe").c_str(), 0600);
  }
  TempFolder dir;
};

TEST_F(FindFirstTest, AttributesDescribeEachKindOfEntry) {
  auto found = Enumerate(dir / "*.*", faAnyFile);
  EXPECT_EQ(found["plain.txt"], 0);
  EXPECT_EQ(found["noext"], 0);
  EXPECT_EQ(found[".hidden"], faHidden);
  EXPECT_EQ(found["sub"], faDirectory);
  EXPECT_EQ(found["locked.dat"], faReadOnly);
  EXPECT_EQ(found["link-to-file"], faSymLink);
  // A link to a folder carries both bits, so it is selected like a folder in the mask test below.
  EXPECT_EQ(found["link-to-folder"], faSymLink | faDirectory);
  EXPECT_EQ(found["dangling"], faSymLink);
  EXPECT_EQ(found["pipe"], faSysFile);
  // The folder's own entries are folders, not hidden files.
  EXPECT_EQ(found["."], faDirectory);
  EXPECT_EQ(found[".."], faDirectory);
}

// Hidden, system and folder entries appear only when the mask has their bit, while read-only files
// and links to non-folders are listed with any mask tried here, even 0.
TEST_F(FindFirstTest, MaskSelectsHiddenSystemAndFolderEntries) {
  const std::set<std::string> alwaysListed = {"plain.txt", "noext", "locked.dat", "link-to-file", "dangling"};
  struct Case {
    int mask;
    std::set<std::string> extra;
  };
  const Case cases[] = {
      {0, {}},
      {faReadOnly | faArchive, {}},
      {faHidden, {".hidden"}},
      {faSysFile, {"pipe"}},
      {faDirectory, {".", "..", "sub", "link-to-folder"}},
      {63, {".hidden", "pipe", ".", "..", "sub", "link-to-folder"}},
  };
  for (const Case& c : cases) {
    // The expectation is the shared names plus the extras: faDirectory gives 5 + 4 = 9 names,
    // among them the link to a folder.
    std::set<std::string> expected = alwaysListed;
    expected.insert(c.extra.begin(), c.extra.end());
    EXPECT_EQ(Names(Enumerate(dir / "*", c.mask)), expected) << "mask " << c.mask;
  }
}

// A pattern has to cover the whole name, with "?" standing for one character, as in "pl?in.*" for
// plain.txt. By the Windows rule "*.*" also matches names without a dot, so its expected set is
// simply the listing for "*".
TEST_F(FindFirstTest, PatternsMatchNamesAsWindowsWildcards) {
  struct Case {
    const char* pattern;
    std::set<std::string> expected;
  };
  const Case cases[] = {
      {"*.txt", {"plain.txt"}},
      {"pl?in.*", {"plain.txt"}},
      {"*ext", {"noext"}},
      {"link-*", {"link-to-file", "link-to-folder"}},
      {"noext", {"noext"}},
      {"*.*", Names(Enumerate(dir / "*", faAnyFile))},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(Enumerate(dir / c.pattern, faAnyFile)), c.expected) << c.pattern;
}

// Three failures have three codes: the folder is missing, no name fits the pattern, or names fit
// but the mask rejects all of them.
TEST(FindFirst, ReportsMissingFolderMissingNameAndEmptyMatch) {
  TempFolder dir;
  dir.MakeFolder("empty");
  TSearchRec rec;
  EXPECT_EQ(FindFirst(dir / "missing/*.*", faAnyFile, rec), static_cast<int>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(FindFirst(dir / "*.none", faAnyFile, rec), static_cast<int>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirst(dir / "nothing-here", faAnyFile, rec), static_cast<int>(ERROR_FILE_NOT_FOUND));
  // Only "." and ".." match, and folders are not asked for.
  EXPECT_EQ(FindFirst(dir / "empty/*", 0, rec), static_cast<int>(ERROR_NO_MORE_FILES));
  // A failed search leaves no handle in the record, and FindNext on such a record reports the end
  // of the list.
  EXPECT_FALSE(rec.FindHandle);
  EXPECT_EQ(FindNext(rec), static_cast<int>(ERROR_NO_MORE_FILES));
}

TEST(FindFirst, ReportsSizeAndTime) {
  TempFolder dir;
  std::string file = dir.Write("data.bin", std::string(1234, 'a'));
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  TSearchRec rec;
  ASSERT_EQ(FindFirst(dir / "*.bin", faAnyFile, rec), 0);
  EXPECT_EQ(rec.Name, "data.bin");
  EXPECT_EQ(rec.Size, 1234);
  // The time is plain Unix seconds, equal to st_mtime without conversion to a Windows format.
  EXPECT_EQ(rec.Time, static_cast<std::int64_t>(st.st_mtime));
}

// Deletion acts on a link itself, even one that leads to a folder. The links go first and the
// targets are checked afterwards, which shows that nothing was followed.
TEST(DeleteFile, RemovesFilesAndLinksButNotFoldersOrLinkTargets) {
  TempFolder dir;
  std::string target = dir.Write("target");
  std::string folder = dir.MakeFolder("folder");
  std::string link = dir / "link";
  std::string folderLink = dir / "folder-link";
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  ASSERT_EQ(symlink(folder.c_str(), folderLink.c_str()), 0);
  dir.Write("folder/inner");

  EXPECT_TRUE(DeleteFile(link));
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_TRUE(DeleteFile(folderLink));
  EXPECT_TRUE(std::filesystem::exists(folder + "/inner"));
  // A real folder is refused with ERROR_ACCESS_DENIED rather than a code of its own.
  EXPECT_FALSE(DeleteFile(folder));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(DeleteFile(dir / "missing"));
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  EXPECT_TRUE(DeleteFile(target));
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST(RemoveDir, RemovesOnlyEmptyRealFolders) {
  TempFolder dir;
  std::string full = dir.MakeFolder("full");
  dir.Write("full/file");
  std::string empty = dir.MakeFolder("empty");
  std::string link = dir / "link";
  ASSERT_EQ(symlink(empty.c_str(), link.c_str()), 0);

  EXPECT_FALSE(RemoveDir(full));
  EXPECT_EQ(GetLastError(), ERROR_DIR_NOT_EMPTY);
  // The link leads to an empty folder, so the refusal can only come from its being a link. It is
  // tried while that folder still exists.
  EXPECT_FALSE(RemoveDir(link));
  EXPECT_TRUE(std::filesystem::exists(empty));
  EXPECT_TRUE(RemoveDir(empty));
  EXPECT_FALSE(std::filesystem::exists(empty));
}

TEST(ForceDirectories, CreatesEveryMissingLevel) {
  TempFolder dir;
  // The trailing slash must not produce an extra, empty level.
  std::string deep = dir / "a/b/c/";
  EXPECT_TRUE(ForceDirectories(deep));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
  EXPECT_TRUE(ForceDirectories(deep));  // already there
  std::string file = dir.Write("file");
  // A regular file in the middle of the path cannot become a folder, so the call fails.
  EXPECT_FALSE(ForceDirectories(file + "/below"));
  EXPECT_FALSE(ForceDirectories(""));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(CreateDir(dir / "single"));
  // Unlike ForceDirectories, CreateDir treats an existing folder as an error.
  EXPECT_FALSE(CreateDir(dir / "single"));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
}

TEST(FileAttributes, ReadOnlyMeansNoWritePermission) {
  TempFolder dir;
  std::string file = dir.Write("file");
  // A fixed starting mode makes the results below independent of the umask.
  chmod(file.c_str(), 0664);
  EXPECT_EQ(FileGetAttr(file), 0);
  // Setting faReadOnly clears the write bits, 0664 to 0444. faArchive is accepted but not kept, as
  // the next query shows.
  EXPECT_EQ(FileSetAttr(file, faReadOnly | faArchive), 0);
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0444u);
  EXPECT_EQ(FileGetAttr(file), faReadOnly);
  // Clearing the attribute gives write permission back to the owner alone, 0444 to 0644, so the
  // group's earlier write bit does not return.
  EXPECT_EQ(FileSetAttr(file, 0), 0);
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(FileGetAttr(dir / "missing"), faInvalid);
  // FileSetAttr returns the error code itself, whereas FileGetAttr signals failure with faInvalid.
  EXPECT_EQ(FileSetAttr(dir / "missing", faReadOnly), static_cast<int>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FileGetAttr(dir.Path()), faDirectory);
}

// A link to an existing folder gives the same bits either way. The choice shows only on a dangling
// link: following it, the default, fails, while asking about the link itself succeeds.
TEST(FileAttributes, FollowLinkChoosesBetweenLinkAndTarget) {
  TempFolder dir;
  dir.MakeFolder("folder");
  ASSERT_EQ(symlink("folder", (dir / "link").c_str()), 0);
  EXPECT_EQ(FileGetAttr(dir / "link"), faDirectory | faSymLink);
  EXPECT_EQ(FileGetAttr(dir / "link", false), faDirectory | faSymLink);
  ASSERT_EQ(symlink("missing", (dir / "dangling").c_str()), 0);
  EXPECT_EQ(FileGetAttr(dir / "dangling"), faInvalid);
  EXPECT_EQ(FileGetAttr(dir / "dangling", false), faSymLink);
}

TEST(GetShortPathNameA, GivesTheLongPathOfAnExistingEntry) {
  TempFolder dir;
  std::string longPath = dir.MakeFolder("A folder with blanks and a long name");
  char buffer[MAX_PATH];
  // On success the count leaves out the closing zero; the size reported for a short buffer
  // includes it.
  DWORD length = GetShortPathNameA(longPath.c_str(), buffer, sizeof buffer);
  EXPECT_EQ(length, longPath.size());
  EXPECT_EQ(std::string(buffer), longPath);

  // Too small: the size needed, zero included, and nothing written.
  char small[4] = {'k', 'e', 'e', 'p'};
  EXPECT_EQ(GetShortPathNameA(longPath.c_str(), small, sizeof small), longPath.size() + 1);
  // The array has no closing zero, so its length is passed explicitly.
  EXPECT_EQ(std::string(small, 4), "keep");
  EXPECT_EQ(GetShortPathNameA(longPath.c_str(), nullptr, 0), longPath.size() + 1);
  char exact[256];
  // The next call announces this many bytes, so they must really fit in the array.
  ASSERT_LT(longPath.size() + 1, sizeof exact);
  EXPECT_EQ(GetShortPathNameA(longPath.c_str(), exact, static_cast<DWORD>(longPath.size() + 1)), longPath.size());

  EXPECT_EQ(GetShortPathNameA((dir / "missing").c_str(), buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(ExtractShortPathName, IsThePathOrEmpty) {
  TempFolder dir;
  std::string file = dir.Write("file name.txt");
  EXPECT_EQ(ExtractShortPathName(file), file);
  // Builds a path far beyond MAX_PATH from short levels: 22 characters plus 26 times 23 make 620.
  // ExtractShortPathName must return it whole, so one fixed buffer of MAX_PATH would not do.
  std::string relative = "level-with-a-long-name";
  while (relative.size() < 600) relative += "/level-with-a-long-name";
  std::string deep = dir.MakeFolder(relative);
  EXPECT_EQ(ExtractShortPathName(deep), deep);
  EXPECT_EQ(ExtractShortPathName(dir / "missing"), "");
  EXPECT_EQ(ExtractShortPathName(""), "");
}

}  // namespace
