// The framework's Controls unit: the control classes in one include.
#pragma once

#include "vcl/ControlActionLink.h"
#include "vcl/ControlCanvas.h"
#include "vcl/ControlMessages.h"
#include "vcl/ControlTypes.h"
#include "vcl/Control.h"
#include "vcl/CustomControl.h"
#include "vcl/WinControl.h"
