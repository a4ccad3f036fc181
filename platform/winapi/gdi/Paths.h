// Paths: between BeginPath and EndPath the line and shape calls record
// figures instead of drawing.
#pragma once

#include "winapi/base/WinTypes.h"

BOOL BeginPath(HDC dc);
BOOL EndPath(HDC dc);
BOOL AbortPath(HDC dc);
BOOL CloseFigure(HDC dc);
// These consume the closed path.
BOOL StrokePath(HDC dc);
BOOL FillPath(HDC dc);
BOOL StrokeAndFillPath(HDC dc);
// A region of the pixels that FillPath would paint (polygon fill mode of the
// DC, device coordinates); the path is consumed.
HRGN PathToRegion(HDC dc);
