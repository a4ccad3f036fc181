// Ownership in the types: what an object owns and what it only watches.
//
// TOwned<T> owns one object (a component, a persistent, any TObject) and
// frees it with Free() when it goes or is given another: a field of this
// type can never leak its object or free it twice.  It moves, never copies.
//
// TComponentRef<T> watches one component without owning it and clears
// itself when that component is destroyed (the framework's free
// notification behind it), so a freed target is never used: Get() answers
// nil from then on, and OnFreed, when set, tells the holder.  A component
// that merely changes its owner stays watched.
//
//   TOwned<TBitmap> FGlyph{new TBitmap()};
//   TComponentRef<TWinControl> FFocusControl;
//   FFocusControl.Set(Value);          // false when it already was Value
//   if (FFocusControl) FFocusControl->SetFocus();
#pragma once

#include <functional>
#include <utility>

#include "vcl/classes/Component.h"

template <class T>
class TOwned {
public:
  TOwned() = default;
  explicit TOwned(T* Object) : object_(Object) {}
  ~TOwned() { Reset(); }
  TOwned(const TOwned&) = delete;
  TOwned& operator=(const TOwned&) = delete;
  TOwned(TOwned&& Other) noexcept : object_(Other.Release()) {}
  TOwned& operator=(TOwned&& Other) noexcept {
    if (this != &Other) Reset(Other.Release());
    return *this;
  }

  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  operator T*() const { return object_; }

  // Frees the object held (if any, and unless it is Object) and holds
  // Object.  The field is cleared before the old object is freed, as
  // FreeAndNil does, so code that runs while it goes sees no half-freed
  // object.
  void Reset(T* Object = nullptr) {
    T* old = object_;
    object_ = Object;
    if (old && old != Object) old->Free();
  }
  // Gives the object up without freeing it.
  T* Release() { return std::exchange(object_, nullptr); }

private:
  T* object_ = nullptr;
};

// The untyped part of TComponentRef.
class TComponentReference {
public:
  TComponentReference() = default;
  ~TComponentReference();
  TComponentReference(const TComponentReference&) = delete;
  TComponentReference& operator=(const TComponentReference&) = delete;

  TComponent* Get() const { return target_; }
  // Watches Value instead of the current target; false when it already was
  // Value.  The old target is no longer asked for free notification.
  bool Set(TComponent* Value);

  // Called once the target is destroyed (Get() is nil by then).
  std::function<void()> OnFreed;

private:
  class TWatcher;
  void Freed(TComponent* AComponent);

  TComponent* target_ = nullptr;
  // Made with the first target; it has no owner, so the free notification
  // holds whatever owners the target moves between.
  TWatcher* watcher_ = nullptr;
};

template <class T>
class TComponentRef {
public:
  TComponentRef() = default;
  explicit TComponentRef(T* Value) { Set(Value); }

  T* Get() const { return static_cast<T*>(ref_.Get()); }
  T* operator->() const { return Get(); }
  operator T*() const { return Get(); }
  bool Set(T* Value) { return ref_.Set(Value); }
  TComponentRef& operator=(T* Value) {
    Set(Value);
    return *this;
  }
  void SetOnFreed(std::function<void()> Handler) { ref_.OnFreed = std::move(Handler); }

private:
  TComponentReference ref_;
};
