// The markup of the formatted label: preparing the caption, the plain text,
// the tag set of every plain character, the attribute readers, and the link
// and colour-run objects that a calculate pass builds.
#include "text/KxLabel.h"

#include <cctype>

#include "foundation/KxColorUtils.h"
#include "winapi/Painting.h"
#include "winapi/Rectangles.h"
#include "winapi/gdi/Gdi.h"

namespace {

char Lower(char C) { return static_cast<char>(std::tolower(static_cast<unsigned char>(C))); }

// True when Text holds Word (lower case) at Pos, without regard to case.
bool HasWordAt(const std::string& Text, std::size_t Pos, const char* Word) {
  for (std::size_t I = 0; Word[I]; ++I)
    if (Pos + I >= Text.size() || Lower(Text[Pos + I]) != Word[I]) return false;
  return true;
}

std::size_t SkipSpaces(const std::string& Text, std::size_t Pos) {
  while (Pos < Text.size() && Text[Pos] == ' ') ++Pos;
  return Pos;
}

// Replaces every "<br><br>" (any case) by "<br>", code 1, "<br>" in one
// left-to-right sweep; false when there was none.
bool SeparateBreakPairs(std::string& Text) {
  if (Text.find("><") == std::string::npos) return false;  // no two tags in a row at all
  static const std::string kSeparated = std::string("<br>") + '\x01' + "<br>";
  std::string Out;
  bool Changed = false;
  std::size_t I = 0;
  while (I < Text.size()) {
    if (HasWordAt(Text, I, "<br><br>")) {
      Out += kSeparated;
      I += 8;
      Changed = true;
    } else {
      Out += Text[I++];
    }
  }
  if (Changed) Text = std::move(Out);
  return Changed;
}

// The value of the first attribute once its name has been passed at Pos:
// spaces and at least one "=" up to a double quote, then the text up to the
// next double quote.  False when the attribute does not read so.
bool ReadQuotedValue(const std::string& Tag, std::size_t Pos, std::string& Value) {
  const std::size_t Quote = Tag.find('"', Pos);
  if (Quote == std::string::npos || Quote + 1 >= Tag.size()) return false;
  bool HasEquals = false;
  for (std::size_t I = Pos; I < Quote; ++I) {
    if (Tag[I] == '=') HasEquals = true;
    else if (Tag[I] != ' ') return false;
  }
  if (!HasEquals) return false;
  const std::size_t Close = Tag.find('"', Quote + 1);
  if (Close == std::string::npos) return false;
  Value = Tag.substr(Quote + 1, Close - Quote - 1);
  return true;
}

}  // namespace

// ---- TLink ---------------------------------------------------------------------

TLink::TLink() : Items(new TObjectList(true)) {}

TLink::~TLink() { Items->Free(); }

void TLink::AddItem(TLinkItem* Item) { Items->Add(Item); }

std::string TLink::GetText() const {
  std::string Result;
  for (int I = 0; I < ItemCount(); ++I)
    for (char C : Item(I)->Text)
      if (C != '\x01') Result += C;
  return Result;
}

bool TLink::IntersectRect(const TRect& R) const {
  for (int I = 0; I < ItemCount(); ++I) {
    RECT Common{};
    if (::IntersectRect(&Common, &Item(I)->Rect, &R)) return true;
  }
  return false;
}

TLink* TLinkList::FindLink(const TRect& R) const {
  for (int I = 0; I < Count(); ++I)
    if (Link(I)->IntersectRect(R)) return Link(I);
  return nullptr;
}

// ---- Caption and plain text ------------------------------------------------------

void TKxCustomLabel::PrepareCaption() {
  FPreparedCaption = Caption();
  if (FPreparedCaption.empty()) return;
  // Line breaks are written as tags: the lines of the caption join.
  std::string Joined;
  Joined.reserve(FPreparedCaption.size());
  for (char C : FPreparedCaption)
    if (C != '\r' && C != '\n') Joined += C;
  FPreparedCaption = std::move(Joined);
  // A code-1 character between two breaks gives the empty line a height.
  while (SeparateBreakPairs(FPreparedCaption)) {
  }
  for (char& C : FPreparedCaption)
    if (C == '\t') C = ' ';
}

std::string TKxCustomLabel::GetHtmlText() {
  if (FLabelType == ltFormated) return FPreparedCaption;
  const std::string Inner = FAllowLinkFormatting ? FPreparedCaption : GetLabelText();
  return Format("<a href=\"%s\">%s</a>", {std::string(ClassName()), Inner});
}

std::string TKxCustomLabel::GetLabelText() {
  std::string Plain;
  Plain.reserve(FPreparedCaption.size());
  const std::string& Text = FPreparedCaption;
  for (std::size_t I = 0; I < Text.size(); ++I) {
    if (Text[I] != '<') {
      Plain += Text[I];
      continue;
    }
    const std::size_t Close = Text.find('>', I);
    if (Close == std::string::npos) break;
    I = Close;
  }
  return Plain;
}

std::string TKxCustomLabel::GetInnerText() {
  std::string Inner;
  for (char C : GetLabelText())
    if (C != '\r' && C != '\n') Inner += C;
  return Inner;
}

// ---- Tag sets ----------------------------------------------------------------------

namespace {

// The effect of one tag body (leading spaces removed) on the running set.
void ApplyTag(const std::string& Body, TKxHtmlTagSet& S) {
  if (Body.empty()) return;
  const char First = Lower(Body[0]);
  const char Second = Body.size() > 1 ? Lower(Body[1]) : '\0';
  switch (First) {
    case 'b': S.Include(Second == 'r' ? tagBr : tagB); return;
    case 'i': S.Include(tagI); return;
    case 'a': S.Include(tagA); return;
    case 'f':
      if (Body.size() > 4 && HasWordAt(Body, 0, "font")) S.Include(tagFont);
      return;
    case '/':
      if (Second == 'a') S.Exclude(tagA);
      else if (Second == 'b') S.Exclude(tagB);
      else if (Second == 'i') S.Exclude(tagI);
      else if (Body.size() > 4 && HasWordAt(Body, 1, "font")) S.Exclude(tagFont);
      return;
    default: return;
  }
}

}  // namespace

std::string KxTagBody(const std::string& Markup, std::size_t Open, std::size_t Close) {
  const std::size_t Start = SkipSpaces(Markup, Open + 1);
  return Start < Close ? Markup.substr(Start, Close - Start) : std::string();
}

void TKxCustomLabel::ParseTags(const std::string& Markup, const std::string& PlainText) {
  // The byte past the text stays zero: a tag after the last character reads it.
  FTagSets.assign(PlainText.size() + 1, 0);
  TKxHtmlTagSet S;
  std::size_t P = 0;
  for (std::size_t I = 0; I < Markup.size(); ++I) {
    if (Markup[I] != '<') {
      if (P < PlainText.size()) FTagSets[P] = S.Bits;
      ++P;
      S.Exclude(tagBr);  // a break marks only the first character after it
      continue;
    }
    const std::size_t Close = Markup.find('>', I);
    if (Close == std::string::npos) break;
    ApplyTag(KxTagBody(Markup, I, Close), S);
    I = Close;
  }
}

TKxHtmlTagSet TKxCustomLabel::TagSetAt(int Pos) const {
  if (Pos < 1 || Pos > static_cast<int>(FTagSets.size())) return {};
  return TKxHtmlTagSet::FromBits(FTagSets[static_cast<std::size_t>(Pos - 1)]);
}

// ---- Attributes ------------------------------------------------------------------------

TColor TKxCustomLabel::ExtractFontColor(const std::string& Tag) {
  const TColor Fallback = Font()->Color();
  std::size_t I = SkipSpaces(Tag, 0);
  if (!HasWordAt(Tag, I, "font") || I + 4 >= Tag.size()) return Fallback;
  I = SkipSpaces(Tag, I + 4);
  if (!HasWordAt(Tag, I, "color") || I + 5 >= Tag.size()) return Fallback;
  std::string Value;
  if (!ReadQuotedValue(Tag, I + 5, Value)) return Fallback;
  return GetColorFromString(Value, Fallback);
}

std::string TKxCustomLabel::ExtractLinkHref(const std::string& Tag) {
  std::size_t I = SkipSpaces(Tag, 0);
  if (I + 1 >= Tag.size() || Lower(Tag[I]) != 'a') return {};
  I = SkipSpaces(Tag, I + 1);
  if (!HasWordAt(Tag, I, "href")) return {};
  std::string Value;
  if (!ReadQuotedValue(Tag, I + 4, Value)) return {};
  return Value;
}

// ---- Links and colour runs ----------------------------------------------------------------

TLink* TKxCustomLabel::AddNewLink(const std::string& Href, const std::string& Text, int Pos, int X, int Y, int W,
                                  int H) {
  auto* Link = new TLink();
  Link->Index = FLinks->Add(Link);
  Link->StartPos = Pos;
  Link->EndPos = Pos + static_cast<int>(Text.size());
  Link->Href = Href;
  auto* Item = new TLinkItem();
  Item->Text = Text;
  Item->Rect = Rect(X, Y, X + W, Y + H);
  Link->AddItem(Item);
  return Link;
}

TColorItem* TKxCustomLabel::AddNewColorEntry(TColor Color, int Pos) {
  auto* Item = new TColorItem();
  Item->StartPos = Pos;
  Item->EndPos = -1;
  Item->Color = Color;
  FColorEntries->Add(Item);
  return Item;
}

void TKxCustomLabel::BreakLastColorEntry(int Pos) {
  // A closing tag without any run has nothing to close.
  if (FColorEntries->Count() == 0) return;
  static_cast<TColorItem*>(FColorEntries->Last())->EndPos = Pos;
}

void TKxCustomLabel::FreeUsedResources() {
  FCurrentLink = nullptr;
  FClickedLink = nullptr;
  FLinks->Clear();
  FColorEntries->Clear();
}

TColor TKxCustomLabel::ColorAt(int Pos) {
  for (int I = 0; I < FColorEntries->Count(); ++I) {
    const auto* Run = static_cast<TColorItem*>(FColorEntries->Items(I));
    if (Run->StartPos <= Pos && (Run->EndPos == -1 || Run->EndPos > Pos)) return Run->Color;
  }
  return Font()->Color();
}
