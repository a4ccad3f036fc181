// Machinery of the formatted label shared by its source files: the tag
// helpers, the laid-out pieces a calculate pass keeps for drawing, and the
// counters through which tests and benchmarks see how a paint was done.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "text/KxLabel.h"

// The tag body between the "<" at Open and the ">" at Close, without its
// leading spaces.
std::string KxTagBody(const std::string& Markup, std::size_t Open, std::size_t Close);

// One piece as a layout pass placed it: its text as drawn (with the
// no-break suffix), its first plain position and tag set, and its box, in
// pixels of the pass (F times the size when supersampled) relative to the
// origin of the rectangle laid out into.
struct TKxPlacedPiece {
  std::string Text;
  int Pos = 0;
  TKxHtmlTagSet TagSet;
  int X = 0, Y = 0, Width = 0, Height = 0;
  bool Suffixed = false;  // Text ends with the no-break space
};

// The pieces of the last calculate pass and what they depend on.  A drawing
// with the same markup, factor and wrap width replays them instead of
// laying the text out again.
struct TKxLabelLayoutCache {
  bool Valid = false;
  std::string Markup;
  int Factor = 1;
  int WrapWidth = 0;
  std::vector<TKxPlacedPiece> Pieces;
};

// How the labels drew since the counters were last reset.
struct TKxLabelRenderCounters {
  int Layouts = 0;             // layout walks over a markup (calculate or drawing)
  int Tiles = 0;               // supersampled tiles rendered
  int PiecesDrawn = 0;         // pieces handed to DoDrawHtmlWord
  int TileFallbacks = 0;       // supersampled renderings that fell back to direct drawing
  bool RecordTiles = false;    // when set, TileRects collects every tile
  std::vector<TRect> TileRects;  // label canvas coordinates
  void Reset() {
    const bool Record = RecordTiles;
    *this = TKxLabelRenderCounters{};
    RecordTiles = Record;
  }
};
TKxLabelRenderCounters& KxLabelRenderCounters();
