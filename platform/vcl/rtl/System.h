// The root of the class hierarchy: TObject and its class references.
//
// Every framework class carries a TClassInfo that names it and links it to
// its parent, so that ClassName, ClassType, InheritsFrom, the class registry
// and form-file streaming work without RTTI tricks.  A class declares itself
// with KX_CLASS(ThisClass, ParentClass) in its body.
#pragma once

#include <functional>

class TObject;
class TComponent;

struct TClassInfo {
  const char* name;
  const TClassInfo* parent;
  // Creates an instance for the class registry and the form reader; null
  // when the class cannot be created by name.
  TObject* (*create)(TComponent* owner) = nullptr;

  bool InheritsFrom(const TClassInfo* other) const {
    for (const TClassInfo* c = this; c; c = c->parent)
      if (c == other) return true;
    return false;
  }
};
using TClass = const TClassInfo*;

// Declares the class-reference members of a class.  Use in the public part
// of the class body.
#define KX_CLASS(ThisClass, ParentClass)                                  \
public:                                                                   \
  static TClass StaticClass() {                                           \
    static const TClassInfo info{#ThisClass, ParentClass::StaticClass()}; \
    return &info;                                                         \
  }                                                                       \
  TClass ClassType() const override { return StaticClass(); }

class TObject {
public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;

  static TClass StaticClass() {
    static const TClassInfo info{"TObject", nullptr};
    return &info;
  }
  virtual TClass ClassType() const { return StaticClass(); }
  const char* ClassName() const { return ClassType()->name; }
  bool InheritsFrom(TClass cls) const { return ClassType()->InheritsFrom(cls); }

  // Runs BeforeDestruction while the whole object is still alive, then
  // deletes it.  Objects are freed through Free, never through delete.
  void Free() {
    BeforeDestruction();
    delete this;
  }
  virtual void AfterConstruction() {}
  virtual void BeforeDestruction() {}

protected:
  virtual ~TObject() = default;
};

// Frees the object (if any) and clears the reference first, as the
// framework's FreeAndNil does.
template <class T>
void FreeAndNil(T*& object) {
  T* doomed = object;
  object = nullptr;
  if (doomed) doomed->Free();
}

// Checked down-cast by class reference ("as"): nullptr stays nullptr.
template <class T>
T* ObjectAs(TObject* object);

// Event types shared by the whole framework.  An empty function is an
// unassigned event.
using TNotifyEvent = std::function<void(TObject* Sender)>;
