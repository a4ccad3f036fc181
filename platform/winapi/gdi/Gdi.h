// The GDI subset of the platform layer, in one include.
#pragma once

#include "winapi/gdi/GdiObjects.h"
#include "winapi/gdi/DeviceContext.h"
#include "winapi/gdi/Regions.h"
#include "winapi/gdi/Paths.h"
#include "winapi/gdi/Shapes.h"
#include "winapi/gdi/PixelTransfer.h"
#include "winapi/gdi/Text.h"
#include "winapi/gdi/SysColors.h"
#include "winapi/gdi/GdiHost.h"
