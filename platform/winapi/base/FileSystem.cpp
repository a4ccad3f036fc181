/*
 * Offers Delphi-style file searching, attributes and folder handling on top of POSIX calls.
 * FindFirst splits the path into folder and pattern, stores an open directory in the search
 * record, and FindNext continues reading from it until FindClose or the record's destruction
 * closes it. Each entry is examined with lstat, turned into attribute bits and filtered by the
 * mask that FindFirst stored. Failures leave a Win32 code in the last error; the search functions
 * and FileSetAttr also return it.
 */
#include "winapi/base/FileSystem.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "winapi/base/WinError.h"

// Owned by the search record through FindHandle; destroying it closes the directory, so an
// abandoned search leaks nothing.
struct TFindState {
  DIR* dir = nullptr;
  std::string folder;   // with a trailing separator, or empty for "."
  std::string pattern;
  ~TFindState() {
    if (dir) closedir(dir);
  }
};

// These are defaulted here because destroying or moving FindHandle needs the complete TFindState,
// which is defined just above.
TSearchRec::TSearchRec() = default;
TSearchRec::~TSearchRec() = default;
TSearchRec::TSearchRec(TSearchRec&&) noexcept = default;
TSearchRec& TSearchRec::operator=(TSearchRec&&) noexcept = default;

namespace {

bool IsDotName(const char* name) {
  return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// '*' and '?' as the Windows shell reads them; every other character is
// literal (brackets included).
bool WildcardMatch(const char* pattern, const char* name) {
  // Remembers the last '*' and where in the name its match currently ends, which allows a retry
  // without recursion. An earlier '*' never has to be revisited.
  const char* starPattern = nullptr;
  const char* starName = nullptr;
  while (*name) {
    if (*pattern == '?' || (*pattern && *pattern != '*' && *pattern == *name)) {
      ++pattern;
      ++name;
    } else if (*pattern == '*') {
      starPattern = pattern++;
      starName = name;
    } else if (starPattern) {
      // On a mismatch the last '*' swallows one more character. For "*.txt" and "a.b.txt" it grows
      // to "a", "a." and then "a.b", after which ".txt" matches.
      pattern = starPattern + 1;
      name = ++starName;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  // Once the name is used up only stars may remain, so "a?" does not match "a".
  return *pattern == '\0';
}

bool HasWildcard(const std::string& pattern) {
  return pattern.find_first_of("*?") != std::string::npos;
}

int AttributesOf(const std::string& path, const char* name, const struct stat& st) {
  int attr = 0;
  if (S_ISDIR(st.st_mode)) {
    attr |= faDirectory;
  } else if (S_ISLNK(st.st_mode)) {
    // A link to a folder gets both bits; a dangling link gets only faSymLink.
    attr |= faSymLink;
    struct stat target;
    if (stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) attr |= faDirectory;
  } else if (!S_ISREG(st.st_mode)) {
    attr |= faSysFile;
  }
  if (name[0] == '.' && !IsDotName(name)) attr |= faHidden;
  // A link's own mode bits say nothing about write access, so links are left out. Only the owner's
  // write bit counts.
  if (!S_ISLNK(st.st_mode) && (st.st_mode & S_IWUSR) == 0) attr |= faReadOnly;
  return attr;
}

// The result points into `path` and is valid only as long as that string lives. For "dir/sub/" it
// is "sub/", with the trailing slash kept.
const char* BaseName(const std::string& path) {
  std::string::size_type slash = path.find_last_of('/');
  if (slash == std::string::npos) return path.c_str();
  // "dir/" names dir itself.
  if (slash + 1 == path.size()) {
    std::string::size_type end = path.find_last_not_of('/');
    if (end == std::string::npos) return path.c_str();
    std::string::size_type start = path.find_last_of('/', end);
    return path.c_str() + (start == std::string::npos ? 0 : start + 1);
  }
  return path.c_str() + slash + 1;
}

// Fills F from an entry found by lstat; false when the entry is gone.
bool FillRecord(TSearchRec& F, const std::string& path, const char* name) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return false;
  F.Name = name;
  F.Attr = AttributesOf(path, name, st);
  F.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::int64_t>(st.st_size);
  F.Time = static_cast<std::int64_t>(st.st_mtime);
  return true;
}

// Reads entries until one matches both the name pattern and the attribute
// mask.  matchedName tells whether any name matched at all.
int FindMatching(TSearchRec& F, bool& matchedName) {
  TFindState& state = *F.FindHandle;
  while (dirent* entry = readdir(state.dir)) {
    if (!WildcardMatch(state.pattern.c_str(), entry->d_name)) continue;
    // Lets FindFirst tell "no such name" from "names found, but all filtered out".
    matchedName = true;
    std::string path = state.folder + entry->d_name;
    // The entry may have been deleted between readdir and lstat; it is then skipped rather than
    // ending the search.
    if (!FillRecord(F, path, entry->d_name)) continue;
    if ((F.Attr & F.ExcludeAttr) == 0) return 0;
  }
  return ERROR_NO_MORE_FILES;
}

int Fail(DWORD error) {
  SetLastError(error);
  return static_cast<int>(error);
}

}  // namespace

int FindFirst(const std::string& Path, int Attr, TSearchRec& F) {
  // Closes a search still open in the record, so the same record can be reused.
  FindClose(F);
  // Collects the special kinds the caller did not ask for. With faDirectory alone, hidden and
  // system entries are rejected, while folders and plain files pass; read-only files and links are
  // not rejected for being so.
  F.ExcludeAttr = ~Attr & (faHidden | faSysFile | faVolumeID | faDirectory);

  std::string::size_type slash = Path.find_last_of('/');
  std::string folder = slash == std::string::npos ? std::string() : Path.substr(0, slash + 1);
  std::string pattern = slash == std::string::npos ? Path : Path.substr(slash + 1);
  if (pattern.empty()) return Fail(ERROR_FILE_NOT_FOUND);
  // In Windows "*.*" also finds names without a dot, which a literal match would miss.
  if (pattern == "*.*") pattern = "*";

  // No directory is opened on this path, so a following FindNext reports ERROR_NO_MORE_FILES at
  // once.
  if (!HasWildcard(pattern)) {
    // One named entry: no need to read the whole folder.
    if (!FillRecord(F, folder + pattern, pattern.c_str())) return Fail(Win32ErrorFromErrno(errno));
    if ((F.Attr & F.ExcludeAttr) != 0) return Fail(ERROR_FILE_NOT_FOUND);
    SetLastError(ERROR_SUCCESS);
    return 0;
  }

  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) {
    int error = errno;
    return Fail(error == ENOENT || error == ENOTDIR ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(error));
  }
  F.FindHandle = std::make_unique<TFindState>();
  F.FindHandle->dir = dir;
  F.FindHandle->folder = folder;
  F.FindHandle->pattern = pattern;

  bool matchedName = false;
  int result = FindMatching(F, matchedName);
  if (result != 0) {
    FindClose(F);
    return Fail(matchedName ? ERROR_NO_MORE_FILES : ERROR_FILE_NOT_FOUND);
  }
  SetLastError(ERROR_SUCCESS);
  return 0;
}

int FindNext(TSearchRec& F) {
  if (!F.FindHandle) return Fail(ERROR_NO_MORE_FILES);
  bool matchedName = false;
  int result = FindMatching(F, matchedName);
  if (result != 0) return Fail(static_cast<DWORD>(result));
  return 0;
}

void FindClose(TSearchRec& F) { F.FindHandle.reset(); }

bool DeleteFile(const std::string& FileName) {
  if (unlink(FileName.c_str()) == 0) return true;
  SetLastError(Win32ErrorFromErrno(errno));
  return false;
}

bool RemoveDir(const std::string& Dir) {
  if (rmdir(Dir.c_str()) == 0) return true;
  // ENOTDIR gets its own code here instead of the general translation.
  SetLastError(errno == ENOTDIR ? ERROR_DIRECTORY : Win32ErrorFromErrno(errno));
  return false;
}

bool CreateDir(const std::string& Dir) {
  if (mkdir(Dir.c_str(), 0777) == 0) return true;
  SetLastError(Win32ErrorFromErrno(errno));
  return false;
}

bool ForceDirectories(const std::string& Dir) {
  if (Dir.empty()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  struct stat st;
  // stat follows links, so a link to a folder counts as an existing folder.
  if (stat(Dir.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    SetLastError(ERROR_ALREADY_EXISTS);
    return false;
  }
  std::string::size_type end = Dir.find_last_not_of('/');
  if (end == std::string::npos) return true;  // "/" always exists
  std::string::size_type slash = Dir.find_last_of('/', end);
  // Creates the parents first: "a/b/c" leads to "a/b" and then "a". A slash at position 0 is the
  // root, which needs no creating.
  if (slash != std::string::npos && slash > 0) {
    if (!ForceDirectories(Dir.substr(0, slash))) return false;
  }
  // EEXIST is accepted because another process may have created the folder meanwhile; the stat
  // then makes sure that it is a folder.
  if (mkdir(Dir.c_str(), 0777) == 0 || errno == EEXIST) return stat(Dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  SetLastError(Win32ErrorFromErrno(errno));
  return false;
}

int FileGetAttr(const std::string& FileName, bool FollowLink) {
  struct stat st;
  int rc = FollowLink ? stat(FileName.c_str(), &st) : lstat(FileName.c_str(), &st);
  if (rc != 0) {
    SetLastError(Win32ErrorFromErrno(errno));
    return faInvalid;
  }
  int attr = AttributesOf(FileName, BaseName(FileName), st);
  // The attributes describe the target, but the link bit is still added so that callers can see
  // the name is a link.
  if (FollowLink) {
    struct stat own;
    if (lstat(FileName.c_str(), &own) == 0 && S_ISLNK(own.st_mode)) attr |= faSymLink;
  }
  return attr;
}

int FileSetAttr(const std::string& FileName, int Attr) {
  struct stat st;
  if (stat(FileName.c_str(), &st) != 0) return Fail(Win32ErrorFromErrno(errno));
  mode_t mode = st.st_mode & 07777;
  // Read-only removes all three write bits, while clearing it gives back only the owner's: 0664
  // becomes 0444 and then 0644. Other bits in Attr have no effect.
  mode = (Attr & faReadOnly) ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
  if (chmod(FileName.c_str(), mode) != 0) return Fail(Win32ErrorFromErrno(errno));
  return 0;
}

DWORD GetShortPathNameA(LPCSTR lpszLongPath, LPSTR lpszShortPath, DWORD cchBuffer) {
  if (!lpszLongPath) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  struct stat st;
  if (lstat(lpszLongPath, &st) != 0) {
    SetLastError(Win32ErrorFromErrno(errno));
    return 0;
  }
  std::size_t length = std::strlen(lpszLongPath);
  // Existing paths come back unchanged. For "abc" a missing or too small buffer gives 4, the size
  // needed with the zero, and success gives 3.
  if (!lpszShortPath || length + 1 > cchBuffer) return static_cast<DWORD>(length + 1);
  std::memmove(lpszShortPath, lpszLongPath, length + 1);  // the buffers may be the same
  return static_cast<DWORD>(length);
}

std::string ExtractShortPathName(const std::string& FileName) {
  DWORD needed = GetShortPathNameA(FileName.c_str(), nullptr, 0);
  if (needed == 0) return std::string();
  std::string result(needed, '\0');
  DWORD length = GetShortPathNameA(FileName.c_str(), result.data(), needed);
  // The file may vanish between the two calls, in which case the second one returns 0.
  if (length == 0 || length >= needed) return std::string();
  result.resize(length);
  return result;
}
