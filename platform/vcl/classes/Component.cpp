/*
 * Maintains the tree of owned components and carries insert and remove notifications through it.
 * InsertComponent and RemoveComponent check names and notify, while Insert and Remove just change
 * the owner's list and the back pointer. Notifications go out by Deliver, whose TNotifyScope
 * raises busy_, and DeferDestruction turns a Free that arrives meanwhile into freePending_.
 * Watchers outside the owner are kept in freeNotifies_ on both sides, so either component can go
 * first and take itself off the other's list.
 */
#include "vcl/classes/Component.h"

#include <algorithm>
#include <cctype>

#include "vcl/classes/TypInfo.h"
#include "vcl/rtl/SysUtils.h"

namespace {

std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && Lower(a) == Lower(b);
}

void Erase(std::vector<TComponent*>& list, TComponent* item) {
  // Searched from the back, where components freed last first are found at once. For a match at
  // index 1 of 3, it.base() points to index 2 and std::next(it).base() to 1, the element to erase.
  auto it = std::find(list.rbegin(), list.rend(), item);
  if (it != list.rend()) list.erase(std::next(it).base());
}

}  // namespace

// Keeps a component alive while it takes part in a notification: a Free
// that arrives meanwhile is carried out when the outermost scope ends.
class TNotifyScope {
public:
  explicit TNotifyScope(TComponent* c) : c_(c) { ++c_->busy_; }
  ~TNotifyScope() {
    // Scopes on one component nest, as Deliver and Notification both open one: busy_ goes 2, 1, 0,
    // and the deletion waits for the 0.
    if (--c_->busy_ == 0 && c_->freePending_) {
      c_->freePending_ = false;
      // Set by hand since this delete does not pass through DeferDestruction; a Free that arrives
      // during the destructor is then turned away there.
      c_->deleting_ = true;
      delete c_;
    }
  }
  TNotifyScope(const TNotifyScope&) = delete;
  TNotifyScope& operator=(const TNotifyScope&) = delete;

private:
  TComponent* c_;
};

bool IsValidIdent(const std::string& Ident) {
  if (Ident.empty()) return false;
  auto alpha = [](unsigned char c) { return std::isalpha(c) || c == '_'; };
  if (!alpha(static_cast<unsigned char>(Ident[0]))) return false;
  for (unsigned char c : Ident)
    if (!alpha(c) && !std::isdigit(c)) return false;
  return true;
}

TComponent::TComponent(TComponent* AOwner) {
  // The new component is just a TComponent at this point: its name is empty, so the base name
  // check passes, and its own opInsert reaches the base Notification, not a derived override.
  if (AOwner) AOwner->InsertComponent(this);
}

void TComponent::DeclareProperties(TPropertyList& p) {
  // Name is written by the object header, never as a property line.
  p.String("Name", &TComponent::GetName, &TComponent::SetName).Stored(false);
  p.Integer("Tag", &TComponent::GetTag, &TComponent::SetTag, 0);
}

TComponent::~TComponent() {
  // Tell everyone who asked; each entry is taken off both lists before it
  // hears, so a receiver that frees itself or others leaves the list sound.
  while (!freeNotifies_.empty()) {
    TComponent* listener = freeNotifies_.back();
    freeNotifies_.pop_back();
    listener->RemoveFreeNotify(this);
    Deliver(listener, this, opRemove);
  }
  DestroyComponents();
  // Reached with owner_ set when the component is freed by itself; when the owner frees it,
  // DestroyComponents has already cut the link and the siblings get no second opRemove.
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::BeforeDestruction() {
  if (!componentState_.Contains(csDestroying)) Destroying();
}

bool TComponent::DeferDestruction() {
  // A Free that arrives while the object is being deleted (a listener that
  // frees what tells it it is going) has nothing left to do.
  if (deleting_) return true;
  if (busy_ > 0) {
    freePending_ = true;
    return true;
  }
  deleting_ = true;
  return false;
}

void TComponent::Destroying() {
  if (componentState_.Contains(csDestroying)) return;
  componentState_.Include(csDestroying);
  for (size_t i = 0; i < components_.size(); ++i)
    if (!components_[i]->componentState_.Contains(csDestroying)) components_[i]->Destroying();
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* instance = components_.back();
    // A component others watch leaves with a notification; the rest leave
    // quietly, as everyone is going anyway.
    if (instance->componentState_.Contains(csFreeNotification))
      RemoveComponent(instance);
    else
      Remove(instance);
    // Out of the list before Free, so the loop ends even if a busy component puts off its
    // deletion.
    instance->Free();
  }
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount())
    throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
  return components_[Index];
}

int TComponent::ComponentIndex() const {
  if (!owner_) return -1;
  const auto& list = owner_->components_;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TComponent::SetComponentIndex(int Value) {
  if (!owner_) return;
  auto& list = owner_->components_;
  int current = ComponentIndex();
  if (current < 0) return;
  Value = std::clamp(Value, 0, static_cast<int>(list.size()) - 1);
  if (Value == current) return;
  // Value is the final position, counted after the erase: with A B C D, moving A to 2 leaves B C
  // D, then inserts to give B C A D.
  list.erase(list.begin() + current);
  list.insert(list.begin() + Value, this);
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->owner_ == this) return;
  // Checked before anything moves, so a name clash raises with the component still at its old
  // owner. The empty CurName makes a non-empty name count as new.
  ValidateRename(AComponent, "", AComponent->name_);
  // A component has one owner: it leaves the old one first.
  if (AComponent->owner_) AComponent->owner_->RemoveComponent(AComponent);
  Insert(AComponent);
  if (componentState_.Contains(csDesigning)) AComponent->SetDesigning(true);
  Deliver(this, AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (!AComponent || AComponent->owner_ != this) return;
  ValidateRename(AComponent, AComponent->name_, "");
  // Sent while the component is still in the list with its owner_ set, so receivers can look at it
  // in place, and the base Notification passes it the news of its own removal too.
  Deliver(this, AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  components_.push_back(AComponent);
  AComponent->owner_ = this;
}

void TComponent::Remove(TComponent* AComponent) {
  Erase(components_, AComponent);
  AComponent->owner_ = nullptr;
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* c : components_)
    if (SameName(c->name_, AName)) return c;
  return nullptr;
}

void TComponent::SetName(const std::string& NewName) {
  // The exact comparison lets a change of case through: button1 to Button1 is stored, and
  // ValidateRename skips the search because SameName holds.
  if (name_ == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError("''" + NewName + "'' is not a valid component name");
  if (owner_)
    owner_->ValidateRename(this, name_, NewName);
  else
    ValidateRename(nullptr, name_, NewName);
  ChangeName(NewName);
}

void TComponent::ValidateRename(TComponent* AComponent, const std::string& CurName,
                                const std::string& NewName) {
  // Checked on renames within this owner and on insertion (CurName empty).
  if (AComponent && !NewName.empty() && !SameName(CurName, NewName)) {
    TComponent* found = FindComponent(NewName);
    if (found && found != AComponent)
      throw EComponentError("A component named " + NewName + " already exists");
  }
}

void TComponent::SetSubComponent(bool IsSubComponent) {
  if (IsSubComponent)
    componentStyle_.Include(csSubComponent);
  else
    componentStyle_.Exclude(csSubComponent);
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (!owner_ || AComponent->owner_ != owner_) {
    AddFreeNotify(AComponent);
    AComponent->AddFreeNotify(this);
  }
  componentState_.Include(csFreeNotification);
}

void TComponent::FreeNotificationAcrossOwners(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  AddFreeNotify(AComponent);
  AComponent->AddFreeNotify(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  RemoveFreeNotify(AComponent);
  AComponent->RemoveFreeNotify(this);
}

void TComponent::AddFreeNotify(TComponent* AComponent) {
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), AComponent) == freeNotifies_.end())
    freeNotifies_.push_back(AComponent);
  componentState_.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotify(TComponent* AComponent) {
  Erase(freeNotifies_, AComponent);
  if (freeNotifies_.empty()) componentState_.Exclude(csFreeNotification);
}

void TComponent::Deliver(TComponent* Target, TComponent* AComponent, TOperation Operation) {
  // The scope closes after Notification has returned, and a Target that was freed meanwhile is
  // deleted at that moment.
  TNotifyScope keep(Target);
  Target->Notification(AComponent, Operation);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  TNotifyScope keep(this);
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // Last first, and robust against receivers that free components of this
  // list: the index is pulled back into range after every call.
  int i = ComponentCount() - 1;
  while (i >= 0) {
    Deliver(components_[i], AComponent, Operation);
    // With five components and i at 4, a receiver that frees three leaves two: i drops to 3, then
    // back to 1, the last valid index.
    --i;
    if (i >= ComponentCount()) i = ComponentCount() - 1;
  }
}

void TComponent::Loaded() { componentState_.Exclude(csLoading); }

void TComponent::SetDesigning(bool Value, bool SetChildren) {
  if (Value)
    componentState_.Include(csDesigning);
  else
    componentState_.Exclude(csDesigning);
  if (SetChildren)
    for (TComponent* c : components_) c->SetDesigning(Value, true);
}

void TComponent::SetInline(bool Value) {
  if (Value)
    componentState_.Include(csInline);
  else
    componentState_.Exclude(csInline);
}

void TComponent::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
  if (Root != this) return;
  // Walks a copy of the list, so Proc may insert or reorder components without upsetting the loop.
  for (TComponent* c : std::vector<TComponent*>(components_))
    if (!c->HasParent()) Proc(c);
}

std::string TComponent::GetNamePath() { return name_; }

void TComponent::AddHandler(const std::string& HandlerName, std::any Handler) {
  if (!handlers_) handlers_ = std::make_unique<std::map<std::string, std::any>>();
  (*handlers_)[Lower(HandlerName)] = std::move(Handler);
}

const std::any* TComponent::FindHandler(const std::string& HandlerName) const {
  if (!handlers_) return nullptr;
  // Keys are stored in lower case by AddHandler, so the lookup has to lower the name as well;
  // registering a name again replaces the handler behind the returned pointer.
  auto it = handlers_->find(Lower(HandlerName));
  return it == handlers_->end() ? nullptr : &it->second;
}
