// The demo's pictures, drawn at run time: the glyph strip of a speed button
// and the small images of the tabs and header sections.
#pragma once

class TBitmap;
class TCustomImageList;

// Up, disabled and down frames side by side (NumGlyphs 3), 16 x 16 each,
// on a fuchsia background that the button treats as transparent.  The
// caller frees the bitmap.
TBitmap* MakePlayGlyphStrip();
inline constexpr int PlayGlyphFrames = 3;

// Adds a gear, a palette and a speaker (16 x 16) to Images.
void AddTabImages(TCustomImageList* Images);
