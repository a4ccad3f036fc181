// The framework's theme services.
#pragma once

#include "vcl/controls/ThemeServices.h"
