// KxPngFunctions: how a PNG image looks disabled.
#pragma once

class TPNGObject;

// Halves the opacity of every pixel in place (alpha shr 1: 255 becomes 127,
// 1 becomes 0); colours stay.  Greyscale and RGB images get an alpha
// channel first.  Palette images halve the opacity of their palette
// entries, so that they too look disabled.  Nil or empty images are left
// alone.
void MakeImageHalfTransparent(TPNGObject* Png);
