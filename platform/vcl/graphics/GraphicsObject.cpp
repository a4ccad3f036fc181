/*
 * Frees the handle before notifying, so OnChange handlers cannot pick up the outdated one.
 */
#include "vcl/graphics/GraphicsObject.h"

void TGraphicsObject::Changed() {
  FreeHandle();
  if (OnChange) OnChange(this);
}
