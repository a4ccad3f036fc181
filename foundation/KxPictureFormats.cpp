// The picture formats the library brings: PNG through TPNGObject and JPEG
// through TJPEGImage.  Registered when the library loads, removed again when
// it is unloaded, so a picture never refers to a class that is gone.

#include "foundation/KxUnits.h"
#include "vcl/graphics/Picture.h"
#include "vcl/graphics/kxjpeg.h"
#include "vcl/graphics/kxpngimage.h"

namespace {

void RegisterPictureFormats() {
  TPicture::RegisterFileFormat("PNG", "Portable Network Graphics", GraphicClassOf<TPNGObject>());
  TPicture::RegisterFileFormat("jpeg", "JPEG Image File", GraphicClassOf<TJPEGImage>());
  TPicture::RegisterFileFormat("jpg", "JPEG Image File", GraphicClassOf<TJPEGImage>());
}

void UnregisterPictureFormats() {
  TPicture::UnregisterGraphicClass(GraphicClassOf<TPNGObject>());
  TPicture::UnregisterGraphicClass(GraphicClassOf<TJPEGImage>());
}

}  // namespace

KX_UNIT(KxPictureFormats, RegisterPictureFormats, UnregisterPictureFormats);
