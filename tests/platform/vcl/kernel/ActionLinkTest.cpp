// The link between a control and its action: which control it serves.
#include "platform/vcl/VclTestSupport.h"

#include "vcl/classes/ActnList.h"
#include "vcl/kernel/ControlActionLink.h"

using namespace vcltest;

namespace {

// Lets the test hand the link another client, as a descendant may.
class TReassignableLink : public TControlActionLink {
  KX_CLASS(TReassignableLink, TControlActionLink)
public:
  using TControlActionLink::TControlActionLink;
  using TControlActionLink::AssignClient;
  // Reads FClient itself, so a test can check that this field and Client() still name the same
  // control after a reassignment.
  TControl* Served() const { return FClient; }
};

class TReassignableControl : public TSolidGraphic {
  KX_CLASS(TReassignableControl, TSolidGraphic)
public:
  using TSolidGraphic::TSolidGraphic;
  // The cast is unchecked and holds because CreateActionLink below makes nothing but
  // TReassignableLink; a change there must be matched here.
  TReassignableLink* Link() const { return static_cast<TReassignableLink*>(ActionLink()); }

protected:
  TControlActionLink* CreateActionLink() override { return new TReassignableLink(this); }
};

}  // namespace

TEST_F(FormTest, AssignClientMovesTheLinkToAnotherControl) {
  auto* Action = new TAction(Form);
  Action->SetCaption("Run");
  auto* First = new TReassignableControl(Form);
  auto* Second = new TSolidGraphic(Form);
  First->SetAction(Action);
  ASSERT_NE(First->Link(), nullptr);
  EXPECT_EQ(First->Link()->Client(), First);
  EXPECT_EQ(First->Link()->Served(), First);
  // Second already carries the action's caption before the link moves, so the later "Stop" can
  // only have reached it through the link.
  Second->SetCaption("Run");
  First->Link()->AssignClient(Second);
  EXPECT_EQ(First->Link()->Client(), Second);
  EXPECT_EQ(First->Link()->Served(), Second);
  // The action's setters now reach the new client.
  Action->SetCaption("Stop");
  EXPECT_EQ(Second->Caption(), "Stop");
  // First still holds the link, so the link is pointed back at its holder before the fixture takes
  // the form down.
  First->Link()->AssignClient(First);
}

TEST_F(FormTest, AssignClientRefusesAnObjectThatIsNoControl) {
  auto* Action = new TAction(Form);
  auto* Control = new TReassignableControl(Form);
  Control->SetAction(Action);
  try {
    // An action is a component but not a control, so the cast has to fail before the link's client
    // is touched.
    Control->Link()->AssignClient(Action);
    FAIL();
  } catch (const EInvalidCast& E) {
    EXPECT_EQ(E.Message(), "Invalid class typecast");
  }
  // Both views of the client must be unchanged: a refused assignment leaves the link serving its
  // old control.
  EXPECT_EQ(Control->Link()->Served(), Control);
  EXPECT_EQ(Control->Link()->Client(), Control);
}
