// The framework's common controls: the header control and the tab control.
#pragma once

#include "vcl/HeaderControl.h"
#include "vcl/TabControl.h"
#include "winapi/CommCtrlMessages.h"
