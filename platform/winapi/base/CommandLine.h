// The running program's command line, as the run-time library gives it.
#pragma once

#include <string>

// The number of arguments after the program name.
int ParamCount();
// Argument Index; 0 is the full path of the program file (not argv[0] as
// typed), an index out of range gives an empty string.
std::string ParamStr(int Index);
