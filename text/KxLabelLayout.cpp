// The text engine of the formatted label: word measurement, the layout pass
// that wraps the pieces into lines (building links and colour runs in
// calculate mode), the piece painter, and rendering directly or through
// supersampled tiles that the resampling routines shrink.
//
// Coordinates inside a pass are relative to the rectangle laid out into and
// are F times the label's pixels when the pass runs supersampled; the left
// indent (DrawOffset) and the shadow reach scale with them, so that the
// measured layout, the link rectangles and the drawn text always agree.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "foundation/KxUtils.h"
#include "text/KxLabel.h"
#include "text/KxLabelInternal.h"
#include "vcl/graphics/Bitmap.h"
#include "winapi/Painting.h"
#include "winapi/Rectangles.h"
#include "winapi/gdi/Gdi.h"

TKxLabelRenderCounters& KxLabelRenderCounters() {
  static TKxLabelRenderCounters Counters;
  return Counters;
}

namespace {

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

bool IsFontCloseBody(const std::string& Body) {
  if (Body.size() != 5 || Body[0] != '/') return false;
  std::string Name = Body.substr(1);
  for (char& C : Name) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Name == "font";
}

bool IsFontOpenBody(const std::string& Body) {
  if (Body.size() <= 4) return false;
  std::string Name = Body.substr(0, 4);
  for (char& C : Name) C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Name == "font";
}

// Keeps a font's pixel height over a change of scale and puts it back
// exactly: scaling the point size back would round pixel heights.
class TFontScale {
public:
  TFontScale(TFont* Font, int Factor) : FFont(Font), FHeight(Font->Height()) {
    if (Factor != 1) FFont->SetHeight(FHeight * Factor);
  }
  ~TFontScale() { FFont->SetHeight(FHeight); }
  TFontScale(const TFontScale&) = delete;
  TFontScale& operator=(const TFontScale&) = delete;

private:
  TFont* FFont;
  int FHeight;
};

const std::string kNoBreakSpace = "\xC2\xA0";

}  // namespace

// ---- The layout pass -----------------------------------------------------------

// One walk over the markup and its plain text.  Pieces (runs drawn
// together) are cut at word ends and at tags that change the style; each is
// placed on the current line or starts a new one, and is then recorded
// (calculate mode), handed to Sink, or drawn.
class TKxLabelLayoutPass {
public:
  using TSink = std::function<void(TKxPlacedPiece&&)>;

  TKxLabelLayoutPass(TKxCustomLabel& Label, TCanvas* Canvas, const std::string& Markup, const TRect& R,
                     unsigned Flags, int Scale, TSink Sink)
      : L(Label), C(Canvas), Markup(Markup), R(R), Flags(Flags), Scale(Scale), Sink(std::move(Sink)),
        Calc((Flags & kLayoutCalculate) != 0) {}

  // False when there was nothing to lay out.
  bool Run() {
    C->Font()->SetStyle({});
    LineStartX = static_cast<double>(L.FDrawOffset) * Scale;
    X = LineStartX;
    Plain = L.GetLabelText();
    if (Plain.empty()) return false;
    WrapWidth = std::max(0, static_cast<int>(R.right - R.left) - L.FDrawOffset * (Calc ? 1 : Scale)) *
                static_cast<double>(Calc ? Scale : 1);
    ShadowAbs = L.ShadowActive() ? std::abs(L.FShadowOffsetX) * static_cast<double>(Scale) : 0;
    ++KxLabelRenderCounters().Layouts;
    if (Calc) {
      L.ParseTags(Markup, Plain);
      L.FCache->Pieces.clear();
    }
    TagState = L.TagSetAt(1).Without(tagFont);
    Walk();
    if (!Piece.empty()) Emit();
    TotalHeight += LineHeight;
    return true;
  }

  double MaxWidth = 0;
  double TotalHeight = 0;
  double WrapWidth = 0;

private:
  void Walk() {
    std::size_t I = 0;
    while (I < Markup.size()) {
      if (WordEnd < P) MeasureWord();
      if (Markup[I] != '<') {
        if (!PieceStarted) StartPiece(P);
        Piece += Markup[I];
        if (P == WordEnd && !L.TagSetAt(P).Contains(tagBr)) Emit();
        ++P;
        ++I;
        continue;
      }
      const TKxHtmlTagSet Here = L.TagSetAt(P);
      if (Here != TagState) {
        TagState = Here.Without(tagFont).Without(tagBr);
        if (!Piece.empty()) Emit();
        StartPiece(P);
      }
      const std::size_t Close = Markup.find('>', I);
      if (Close == std::string::npos) return;  // an open tag takes the rest
      if (Calc) ReadTag(KxTagBody(Markup, I, Close));
      I = Close + 1;
    }
  }

  void StartPiece(int At) {
    PieceStarted = true;
    PieceTags = L.TagSetAt(At);
    PieceStart = At;
    Piece.clear();
  }

  void MeasureWord() {
    ++WordsOnLine;
    TRect Word{0, 0, 0, 0};
    WordStart = P;
    WordEnd = L.DoGetHtmlWord(C, Plain, P, Word, Flags);
    WordOneStyle = L.FLastWordOneStyle;
    WordWidth = Word.right;
    WordHeight = Word.bottom;
    LineWidth += WordWidth;
  }

  void ReadTag(const std::string& Body) {
    if (!Body.empty() && std::tolower(static_cast<unsigned char>(Body[0])) == 'a') CurrentHref = L.ExtractLinkHref(Body);
    if (IsFontCloseBody(Body)) L.BreakLastColorEntry(P);
    else if (IsFontOpenBody(Body)) L.AddNewColorEntry(L.ExtractFontColor(Body), P);
  }

  bool Fits(double Width) const {
    if (PieceTags.Contains(tagBr)) return false;
    return !(L.WordWrap() && WordsOnLine > 1 && ShadowAbs + Width > WrapWidth);
  }

  void Emit() {
    C->Font()->SetStyle(L.PieceStyle(PieceTags, false, PieceStart));
    // A piece that is a whole word of one style was measured with the word.
    const bool WholeWord =
        WordOneStyle && PieceStart == WordStart && PieceStart + static_cast<int>(Piece.size()) - 1 == WordEnd;
    double PieceWidth = WholeWord ? WordWidth : L.GetTextWidth(C, Piece, true);
    bool Fit = Fits(LineWidth);
    if (!Fit && Piece.back() == ' ') {
      std::string Trimmed = Piece;
      while (!Trimmed.empty() && Trimmed.back() == ' ') Trimmed.pop_back();
      const double TrimmedWidth = L.GetTextWidth(C, Trimmed, true);
      if (Fits(LineWidth - PieceWidth + TrimmedWidth)) {
        Fit = true;
        PieceWidth = TrimmedWidth;
        Piece = std::move(Trimmed);
      }
    }
    if (Fit) LineHeight = std::max(LineHeight, WordHeight);
    else NewLine();
    if (Calc) BuildLinks(PieceWidth);
    Place(PieceWidth);
    X += PieceWidth;
    DrawnWidth += PieceWidth;
    MaxWidth = std::max(MaxWidth, DrawnWidth);
    Piece.clear();
    PieceStarted = false;
  }

  void NewLine() {
    LineWidth = WordWidth;
    WordsOnLine = 1;
    TotalHeight += LineHeight;
    Y += LineHeight;
    X = LineStartX;
    DrawnWidth = 0;
    LineHeight = WordHeight;
    if (!Calc || !OpenLink) return;
    // The open link goes on with an item on the new line.
    if (PieceTags.Contains(tagBr)) CurrentItem->Text += "\r\n";
    auto* Item = new TLinkItem();
    Item->Rect = Rect(ToLabelX(LineStartX), ToLabelY(Y), ToLabelX(LineStartX), ToLabelY(Y) + ToLabel(LineHeight));
    OpenLink->AddItem(Item);
    CurrentItem = Item;
  }

  void BuildLinks(double PieceWidth) {
    if (!PieceTags.Contains(tagA)) {
      OpenLink = nullptr;
      CurrentItem = nullptr;
      return;
    }
    if (!OpenLink) {
      OpenLink = L.AddNewLink(CurrentHref, Piece, PieceStart, ToLabelX(X), ToLabelY(Y), ToLabel(PieceWidth),
                              ToLabel(LineHeight));
      CurrentItem = OpenLink->Item(0);
      return;
    }
    OpenLink->EndPos += static_cast<int>(Piece.size());
    CurrentItem->Text += Piece;
    CurrentItem->Rect.right = ToLabelX(X + PieceWidth);
  }

  void Place(double PieceWidth) {
    TKxPlacedPiece Placed;
    Placed.Text = Piece;
    // A no-break space after the piece closes the gap to a following piece
    // of the same style (underlines run on); it is drawn, never counted.
    if (P + 1 <= static_cast<int>(Plain.size()) && L.TagSetAt(P + 1) == PieceTags) {
      Placed.Text += kNoBreakSpace;
      Placed.Suffixed = true;
    }
    Placed.Pos = PieceStart;
    Placed.TagSet = PieceTags;
    Placed.X = static_cast<int>(X);
    Placed.Y = static_cast<int>(Y);
    Placed.Width = static_cast<int>(PieceWidth);
    Placed.Height = static_cast<int>(WordHeight);
    if (Calc) {
      L.FCache->Pieces.push_back(std::move(Placed));
    } else if (Sink) {
      Sink(std::move(Placed));
    } else {
      ++KxLabelRenderCounters().PiecesDrawn;
      L.DoDrawHtmlWord(C, Placed.Text, Placed.Pos, R.left + Placed.X, R.top + Placed.Y, Placed.TagSet, Flags);
    }
  }

  int ToLabel(double V) const { return static_cast<int>(V / Scale); }
  int ToLabelX(double V) const { return R.left + ToLabel(V); }
  int ToLabelY(double V) const { return R.top + ToLabel(V); }

  TKxCustomLabel& L;
  TCanvas* C;
  const std::string& Markup;
  std::string Plain;
  TRect R;
  unsigned Flags;
  int Scale;
  TSink Sink;
  bool Calc;

  double X = 0, Y = 0, LineStartX = 0;
  double LineHeight = 0, LineWidth = 0, DrawnWidth = 0;
  double ShadowAbs = 0;
  int WordsOnLine = 0, WordStart = 0, WordEnd = 0, P = 1;
  bool WordOneStyle = false;
  double WordWidth = 0, WordHeight = 0;
  std::string Piece;
  bool PieceStarted = false;
  TKxHtmlTagSet PieceTags;
  int PieceStart = 0;
  TKxHtmlTagSet TagState;
  std::string CurrentHref;
  TLink* OpenLink = nullptr;
  TLinkItem* CurrentItem = nullptr;
};

// ---- Layout entry points -----------------------------------------------------------

int TKxCustomLabel::SupersamplingFactor() const {
  if (FQuality != smMMXSmoothing2x && FQuality != smMMXSmoothing4x) return 1;
  return MMXCPU() ? KxSmoothingFactor(FQuality) : 1;
}

void TKxCustomLabel::DoDrawHtmlText(TCanvas* ACanvas, const std::string& Text, TRect& R, unsigned Flags) {
  if (IsDestroying() || !Parent() || !ACanvas->HandleAllocated()) return;
  const bool Calc = (Flags & kLayoutCalculate) != 0;
  if (!Calc) {
    if (!Text.empty()) TKxLabelLayoutPass(*this, ACanvas, Text, R, Flags, 1, nullptr).Run();
    return;
  }
  const int F = SupersamplingFactor();
  // Nothing may keep pointing at the links about to be freed.
  FCurrentLink = nullptr;
  FClickedLink = nullptr;
  FreeUsedResources();
  ++FLayoutGeneration;
  FCache->Valid = false;
  FCache->Pieces.clear();
  bool LaidOut = false;
  double MaxWidth = 0, TotalHeight = 0, WrapWidth = 0;
  if (!Text.empty()) {
    TFontScale Scaled(ACanvas->Font(), F);
    TKxLabelLayoutPass Pass(*this, ACanvas, Text, R, Flags, F, nullptr);
    LaidOut = Pass.Run();
    MaxWidth = Pass.MaxWidth;
    TotalHeight = Pass.TotalHeight;
    WrapWidth = Pass.WrapWidth;
  }
  if (!LaidOut) {
    // Empty, or only tags: no links, no runs; the bounds stay as they are.
    FTagSets.assign(1, 0);
    FTextRect = Rect(R.left, R.top, R.left, R.top);
    RecalculateLayoutOffset();
    FNeedsReinit = false;
    return;
  }
  FCache->Valid = true;
  FCache->Markup = Text;
  FCache->Factor = F;
  FCache->WrapWidth = static_cast<int>(WrapWidth);
  // Rounded up: an auto-sized label is never narrower than its widest line.
  TRect TR = Rect(R.left, R.top, R.left + FDrawOffset + static_cast<int>(std::ceil(MaxWidth / F)),
                  R.top + static_cast<int>(std::ceil(TotalHeight / F)));
  if (ShadowActive()) {
    TR.right += std::abs(FShadowOffsetX);
    TR.bottom += std::abs(FShadowOffsetY);
  }
  FTextRect = TR;
  R = TR;
  RecalculateLayoutOffset();
  FNeedsReinit = false;
}

int TKxCustomLabel::DoGetHtmlWord(TCanvas* ACanvas, const std::string& Text, int Start, TRect& R, unsigned Flags) {
  const int Length = static_cast<int>(Text.size());
  R.right = R.left;
  R.bottom = R.top;
  FLastWordOneStyle = false;
  if (Start < 1 || Start > Length) return Start - 1;
  int Last = Start;
  bool SeenText = false;
  for (int Q = Start; Q <= Length; ++Q) {
    if (Q > Start && TagSetAt(Q).Contains(tagBr)) break;
    Last = Q;
    if (!IsBlank(Text[Q - 1])) SeenText = true;
    else if (SeenText) break;  // the space that ends the word belongs to it
  }
  // Measured in runs of one style.
  int Width = 0, Height = 0;
  int RunStart = Start;
  TFontStyles RunStyle = PieceStyle(TagSetAt(Start), false, Start);
  auto MeasureRun = [&](int End) {
    ACanvas->Font()->SetStyle(RunStyle);
    const SIZE Size =
        MeasureText(ACanvas, Text.substr(static_cast<std::size_t>(RunStart - 1), static_cast<std::size_t>(End - RunStart)));
    Width += Size.cx;
    Height = std::max(Height, static_cast<int>(Size.cy));
  };
  for (int Q = Start + 1; Q <= Last; ++Q) {
    const TFontStyles Style = PieceStyle(TagSetAt(Q), false, Q);
    if (Style == RunStyle) continue;
    MeasureRun(Q);
    RunStart = Q;
    RunStyle = Style;
  }
  MeasureRun(Last + 1);
  FLastWordOneStyle = RunStart == Start;
  R.right = R.left + Width;
  R.bottom = R.top + Height;
  return Last;
}

void TKxCustomLabel::DoDrawHtmlWord(TCanvas* ACanvas, const std::string& Word, int Pos, int X, int Y,
                                    TKxHtmlTagSet TagSet, unsigned Flags) {
  const TKxHtmlTagSet Stored = TagSetAt(Pos);
  ACanvas->Font()->SetStyle(PieceStyle(Stored, true, Pos));
  if (Enabled()) ACanvas->Font()->SetColor(PieceColor(Stored, Pos, Flags));
  ACanvas->Brush()->SetStyle(bsClear);
  SetFontAntialias(ACanvas->Font(), FQuality == smGDISmoothing);
  std::string Shown;
  Shown.reserve(Word.size());
  for (char C : Word)
    if (C != '\x01' && C != '\t' && C != '\n' && C != '\r') Shown += C;
  const HDC DC = ACanvas->Handle();
  // One line, left and top, unclipped: without a prefix to process that is
  // exactly what TextOut draws at (X, Y), at less cost.
  const bool Prefixed = ShowAccelChar() && Shown.find('&') != std::string::npos;
  if (!Prefixed && GetTextAlign(DC) == (TA_LEFT | TA_TOP)) {
    ExtTextOutA(DC, X, Y, 0, nullptr, Shown.c_str(), static_cast<UINT>(Shown.size()), nullptr);
    return;
  }
  RECT R{X, Y, X, Y};
  ::DrawText(DC, Shown.c_str(), static_cast<int>(Shown.size()), &R, DT_NOCLIP | PrefixFlag());
}

SIZE TKxCustomLabel::MeasureText(TCanvas* ACanvas, const std::string& Text) {
  // DrawText measures one line as the extent of the text without its
  // prefixes: the extent is asked directly unless a prefix is there to strip.
  if (ShowAccelChar() && Text.find('&') != std::string::npos) {
    RECT R{0, 0, 0, 0};
    ::DrawText(ACanvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), &R, DT_CALCRECT | PrefixFlag());
    return SIZE{R.right, R.bottom};
  }
  SIZE Size{0, 0};
  GetTextExtentPoint32A(ACanvas->Handle(), Text.c_str(), static_cast<int>(Text.size()), &Size);
  return Size;
}

int TKxCustomLabel::GetTextWidth(TCanvas* ACanvas, const std::string& Text, bool UseDrawText) {
  return UseDrawText ? MeasureText(ACanvas, Text).cx : ACanvas->TextWidth(Text);
}

int TKxCustomLabel::GetTextHeight(TCanvas* ACanvas, const std::string& Text, bool UseDrawText) {
  return UseDrawText ? MeasureText(ACanvas, Text).cy : ACanvas->TextHeight(Text);
}

void TKxCustomLabel::SetFontAntialias(TFont* Font, bool Antialias) {
  LOGFONT Description{};
  if (GetObject(Font->Handle(), sizeof Description, &Description) != sizeof Description) return;
  if ((Description.lfQuality == ANTIALIASED_QUALITY) == Antialias) return;
  Description.lfQuality = Antialias ? ANTIALIASED_QUALITY : DEFAULT_QUALITY;
  Font->SetHandle(CreateFontIndirect(&Description));
}

void TKxCustomLabel::RecalculateLayoutOffset() {
  const TRect CR = ClientRect();
  const int Room = std::abs(CR.bottom - CR.top) - std::abs(FTextRect.bottom - FTextRect.top);
  switch (FLayout) {
    case tlCenter: FLayoutOffset = Room / 2; break;
    case tlBottom: FLayoutOffset = Room; break;
    default: FLayoutOffset = 0; break;
  }
}

// ---- Rendering ---------------------------------------------------------------------------

const std::vector<TKxPlacedPiece>& TKxCustomLabel::PiecesFor(TCanvas* ACanvas, const std::string& Text, int Width,
                                                             int Factor, unsigned Flags,
                                                             std::vector<TKxPlacedPiece>& Scratch) {
  const int WrapWidth = std::max(0, Width - FDrawOffset) * Factor;
  if (FCache->Valid && FCache->Factor == Factor && FCache->Markup == Text &&
      (!WordWrap() || FCache->WrapWidth == WrapWidth))
    return FCache->Pieces;
  Scratch.clear();
  const TRect Area = Rect(0, 0, Width * Factor, 0);
  if (!Text.empty())
    TKxLabelLayoutPass(*this, ACanvas, Text, Area, Flags & ~kLayoutCalculate, Factor,
                       [&Scratch](TKxPlacedPiece&& Piece) { Scratch.push_back(std::move(Piece)); })
        .Run();
  return Scratch;
}

void TKxCustomLabel::DrawPieces(TCanvas* ACanvas, const std::vector<TKxPlacedPiece>& Pieces, int DX, int DY,
                                const TRect& Area, unsigned Flags, bool Merge) {
  // Neighbours on a line that draw alike are drawn as one run: glyph
  // advances add up, so the run puts every character where the pieces would.
  // Tiles draw piece by piece instead: a long run would be drawn whole into
  // every tile it crosses.
  TKxPlacedPiece Run;
  bool HaveRun = false;
  TFontStyles RunStyle;
  TColor RunColor = clNone;
  auto Flush = [&] {
    if (!HaveRun) return;
    ++KxLabelRenderCounters().PiecesDrawn;
    DoDrawHtmlWord(ACanvas, Run.Text, Run.Pos, Run.X + DX, Run.Y + DY, Run.TagSet, Flags);
    HaveRun = false;
  };
  // Pieces come line by line, top down: only those from just above the
  // area to just below it can meet it.
  int Tallest = 0;
  for (const TKxPlacedPiece& Piece : Pieces) Tallest = std::max(Tallest, Piece.Height);
  const int Reach = Tallest + Tallest / 2 + 2;
  const auto First = std::lower_bound(Pieces.begin(), Pieces.end(), Area.top - DY - Reach,
                                      [](const TKxPlacedPiece& Piece, int Y) { return Piece.Y < Y; });
  for (auto It = First; It != Pieces.end(); ++It) {
    const TKxPlacedPiece& Piece = *It;
    if (Piece.Y + DY - Reach > Area.bottom) break;
    // Italic overhang and antialiasing may reach a little past the box.
    const int Margin = Piece.Height / 2 + 2;
    const TRect Box = Rect(Piece.X + DX - Margin, Piece.Y + DY - Margin, Piece.X + DX + Piece.Width + Margin,
                           Piece.Y + DY + Piece.Height + Margin);
    RECT Common{};
    if (!::IntersectRect(&Common, &Box, &Area)) {
      Flush();
      continue;
    }
    const TKxHtmlTagSet Stored = TagSetAt(Piece.Pos);
    const TFontStyles Style = PieceStyle(Stored, true, Piece.Pos);
    const TColor Color = Enabled() ? PieceColor(Stored, Piece.Pos, Flags) : clNone;
    if (Merge && HaveRun && Piece.Y == Run.Y && Piece.X == Run.X + Run.Width && Style == RunStyle && Color == RunColor &&
        Piece.Height == Run.Height) {
      if (Run.Suffixed) Run.Text.resize(Run.Text.size() - kNoBreakSpace.size());
      Run.Text += Piece.Text;
      Run.Width += Piece.Width;
      Run.Suffixed = Piece.Suffixed;
      continue;
    }
    Flush();
    Run = Piece;
    RunStyle = Style;
    RunColor = Color;
    HaveRun = true;
  }
  Flush();
}

void TKxCustomLabel::RenderText(const std::string& Text, TRect& R, int Flags) {
  const int F = SupersamplingFactor();
  if (F > 1 && RenderSupersampled(Text, R, Flags, F)) return;
  RenderDirect(Text, R, Flags);
}

void TKxCustomLabel::RenderDirect(const std::string& Text, TRect& R, int Flags) {
  TCanvas* C = Canvas();
  if (IsDestroying() || !Parent() || !C->HandleAllocated() || Text.empty()) return;
  std::vector<TKxPlacedPiece> Scratch;
  const auto& Pieces = PiecesFor(C, Text, R.right - R.left, 1, static_cast<unsigned>(Flags), Scratch);
  DrawPieces(C, Pieces, R.left, R.top, C->ClipRect(), static_cast<unsigned>(Flags), true);
}

namespace {

// The tile bitmap, freed on every path.
struct TTileBitmap {
  TBitmap* Bitmap = nullptr;
  ~TTileBitmap() {
    if (Bitmap) Bitmap->Free();
  }
};

// Makes the tile bitmap with its DC; false when either cannot be had.
bool AllocateTile(TTileBitmap& Tiles, int Width, int Height) {
  try {
    Tiles.Bitmap = new TBitmap();
    Tiles.Bitmap->SetPixelFormat(pf32bit);
    Tiles.Bitmap->SetSize(Width, Height);
    return Tiles.Bitmap->Handle() != nullptr && Tiles.Bitmap->Canvas()->Handle() != nullptr;
  } catch (...) {
    return false;
  }
}

// Enlarges the W x H pixels at the top left corner of a 32-bit surface F
// times, each pixel becoming an F x F block, as StretchBlt would copy them.
// Working from the last row and column back never overwrites a pixel not
// yet read.
void EnlargeInPlace(std::uint8_t* Row0, std::int32_t Stride, int W, int H, int F) {
  for (int Y = H - 1; Y >= 0; --Y) {
    const auto* Source = reinterpret_cast<const std::uint32_t*>(Row0 + static_cast<std::ptrdiff_t>(Y) * Stride);
    auto* First = reinterpret_cast<std::uint32_t*>(Row0 + static_cast<std::ptrdiff_t>(F * Y) * Stride);
    for (int X = W - 1; X >= 0; --X) {
      const std::uint32_t Pixel = Source[X];
      for (int K = F - 1; K >= 0; --K) First[F * X + K] = Pixel;
    }
    for (int K = 1; K < F; ++K)
      std::memcpy(Row0 + static_cast<std::ptrdiff_t>(F * Y + K) * Stride, First, static_cast<std::size_t>(F * W) * 4);
  }
}

}  // namespace

bool TKxCustomLabel::RenderSupersampled(const std::string& Text, const TRect& R, int Flags, int F) {
  TCanvas* C = Canvas();
  if (IsDestroying() || !Parent() || !C->HandleAllocated() || Text.empty()) return true;
  const int Tile = 256 / F;
  const int Wd = R.right - R.left, Ht = R.bottom - R.top;
  if (Wd < 1 || Ht < 1) return true;
  const int TileW = std::min(Tile, Wd), TileH = std::min(Tile, Ht);
  TTileBitmap Tiles;
  std::uint8_t* Row0 = nullptr;
  std::int32_t Stride = 0;
  if (!AllocateTile(Tiles, F * TileW, F * TileH)) {
    ++KxLabelRenderCounters().TileFallbacks;
    return false;
  }
  {
    TCanvas* BC = Tiles.Bitmap->Canvas();
    BC->SetBrush(C->Brush());
    BC->SetFont(Font());
    BC->Font()->SetHeight(Font()->Height() * F);
    BC->Font()->SetColor(C->Font()->Color());
    Row0 = static_cast<std::uint8_t*>(Tiles.Bitmap->ScanLine(0));
    Stride = static_cast<std::int32_t>(static_cast<std::uint8_t*>(Tiles.Bitmap->ScanLine(1)) - Row0);
  }
  TCanvas* BC = Tiles.Bitmap->Canvas();
  std::vector<TKxPlacedPiece> Scratch;
  const auto& Pieces = PiecesFor(BC, Text, Wd, F, static_cast<unsigned>(Flags), Scratch);
  const TRect Clip = C->ClipRect();
  const HDC LabelDC = C->Handle();
  for (int Ty = std::max(0, static_cast<int>(Clip.top - R.top)); Ty < Ht && Ty < Clip.bottom - R.top;) {
    const int TH = std::min({TileH, static_cast<int>(Clip.bottom - R.top) - Ty, Ht - Ty});
    for (int Tx = std::max(0, static_cast<int>(Clip.left - R.left)); Tx < Wd && Tx < Clip.right - R.left;) {
      const int TW = std::min({TileW, static_cast<int>(Clip.right - R.left) - Tx, Wd - Tx});
      const HDC TileDC = BC->Handle();
      // The background under the tile, enlarged: the text is smoothed
      // against what is really there.
      BitBlt(TileDC, 0, 0, TW, TH, LabelDC, R.left + Tx, R.top + Ty, SRCCOPY);
      BC->Handle();  // the copied pixels are in memory before they are read
      EnlargeInPlace(Row0, Stride, TW, TH, F);
      DrawPieces(BC, Pieces, -F * Tx, -F * Ty, Rect(0, 0, F * TW, F * TH), static_cast<unsigned>(Flags), false);
      BC->Handle();  // brings the pixels up to date before they are read
      const TRect Dest = Rect(0, 0, TW, TH);
      if (F == 4) KxResample4x32MMX(Row0, Stride, Dest, Row0, Stride, 0, 0);
      else KxResample2x32MMX(Row0, Stride, Dest, Row0, Stride, 0, 0);
      BitBlt(LabelDC, R.left + Tx, R.top + Ty, TW, TH, BC->Handle(), 0, 0, SRCCOPY);
      auto& Counters = KxLabelRenderCounters();
      ++Counters.Tiles;
      if (Counters.RecordTiles) Counters.TileRects.push_back(Bounds(R.left + Tx, R.top + Ty, TW, TH));
      Tx += TW;
    }
    Ty += TH;
  }
  return true;
}
