// Horizontal and vertical text alignment, as the framework's Classes unit
// names them; shared by the label, the panel and other text controls.
#pragma once

#include "vcl/classes/TypInfo.h"

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TVerticalAlignment { taAlignTop, taAlignBottom, taVerticalCenter };

KX_ENUM_TYPE(TAlignment, "taLeftJustify", "taRightJustify", "taCenter");
KX_ENUM_TYPE(TVerticalAlignment, "taAlignTop", "taAlignBottom", "taVerticalCenter");

// The alignment seen from the other side, for right-to-left reading.
inline TAlignment ChangeBiDiModeAlignment(TAlignment Alignment) {
  if (Alignment == taLeftJustify) return taRightJustify;
  if (Alignment == taRightJustify) return taLeftJustify;
  return Alignment;
}
