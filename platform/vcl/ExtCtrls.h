// The framework's extra controls: the panel.
#pragma once

#include "vcl/controls/Panel.h"
