// The framework's Menus unit: pop-up menus and their items.
#pragma once

#include "vcl/controls/Menus.h"
#include "vcl/controls/MenuWindow.h"
