// The framework's Forms unit: forms, the screen, the application, hints.
#pragma once

#include "vcl/kernel/Application.h"
#include "vcl/Controls.h"
#include "vcl/kernel/Form.h"
#include "vcl/kernel/HintWindow.h"
#include "vcl/kernel/Screen.h"
