// The operating-system services that the finisher's modes use, behind one
// class so that a mode can run against a stand-in that touches nothing.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "winapi/base/FileSystem.h"
#include "winapi/base/WinTypes.h"

// A program to start: the command line as the finisher states it, and the
// argument vector that is actually started, so that no blank or quote in a
// path is ever parsed again.
struct TLaunchCommand {
  std::string CommandLine;
  std::vector<std::string> Arguments;
};

class TWindowsHelper {
public:
  // WindowsFolder gives the folder as the helper library reports it.
  explicit TWindowsHelper(std::function<std::string()> WindowsFolder);
  virtual ~TWindowsHelper();

  virtual std::string WindowsFolder();
  // The full path of the running finisher.
  virtual std::string OwnPath();

  virtual int FindFirst(const std::string& Path, int Attr, TSearchRec& F);
  virtual int FindNext(TSearchRec& F);
  virtual void FindClose(TSearchRec& F);
  virtual bool DeleteFile(const std::string& FileName);
  virtual bool RemoveDir(const std::string& Dir);
  virtual bool DirectoryExists(const std::string& Dir);
  // Without following a link.
  virtual bool IsSymbolicLink(const std::string& Path);
  virtual DWORD GetShortPathName(const std::string& LongPath, char* Buffer, DWORD Size);
  virtual std::string ExtractShortPathName(const std::string& FileName);
  // Writes one value of a profile file (win.ini) through TIniFile.
  virtual void WriteProfileString(const std::string& FileName, const std::string& Section, const std::string& Key,
                                  const std::string& Value);
  // Starts the program and does not wait; the result is WinExec's.
  virtual UINT Launch(const TLaunchCommand& Command, UINT ShowState);
  // Between two clean-up passes.
  virtual void Pause(int Milliseconds);

private:
  std::function<std::string()> windowsFolder_;
};
