#include "vcl/classes/Ownership.h"

// The component that hears the target's free notification for a reference.
class TComponentReference::TWatcher : public TComponent {
  KX_CLASS(TWatcher, TComponent)
public:
  explicit TWatcher(TComponentReference* Ref) : TComponent(nullptr), ref_(Ref) {}

  void Notification(TComponent* AComponent, TOperation Operation) override {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove) ref_->Freed(AComponent);
  }

protected:
  ~TWatcher() override = default;

private:
  TComponentReference* ref_;
};

TComponentReference::~TComponentReference() {
  if (!watcher_) return;
  // Let go of the target first, so that it does not hear of the watcher.
  if (target_) watcher_->RemoveFreeNotification(target_);
  watcher_->Free();
}

bool TComponentReference::Set(TComponent* Value) {
  if (target_ == Value) return false;
  if (target_) watcher_->RemoveFreeNotification(target_);
  target_ = Value;
  if (target_) {
    if (!watcher_) watcher_ = new TWatcher(this);
    watcher_->FreeNotification(target_);
  }
  return true;
}

void TComponentReference::Freed(TComponent* AComponent) {
  if (!AComponent || AComponent != target_) return;
  // A watcher without an owner hears opRemove only from the target's free
  // notification, that is, when the target is destroyed.
  target_ = nullptr;
  // A copy: the handler may free the holder, and this reference with it.
  if (auto handler = OnFreed) handler();
}
