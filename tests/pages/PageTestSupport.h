// A shown form with a page control of named sheets, and the helpers the
// page control tests share.
#pragma once

#include <string>
#include <vector>

#include "pages/KxPageControl.h"
#include "platform/vcl/VclTestSupport.h"
#include "vcl/controls/ThemeServices.h"

namespace pagetest {

using vcltest::Join;
using vcltest::Log;
using vcltest::Pump;

// The fixture puts a page control named Pages on the form, with themes off, so that tab layout and
// drawing do not depend on the machine's setting. A test adds sheets, drives them by key or mouse,
// and reads the result back through Active and TabCaptions. Key, CtrlTab and ClickTab pump before
// they return, so posted messages are handled by the time a test checks.
class PageTest : public vcltest::FormTest {
protected:
  void SetUp() override {
    FormTest::SetUp();
    WasThemed = ThemeServices()->ThemesEnabled();
    ThemeServices()->SetThemesEnabled(false);
    Form->SetBounds(100, 100, 400, 300);
    Pages = new TKxPageControl(Form);
    Pages->SetName("Pages");
    Pages->SetBounds(10, 10, 360, 240);
    Pages->SetParent(Form);
  }
  void TearDown() override {
    // The form's teardown runs first, while themes are still off, and only then is the saved
    // setting put back.
    FormTest::TearDown();
    ThemeServices()->SetThemesEnabled(WasThemed);
  }

  TKxTabSheet* AddSheet(const std::string& Caption) {
    auto* Sheet = new TKxTabSheet(Form);
    // The number is the page count before this sheet joins, so the first sheet is "Sheet0".
    Sheet->SetName("Sheet" + std::to_string(Pages->PageCount()));
    Sheet->SetCaption(Caption);
    Sheet->SetPageControl(Pages);
    return Sheet;
  }
  // Sheets captioned "0", "1", ... (their page indexes).
  void AddSheets(int Count) {
    for (int I = 0; I < Count; ++I) AddSheet(std::to_string(I));
  }
  // The active page's caption, or "none".
  std::string Active() const { return Pages->ActivePage() ? Pages->ActivePage()->Caption() : "none"; }
  // The tab captions, in order.
  std::string TabCaptions() const {
    Log Captions;
    for (int I = 0; I < Pages->Tabs()->Count(); ++I) Captions.push_back(Pages->Tabs()->Strings(I));
    return Join(Captions);
  }
  void Key(UINT VirtualKey) {
    SimulateKeyPress(VirtualKey);
    Pump();
  }
  void CtrlTab(bool Shift = false) {
    SimulateKeyDown(VK_CONTROL);
    // Shift goes down after Control and up before it, so Tab arrives with both held.
    if (Shift) SimulateKeyDown(VK_SHIFT);
    Key(VK_TAB);
    if (Shift) SimulateKeyUp(VK_SHIFT);
    SimulateKeyUp(VK_CONTROL);
    Pump();
  }
  void ClickTab(int TabIndex) {
    const RECT R = Pages->TabRect(TabIndex);
    const POINT P = At(Pages, (R.left + R.right) / 2, (R.top + R.bottom) / 2);
    SimulateClick(MouseButton::Left, P.x, P.y);
    Pump();
  }

  TKxPageControl* Pages = nullptr;
  bool WasThemed = true;
};

}  // namespace pagetest
