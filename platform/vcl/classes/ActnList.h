// Actions and the links that tie them to their clients.
//
// An action holds what several clients (buttons, menu items, collection
// items) share: caption, checked and enabled state, image, hint, the
// OnExecute handler.  Each client holds a link; when a property of the
// action changes, the action calls the matching Set... of every TActionLink
// registered with it, and the link passes it on to its client.  The action
// clears every link (SetAction(nullptr)) while it is still whole, before it
// goes away, so a client sees its action cleared.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vcl/classes/Component.h"

class TBasicAction;
class TCustomActionList;
class TPropertyList;

using TShortCut = std::uint16_t;

// The link between one client object and its action.
class TBasicActionLink : public TObject {
  KX_CLASS(TBasicActionLink, TObject)
public:
  explicit TBasicActionLink(TObject* AClient);

  TBasicAction* Action() const { return action_; }
  TObject* Client() const { return client_; }
  // Unregisters from the old action and registers with the new one.
  virtual void SetAction(TBasicAction* Value);
  // Executes the action with AComponent as its ActionComponent; False
  // without an action or when the action did not execute.
  virtual bool Execute(TComponent* AComponent = nullptr);
  virtual bool Update();
  virtual bool IsOnExecuteLinked() { return true; }
  virtual void SetOnExecute(const TNotifyEvent& Value) {}

  // Called with the action as Sender after any change of the action.
  TNotifyEvent OnChange;

protected:
  ~TBasicActionLink() override;
  virtual void AssignClient(TObject* AClient) { client_ = AClient; }
  virtual void Change();

private:
  friend class TBasicAction;
  TBasicAction* action_ = nullptr;
  TObject* client_ = nullptr;
};

// An action that can be executed and updated, with the list of its links.
class TBasicAction : public TComponent {
  KX_CLASS(TBasicAction, TComponent)
public:
  explicit TBasicAction(TComponent* AOwner);

  // Calls OnExecute; True when it was assigned.
  virtual bool Execute();
  // Calls OnUpdate; True when it was assigned.
  virtual bool Update();
  virtual bool HandlesTarget(TObject* Target) { return false; }
  virtual void ExecuteTarget(TObject* Target) {}
  virtual void UpdateTarget(TObject* Target) {}

  const TNotifyEvent& GetOnExecute() const { return onExecute_; }
  // Also tells every link (SetOnExecute), then Change.
  virtual void SetOnExecute(const TNotifyEvent& Value);
  const TNotifyEvent& GetOnUpdate() const { return onUpdate_; }
  void SetOnUpdate(const TNotifyEvent& Value) { onUpdate_ = Value; }

  // The component that executes the action right now (set by
  // TBasicActionLink::Execute); cleared when that component is freed.
  TComponent* ActionComponent() const { return actionComponent_; }
  void SetActionComponent(TComponent* Value);

  void RegisterChanges(TBasicActionLink* Value);
  void UnRegisterChanges(TBasicActionLink* Value);
  int ClientCount() const { return static_cast<int>(clients_.size()); }
  TBasicActionLink* Clients(int Index) const { return clients_.at(Index); }

  void BeforeDestruction() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // Fired by Change, before the links hear.
  TNotifyEvent OnChange;

protected:
  ~TBasicAction() override;
  // Tells OnChange and every link (last first) that the action changed.
  virtual void Change();
  // The registered links, for descendants that forward property changes.
  const std::vector<TBasicActionLink*>& ClientLinks() const { return clients_; }

private:
  std::vector<TBasicActionLink*> clients_;
  TNotifyEvent onExecute_;
  TNotifyEvent onUpdate_;
  TComponent* actionComponent_ = nullptr;
};

// An action that belongs to an action list.
class TContainedAction : public TBasicAction {
  KX_CLASS(TContainedAction, TBasicAction)
public:
  explicit TContainedAction(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  TCustomActionList* ActionList() const { return actionList_; }
  void SetActionList(TCustomActionList* Value);
  const std::string& Category() const { return category_; }
  void SetCategory(const std::string& Value);
  // Position in the action list; -1 without one.
  int Index() const;
  void SetIndex(int Value);

  // The list asks first (its OnExecute / OnUpdate), then the action itself.
  bool Execute() override;
  bool Update() override;

  // The action list is the parent in form files.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void BeforeDestruction() override;

protected:
  ~TContainedAction() override;

private:
  friend class TCustomActionList;
  TCustomActionList* actionList_ = nullptr;
  std::string category_;
};

// The action a link forwards property changes for.
class TCustomAction : public TContainedAction {
  KX_CLASS(TCustomAction, TContainedAction)
public:
  explicit TCustomAction(TComponent* AOwner);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& Value);
  bool Checked() const { return checked_; }
  // Checking an action with a GroupIndex unchecks the others of its group
  // in the same action list.
  void SetChecked(bool Value);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int Value);
  bool Visible() const { return visible_; }
  void SetVisible(bool Value);
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& Value);
  int HelpContext() const { return helpContext_; }
  void SetHelpContext(int Value);
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut Value);
  bool AutoCheck() const { return autoCheck_; }
  void SetAutoCheck(bool Value);
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int Value);

  // Update first; a disabled action does not execute.  AutoCheck toggles
  // Checked (a checked grouped action stays checked).
  bool Execute() override;

  void Assign(TPersistent* Source) override;

protected:
  ~TCustomAction() override = default;

private:
  template <class Forward>
  void ForEachActionLink(Forward forward);

  std::string caption_;
  bool checked_ = false;
  bool enabled_ = true;
  int imageIndex_ = -1;
  bool visible_ = true;
  std::string hint_;
  int helpContext_ = 0;
  TShortCut shortCut_ = 0;
  bool autoCheck_ = false;
  int groupIndex_ = 0;
};

// The action with its properties published.
class TAction : public TCustomAction {
  KX_CLASS(TAction, TCustomAction)
public:
  explicit TAction(TComponent* AOwner) : TCustomAction(AOwner) {}
  static void DeclareProperties(TPropertyList& p);

protected:
  ~TAction() override = default;
};

// The link of a client that shows an action's properties.  Each Set... is
// called by the action when the matching property changes; the Is...Linked
// queries tell whether the client takes that property from its action.
class TActionLink : public TBasicActionLink {
  KX_CLASS(TActionLink, TBasicActionLink)
public:
  explicit TActionLink(TObject* AClient) : TBasicActionLink(AClient) {}

  virtual bool IsCaptionLinked();
  virtual bool IsCheckedLinked();
  virtual bool IsEnabledLinked();
  virtual bool IsGroupIndexLinked();
  virtual bool IsHelpContextLinked();
  virtual bool IsHintLinked();
  virtual bool IsImageIndexLinked();
  virtual bool IsShortCutLinked();
  virtual bool IsVisibleLinked();

  virtual void SetAutoCheck(bool Value) {}
  virtual void SetCaption(const std::string& Value) {}
  virtual void SetChecked(bool Value) {}
  virtual void SetEnabled(bool Value) {}
  virtual void SetGroupIndex(int Value) {}
  virtual void SetHelpContext(int Value) {}
  virtual void SetHint(const std::string& Value) {}
  virtual void SetImageIndex(int Value) {}
  virtual void SetShortCut(TShortCut Value) {}
  virtual void SetVisible(bool Value) {}

protected:
  ~TActionLink() override = default;

private:
  bool ActionIsCustom() const;
};

using TActionEvent = std::function<void(TBasicAction* Action, bool& Handled)>;

// A list of contained actions.  The actions are owned by the form (like
// every component) and only listed here.
class TCustomActionList : public TComponent {
  KX_CLASS(TCustomActionList, TComponent)
public:
  explicit TCustomActionList(TComponent* AOwner);

  int ActionCount() const { return static_cast<int>(actions_.size()); }
  // Raises EListError for an index out of range.
  TContainedAction* Actions(int Index) const;

  // Called by TContainedAction::Execute / Update; True when OnExecute /
  // OnUpdate handled it.
  virtual bool ExecuteAction(TBasicAction* Action);
  virtual bool UpdateAction(TBasicAction* Action);

  // The image list of the actions, a reference set by the controls layer.
  TComponent* Images() const { return images_; }
  void SetImages(TComponent* Value);

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, int Order) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void BeforeDestruction() override;

  TActionEvent OnExecute;
  TActionEvent OnUpdate;
  TNotifyEvent OnChange;

protected:
  ~TCustomActionList() override;
  virtual void Change();

private:
  friend class TContainedAction;
  void AddAction(TContainedAction* Action);
  void RemoveAction(TContainedAction* Action);

  std::vector<TContainedAction*> actions_;
  TComponent* images_ = nullptr;
};

class TActionList : public TCustomActionList {
  KX_CLASS(TActionList, TCustomActionList)
public:
  explicit TActionList(TComponent* AOwner) : TCustomActionList(AOwner) {}
  static void DeclareProperties(TPropertyList& p);

protected:
  ~TActionList() override = default;
};
