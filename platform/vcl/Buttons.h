// The framework's speed button.
#pragma once

#include "vcl/controls/SpeedButton.h"
