// The framework's standard controls: the label and the push button.
#pragma once

#include "vcl/controls/Button.h"
#include "vcl/controls/Label.h"
