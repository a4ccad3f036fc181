/*
 * Splits Windows command lines and starts programs through a double fork. WinExec feeds the result
 * of SplitCommandLine to WinExecArgv, which forks a short-lived middle process that forks the
 * program in turn. A pipe carries an errno value back if the second fork or exec fails, so the
 * caller learns of the failure although the program is not its child.
 */
#include "winapi/base/Process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "winapi/base/WinError.h"

namespace {

std::string::size_type SkipBlanks(const std::string& text, std::string::size_type i) {
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  return i;
}

// The program name: quoted up to the next quotation mark, or up to a blank.
std::string::size_type ReadProgramName(const std::string& line, std::string& name) {
  std::string::size_type i = 0;
  if (!line.empty() && line[0] == '"') {
    std::string::size_type close = line.find('"', 1);
    if (close == std::string::npos) close = line.size();
    // Backslashes have no special meaning in the program name. An unclosed quotation mark takes
    // the rest of the line.
    name = line.substr(1, close - 1);
    return close < line.size() ? close + 1 : close;
  }
  while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  name = line.substr(0, i);
  return i;
}

// Expects i at a non-blank character and returns the index just after the argument. Quotation
// marks may open and close in mid-argument: a" "b is one argument, "a b" without the marks.
std::string::size_type ReadArgument(const std::string& line, std::string::size_type i, std::string& argument) {
  bool quoted = false;
  while (i < line.size()) {
    char c = line[i];
    if (!quoted && (c == ' ' || c == '\t')) break;
    if (c == '\\') {
      std::string::size_type run = 0;
      while (i < line.size() && line[i] == '\\') {
        ++run;
        ++i;
      }
      if (i < line.size() && line[i] == '"') {
        // After an even run the quotation mark is left for the next pass, which toggles quoting.
        // After an odd run it is consumed here as a literal: three backslashes and a mark give one
        // backslash and the mark.
        argument.append(run / 2, '\\');
        if (run % 2 == 1) {
          argument += '"';
          ++i;
        }
      } else {
        argument.append(run, '\\');
      }
      continue;
    }
    if (c == '"') {
      // Inside quotes a doubled quotation mark is a literal one.
      if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
        argument += '"';
        i += 2;
        continue;
      }
      quoted = !quoted;
      ++i;
      continue;
    }
    argument += c;
    ++i;
  }
  return i;
}

// 0 means the error has no WinExec code of its own; WinExecArgv returns it as it is and puts the
// translated errno into the last error.
UINT ExecFailure(int error) {
  switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case ENOEXEC: return ERROR_BAD_FORMAT;
    case EACCES: return ERROR_ACCESS_DENIED;
    default: return 0;
  }
}

// Runs in the forked children, so it does nothing beyond write. It resumes after interruptions and
// partial writes.
bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& CommandLine) {
  std::vector<std::string> result;
  std::string name;
  std::string::size_type i = ReadProgramName(CommandLine, name);
  // Pushed even when empty: an empty line or a leading blank gives an empty name, which
  // WinExecArgv refuses.
  result.push_back(name);
  for (i = SkipBlanks(CommandLine, i); i < CommandLine.size(); i = SkipBlanks(CommandLine, i)) {
    std::string argument;
    i = ReadArgument(CommandLine, i, argument);
    result.push_back(argument);
  }
  return result;
}

UINT WinExecArgv(const std::vector<std::string>& Arguments, UINT uCmdShow) {
  if (Arguments.empty() || Arguments[0].empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return ERROR_FILE_NOT_FOUND;
  }
  // Everything exec needs is prepared before fork: the children may only
  // make async-signal-safe calls.
  std::vector<char*> argv;
  argv.reserve(Arguments.size() + 1);
  // The pointers borrow from Arguments, which outlives their use.
  for (const std::string& argument : Arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const bool searchPath = Arguments[0].find('/') == std::string::npos;

  // The exec error comes back through a close-on-exec pipe: end of file
  // means the program started.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return 0;

  pid_t middle = fork();
  if (middle < 0) {
    close(report[0]);
    close(report[1]);
    return 0;
  }
  if (middle == 0) {
    // A middle process that ends at once leaves the program to init, so the
    // caller has no child to reap.
    close(report[0]);
    pid_t program = fork();
    if (program == 0) {
      if (searchPath)
        execvp(argv[0], argv.data());
      else
        execv(argv[0], argv.data());
      // Saved at once, before another call can change errno.
      int error = errno;
      WriteAll(report[1], &error, sizeof error);
      // _exit skips the exit handlers and stdio buffers inherited from the caller, which must not
      // run or be flushed twice.
      _exit(127);
    }
    if (program < 0) {
      int error = errno;
      WriteAll(report[1], &error, sizeof error);
    }
    _exit(0);
  }
  // The caller's own write end must be closed, or the read below would never see end of file.
  close(report[1]);
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got;
  do {
    got = read(report[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  // A complete int is a failure report. A successful exec closes the last write end, so read
  // returns 0 instead.
  if (got == static_cast<ssize_t>(sizeof error)) {
    UINT failure = ExecFailure(error);
    SetLastError(failure ? failure : Win32ErrorFromErrno(error));
    return failure;
  }
  (void)uCmdShow;
  return 33;
}

UINT WinExec(LPCSTR lpCmdLine, UINT uCmdShow) {
  if (!lpCmdLine) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return WinExecArgv(SplitCommandLine(lpCmdLine), uCmdShow);
}
