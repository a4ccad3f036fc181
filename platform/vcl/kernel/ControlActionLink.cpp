/*
 * Keeps a control's caption, enabled state, hint and visibility in step with an attached action,
 * and routes clicks and action messages. SetAction creates the link on first use and copies the
 * action's values through ActionChange. Later changes reach the control by two paths: the link's
 * setters, which compare the old values first, and the OnChange callback, which goes through
 * DoActionChange and copies without comparing. CustomAction returns nullptr for an action of
 * another class, and the setters then pass nothing on.
 */
#include "vcl/kernel/ControlActionLink.h"

#include "vcl/kernel/Control.h"
#include "vcl/rtl/SysUtils.h"

// --- TControlActionLink -------------------------------------------------------------

// The base constructor cannot reach this class's AssignClient, so the
// client is assigned again here, where it can.
TControlActionLink::TControlActionLink(TControl* AClient) : TActionLink(AClient) { AssignClient(AClient); }

void TControlActionLink::AssignClient(TObject* AClient) {
  // The cast runs before anything is stored, so an object of the wrong class raises while the base
  // and FClient still hold the old client.
  TControl* Control = ObjectAs<TControl>(AClient);
  TActionLink::AssignClient(AClient);
  FClient = Control;
}

TCustomAction* TControlActionLink::CustomAction() const { return dynamic_cast<TCustomAction*>(Action()); }

bool TControlActionLink::IsCaptionLinked() {
  TCustomAction* A = CustomAction();
  // The comparison works only while the action still holds its old caption. With both at "Save", a
  // change to "Store" passes; a control captioned "Save now" differs and keeps its text.
  return TActionLink::IsCaptionLinked() && A && FClient->Caption() == A->Caption();
}

bool TControlActionLink::IsEnabledLinked() {
  TCustomAction* A = CustomAction();
  return TActionLink::IsEnabledLinked() && A && FClient->Enabled() == A->Enabled();
}

bool TControlActionLink::IsHintLinked() {
  TCustomAction* A = CustomAction();
  return TActionLink::IsHintLinked() && A && FClient->Hint() == A->Hint();
}

bool TControlActionLink::IsVisibleLinked() {
  TCustomAction* A = CustomAction();
  return TActionLink::IsVisibleLinked() && A && FClient->Visible() == A->Visible();
}

bool TControlActionLink::IsOnExecuteLinked() {
  return TActionLink::IsOnExecuteLinked() && !FClient->OnClick;
}

void TControlActionLink::SetCaption(const std::string& Value) {
  if (IsCaptionLinked()) FClient->SetCaption(Value);
}

void TControlActionLink::SetEnabled(bool Value) {
  if (IsEnabledLinked()) FClient->SetEnabled(Value);
}

void TControlActionLink::SetHint(const std::string& Value) {
  if (IsHintLinked()) FClient->SetHint(Value);
}

void TControlActionLink::SetVisible(bool Value) {
  if (IsVisibleLinked()) FClient->SetVisible(Value);
}

// --- The action side of TControl ------------------------------------------------------

TBasicAction* TControl::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

void TControl::SetAction(TBasicAction* Value) {
  if (!Value) {
    FreeAndNil(FActionLink);
    FControlStyle.Exclude(csActionClient);
    return;
  }
  FControlStyle.Include(csActionClient);
  // A link that already exists is reused, so replacing one action by another only changes the
  // action it points to.
  if (!FActionLink) FActionLink = CreateActionLink();
  FActionLink->SetAction(Value);
  FActionLink->OnChange = [this](TObject* Sender) { DoActionChange(Sender); };
  ActionChange(Value, Value->ComponentState().Contains(csLoading));
  Value->FreeNotification(this);
}

TControlActionLink* TControl::CreateActionLink() { return new TControlActionLink(this); }

void TControl::FreeActionLink() { FreeAndNil(FActionLink); }

void TControl::InitiateAction() {
  if (FActionLink) FActionLink->Update();
}

bool TControl::UpdateAction(TBasicAction* Action) {
  if (!Action || !Action->HandlesTarget(this)) return false;
  Action->UpdateTarget(this);
  return true;
}

bool TControl::ExecuteAction(TBasicAction* Action) {
  if (!Action || !Action->HandlesTarget(this)) return false;
  Action->ExecuteTarget(this);
  return true;
}

void TControl::CMActionUpdate(TMessage& Message) {
  // When the action does not handle this control, Result is left as it arrived.
  if (UpdateAction(reinterpret_cast<TBasicAction*>(Message.LParam))) Message.Result = 1;
}

void TControl::CMActionExecute(TMessage& Message) {
  if (ExecuteAction(reinterpret_cast<TBasicAction*>(Message.LParam))) Message.Result = 1;
}

void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  auto* A = dynamic_cast<TCustomAction*>(Sender);
  if (!A) return;
  // With CheckDefaults (an action set while loading) only the values the
  // control still has at their defaults follow the action.
  if (!CheckDefaults || Caption().empty() || Caption() == Name()) SetCaption(A->Caption());
  // While loading, true counts as the default here: a control loaded with Enabled false stays
  // disabled even when the action is enabled, and one still enabled takes the action's value.
  if (!CheckDefaults || Enabled()) SetEnabled(A->Enabled());
  if (!CheckDefaults || Hint().empty()) SetHint(A->Hint());
  if (!CheckDefaults || Visible()) SetVisible(A->Visible());
}

void TControl::DoActionChange(TObject* Sender) {
  // Notifications from an action other than the current one are dropped; passing false makes all
  // four properties follow, whatever the control had.
  if (Sender == Action()) ActionChange(Sender, false);
}

void TControl::Click() {
  // A click runs the control's own OnClick when it has one, otherwise the
  // action (which fires its OnExecute with this control as the source).
  if (OnClick) OnClick(this);
  else if (FActionLink && FActionLink->Action() && !IsDesigning()) FActionLink->Execute(this);
}
