// HivemillFinish: binds the helper library, runs the mode that the first
// argument selects, and releases the library again.

#include <string>
#include <vector>

#include "finisher/FinisherModes.h"
#include "finisher/SystemHelpers.h"
#include "finisher/intf_general.h"
#include "vcl/rtl/SysUtils.h"
#include "winapi/base/CommandLine.h"
#include "winapi/base/DynamicLibrary.h"
#include "winapi/base/MessageBox.h"

namespace {

constexpr char ModuleName[] = "HivemillFinish";
constexpr char ExceptionTitle[] = "Application Error";

// What the run-time library does with an exception that nothing handled:
// name it in a message box.
void ShowException(const char* className, const std::string& message) {
  std::string text = std::string("Exception ") + className + " in module " + ModuleName + ".\n" + message;
  if (text.empty() || text.back() != '.') text += '.';
  MessageBoxA(nullptr, text.c_str(), ExceptionTitle, MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv, argv + argc);
  THelperBinding binding(ExtractFileDir(ParamStr(0)), GetModuleHandleA(nullptr));
  try {
    binding.StartUp();
  } catch (const TProgramHalt&) {
    binding.ShutDown();
    return 0;
  }

  int exitCode = 0;
  TWindowsHelper system([&binding] { return binding.WindowsFolder(); });
  try {
    RunMode(arguments, system);
  } catch (const TProgramHalt&) {
  } catch (const Exception& error) {
    ShowException(error.ClassName(), error.Message());
    exitCode = 1;
  } catch (const std::exception& error) {
    ShowException("std::exception", error.what());
    exitCode = 1;
  }
  binding.ShutDown();
  return exitCode;
}
