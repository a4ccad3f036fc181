// A finisher installed in a fresh folder: a copy of the built HivemillFinish
// with a helper.dll beside it and a fake Hivemill.exe that records how it
// was started, run as a real program.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/winapi/base/TempFolder.h"

extern char** environ;

struct TFinisherRun {
  int ExitCode = -1;
  std::string StandardError;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  return content.str();
}

inline std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

class TFinisherInstall {
public:
  // Helper is the library copied in as helper.dll, or empty for none.
  explicit TFinisherInstall(const std::string& appFolderName = "app", const std::string& helper = FAKE_HELPER_PATH)
      : root_("kxfinisher") {
    app_ = root_.MakeFolder(appFolderName);
    windows_ = root_.MakeFolder("windows");
    std::filesystem::copy_file(HIVEMILL_FINISH_PATH, Program());
    chmod(Program().c_str(), 0755);
    if (!helper.empty()) std::filesystem::copy_file(helper, app_ + "/helper.dll");
    std::string fake = app_ + "/Hivemill.exe";
    std::ofstream(fake) << "#!/bin/sh\n"
                           "printf '%s\\n' \"$0\" \"$@\" > \"$FAKE_HIVEMILL_RECORD.tmp\"\n"
                           "mv \"$FAKE_HIVEMILL_RECORD.tmp\" \"$FAKE_HIVEMILL_RECORD\"\n";
    chmod(fake.c_str(), 0755);
  }

  const std::string& App() const { return app_; }
  const std::string& Windows() const { return windows_; }
  std::string Program() const { return app_ + "/HivemillFinish"; }
  std::string WorkFolder() const { return windows_ + "/Temp/Hivem"; }
  std::string WinIni() const { return windows_ + "/win.ini"; }
  std::string Root(const std::string& name) const { return root_ / name; }
  std::vector<std::string> Log() const { return ReadLines(LogPath()); }

  // Runs the finisher with the arguments after the program name.  The
  // environment is this process's without its locale variables, plus LANG
  // de_DE.UTF-8, the fake's settings and Extra (an empty value removes).
  TFinisherRun Run(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& extra = {}) {
    std::remove(LogPath().c_str());
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
      std::string entry = *e;
      std::string::size_type eq = entry.find('=');
      if (eq != std::string::npos) env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) env.erase(name);
    for (auto it = env.begin(); it != env.end();) it = it->first.rfind("FAKE_", 0) == 0 ? env.erase(it) : ++it;
    env["LANG"] = "de_DE.UTF-8";
    env["FAKE_HELPER_LOG"] = LogPath();
    env["FAKE_HELPER_WINDOWS"] = windows_;
    env["FAKE_HIVEMILL_RECORD"] = LaunchRecordPath();
    for (const auto& [name, value] : extra) {
      if (value.empty())
        env.erase(name);
      else
        env[name] = value;
    }

    std::vector<std::string> argStrings = {Program()};
    argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
    std::vector<std::string> envStrings;
    for (const auto& [name, value] : env) envStrings.push_back(name + "=" + value);
    std::vector<char*> argv, envp;
    for (std::string& s : argStrings) argv.push_back(s.data());
    for (std::string& s : envStrings) envp.push_back(s.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    int errPipe[2];
    TFinisherRun run;
    if (pipe(errPipe) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[1]);
    // Started from another folder than its own: the helper must still be
    // found beside the program.
    posix_spawn_file_actions_addchdir_np(&actions, root_.Path().c_str());
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(errPipe[1]);
    if (spawned != 0) {
      close(errPipe[0]);
      return run;
    }
    char buffer[4096];
    for (ssize_t n; (n = read(errPipe[0], buffer, sizeof buffer)) > 0;) run.StandardError.append(buffer, n);
    close(errPipe[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }

  // The arguments Hivemill.exe was started with, one per line, waiting a
  // while for the started program; empty when it was not started.
  std::string LaunchRecord(int waitMs = 3000) const {
    for (int waited = 0; waited < waitMs && !std::filesystem::exists(LaunchRecordPath()); waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ReadWholeFile(LaunchRecordPath());
  }
  bool Launched() const { return std::filesystem::exists(LaunchRecordPath()); }
  void ForgetLaunch() const { std::remove(LaunchRecordPath().c_str()); }

private:
  std::string LogPath() const { return root_ / "helper.log"; }
  std::string LaunchRecordPath() const { return root_ / "launch.txt"; }

  TempFolder root_;
  std::string app_;
  std::string windows_;
};
