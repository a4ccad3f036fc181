// The horizontal alignment of text in a control or a part of one, shared by
// every control that aligns a caption (header sections, labels, panels).
#pragma once

#include "vcl/classes/TypInfo.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
KX_ENUM_TYPE(TAlignment, "taLeftJustify", "taRightJustify", "taCenter");
