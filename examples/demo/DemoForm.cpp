/*
 * Connects the controls of a form to a status line, a sorted file list and a tick counter. The
 * constructor registers the handlers by name, and FormCreate then fills in the pictures and the
 * first state of page, list and bar. Handlers look their controls up by name through Find, change
 * them and report through SetStatus. FSortColumn carries the chosen column from a header click to
 * ShowFiles, and FTicks carries the count from Tick to ShowTicks. Timer messages reach Tick
 * through Dispatch.
 */
#include "DemoForm.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "DemoImages.h"
#include "DemoScrollView.h"
#include "vcl/Buttons.h"
#include "vcl/ComCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"
#include "winapi/Windows.h"

namespace {

struct FileEntry {
  const char* Name;
  int Size;  // bytes
  const char* Kind;
};

constexpr std::array<FileEntry, 4> kFiles{{
    {"readme.txt", 2310, "Text"},
    {"logo.png", 18422, "Image"},
    {"chime.wav", 96044, "Sound"},
    {"layout.dfm", 5120, "Form"},
}};

// Sizes from 1024 bytes on are rounded to the nearest KB by adding half a KB before dividing:
// 18422 gives 18934 / 1024 = 18 KB, and 96044 gives 94 KB.
std::string SizeText(int Bytes) {
  if (Bytes < 1024) return std::to_string(Bytes) + " B";
  return std::to_string((Bytes + 512) / 1024) + " KB";
}

struct PageLook {
  const char* Text;
  TColor Color;
};

// Indexed by tab, so the order must match the tabs of the form. A TColor holds blue in the high
// byte and red in the low one: 0xCCF2FF is red FF, green F2, blue CC, hence warm.
constexpr std::array<PageLook, 3> kPages{{
    {"General: the form, its timer and its buttons", clBtnFace},
    {"Colours: a page on a warm background", static_cast<TColor>(0xCCF2FF)},
    {"Sounds: a page on a cool background", static_cast<TColor>(0xF5E6D6)},
}};

std::string Quoted(const std::string& Text) { return "\"" + Text + "\""; }

// A caption without its accelerator marks ("&Timer" reads "Timer").
std::string PlainCaption(const std::string& Caption) {
  std::string Plain;
  for (std::size_t I = 0; I < Caption.size(); ++I) {
    // The character after a mark is copied as it stands, so "&&" yields one "&" and "Save &&
    // E&xit" becomes "Save & Exit". A lone "&" at the very end is kept.
    if (Caption[I] == '&' && I + 1 < Caption.size()) ++I;
    Plain += Caption[I];
  }
  return Plain;
}

}  // namespace

TDemoForm::TDemoForm(TComponent* AOwner) : TForm(AOwner) {
  // The strings are what the form file refers to, so renaming one needs the same change there.
  RegisterHandler("FormCreate", &TDemoForm::FormCreate);
  RegisterHandler("ResetClick", &TDemoForm::ResetClick);
  RegisterHandler("TabsChange", &TDemoForm::TabsChange);
  RegisterHandler("FilesSectionClick", &TDemoForm::FilesSectionClick);
  RegisterHandler("FilesSectionResize", &TDemoForm::FilesSectionResize);
  RegisterHandler("SpeedClick", &TDemoForm::SpeedClick);
  RegisterHandler("ViewScroll", &TDemoForm::ViewScroll);
}

// Throws both when the name is missing and when the control has another type, since the cast gives
// null in either case. Callers can therefore use the result unchecked; Control is the variant that
// returns nullptr instead.
template <class T>
T* TDemoForm::Find(const char* Name) const {
  T* Found = dynamic_cast<T*>(FindComponent(Name));
  if (!Found) throw Exception(std::string("The form file lacks the control ") + Name);
  return Found;
}

TControl* TDemoForm::Control(const std::string& Name) const {
  return dynamic_cast<TControl*>(FindComponent(Name));
}

std::string TDemoForm::StatusText() const { return Find<TLabel>("Status")->Caption(); }

void TDemoForm::SetStatus(const std::string& Text) { Find<TLabel>("Status")->SetCaption(Text); }

// The pictures are drawn here rather than kept in the form file: the tab
// images go into the image list, the glyph strip onto the timer button.
void TDemoForm::FormCreate(TObject*) {
  AddTabImages(Find<TImageList>("TabImages"));
  TBitmap* Glyph = MakePlayGlyphStrip();
  Find<TSpeedButton>("TimerButton")->SetGlyph(Glyph);
  // MakePlayGlyphStrip hands the bitmap over to its caller, so it is freed here once the button
  // has been given it.
  Glyph->Free();
  // The null Sender marks a call that no user made: the page is set up but no status is written.
  TabsChange(nullptr);
  ShowFiles();
  PlaceFileColumns();
  ShowTicks();
  // Covers a button that is already down when the form opens; later changes are handled by
  // SpeedClick.
  if (Find<TSpeedButton>("TimerButton")->Down()) ::SetTimer(Handle(), TickTimer, TickInterval, nullptr);
  SetStatus("Ready. Click a button, a tab, a header section or a speed button.");
}

void TDemoForm::ResetClick(TObject*) {
  // The timer is left as it is, so a running count goes on from zero and a stopped one stays
  // there.
  FTicks = 0;
  ShowTicks();
  SetStatus("Reset clicked: counting again from zero.");
}

void TDemoForm::TabsChange(TObject* Sender) {
  auto* Tabs = Find<TTabControl>("Tabs");
  auto* Page = Find<TPanel>("Page");
  const int Index = Tabs->TabIndex();
  // With no tab selected, or a tab beyond the table, the page keeps its present text and colour.
  if (Index < 0 || Index >= static_cast<int>(kPages.size())) return;
  Page->SetCaption(kPages[Index].Text);
  Page->SetColor(kPages[Index].Color);
  if (Sender) SetStatus("Tab " + Quoted(Tabs->Tabs()->Strings(Index)) + " selected.");
}

void TDemoForm::FilesSectionClick(TCustomHeaderControl*, THeaderSection* Section) {
  // Kept in a field so that ShowFiles can sort by it. Clicking the same section again gives the
  // same ascending order, not a reversed one.
  FSortColumn = Section->Index();
  ShowFiles();
  SetStatus("Header section " + Quoted(Section->Text()) + " clicked: files sorted by " + Section->Text() + ".");
}

void TDemoForm::FilesSectionResize(TCustomHeaderControl*, THeaderSection* Section) {
  PlaceFileColumns();
  SetStatus("Header section " + Quoted(Section->Text()) + " is now " + std::to_string(Section->Width()) +
            " pixels wide.");
}

void TDemoForm::SpeedClick(TObject* Sender) {
  auto* Button = dynamic_cast<TSpeedButton*>(Sender);
  if (!Button) return;
  const std::string Name = Button->Name();
  std::string Effect;
  if (Name == "AlignLeftButton" || Name == "AlignCentreButton" || Name == "AlignRightButton") {
    const TAlignment Alignment = Name == "AlignLeftButton" ? taLeftJustify
                                 : Name == "AlignRightButton" ? taRightJustify
                                                              : taCenter;
    Find<TPanel>("Page")->SetAlignment(Alignment);
    Effect = "page text aligned " + PlainCaption(Button->Caption());
  } else if (Name == "FlatButton") {
    for (const char* Aligner : {"AlignLeftButton", "AlignCentreButton", "AlignRightButton"})
      Find<TSpeedButton>(Aligner)->SetFlat(Button->Down());
    Effect = Button->Down() ? "alignment buttons drawn flat" : "alignment buttons drawn raised";
  } else if (Name == "TimerButton") {
    // Windows identifies the timer by window and id, so setting it again replaces the running one
    // instead of adding a second. KillTimer has to name the same pair.
    if (Button->Down()) ::SetTimer(Handle(), TickTimer, TickInterval, nullptr);
    else ::KillTimer(Handle(), TickTimer);
    Effect = Button->Down() ? "timer running" : "timer stopped";
  }
  SetStatus("Speed button " + Quoted(PlainCaption(Button->Caption())) + " pressed: " + Effect + ".");
}

void TDemoForm::ViewScroll(TObject*) {
  const POINT Offset = Find<TDemoScrollView>("ScrollView")->ScrollOffset();
  SetStatus("Scroll area at x " + std::to_string(Offset.x) + ", y " + std::to_string(Offset.y) + ".");
}

void TDemoForm::Tick() {
  ++FTicks;
  ShowTicks();
}

void TDemoForm::ShowTicks() {
  Find<TLabel>("Clock")->SetCaption("Ticks: " + std::to_string(FTicks));
  TControl* Bar = Find<TPanel>("Bar");
  // The room for the bar, with the same margin at the right as at the left. Each tick adds 24
  // pixels and the remainder starts the bar afresh: with Full at 300, tick 12 gives 288 and tick
  // 13 gives 312 % 301 = 11. No room gives width 0.
  const int Full = Bar->Parent()->ClientWidth() - 2 * Bar->Left();
  Bar->SetWidth(Full > 0 ? (FTicks * 24) % (Full + 1) : 0);
}

// The file list: one multi-line label per header section, sorted by the
// last section clicked.
void TDemoForm::ShowFiles() {
  std::vector<FileEntry> Sorted(kFiles.begin(), kFiles.end());
  // Sorts a copy, as kFiles is constant; entries that compare equal keep their order from the
  // table. One side of each text comparison is made a std::string so that the characters are
  // compared and not the pointers.
  std::stable_sort(Sorted.begin(), Sorted.end(), [this](const FileEntry& A, const FileEntry& B) {
    switch (FSortColumn) {
      case 1: return A.Size < B.Size;
      case 2: return std::string(A.Kind) < B.Kind;
      default: return std::string(A.Name) < B.Name;
    }
  });
  std::string Names, Sizes, Kinds;
  for (const FileEntry& F : Sorted) {
    // Decided before Names grows and used for all three texts, so that line n of each label
    // belongs to the same file.
    const char* Break = Names.empty() ? "" : "\n";
    Names += Break + std::string(F.Name);
    Sizes += Break + SizeText(F.Size);
    Kinds += Break + std::string(F.Kind);
  }
  Find<TLabel>("FileNames")->SetCaption(Names);
  Find<TLabel>("FileSizes")->SetCaption(Sizes);
  Find<TLabel>("FileKinds")->SetCaption(Kinds);
}

// Each column label starts a little inside its section.
void TDemoForm::PlaceFileColumns() {
  auto* Header = Find<THeaderControl>("FilesHeader");
  static constexpr const char* Columns[] = {"FileNames", "FileSizes", "FileKinds"};
  constexpr int Indent = 7;
  for (int I = 0; I < 3 && I < Header->Sections()->Count(); ++I) {
    TLabel* Column = Find<TLabel>(Columns[I]);
    // A section's Left counts from the header's own edge, so the header's Left is added to reach
    // the coordinates the labels use.
    Column->SetLeft(Header->Left() + Header->Sections()->Items(I)->Left() + Indent);
    Column->SetTop(Header->Top() + Header->Height() + 6);
  }
}

// The wheel goes to the focused control first; when that one leaves it,
// the scroll area takes it while the mouse is over it.
bool TDemoForm::DoMouseWheel(TShiftState Shift, int WheelDelta, POINT MousePos) {
  if (TForm::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  auto* View = Find<TDemoScrollView>("ScrollView");
  const POINT P = View->ScreenToClient(MousePos);
  const RECT R = View->ClientRect();
  // Right and bottom are exclusive, as in Windows rectangles, so a point on them is already
  // outside.
  if (P.x < R.left || P.y < R.top || P.x >= R.right || P.y >= R.bottom) return false;
  // The result is ignored: over the scroll area the wheel counts as handled even when the view is
  // at its limit and cannot move.
  View->ScrollByWheel(WheelDelta, Shift.Contains(ssShift));
  return true;
}

void TDemoForm::Dispatch(TMessage& Message) {
  // Other timer ids fall through to the base class.
  if (Message.Msg == WM_TIMER && Message.WParam == TickTimer) {
    Tick();
    return;
  }
  TForm::Dispatch(Message);
}
