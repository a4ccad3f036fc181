// Files and folders with the Win32 and run-time library names, on POSIX.
//
// Attributes map onto POSIX as follows: faDirectory for folders, faSymLink
// for a symbolic link (plus faDirectory when it points at a folder),
// faHidden for a dot-file, faSysFile for anything that is neither a regular
// file, a folder nor a link (devices, sockets, pipes), faReadOnly when the
// owner has no write permission.  Links are never followed to decide what
// an entry is, so deleting an entry removes the link, not its target.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "winapi/base/WinTypes.h"

inline constexpr int faInvalid = -1;
inline constexpr int faReadOnly = 0x00000001;
inline constexpr int faHidden = 0x00000002;
inline constexpr int faSysFile = 0x00000004;
inline constexpr int faVolumeID = 0x00000008;
inline constexpr int faDirectory = 0x00000010;
inline constexpr int faArchive = 0x00000020;
inline constexpr int faNormal = 0x00000080;
inline constexpr int faSymLink = 0x00000400;
inline constexpr int faAnyFile = 0x000001FF | faSymLink;

inline constexpr DWORD MAX_PATH = 260;

struct TFindState;

// One entry of an enumeration.  FindHandle is owned by the record: FindClose
// releases it early, the destructor at the latest, so a record that leaves
// scope through an exception never leaks a directory handle.
struct TSearchRec {
  std::int64_t Time = 0;  // last modification, seconds since 1970-01-01 UTC
  std::int64_t Size = 0;  // bytes; 0 for folders
  int Attr = 0;
  std::string Name;       // the entry's own name, without its folder
  int ExcludeAttr = 0;
  std::unique_ptr<TFindState> FindHandle;

  TSearchRec();
  ~TSearchRec();
  TSearchRec(TSearchRec&&) noexcept;
  TSearchRec& operator=(TSearchRec&&) noexcept;
};

// Path is a folder followed by a pattern of the entries' names: '*' matches
// any run of characters, '?' one character, "*.*" every name.  Entries whose
// attributes include faHidden, faSysFile, faVolumeID or faDirectory are
// returned only when Attr asks for them; all others always are.  Returns 0
// or a Win32 error code (ERROR_PATH_NOT_FOUND for a missing folder,
// ERROR_FILE_NOT_FOUND when no name matches, ERROR_NO_MORE_FILES at the end).
int FindFirst(const std::string& Path, int Attr, TSearchRec& F);
int FindNext(TSearchRec& F);
void FindClose(TSearchRec& F);

// Removes a file or a symbolic link; fails for a folder.
bool DeleteFile(const std::string& FileName);
// Removes an empty folder; fails for a link to a folder.
bool RemoveDir(const std::string& Dir);
bool CreateDir(const std::string& Dir);
// Creates the folder and every missing parent; true when the folder exists
// afterwards.  An empty name fails with ERROR_INVALID_PARAMETER.
bool ForceDirectories(const std::string& Dir);

// The entry's attributes, or faInvalid when it does not exist.  With
// FollowLink a link reports what it points at.
int FileGetAttr(const std::string& FileName, bool FollowLink = true);
// Only faReadOnly has an effect: set, it takes every write permission away;
// cleared, it gives the owner write permission.  Returns 0 or a Win32 error.
int FileSetAttr(const std::string& FileName, int Attr);

// Linux has no 8.3 names: the short form of an existing path is the path
// itself.  Returns the length copied (without the terminating zero); the
// size needed (with it) when cchBuffer is too small; 0 with the last error
// set when the path does not exist.
DWORD GetShortPathNameA(LPCSTR lpszLongPath, LPSTR lpszShortPath, DWORD cchBuffer);
// The short form of FileName, or an empty string when there is none.
std::string ExtractShortPathName(const std::string& FileName);
