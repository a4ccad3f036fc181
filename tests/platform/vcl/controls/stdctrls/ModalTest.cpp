// Modal forms: ShowModal handles messages until ModalResult is set by a
// button or code, or the form closes; the other forms are disabled
// meanwhile; CloseQuery and OnClose may keep the form open.
#include "StdCtrlsTestSupport.h"

#include "vcl/StdCtrls.h"

using vcltest::Pump;

namespace {

class ModalTest : public vcltest::FormTest {
protected:
  // The fixture's own form is shown first, to be the other form that a modal dialog disables. The
  // dialog has no owner, so TearDown frees it.
  void SetUp() override {
    FormTest::SetUp();
    ShowForm();
    Dialog = TCustomForm::Create<TForm>(nullptr);
    Dialog->SetBounds(150, 150, 200, 120);
    Ok = new TButton(Dialog);
    Ok->SetParent(Dialog);
    Ok->SetBounds(10, 10, 75, 25);
    Ok->SetModalResult(mrOk);
  }
  void TearDown() override {
    if (Dialog) Dialog->Free();
    Dialog = nullptr;
    FormTest::TearDown();
  }
  // Queues a click of the button; it arrives once the modal loop runs.
  void PostClick(TButton* Button) { ::PostMessage(Button->Handle(), BM_CLICK, 0, 0); }

  TCustomForm* Dialog = nullptr;
  TButton* Ok = nullptr;
};

TEST_F(ModalTest, AButtonClickEndsTheLoopWithItsResult) {
  bool OtherFormEnabledInside = true;
  bool VisibleInside = false;
  // ShowModal does not return until the loop ends, so the click must be queued from inside; OnShow
  // is the place for it.
  Dialog->OnShow = [&](TObject*) { PostClick(Ok); };
  Ok->OnClick = [&](TObject*) {
    // Both flags start with the value the test does not want, so a handler that never runs fails
    // the checks too.
    OtherFormEnabledInside = ::IsWindowEnabled(Form->Handle()) != 0;
    VisibleInside = Dialog->Visible() && Dialog->Modal();
  };
  EXPECT_EQ(Dialog->ShowModal(), mrOk);
  EXPECT_FALSE(OtherFormEnabledInside) << "the other forms are disabled while the dialog runs";
  EXPECT_TRUE(VisibleInside);
  EXPECT_TRUE(::IsWindowEnabled(Form->Handle())) << "and enabled again afterwards";
  EXPECT_FALSE(Dialog->Visible());
  EXPECT_FALSE(Dialog->Modal());
  EXPECT_EQ(Dialog->ModalResult(), mrOk);
}

TEST_F(ModalTest, ResultSetInCodeOrAClosedFormEndTheLoop) {
  struct Case {
    const char* Name;
    std::function<void()> End;
    TModalResult Expected;
  };
  const Case Cases[] = {
      {"ModalResult in code", [&] { Dialog->SetModalResult(mrRetry); }, mrRetry},
      {"Close", [&] { Dialog->Close(); }, mrCancel},
      {"WM_CLOSE", [&] { ::SendMessage(Dialog->Handle(), WM_CLOSE, 0, 0); }, mrCancel},
      {"Hide", [&] { Dialog->Hide(); }, mrCancel},
  };
  for (const Case& C : Cases) {
    int Closes = 0;
    Dialog->OnClose = [&](TObject*, TCloseAction&) { ++Closes; };
    // A button without a result clicks but does not end the loop; its
    // handler then ends it.
    Ok->SetModalResult(mrNone);
    Ok->OnClick = [&](TObject*) { C.End(); };
    Dialog->OnShow = [&](TObject*) { PostClick(Ok); };
    // The dialog is reused from case to case, so this also shows that a result left by one run
    // does not end the next.
    EXPECT_EQ(Dialog->ShowModal(), C.Expected) << C.Name;
    EXPECT_EQ(Closes, 1) << C.Name << ": OnClose once, when the loop ends";
    EXPECT_FALSE(Dialog->Visible()) << C.Name;
  }
}

TEST_F(ModalTest, CloseQueryAndOnCloseMayKeepTheFormOpen) {
  int Queries = 0, Clicks = 0;
  Dialog->OnShow = [&](TObject*) { PostClick(Ok); };
  Ok->OnClick = [&](TObject*) { ++Clicks; };
  Dialog->OnCloseQuery = [&](TObject*, bool& CanClose) {
    ++Queries;
    // The first click is refused here and the second in OnClose. The third passes both, which
    // gives three queries and three clicks. Each refusal queues another click, or the loop would
    // wait for ever.
    CanClose = Queries > 1;
    if (!CanClose) PostClick(Ok);
  };
  Dialog->OnClose = [&](TObject*, TCloseAction& Action) {
    // The first permitted close is turned down as well.
    if (Queries == 2) {
      Action = caNone;
      PostClick(Ok);
    }
  };
  EXPECT_EQ(Dialog->ShowModal(), mrOk);
  EXPECT_EQ(Queries, 3);
  EXPECT_EQ(Clicks, 3);
}

TEST_F(ModalTest, CaFreeReleasesTheFormAfterTheLoop) {
  Dialog->OnShow = [&](TObject*) { PostClick(Ok); };
  Dialog->OnClose = [](TObject*, TCloseAction& Action) { Action = caFree; };
  const int FormsBefore = Screen->FormCount();
  EXPECT_EQ(Dialog->ShowModal(), mrOk);
  // caFree queues the release instead of deleting the form inside its own loop, so messages must
  // be handled before the form is gone.
  Pump();
  EXPECT_EQ(Screen->FormCount(), FormsBefore - 1) << "freed by the queued release";
  // The form has freed itself; TearDown must not free it again.
  Dialog = nullptr;
}

TEST_F(ModalTest, AVisibleOrModalFormCannotBeShownModal) {
  Dialog->Show();
  EXPECT_THROW(Dialog->ShowModal(), EInvalidOperation);
  // The refused call must not leave the other form disabled.
  EXPECT_TRUE(::IsWindowEnabled(Form->Handle()));
  Dialog->Hide();
  bool Nested = false;
  Dialog->OnShow = [&](TObject*) { PostClick(Ok); };
  // Tries the second ShowModal from inside the running loop. The exception is caught here, so the
  // click still ends the outer loop with mrOk.
  Ok->OnClick = [&](TObject*) {
    try {
      Dialog->ShowModal();
    } catch (const EInvalidOperation&) {
      Nested = true;
    }
  };
  EXPECT_EQ(Dialog->ShowModal(), mrOk);
  EXPECT_TRUE(Nested);
}

TEST_F(ModalTest, TerminatingTheProgramCancels) {
  // Without a result on the button, mrCancel can come from nothing but the termination.
  Ok->SetModalResult(mrNone);
  Dialog->OnShow = [&](TObject*) { PostClick(Ok); };
  Ok->OnClick = [](TObject*) { Application->Terminate(); };
  EXPECT_EQ(Dialog->ShowModal(), mrCancel);
  EXPECT_TRUE(Application->Terminated());
  // The flag belongs to the global Application and would end the modal loops of later tests.
  Application->ResetTerminated();
}

}  // namespace
