// The host on a real X server: a private Xvfb, our window in a real X
// window, a click made by xdotool through the X server, and the pixels the
// X server shows afterwards.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

// Tries the PATH directories in order and returns the first executable match, or an empty string.
// With "/usr/bin:/bin" the pieces are 0 to 8 and 9 to 13, then start becomes 14, passes the length
// of 13 and ends the loop.
std::string findProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

// A child process with its own environment additions; stdout optionally
// piped back.
struct Child {
  // -1 means there is no process to wait for or signal: the start failed or the child has been
  // reaped.
  pid_t pid = -1;
  // The read end of the child's stdout pipe, or -1 without capture. stop() closes it.
  int out = -1;

  static Child start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
                     bool captureOutput) {
    Child c;
    // The additions replace variables of the same name (the first of two
    // equal names would win).
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string entry = *e;
      // The name keeps its '=', so an addition for DISPLAY= doesn't displace a longer name that
      // merely begins with DISPLAY.
      const std::string name = entry.substr(0, entry.find('=') + 1);
      bool replaced = false;
      for (const auto& x : extraEnv) replaced = replaced || x.rfind(name, 0) == 0;
      if (!replaced) env.push_back(entry);
    }
    for (const auto& e : extraEnv) env.push_back(e);
    // Both arrays point into the strings of args and env, which must not change until posix_spawn
    // has returned.
    std::vector<char*> argv, envp;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int pipeFds[2] = {-1, -1};
    if (captureOutput && pipe(pipeFds) == 0) {
      posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
      posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    } else {
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&c.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent gives up its write end. While it stayed open, readLine would never see the end of
    // the output after the child exits.
    if (pipeFds[1] >= 0) close(pipeFds[1]);
    c.out = pipeFds[0];
    return c;
  }

  // Reads one line within the timeout; empty on timeout or end.
  std::string readLine(int timeoutMs) {
    std::string line;
    // One deadline covers the whole line, and each poll gets what is left of it, so a slow trickle
    // of bytes can't extend the timeout.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (out >= 0) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now()).count();
      if (left <= 0) break;
      pollfd p{out, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) break;
      char ch;
      // Reading single bytes leaves whatever follows the newline in the pipe for the next call.
      // Leaving the loop early returns the characters collected so far.
      if (read(out, &ch, 1) != 1) break;
      if (ch == '\n') return line;
      line += ch;
    }
    return line;
  }

  // The exit code, or -1 when it did not end in time (then it is killed).
  int wait(int timeoutMs) {
    if (pid < 0) return -1;
    // Checks every 20 ms without blocking, and at least once even for a timeout of 0. A child
    // ended by a signal also gives -1.
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        // The id is forgotten once reaped, because the system may reuse it and stop() would then
        // signal another process. The pipe stays open until stop().
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    stop();
    return -1;
  }

  // Can be called again or after wait(), since both fields are reset. The blocking waitpid
  // collects the child so that it doesn't remain a zombie.
  void stop() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      pid = -1;
    }
    if (out >= 0) close(out);
    out = -1;
  }
};

}  // namespace

TEST(HostX11, AClickThroughTheXServerReachesTheWindowAndChangesItsPixels) {
  const std::string xvfb = findProgram("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "Xvfb is not installed: the real-X11 host test needs it";
  const std::string xdotool = findProgram("xdotool");
  if (xdotool.empty()) GTEST_SKIP() << "xdotool is not installed: the real-X11 host test needs it";

  // A display number of our own, free of other runs.
  int number = 90 + static_cast<int>(getpid() % 400);
  for (; number < 999; ++number) {
    struct stat st;
    const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    const std::string sock = "/tmp/.X11-unix/X" + std::to_string(number);
    // A number counts as free when neither its lock file nor its socket exists.
    if (stat(lock.c_str(), &st) != 0 && stat(sock.c_str(), &st) != 0) break;
  }
  const std::string display = ":" + std::to_string(number);
  Child server = Child::start({xvfb, display, "-screen", "0", "640x480x24", "-nolisten", "tcp"}, {}, false);
  ASSERT_GT(server.pid, 0);
  const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
  bool up = false;
  // The socket shows that the server accepts clients. 250 tries of 20 ms allow about 5 seconds.
  for (int i = 0; i < 250 && !up; ++i) {
    struct stat st;
    up = stat(socket.c_str(), &st) == 0;
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(up) << "Xvfb did not start on " << display;

  // Both replace inherited values, so the probe uses the private server through Qt's xcb plugin
  // even if the test itself runs offscreen.
  const std::vector<std::string> x11 = {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb"};
  Child probe = Child::start({KX_HOST_X11_PROBE}, x11, true);
  ASSERT_GT(probe.pid, 0);
  // The click must wait for this line, or it could land on the screen before the window is there.
  const std::string ready = probe.readLine(15000);
  ASSERT_EQ(ready.rfind("ready ", 0), 0u) << "the probe did not show its window: '" << ready << "'";
  EXPECT_NE(ready, "ready 0") << "the window has a real X window";

  // The window is at (50, 50); click 30 pixels into it.
  Child click = Child::start({xdotool, "mousemove", "--sync", "80", "90", "click", "1"},
                             {"DISPLAY=" + display}, false);
  // xdotool takes screen coordinates: 80 - 50 = 30 and 90 - 50 = 40 give the client point expected
  // in the report.
  EXPECT_EQ(click.wait(10000), 0) << "xdotool failed";
  const std::string result = probe.readLine(15000);
  const int code = probe.wait(10000);
  probe.stop();
  // The server goes last, because the probe needs it until it exits.
  server.stop();
  EXPECT_EQ(code, 0) << result;
  EXPECT_EQ(result, "clicked 30 40 bitmap=ff0000 screen=ff0000")
      << "the click arrived at its client point and the X server shows the repainted pixels";
}
