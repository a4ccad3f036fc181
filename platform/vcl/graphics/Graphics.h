// The framework's graphics unit in one include: colours, fonts, pens,
// brushes, the canvas, graphics, bitmaps and pictures.  The PNG and JPEG
// image classes have their own units (kxpngimage.h, kxjpeg.h).
#pragma once

#include "vcl/graphics/Colors.h"
#include "vcl/graphics/GraphicsObject.h"
#include "vcl/graphics/Font.h"
#include "vcl/graphics/Pen.h"
#include "vcl/graphics/Brush.h"
#include "vcl/graphics/Canvas.h"
#include "vcl/graphics/Graphic.h"
#include "vcl/graphics/Bitmap.h"
#include "vcl/graphics/Picture.h"
