/*
 * Runs shared actions and keeps their clients in step. A TCustomAction setter ignores an equal
 * value, hands a new one to the registered TActionLinks, stores it and then calls Change.
 * Execution travels from the link to the action, where a custom action first updates itself and
 * checks Enabled; the action list's handler then gets its turn before the action's own. Links,
 * actions and lists point at each other with raw pointers, so both ends are cleared on
 * unregistering, and BeforeDestruction undoes the ties while the objects are still whole.
 */
#include "vcl/classes/ActnList.h"

#include <algorithm>

#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/TypInfo.h"
#include "vcl/rtl/SysUtils.h"

// --- TBasicActionLink -------------------------------------------------------

TBasicActionLink::TBasicActionLink(TObject* AClient) { AssignClient(AClient); }

TBasicActionLink::~TBasicActionLink() {
  if (action_) action_->UnRegisterChanges(this);
}

// UnRegisterChanges resets action_ to null, so the new value has to be stored after it.
// RegisterChanges then enters the link in the new action's list.
void TBasicActionLink::SetAction(TBasicAction* Value) {
  if (Value == action_) return;
  if (action_) action_->UnRegisterChanges(this);
  action_ = Value;
  if (Value) Value->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* AComponent) {
  if (!action_) return false;
  // Kept in a local because the handler may point this link at another action. If the handler
  // frees the action, its BeforeDestruction nulls action_, so the comparisons below fail and the
  // dead pointer is not touched.
  TBasicAction* action = action_;
  action->SetActionComponent(AComponent);
  bool result = false;
  try {
    result = action->Execute();
  } catch (...) {
    // The component must not stay recorded as the executing one after a failure; the exception
    // itself goes on to the caller.
    if (action_ == action) action->SetActionComponent(nullptr);
    throw;
  }
  // The handler may have taken the action away from this link.
  if (action_ == action) action->SetActionComponent(nullptr);
  return result;
}

bool TBasicActionLink::Update() { return action_ && action_->Update(); }

void TBasicActionLink::Change() {
  if (OnChange) OnChange(action_);
}

// --- TBasicAction -----------------------------------------------------------

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

TBasicAction::~TBasicAction() {
  // Links that outlived BeforeDestruction (none, normally).
  for (TBasicActionLink* link : clients_) link->action_ = nullptr;
}

void TBasicAction::BeforeDestruction() {
  TComponent::BeforeDestruction();
  // Each link's SetAction unregisters it, so the list shrinks every time.
  while (!clients_.empty()) {
    TBasicActionLink* link = clients_.back();
    // SetAction is virtual, so a descendant link gets the chance to tell its client that the
    // action is gone.
    link->SetAction(nullptr);
    // A link whose SetAction did not unregister is taken off by force.
    if (!clients_.empty() && clients_.back() == link) {
      clients_.pop_back();
      link->action_ = nullptr;
    }
  }
  // Also withdraws the free notification placed on the component.
  SetActionComponent(nullptr);
}

bool TBasicAction::Execute() {
  if (!onExecute_) return false;
  onExecute_(this);
  return true;
}

bool TBasicAction::Update() {
  if (!onUpdate_) return false;
  onUpdate_(this);
  return true;
}

void TBasicAction::SetOnExecute(const TNotifyEvent& Value) {
  // The links hear while GetOnExecute still returns the old handler. The loop runs over a copy
  // because a link may unregister itself meanwhile. There is no test for an equal value, so each
  // call notifies.
  for (TBasicActionLink* link : std::vector<TBasicActionLink*>(clients_)) link->SetOnExecute(Value);
  onExecute_ = Value;
  Change();
}

void TBasicAction::SetActionComponent(TComponent* Value) {
  if (actionComponent_ == Value) return;
  // The free notification moves along with the pointer: Notification relies on it to clear
  // actionComponent_ when the component is freed during execution.
  if (actionComponent_) actionComponent_->RemoveFreeNotification(this);
  actionComponent_ = Value;
  if (actionComponent_) actionComponent_->FreeNotification(this);
}

void TBasicAction::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  // Assigned directly, not through SetActionComponent, since the component is going away and needs
  // no RemoveFreeNotification.
  if (Operation == opRemove && AComponent == actionComponent_) actionComponent_ = nullptr;
}

// A link already listed is ignored, so it hears each change once. This does not detach the link
// from another action; TBasicActionLink::SetAction does that first.
void TBasicAction::RegisterChanges(TBasicActionLink* Value) {
  if (std::find(clients_.begin(), clients_.end(), Value) != clients_.end()) return;
  Value->action_ = this;
  clients_.push_back(Value);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* Value) {
  auto it = std::find(clients_.begin(), clients_.end(), Value);
  if (it == clients_.end()) return;
  clients_.erase(it);
  Value->action_ = nullptr;
}

void TBasicAction::Change() {
  if (OnChange) OnChange(this);
  // Counts down so that a link removing itself does not shift the ones still to come.
  for (int i = ClientCount() - 1; i >= 0; --i) {
    // A link may drop several others while it hears. With three links, if the one at 2 removes
    // two, the count falls to 1, index 1 is skipped and index 0 is still told.
    if (i >= ClientCount()) continue;
    clients_[i]->Change();
  }
}

// --- TContainedAction -------------------------------------------------------

TContainedAction::TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}

TContainedAction::~TContainedAction() {
  // Normally BeforeDestruction has already left the list and this does nothing; otherwise the list
  // would keep a dangling pointer.
  if (actionList_) actionList_->RemoveAction(this);
}

void TContainedAction::DeclareProperties(TPropertyList& p) {
  p.String("Category", &TContainedAction::Category, &TContainedAction::SetCategory);
}

void TContainedAction::BeforeDestruction() {
  // The links are cleared first, so clients that react can still find the action in its list.
  TBasicAction::BeforeDestruction();
  SetActionList(nullptr);
}

void TContainedAction::SetActionList(TCustomActionList* Value) {
  if (Value == actionList_) return;
  // RemoveAction nulls actionList_ and AddAction sets it again, so an action is in one list at
  // most.
  if (actionList_) actionList_->RemoveAction(this);
  if (Value) Value->AddAction(this);
}

void TContainedAction::SetCategory(const std::string& Value) {
  if (Value == category_) return;
  category_ = Value;
  // Only the list is told; the links do not hear about a category.
  if (actionList_) actionList_->Change();
}

int TContainedAction::Index() const {
  if (!actionList_) return -1;
  const auto& list = actionList_->actions_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TContainedAction::SetIndex(int Value) {
  int current = Index();
  // Without a list, Index gives -1 and there is nothing to move.
  if (current < 0 || current == Value) return;
  auto& list = actionList_->actions_;
  // Clamped before the erase: the last index now is the end position once the action is taken out.
  // In a list of four, 9 becomes 3; after the erase three actions remain and inserting at 3
  // appends.
  Value = std::clamp(Value, 0, static_cast<int>(list.size()) - 1);
  list.erase(list.begin() + current);
  list.insert(list.begin() + Value, this);
}

bool TContainedAction::Execute() {
  // True from the list means its handler dealt with the action, and the action's own OnExecute is
  // then skipped.
  if (actionList_ && actionList_->ExecuteAction(this)) return true;
  return TBasicAction::Execute();
}

bool TContainedAction::Update() {
  if (actionList_ && actionList_->UpdateAction(this)) return true;
  return TBasicAction::Update();
}

TComponent* TContainedAction::GetParentComponent() const { return actionList_; }

void TContainedAction::SetParentComponent(TComponent* Value) {
  // Null or a parent that is not an action list is ignored, and the action stays in its present
  // list.
  if (auto* list = dynamic_cast<TCustomActionList*>(Value)) SetActionList(list);
}

// --- TCustomAction ----------------------------------------------------------

TCustomAction::TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

// Passes the links that are TActionLink to forward. Plain TBasicActionLinks are skipped; they
// learn of a property change only through Change.
template <class Forward>
void TCustomAction::ForEachActionLink(Forward forward) {
  // A copy: a client may drop its link while it hears.
  for (TBasicActionLink* link : std::vector<TBasicActionLink*>(ClientLinks()))
    if (auto* actionLink = dynamic_cast<TActionLink*>(link)) forward(actionLink);
}

void TCustomAction::SetCaption(const std::string& Value) {
  if (Value == caption_) return;
  // Links get the new value while Caption still returns the old one, so a link can compare its
  // client with the old text. Change comes after the store, so its listeners read the new value.
  // The other property setters keep this order.
  ForEachActionLink([&](TActionLink* l) { l->SetCaption(Value); });
  caption_ = Value;
  Change();
}

void TCustomAction::SetChecked(bool Value) {
  if (Value == checked_) return;
  ForEachActionLink([&](TActionLink* l) { l->SetChecked(Value); });
  checked_ = Value;
  // Group 0 means no group. The nested SetChecked(false) calls do not enter this block, so the
  // recursion stops after one level. ActionCount is read again on each pass because handlers may
  // change the list.
  if (Value && groupIndex_ > 0 && ActionList()) {
    for (int i = 0; i < ActionList()->ActionCount(); ++i) {
      auto* other = dynamic_cast<TCustomAction*>(ActionList()->Actions(i));
      if (other && other != this && other->groupIndex_ == groupIndex_) other->SetChecked(false);
    }
  }
  Change();
}

void TCustomAction::SetEnabled(bool Value) {
  if (Value == enabled_) return;
  ForEachActionLink([&](TActionLink* l) { l->SetEnabled(Value); });
  enabled_ = Value;
  Change();
}

void TCustomAction::SetImageIndex(int Value) {
  if (Value == imageIndex_) return;
  ForEachActionLink([&](TActionLink* l) { l->SetImageIndex(Value); });
  imageIndex_ = Value;
  Change();
}

void TCustomAction::SetVisible(bool Value) {
  if (Value == visible_) return;
  ForEachActionLink([&](TActionLink* l) { l->SetVisible(Value); });
  visible_ = Value;
  Change();
}

void TCustomAction::SetHint(const std::string& Value) {
  if (Value == hint_) return;
  ForEachActionLink([&](TActionLink* l) { l->SetHint(Value); });
  hint_ = Value;
  Change();
}

void TCustomAction::SetHelpContext(int Value) {
  if (Value == helpContext_) return;
  ForEachActionLink([&](TActionLink* l) { l->SetHelpContext(Value); });
  helpContext_ = Value;
  Change();
}

void TCustomAction::SetShortCut(TShortCut Value) {
  if (Value == shortCut_) return;
  ForEachActionLink([&](TActionLink* l) { l->SetShortCut(Value); });
  shortCut_ = Value;
  Change();
}

void TCustomAction::SetAutoCheck(bool Value) {
  if (Value == autoCheck_) return;
  ForEachActionLink([&](TActionLink* l) { l->SetAutoCheck(Value); });
  autoCheck_ = Value;
  Change();
}

void TCustomAction::SetGroupIndex(int Value) {
  if (Value == groupIndex_) return;
  ForEachActionLink([&](TActionLink* l) { l->SetGroupIndex(Value); });
  groupIndex_ = Value;
  // Joining a group with a checked action: keep only one checked.
  if (checked_ && groupIndex_ > 0 && ActionList()) {
    for (int i = 0; i < ActionList()->ActionCount(); ++i) {
      auto* other = dynamic_cast<TCustomAction*>(ActionList()->Actions(i));
      if (other && other != this && other->groupIndex_ == groupIndex_) other->SetChecked(false);
    }
  }
  Change();
}

bool TCustomAction::Execute() {
  // OnUpdate may change Enabled or Checked, so it must run before either is tested.
  Update();
  if (!enabled_) return false;
  // Toggled before the handlers, which therefore see the new state. A checked action in group 2
  // stays checked, while one in group 0 is unchecked.
  if (autoCheck_ && (!checked_ || groupIndex_ == 0)) SetChecked(!checked_);
  return TContainedAction::Execute();
}

void TCustomAction::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TCustomAction*>(Source);
  if (!source) {
    TContainedAction::Assign(Source);
    return;
  }
  // Going through the setters lets this action's links and OnChange hear of each property that
  // differs.
  SetAutoCheck(source->autoCheck_);
  SetCaption(source->caption_);
  SetChecked(source->checked_);
  SetEnabled(source->enabled_);
  SetGroupIndex(source->groupIndex_);
  SetHelpContext(source->helpContext_);
  SetHint(source->hint_);
  SetImageIndex(source->imageIndex_);
  SetShortCut(source->shortCut_);
  SetVisible(source->visible_);
  SetOnExecute(source->GetOnExecute());
  SetOnUpdate(source->GetOnUpdate());
}

// --- TAction ----------------------------------------------------------------

void TAction::DeclareProperties(TPropertyList& p) {
  // The values given last repeat the initial values of the TCustomAction fields; keep the two in
  // step.
  p.Boolean("AutoCheck", &TAction::AutoCheck, &TAction::SetAutoCheck, false);
  p.String("Caption", &TAction::Caption, &TAction::SetCaption);
  p.Boolean("Checked", &TAction::Checked, &TAction::SetChecked, false);
  p.Boolean("Enabled", &TAction::Enabled, &TAction::SetEnabled, true);
  p.Integer("GroupIndex", &TAction::GroupIndex, &TAction::SetGroupIndex, 0);
  p.Integer("HelpContext", &TAction::HelpContext, &TAction::SetHelpContext, 0);
  p.String("Hint", &TAction::Hint, &TAction::SetHint);
  p.Integer("ImageIndex", &TAction::ImageIndex, &TAction::SetImageIndex, -1);
  p.Integer("ShortCut", &TAction::ShortCut, &TAction::SetShortCut, 0);
  p.Boolean("Visible", &TAction::Visible, &TAction::SetVisible, true);
  p.Event("OnExecute", &TAction::GetOnExecute, &TAction::SetOnExecute);
  p.Event("OnUpdate", &TAction::GetOnUpdate, &TAction::SetOnUpdate);
}

// --- TActionLink ------------------------------------------------------------

bool TActionLink::ActionIsCustom() const { return dynamic_cast<TCustomAction*>(Action()) != nullptr; }
// Here the nine queries share one answer: true when the action is a TCustomAction, false for
// another kind or no action, as dynamic_cast of null gives null. They are virtual, so a client's
// link can be stricter.
bool TActionLink::IsCaptionLinked() { return ActionIsCustom(); }
bool TActionLink::IsCheckedLinked() { return ActionIsCustom(); }
bool TActionLink::IsEnabledLinked() { return ActionIsCustom(); }
bool TActionLink::IsGroupIndexLinked() { return ActionIsCustom(); }
bool TActionLink::IsHelpContextLinked() { return ActionIsCustom(); }
bool TActionLink::IsHintLinked() { return ActionIsCustom(); }
bool TActionLink::IsImageIndexLinked() { return ActionIsCustom(); }
bool TActionLink::IsShortCutLinked() { return ActionIsCustom(); }
bool TActionLink::IsVisibleLinked() { return ActionIsCustom(); }

// --- TCustomActionList ------------------------------------------------------

TCustomActionList::TCustomActionList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomActionList::~TCustomActionList() {
  // An action that outlives the list must not call RemoveAction on it from its own destructor.
  for (TContainedAction* action : actions_) action->actionList_ = nullptr;
}

void TCustomActionList::BeforeDestruction() {
  TComponent::BeforeDestruction();
  // The actions stay with their owner; they only leave the list.
  while (!actions_.empty()) actions_.back()->SetActionList(nullptr);
  // If images were set, this calls Change, so OnChange can still fire here.
  SetImages(nullptr);
}

TContainedAction* TCustomActionList::Actions(int Index) const {
  if (Index < 0 || Index >= ActionCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return actions_[Index];
}

// Does not look for duplicates; SetActionList returns early when the action is already in this
// list.
void TCustomActionList::AddAction(TContainedAction* Action) {
  actions_.push_back(Action);
  Action->actionList_ = this;
  Action->FreeNotification(this);
}

void TCustomActionList::RemoveAction(TContainedAction* Action) {
  auto it = std::find(actions_.begin(), actions_.end(), Action);
  // Makes a call for an action of another list harmless, which Notification depends on.
  if (it == actions_.end()) return;
  actions_.erase(it);
  Action->actionList_ = nullptr;
  Action->RemoveFreeNotification(this);
}

bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
  // Stays false unless the handler sets it, so a handler that only watches lets the action's own
  // one run.
  bool handled = false;
  if (OnExecute) OnExecute(Action, handled);
  return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
  bool handled = false;
  if (OnUpdate) OnUpdate(Action, handled);
  return handled;
}

void TCustomActionList::SetImages(TComponent* Value) {
  if (Value == images_) return;
  if (images_) images_->RemoveFreeNotification(this);
  images_ = Value;
  if (images_) images_->FreeNotification(this);
  Change();
}

void TCustomActionList::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  // Works on a copy, since Proc may alter the list. Actions owned by something other than Root are
  // left out.
  for (TContainedAction* action : std::vector<TContainedAction*>(actions_))
    if (action->Owner() == Root) Proc(action);
}

void TCustomActionList::SetChildOrder(TComponent* Child, int Order) {
  if (auto* action = dynamic_cast<TContainedAction*>(Child))
    if (action->ActionList() == this) action->SetIndex(Order);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == images_) images_ = nullptr;
  if (auto* action = dynamic_cast<TContainedAction*>(AComponent)) RemoveAction(action);
}

void TCustomActionList::Change() {
  if (OnChange) OnChange(this);
}

// --- TActionList ------------------------------------------------------------

void TActionList::DeclareProperties(TPropertyList& p) {
  p.Component("Images", &TActionList::Images, &TActionList::SetImages);
  p.Event("OnChange", &TActionList::OnChange);
  p.Event("OnExecute", &TActionList::OnExecute);
  p.Event("OnUpdate", &TActionList::OnUpdate);
}

namespace {
// Form files name these classes.
const bool ActionsRegistered = [] {
  // Runs during static initialisation, before any form file is read by code started from main.
  RegisterClasses({TActionList::StaticClass(), TAction::StaticClass()});
  return true;
}();
}  // namespace
