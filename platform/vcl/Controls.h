// The framework's Controls unit: the control classes in one include.
#pragma once

#include "vcl/kernel/ControlActionLink.h"
#include "vcl/kernel/ControlCanvas.h"
#include "vcl/kernel/ControlMessages.h"
#include "vcl/kernel/ControlTypes.h"
#include "vcl/kernel/Control.h"
#include "vcl/kernel/CustomControl.h"
#include "vcl/kernel/DragDock.h"
#include "vcl/kernel/WinControl.h"
