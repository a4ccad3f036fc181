// The framework's common controls: the header control and the tab control.
#pragma once

#include "vcl/controls/HeaderControl.h"
#include "vcl/controls/TabControl.h"
#include "winapi/CommCtrlMessages.h"
