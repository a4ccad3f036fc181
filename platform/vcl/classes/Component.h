// TComponent: the owned, named, streamable building block of forms.
//
// Ownership: a component made with an owner is inserted into the owner's
// Components and is freed by it, last first.  Every component of an owner
// hears (Notification) when a component is inserted into or removed from
// that owner; a component that asked for FreeNotification of another hears
// opRemove before that other one dies.
//
// Freeing: Free runs BeforeDestruction first (csDestroying set and
// Destroying run on the whole tree, every virtual method still working);
// the destructor then sends the free notifications, frees the owned
// components and leaves the owner.  A component freed while it is
// delivering or receiving a notification is deleted when that notification
// returns, so the loops that notify never touch a deleted object.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vcl/classes/Persistent.h"
#include "vcl/rtl/System.h"

class TReader;
class TWriter;
class TPropertyList;

enum TOperation { opInsert, opRemove };

enum TComponentStateItem {
  csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor,
  csUpdating, csFixups, csFreeNotification, csInline, csDesignInstance
};
using TComponentState = Set<TComponentStateItem>;

enum TComponentStyleItem { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
using TComponentStyle = Set<TComponentStyleItem>;

// Called by GetChildren for each child that is written with a component.
using TGetChildProc = std::function<void(TComponent* Child)>;

// True for a Pascal identifier: a letter or underscore, then letters,
// digits and underscores (ASCII).
bool IsValidIdent(const std::string& Ident);

class TComponent : public TPersistent {
  KX_CLASS(TComponent, TPersistent)
public:
  explicit TComponent(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  // Ownership.
  TComponent* Owner() const { return owner_; }
  int ComponentCount() const { return static_cast<int>(components_.size()); }
  // Raises EListError for an index out of range.
  TComponent* Components(int Index) const;
  // Position in the owner's list; -1 without an owner.
  int ComponentIndex() const;
  void SetComponentIndex(int Value);
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  // Frees the owned components, last first.
  void DestroyComponents();
  // Case-insensitive search among the owned components; null when absent
  // or when Name is empty.
  TComponent* FindComponent(const std::string& AName) const;

  // The name: empty or a valid identifier, unique among the owner's
  // components without regard to case.
  const std::string& Name() const { return name_; }
  const std::string& GetName() const { return name_; }
  virtual void SetName(const std::string& NewName);
  int Tag() const { return tag_; }
  int GetTag() const { return tag_; }
  void SetTag(int Value) { tag_ = Value; }

  TComponentState ComponentState() const { return componentState_; }
  TComponentStyle ComponentStyle() const { return componentStyle_; }
  // A sub-component (a panel's header) is streamed with its owner as
  // dotted names instead of as a reference.
  void SetSubComponent(bool IsSubComponent);

  // Asks AComponent to tell this component (Notification opRemove) before it
  // dies; the request is mutual.  Components of the same owner already hear
  // each other through the owner.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // Sets csDestroying on this component and everything it owns (once).
  virtual void Destroying();
  void BeforeDestruction() override;

  // Sets or clears csDesigning, by default for the whole owned tree.
  void SetDesigning(bool Value, bool SetChildren = true);
  void SetInline(bool Value);

  // Called when AComponent was inserted into or is being removed from the
  // owner, and for free notifications.  The base passes it on to every owned
  // component.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Called after the whole form was read; the base clears csLoading.
  virtual void Loaded();

  // Streaming hooks.  GetChildren calls Proc for the components written
  // inside this one; the base writes the root's owned components that have
  // no parent (the form and data-module behaviour).
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
  // Owner and parent of the components read inside this one.  A null owner
  // means the root; an inline component (a frame) owns its own children.
  virtual TComponent* GetChildOwner() { return componentState_.Contains(csInline) ? this : nullptr; }
  virtual TComponent* GetChildParent() { return this; }
  virtual void SetChildOrder(TComponent* Child, int Order) {}
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* Value) {}
  // Reads this component's properties and children (the reader's ReadData).
  virtual void ReadState(TReader* Reader);

  // Raises EComponentError when AComponent (owned here) may not change its
  // name from CurName to NewName.
  virtual void ValidateRename(TComponent* AComponent, const std::string& CurName,
                              const std::string& NewName);

  std::string GetNamePath() override;
  TPersistent* GetOwner() override { return owner_; }

  // Event handlers by name, for the form reader: RegisterHandler(
  // "Button1Click", &TForm1::Button1Click) binds the method to this object;
  // a std::function can be given too (its type must be the event's type).
  template <class Root, class R, class... A>
  void RegisterHandler(const std::string& HandlerName, R (Root::*Method)(A...)) {
    Root* self = static_cast<Root*>(this);
    std::function<R(A...)> fn = [self, Method](A... args) -> R {
      return (self->*Method)(std::forward<A>(args)...);
    };
    AddHandler(HandlerName, std::any(std::move(fn)));
  }
  template <class R, class... A>
  void RegisterHandler(const std::string& HandlerName, std::function<R(A...)> Handler) {
    AddHandler(HandlerName, std::any(std::move(Handler)));
  }
  void RegisterHandler(const std::string& HandlerName, TNotifyEvent Handler) {
    AddHandler(HandlerName, std::any(std::move(Handler)));
  }
  // Null when no handler of that name is registered (case-insensitive).
  const std::any* FindHandler(const std::string& HandlerName) const;

protected:
  ~TComponent() override;
  bool DeferDestruction() override;

  // FreeNotification in both directions even between components of one
  // owner, whose news the owner passes on otherwise: for a watched
  // component that is leaving the owner it shares with this one.
  void FreeNotificationAcrossOwners(TComponent* AComponent);
  // Stores the name without checks (SetName validates first).
  void ChangeName(const std::string& NewName) { name_ = NewName; }
  virtual void Updating() { componentState_.Include(csUpdating); }
  virtual void Updated() { componentState_.Exclude(csUpdating); }

  TComponentState componentState_;
  TComponentStyle componentStyle_{csInheritable};

private:
  friend class TReader;
  friend class TWriter;
  friend class TNotifyScope;

  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void AddFreeNotify(TComponent* AComponent);
  void RemoveFreeNotify(TComponent* AComponent);
  void AddHandler(const std::string& HandlerName, std::any Handler);
  // Delivers a notification to Target with Target kept alive for the call.
  static void Deliver(TComponent* Target, TComponent* AComponent, TOperation Operation);

  TComponent* owner_ = nullptr;
  std::string name_;
  int tag_ = 0;
  std::vector<TComponent*> components_;
  std::vector<TComponent*> freeNotifies_;
  // Notifications in progress on this object, and a Free that came during
  // one of them.
  int busy_ = 0;
  bool freePending_ = false;
  bool deleting_ = false;
  std::unique_ptr<std::map<std::string, std::any>> handlers_;
};
