// The root of the class hierarchy: TObject and its class references.
//
// Every framework class carries a TClassInfo that names it and links it to
// its parent, so that ClassName, ClassType, InheritsFrom, the class registry
// and form-file streaming work without RTTI tricks.  A class declares itself
// with KX_CLASS(ThisClass, ParentClass) in its body.
//
// KX_CLASS also fills in how the class is made by name: a class whose
// constructor takes a TComponent* owner gets `create`, a class whose
// constructor takes a TCollection* gets `createItem`, and a class with a
// static DeclareProperties(TPropertyList&) gets its published properties
// (see vcl/classes/TypInfo.h).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>

class TObject;
class TComponent;
class TCollection;
class TPropertyList;
class TFiler;

struct TClassInfo {
  const char* name;
  const TClassInfo* parent;
  // Creates an instance for the class registry and the form reader; null
  // when the class cannot be created by name.
  TObject* (*create)(TComponent* owner) = nullptr;
  // Creates a collection item inside the collection; null for classes that
  // are not collection items.
  TObject* (*createItem)(TCollection* collection) = nullptr;
  // Declares the published properties this class adds to its parent's; the
  // same pointer as the parent's when the class adds none.
  void (*declareProperties)(TPropertyList& list) = nullptr;

  bool InheritsFrom(const TClassInfo* other) const {
    for (const TClassInfo* c = this; c; c = c->parent)
      if (c == other) return true;
    return false;
  }
};
using TClass = const TClassInfo*;

namespace kx_detail {
// Runs AfterConstruction on an object made by name; an object whose
// AfterConstruction throws is freed before the exception goes on.
template <class T>
T* Constructed(T* object);
}  // namespace kx_detail

// Declares the class-reference members of a class.  Use in the public part
// of the class body.  The generic lambdas run in the class's own scope, where
// the class is complete and its protected members are reachable, so they can
// test for its constructors and for DeclareProperties.
#define KX_CLASS(ThisClass, ParentClass)                                              \
public:                                                                               \
  static TClass StaticClass() {                                                       \
    static const TClassInfo info{                                                     \
        #ThisClass, ParentClass::StaticClass(),                                       \
        [](auto tag) -> TObject* (*)(TComponent*) {                                   \
          using T = typename decltype(tag)::type;                                     \
          if constexpr (requires(TComponent* o) { new T(o); })                        \
            return [](TComponent* o) -> TObject* { return ::kx_detail::Constructed(new T(o)); }; \
          else                                                                        \
            return nullptr;                                                           \
        }(std::type_identity<ThisClass>{}),                                           \
        [](auto tag) -> TObject* (*)(TCollection*) {                                  \
          using T = typename decltype(tag)::type;                                     \
          if constexpr (requires(TCollection* c) { new T(c); })                       \
            return [](TCollection* c) -> TObject* { return ::kx_detail::Constructed(new T(c)); }; \
          else                                                                        \
            return nullptr;                                                           \
        }(std::type_identity<ThisClass>{}),                                           \
        [](auto tag) -> void (*)(TPropertyList&) {                                    \
          using T = typename decltype(tag)::type;                                     \
          if constexpr (requires(TPropertyList& l) { T::DeclareProperties(l); })      \
            return &T::DeclareProperties;                                             \
          else                                                                        \
            return nullptr;                                                           \
        }(std::type_identity<ThisClass>{})};                                          \
    return &info;                                                                     \
  }                                                                                   \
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
  // deletes it.  Objects are freed through Free, never through delete.  An
  // object that is busy (a component in the middle of a notification) may
  // postpone the delete until it is done; see DeferDestruction.
  void Free() {
    BeforeDestruction();
    if (DeferDestruction()) return;
    delete this;
  }
  virtual void AfterConstruction() {}
  virtual void BeforeDestruction() {}

protected:
  virtual ~TObject() = default;
  // True when the object will delete itself later; Free then only runs
  // BeforeDestruction.
  virtual bool DeferDestruction() { return false; }
};

template <class T>
T* kx_detail::Constructed(T* object) {
  try {
    object->AfterConstruction();
  } catch (...) {
    object->Free();
    throw;
  }
  return object;
}

// Makes an object and runs its AfterConstruction, as the framework's
// constructors do (an AfterConstruction that raises frees the object):
// `New<TMyItem>(Collection)`.
template <class T, class... Args>
T* New(Args&&... args) {
  return kx_detail::Constructed(new T(std::forward<Args>(args)...));
}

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

// A set of the values of an enumeration (the framework's "set of E"), for
// enumerations of at most 64 values starting at 0.  Include and Exclude (or
// << and >>) change it; Contains tests it.
template <class E>
class Set {
public:
  constexpr Set() = default;
  constexpr Set(std::initializer_list<E> values) {
    for (E v : values) bits_ |= Bit(v);
  }

  static constexpr Set FromBits(std::uint64_t bits) {
    Set s;
    s.bits_ = bits;
    return s;
  }
  constexpr std::uint64_t Bits() const { return bits_; }

  constexpr bool Contains(E v) const { return (bits_ & Bit(v)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr Set& Include(E v) {
    bits_ |= Bit(v);
    return *this;
  }
  constexpr Set& Exclude(E v) {
    bits_ &= ~Bit(v);
    return *this;
  }
  constexpr Set& operator<<(E v) { return Include(v); }
  constexpr Set& operator>>(E v) { return Exclude(v); }

  friend constexpr Set operator+(Set a, Set b) { return FromBits(a.bits_ | b.bits_); }
  friend constexpr Set operator*(Set a, Set b) { return FromBits(a.bits_ & b.bits_); }
  friend constexpr Set operator-(Set a, Set b) { return FromBits(a.bits_ & ~b.bits_); }
  friend constexpr bool operator==(Set a, Set b) = default;

private:
  static constexpr std::uint64_t Bit(E v) { return std::uint64_t{1} << static_cast<unsigned>(v); }

  std::uint64_t bits_ = 0;
};

// TPersistent: objects that can be copied into each other with Assign and
// that the form files can stream.  It lives here, below the component
// library, so that run-time classes such as TStrings can be persistent too;
// vcl/classes/Persistent.h is the include to use.
//
// Assign asks the target first (a class that knows how to take a source
// overrides Assign), then the source (AssignTo); a pair that neither side
// handles raises EConvertError "Cannot assign a <source> to a <target>".
class TPersistent : public TObject {
  KX_CLASS(TPersistent, TObject)
public:
  TPersistent() = default;

  // Copies Source into this object; nil or an unknown source raises
  // EConvertError.
  virtual void Assign(TPersistent* Source);
  // Copies this object into Dest when Dest's own Assign did not know it.
  virtual void AssignTo(TPersistent* Dest);

  // The object that owns this one in the form-file sense (a collection's
  // component, an item's collection); nil by default.
  virtual TPersistent* GetOwner() { return nullptr; }
  // "Owner.Path.ClassName" as the framework names objects in messages and in
  // the designer.
  virtual std::string GetNamePath();

  // Lets a class stream data that is not a published property (binary data,
  // values under another name).  See TFiler::DefineProperty.
  virtual void DefineProperties(TFiler* Filer) {}

  // Called with every persistent that goes away, once set (the streaming
  // system forgets what it noted about the object).
  static inline void (*OnPersistentDestroyed)(const TPersistent* Object) = nullptr;

protected:
  ~TPersistent() override;
  // Raises EConvertError for the pair (Source, this).
  [[noreturn]] void AssignError(TPersistent* Source);
};
