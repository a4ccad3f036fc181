// Accelerator characters in captions: "&S" marks S, "&&" is a plain ampersand.
#pragma once

#include <string>

#include "winapi/base/WinTypes.h"

// True when Str marks the character of virtual key VK as its accelerator.
// Letters compare without case.
bool IsAccel(WORD VK, const std::string& Str);
