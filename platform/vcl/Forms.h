// The framework's Forms unit: forms, the screen, the application, hints.
#pragma once

#include "vcl/Application.h"
#include "vcl/Controls.h"
#include "vcl/Form.h"
#include "vcl/HintWindow.h"
#include "vcl/Screen.h"
