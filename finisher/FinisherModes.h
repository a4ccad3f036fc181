// The finisher's command modes: which one the command line selects, and
// what each does with the work folder, win.ini and Hivemill.exe.
#pragma once

#include <string>
#include <vector>

#include "finisher/SystemHelpers.h"

enum TFinisherMode { cmCleanUp, cmRegister, cmUnregister, cmLaunch };

inline constexpr char CleanUpSwitch[] = "/r";
inline constexpr char RegisterSwitch[] = "/a";
inline constexpr char UnregisterSwitch[] = "/na";
inline constexpr char MainProgramName[] = "Hivemill.exe";
inline constexpr char DoneArgument[] = "/Done:";
inline constexpr char ProfileFileName[] = "win.ini";
inline constexpr char StartSection[] = "WINDOWS";
inline constexpr char StartKey[] = "RUN";
// Every kind of entry: read-only, hidden, system, volume label, folder,
// archive.
inline constexpr int CleanUpAttributes = 63;
inline constexpr DWORD ShortPathBufferSize = 144;
// A folder that neither goes away nor can be removed (a subfolder inside,
// a file the system keeps) is given up after this many passes.
inline constexpr int MaxCleanUpPasses = 10;
inline constexpr int CleanUpPassPauseMs = 50;

// Only Arguments[1] counts, compared exactly; Arguments[0] is the program.
TFinisherMode SelectMode(const std::vector<std::string>& Arguments);

// The reported folder with one trailing separator cut.
std::string TrimWindowsFolder(const std::string& Reported);
// The Windows folder followed by Temp and Hivem.
std::string WorkFolderOf(const std::string& WindowsFolder);
std::string ProfileFileOf(const std::string& WindowsFolder);
// "\"<own folder>/Hivemill.exe\" /Done:<work folder>", and the same as an
// argument vector.
TLaunchCommand BuildLaunchCommand(const std::string& OwnPath, const std::string& WorkFolder);

void RunCleanUp(TWindowsHelper& System);
void RunRegister(TWindowsHelper& System);
void RunUnregister(TWindowsHelper& System);
void RunLaunch(TWindowsHelper& System);

// Runs the selected mode.
void RunMode(const std::vector<std::string>& Arguments, TWindowsHelper& System);
