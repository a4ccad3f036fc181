// Published properties: what a class shows to form files, Assign helpers
// and tools.
//
// Each class declares the properties it adds, once and in published order,
// in a static DeclareProperties that KX_CLASS finds by itself:
//
//   static void DeclareProperties(TPropertyList& p) {
//     p.Integer("Tag", &TComponent::GetTag, &TComponent::SetTag, 0);
//     p.Enumeration("Align", &TControl::GetAlign, &TControl::SetAlign, alNone);
//     p.Color("Color", &TControl::GetColor, &TControl::SetColor, clBtnFace)
//         .Stored(&TControl::IsColorStored);
//     p.Object("Font", &TControl::GetFont, &TControl::SetFont);
//     p.Event("OnClick", &TControl::FOnClick);
//   }
//
// Getters and setters are member functions, data members or lambdas taking
// the object (`[](TFoo* self) { ... }`).  A property declared without a
// default is always stored (the framework's nodefault).  Strings default to
// empty and floats to 0, as the framework writes them.  The properties of
// the base classes come first; a class that declares a name again replaces
// the inherited entry in place (to change its default, say).
//
// Enumerations need their value names once, at namespace scope:
//   KX_ENUM_TYPE(TAlign, "alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient")
// Sets of such an enumeration (Set<TFontStyle>) then work by themselves.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "vcl/rtl/SysUtils.h"
#include "vcl/rtl/System.h"

class TPersistent;
class TComponent;
class TCollection;

// The framework's type kinds; Boolean is an enumeration, TColor an integer.
enum TTypeKind {
  tkUnknown, tkInteger, tkChar, tkEnumeration, tkFloat, tkString, tkSet, tkClass,
  tkMethod, tkWChar, tkLString, tkWString, tkVariant, tkArray, tkRecord,
  tkInterface, tkInt64, tkDynArray
};

// A type as the streaming system knows it.
struct TTypeInfo {
  std::string Name;
  TTypeKind Kind = tkUnknown;
  // Enumerations (Boolean too): the value names, in ordinal order.
  std::vector<std::string> EnumNames;
  // Sets: the element enumeration.
  const TTypeInfo* CompType = nullptr;
  // Integers: the range of the C++ type.
  std::int64_t MinValue = 0;
  std::int64_t MaxValue = 0;

  static TTypeInfo Simple(std::string name, TTypeKind kind) {
    TTypeInfo info;
    info.Name = std::move(name);
    info.Kind = kind;
    return info;
  }
  static TTypeInfo Enumeration(std::string name, std::vector<std::string> names);
};

// Value names of an enumeration: "" / -1 when out of range or unknown.
// Names compare without regard to case.
std::string GetEnumName(const TTypeInfo* TypeInfo, std::int64_t Value);
int GetEnumValue(const TTypeInfo* TypeInfo, const std::string& Name);

// The type info of a C++ type.  Integers, bool, floats, std::string and
// sets work by themselves; enumerations are declared with KX_ENUM_TYPE.
template <class T, class = void>
struct TTypeInfoOf;

template <class T>
const TTypeInfo* TypeInfo() {
  return TTypeInfoOf<T>::Get();
}

template <class T>
struct TTypeInfoOf<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static const TTypeInfo* Get() {
    static const TTypeInfo info = [] {
      TTypeInfo t = TTypeInfo::Simple(sizeof(T) > 4 ? "Int64" : "Integer", sizeof(T) > 4 ? tkInt64 : tkInteger);
      t.MinValue = static_cast<std::int64_t>(std::numeric_limits<T>::min());
      t.MaxValue = sizeof(T) == 8 && std::is_unsigned_v<T> ? std::numeric_limits<std::int64_t>::max()
                                                          : static_cast<std::int64_t>(std::numeric_limits<T>::max());
      return t;
    }();
    return &info;
  }
};
template <>
struct TTypeInfoOf<bool> {
  static const TTypeInfo* Get();
};
template <class T>
struct TTypeInfoOf<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static const TTypeInfo* Get() {
    static const TTypeInfo info = TTypeInfo::Simple(sizeof(T) == 4 ? "Single" : "Double", tkFloat);
    return &info;
  }
};
template <>
struct TTypeInfoOf<std::string> {
  static const TTypeInfo* Get();
};
template <class E>
struct TTypeInfoOf<Set<E>> {
  static const TTypeInfo* Get() {
    static const TTypeInfo info = [] {
      TTypeInfo t = TTypeInfo::Simple("set of " + TypeInfo<E>()->Name, tkSet);
      t.CompType = TypeInfo<E>();
      return t;
    }();
    return &info;
  }
};

#define KX_ENUM_TYPE(Enum, ...)                                                \
  template <>                                                                  \
  struct TTypeInfoOf<Enum> {                                                   \
    static const TTypeInfo* Get() {                                            \
      static const TTypeInfo info = TTypeInfo::Enumeration(#Enum, {__VA_ARGS__}); \
      return &info;                                                            \
    }                                                                          \
  }

// A named integer type (a distinct type in the framework, an alias in C++):
// "TColor", "TCursor", ...  The same name always gives the same info.
const TTypeInfo* IntegerTypeInfo(const std::string& Name);
// The colour type, IntegerTypeInfo("TColor").
const TTypeInfo* ColorTypeInfo();

// Identifier mappers of an integer type (the framework's
// RegisterIntegerConsts): a colour is written as clRed when a name fits.
using TIdentToInt = std::function<bool(const std::string& Ident, std::int32_t& Int)>;
using TIntToIdent = std::function<bool(std::int32_t Int, std::string& Ident)>;
void RegisterIntegerConsts(const TTypeInfo* IntegerType, TIdentToInt IdentToInt, TIntToIdent IntToIdent);
// Null when the type has no mapper.
const TIdentToInt* FindIdentToInt(const TTypeInfo* IntegerType);
const TIntToIdent* FindIntToIdent(const TTypeInfo* IntegerType);

// What a published property holds, as the form files see it.
enum class TPropertyKind {
  Integer,      // any integer type, also named ones such as TColor
  Enumeration,  // an identifier
  Boolean,      // False / True
  Set,          // [a, b]
  Float,
  String,
  Object,      // an owned sub-object written as dotted names (Font.Color)
  Component,   // a reference to another component, written as its name
  Collection,  // < item ... end >
  Event,       // a handler name, bound through the root's handler table
  Strings      // a string list, ( 'a' 'b' )
};

class TPropInfo {
public:
  using OrdGetter = std::function<std::int64_t(TObject*)>;
  using OrdSetter = std::function<void(TObject*, std::int64_t)>;
  using FloatGetter = std::function<double(TObject*)>;
  using FloatSetter = std::function<void(TObject*, double)>;
  using StrGetter = std::function<std::string(TObject*)>;
  using StrSetter = std::function<void(TObject*, const std::string&)>;
  using ObjGetter = std::function<TObject*(TObject*)>;
  using ObjSetter = std::function<void(TObject*, TObject*)>;
  using LinesGetter = std::function<std::vector<std::string>(TObject*)>;
  using LinesSetter = std::function<void(TObject*, const std::vector<std::string>&)>;
  using EventTest = std::function<bool(TObject*)>;
  using EventGetter = std::function<std::any(TObject*)>;
  // Assigns a handler (a std::any holding the event's std::function type);
  // false when the handler has another type.  An empty any clears it.
  using EventSetter = std::function<bool(TObject*, const std::any&)>;
  using StoredTest = std::function<bool(TObject*)>;

  TPropInfo(std::string name, TPropertyKind kind, const TTypeInfo* type);

  const std::string& Name() const { return name_; }
  TPropertyKind PropertyKind() const { return kind_; }
  const TTypeInfo* PropType() const { return type_; }
  TTypeKind Kind() const { return type_ ? type_->Kind : tkUnknown; }
  // The class whose DeclareProperties declared it.
  TClass DeclaringClass() const { return declaringClass_; }
  // Object, component and collection properties: the class of the value.
  TClass ObjectClass() const { return objectClass_; }
  bool ReadOnly() const { return readOnly_; }
  // Integer properties: the range of the C++ value type.
  std::int64_t MinValue() const { return minValue_; }
  std::int64_t MaxValue() const { return maxValue_; }

  bool HasDefault() const { return hasDefault_; }
  std::int64_t DefaultOrd() const { return defaultOrd_; }
  double DefaultFloat() const { return defaultFloat_; }
  const std::string& DefaultString() const { return defaultString_; }

  // Modifiers for DeclareProperties, chainable.
  TPropInfo& Default(std::int64_t value);
  TPropInfo& DefaultFloat(double value);
  TPropInfo& DefaultString(std::string value);
  TPropInfo& NoDefault();
  TPropInfo& OfType(const TTypeInfo* type);
  TPropInfo& Stored(bool stored);
  template <class C>
  TPropInfo& Stored(bool (C::*test)() const) {
    stored_ = [test](TObject* o) { return (static_cast<C*>(o)->*test)(); };
    return *this;
  }
  template <class C>
  TPropInfo& Stored(bool (C::*test)()) {
    stored_ = [test](TObject* o) { return (static_cast<C*>(o)->*test)(); };
    return *this;
  }

  // The stored rule alone (the default does not enter).
  bool IsStored(TObject* instance) const { return !stored_ || stored_(instance); }

  // Typed access; each raises EPropertyError when the kind does not fit.
  std::int64_t GetOrd(TObject* instance) const;
  void SetOrd(TObject* instance, std::int64_t value) const;
  double GetFloat(TObject* instance) const;
  void SetFloat(TObject* instance, double value) const;
  std::string GetStr(TObject* instance) const;
  void SetStr(TObject* instance, const std::string& value) const;
  TObject* GetObject(TObject* instance) const;
  void SetObject(TObject* instance, TObject* value) const;
  std::vector<std::string> GetLines(TObject* instance) const;
  void SetLines(TObject* instance, const std::vector<std::string>& value) const;
  bool IsEventAssigned(TObject* instance) const;
  // The handler as a std::any holding the event's std::function type.
  std::any GetEventHandler(TObject* instance) const;
  bool SetEventHandler(TObject* instance, const std::any& handler) const;
  // A handler of the event's type that calls Call and returns the value-
  // initialized result, leaving its reference arguments alone: a stand-in
  // for a handler a program does not have.
  std::any MakeEventHandler(std::function<void()> Call) const;

private:
  friend class TPropertyList;

  std::string name_;
  TPropertyKind kind_;
  const TTypeInfo* type_;
  TClass declaringClass_ = nullptr;
  TClass objectClass_ = nullptr;
  bool readOnly_ = false;
  std::int64_t minValue_ = 0;
  std::int64_t maxValue_ = 0;
  bool hasDefault_ = false;
  std::int64_t defaultOrd_ = 0;
  double defaultFloat_ = 0;
  std::string defaultString_;
  StoredTest stored_;

  OrdGetter getOrd_;
  OrdSetter setOrd_;
  FloatGetter getFloat_;
  FloatSetter setFloat_;
  StrGetter getStr_;
  StrSetter setStr_;
  ObjGetter getObj_;
  ObjSetter setObj_;
  LinesGetter getLines_;
  LinesSetter setLines_;
  EventTest eventAssigned_;
  EventGetter getEvent_;
  EventSetter setEvent_;
  std::function<std::any(std::function<void()>)> makeEvent_;
};

KX_DECLARE_EXCEPTION(EPropertyError, Exception);

namespace kx_detail {

// The class and value type behind a getter (member function, data member or
// lambda taking the object).
template <class G, class = void>
struct GetterTraits;
template <class C, class R>
struct GetterTraits<R (C::*)() const> {
  using Class = C;
  using Value = std::remove_cvref_t<R>;
};
template <class C, class R>
struct GetterTraits<R (C::*)()> {
  using Class = C;
  using Value = std::remove_cvref_t<R>;
};
template <class C, class M>
struct GetterTraits<M C::*, std::enable_if_t<!std::is_function_v<M>>> {
  using Class = C;
  using Value = M;
};
template <class L, class C, class R>
struct LambdaGetter {
  using Class = C;
  using Value = std::remove_cvref_t<R>;
};
template <class F>
struct CallSignature;
template <class L, class R, class C>
struct CallSignature<R (L::*)(C*) const> : LambdaGetter<L, C, R> {};
template <class L, class R, class C>
struct CallSignature<R (L::*)(C*)> : LambdaGetter<L, C, R> {};
template <class G>
struct GetterTraits<G, std::enable_if_t<std::is_class_v<G>>> : CallSignature<decltype(&G::operator())> {};

template <class C, class G>
decltype(auto) CallGet(const G& get, TObject* instance) {
  C* self = static_cast<C*>(instance);
  if constexpr (std::is_member_function_pointer_v<G>)
    return (self->*get)();
  else if constexpr (std::is_member_object_pointer_v<G>)
    return (self->*get);
  else
    return get(self);
}

template <class C, class S, class V>
void CallSet(const S& set, TObject* instance, V&& value) {
  C* self = static_cast<C*>(instance);
  if constexpr (std::is_member_function_pointer_v<S>)
    (self->*set)(std::forward<V>(value));
  else if constexpr (std::is_member_object_pointer_v<S>)
    (self->*set) = std::forward<V>(value);
  else
    set(self, std::forward<V>(value));
}

template <class S>
constexpr bool IsNoSetter = std::is_same_v<S, std::nullptr_t>;

// A std::function<R(A...)> that calls Call and returns R{}.
template <class F>
struct EventStub;
template <class R, class... A>
struct EventStub<std::function<R(A...)>> {
  static std::function<R(A...)> Make(std::function<void()> Call) {
    return [Call = std::move(Call)](A...) -> R {
      Call();
      if constexpr (!std::is_void_v<R>) return R{};
    };
  }
};

}  // namespace kx_detail

// The published properties of one class, its bases' first.  Filled by the
// DeclareProperties functions of the class chain.
class TPropertyList {
public:
  explicit TPropertyList(TClass declaring = nullptr) : declaring_(declaring) {}

  int Count() const { return static_cast<int>(props_.size()); }
  const TPropInfo* operator[](int index) const { return props_[index].get(); }
  // Case-insensitive; null when absent.
  TPropInfo* Find(const std::string& name) const;
  void SetDeclaringClass(TClass cls) { declaring_ = cls; }
  // Takes an inherited property out of the list (case-insensitive), so
  // that this class and its descendants neither stream nor show it; the
  // value stays in the object.  A name no base publishes raises
  // EPropertyError: a misspelt name must not pass unnoticed.
  void Hide(const std::string& name);

  // Integers (any integer type).  Without a default: always stored.
  template <class G, class S>
  TPropInfo& Integer(const char* name, G get, S set) {
    using T = typename kx_detail::GetterTraits<G>::Value;
    return AddOrdinal<T>(name, TPropertyKind::Integer, TypeInfo<T>(), get, set);
  }
  template <class G, class S>
  TPropInfo& Integer(const char* name, G get, S set, std::int64_t def) {
    return Integer(name, get, set).Default(def);
  }
  // A TColor (an integer that streams as clRed and the like when a name fits).
  template <class G, class S>
  TPropInfo& Color(const char* name, G get, S set) {
    return Integer(name, get, set).OfType(ColorTypeInfo());
  }
  template <class G, class S>
  TPropInfo& Color(const char* name, G get, S set, std::int64_t def) {
    return Color(name, get, set).Default(def);
  }
  template <class G, class S>
  TPropInfo& Enumeration(const char* name, G get, S set) {
    using T = typename kx_detail::GetterTraits<G>::Value;
    return AddOrdinal<T>(name, TPropertyKind::Enumeration, TypeInfo<T>(), get, set);
  }
  template <class G, class S, class E>
  TPropInfo& Enumeration(const char* name, G get, S set, E def) {
    return Enumeration(name, get, set).Default(static_cast<std::int64_t>(def));
  }
  template <class G, class S>
  TPropInfo& Boolean(const char* name, G get, S set) {
    return AddOrdinal<bool>(name, TPropertyKind::Boolean, TypeInfo<bool>(), get, set);
  }
  template <class G, class S>
  TPropInfo& Boolean(const char* name, G get, S set, bool def) {
    return Boolean(name, get, set).Default(def ? 1 : 0);
  }
  template <class G, class S>
  TPropInfo& Set(const char* name, G get, S set) {
    using T = typename kx_detail::GetterTraits<G>::Value;
    return AddOrdinal<T>(name, TPropertyKind::Set, TypeInfo<T>(), get, set);
  }
  template <class G, class S, class T>
  TPropInfo& Set(const char* name, G get, S set, T def) {
    return Set(name, get, set).Default(static_cast<std::int64_t>(def.Bits()));
  }
  template <class G, class S>
  TPropInfo& Float(const char* name, G get, S set, double def = 0) {
    using C = typename kx_detail::GetterTraits<G>::Class;
    using T = typename kx_detail::GetterTraits<G>::Value;
    TPropInfo& p = Add(name, TPropertyKind::Float, TypeInfo<T>());
    p.getFloat_ = [get](TObject* o) { return static_cast<double>(kx_detail::CallGet<C>(get, o)); };
    if constexpr (!kx_detail::IsNoSetter<S>)
      p.setFloat_ = [set](TObject* o, double v) { kx_detail::CallSet<C>(set, o, static_cast<T>(v)); };
    p.readOnly_ = kx_detail::IsNoSetter<S>;
    return p.DefaultFloat(def);
  }
  template <class G, class S>
  TPropInfo& String(const char* name, G get, S set, std::string def = {}) {
    using C = typename kx_detail::GetterTraits<G>::Class;
    TPropInfo& p = Add(name, TPropertyKind::String, TypeInfo<std::string>());
    p.getStr_ = [get](TObject* o) { return std::string(kx_detail::CallGet<C>(get, o)); };
    if constexpr (!kx_detail::IsNoSetter<S>)
      p.setStr_ = [set](TObject* o, const std::string& v) { kx_detail::CallSet<C>(set, o, v); };
    p.readOnly_ = kx_detail::IsNoSetter<S>;
    return p.DefaultString(std::move(def));
  }
  // An owned sub-object (a TPersistent such as a font): written as dotted
  // names; reading changes the object in place, the setter serves Assign.
  template <class G, class S>
  TPropInfo& Object(const char* name, G get, S set) {
    return AddObject(name, TPropertyKind::Object, get, set);
  }
  // A reference to another component, written as its name (nil not
  // written); a referenced sub-component is written as dotted names.
  template <class G, class S>
  TPropInfo& Component(const char* name, G get, S set) {
    return AddObject(name, TPropertyKind::Component, get, set);
  }
  template <class G, class S>
  TPropInfo& Collection(const char* name, G get, S set) {
    return AddObject(name, TPropertyKind::Collection, get, set);
  }
  // A string list: the getter gives an object with Count(), Strings(i),
  // Clear() and Add(s) (TStrings), or a std::vector<std::string>.
  template <class G, class S>
  TPropInfo& Strings(const char* name, G get, S set);
  // An event: a std::function member or accessor pair.
  template <class G, class S>
  TPropInfo& Event(const char* name, G get, S set) {
    using C = typename kx_detail::GetterTraits<G>::Class;
    using F = typename kx_detail::GetterTraits<G>::Value;
    TPropInfo& p = Add(name, TPropertyKind::Event, EventTypeInfo());
    p.eventAssigned_ = [get](TObject* o) { return static_cast<bool>(kx_detail::CallGet<C>(get, o)); };
    p.getEvent_ = [get](TObject* o) { return std::any(F(kx_detail::CallGet<C>(get, o))); };
    p.setEvent_ = [set](TObject* o, const std::any& handler) {
      if (!handler.has_value()) {
        kx_detail::CallSet<C>(set, o, F{});
        return true;
      }
      const F* f = std::any_cast<F>(&handler);
      if (!f) return false;
      kx_detail::CallSet<C>(set, o, *f);
      return true;
    };
    p.makeEvent_ = [](std::function<void()> Call) { return std::any(kx_detail::EventStub<F>::Make(std::move(Call))); };
    return p;
  }
  template <class M>
  TPropInfo& Event(const char* name, M field) {
    return Event(name, field, field);
  }

private:
  static const TTypeInfo* EventTypeInfo();
  TPropInfo& Add(const char* name, TPropertyKind kind, const TTypeInfo* type);

  template <class T, class G, class S>
  TPropInfo& AddOrdinal(const char* name, TPropertyKind kind, const TTypeInfo* type, G get, S set) {
    using C = typename kx_detail::GetterTraits<G>::Class;
    TPropInfo& p = Add(name, kind, type);
    p.getOrd_ = [get](TObject* o) { return ToOrd<T>(kx_detail::CallGet<C>(get, o)); };
    if constexpr (!kx_detail::IsNoSetter<S>)
      p.setOrd_ = [set](TObject* o, std::int64_t v) { kx_detail::CallSet<C>(set, o, FromOrd<T>(v)); };
    p.readOnly_ = kx_detail::IsNoSetter<S>;
    p.minValue_ = type->MinValue;
    p.maxValue_ = type->MaxValue;
    return p;
  }

  template <class G, class S>
  TPropInfo& AddObject(const char* name, TPropertyKind kind, G get, S set) {
    using C = typename kx_detail::GetterTraits<G>::Class;
    using P = typename kx_detail::GetterTraits<G>::Value;  // pointer type
    using T = std::remove_pointer_t<P>;
    TPropInfo& p = Add(name, kind, ClassTypeInfo());
    p.objectClass_ = T::StaticClass();
    p.getObj_ = [get](TObject* o) -> TObject* { return kx_detail::CallGet<C>(get, o); };
    if constexpr (!kx_detail::IsNoSetter<S>)
      p.setObj_ = [set](TObject* o, TObject* v) { kx_detail::CallSet<C>(set, o, static_cast<T*>(v)); };
    p.readOnly_ = kx_detail::IsNoSetter<S>;
    return p;
  }
  static const TTypeInfo* ClassTypeInfo();

  template <class T, class V>
  static std::int64_t ToOrd(const V& v) {
    if constexpr (requires { v.Bits(); })
      return static_cast<std::int64_t>(v.Bits());
    else
      return static_cast<std::int64_t>(v);
  }
  template <class T>
  static T FromOrd(std::int64_t v) {
    if constexpr (requires { T::FromBits(0); })
      return T::FromBits(static_cast<std::uint64_t>(v));
    else if constexpr (std::is_same_v<T, bool>)
      return v != 0;
    else
      return static_cast<T>(v);
  }

  TClass declaring_;
  std::vector<std::unique_ptr<TPropInfo>> props_;
};

template <class G, class S>
TPropInfo& TPropertyList::Strings(const char* name, G get, S set) {
  using C = typename kx_detail::GetterTraits<G>::Class;
  TPropInfo& p = Add(name, TPropertyKind::Strings, ClassTypeInfo());
  p.getLines_ = [get](TObject* o) {
    const auto& list = kx_detail::CallGet<C>(get, o);
    if constexpr (requires { list.size(); }) {
      return std::vector<std::string>(list.begin(), list.end());
    } else {
      std::vector<std::string> lines;
      for (int i = 0; i < list->Count(); ++i) lines.push_back(list->Strings(i));
      return lines;
    }
  };
  p.setLines_ = [get, set](TObject* o, const std::vector<std::string>& lines) {
    if constexpr (requires { kx_detail::CallGet<C>(get, o).size(); }) {
      (void)get;
      kx_detail::CallSet<C>(set, o, lines);
    } else {
      auto* list = kx_detail::CallGet<C>(get, o);
      list->Clear();
      for (const std::string& line : lines) list->Add(line);
    }
  };
  return p;
}

// The published properties of a class, its bases' first (built once).
const TPropertyList& GetPropertyList(TClass cls);
std::vector<const TPropInfo*> GetPropList(TClass cls);
std::vector<const TPropInfo*> GetPropList(const TObject* instance);
// Case-insensitive; null when the class has no such property.
const TPropInfo* GetPropInfo(TClass cls, const std::string& PropName);
const TPropInfo* GetPropInfo(const TObject* instance, const std::string& PropName);
bool IsPublishedProp(const TObject* instance, const std::string& PropName);

// The framework's access functions by name; an unknown name raises
// EPropertyError "Unknown property: <name>".
std::int64_t GetOrdProp(TObject* instance, const std::string& PropName);
void SetOrdProp(TObject* instance, const std::string& PropName, std::int64_t Value);
std::string GetStrProp(TObject* instance, const std::string& PropName);
void SetStrProp(TObject* instance, const std::string& PropName, const std::string& Value);
double GetFloatProp(TObject* instance, const std::string& PropName);
void SetFloatProp(TObject* instance, const std::string& PropName, double Value);
TObject* GetObjectProp(TObject* instance, const std::string& PropName);
void SetObjectProp(TObject* instance, const std::string& PropName, TObject* Value);
std::string GetEnumProp(TObject* instance, const std::string& PropName);
void SetEnumProp(TObject* instance, const std::string& PropName, const std::string& Value);
// Sets as text: "[fsBold,fsItalic]".
std::string GetSetProp(TObject* instance, const std::string& PropName, bool Brackets = true);
void SetSetProp(TObject* instance, const std::string& PropName, const std::string& Value);

// True when the property would not be written: equal to its default, or its
// stored rule says no.  Object, collection and string list properties are
// never "default" here; the writer looks inside them.
bool IsDefaultPropValue(TObject* instance, const TPropInfo* PropInfo);

// Copies every published property that Dest and Source share (the same
// declaration, so Source's class has it too): values, references, events
// with their handler names; sub-objects and collections through their
// Assign.  Read-only values are skipped.  For Assign overrides of classes
// whose state is all published.
void AssignPublishedProperties(TPersistent* Dest, TPersistent* Source);

// The handler name an event property was bound to (by the form reader or
// SetMethodProp), "" when none.  The writer writes events by these names.
std::string GetMethodName(const TObject* instance, const std::string& PropName);
// Binds an event by handler name through Root's handler table (see
// TComponent::RegisterHandler); raises EPropertyError when Root has no such
// handler or its type does not fit.  An empty name clears the event.
void SetMethodProp(TObject* instance, const std::string& PropName, TComponent* Root,
                   const std::string& HandlerName);
// Records the name without binding (the reader binds itself).
void SetMethodName(const TObject* instance, const std::string& PropName, const std::string& HandlerName);
// Drops the recorded names of an object that goes away.
void ForgetEventNames(const TObject* instance);

// Calls Watcher with every persistent that goes away until Unwatch (the
// form reader drops what it noted about objects freed during a read).
void WatchPersistentDestruction(const void* Key, std::function<void(const TPersistent*)> Watcher);
void UnwatchPersistentDestruction(const void* Key);
