// The framework's extra controls: the panel and the timer.
#pragma once

#include "vcl/controls/Panel.h"
#include "vcl/controls/Timer.h"
