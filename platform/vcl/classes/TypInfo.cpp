/*
 * Builds a property table for a class on first request by running the property declarations along
 * its parent chain, then reads, writes, copies and converts property values through that table.
 * The by-name functions find a TPropInfo and call the closures stored in it, so an access that
 * does not fit meets an empty closure and raises EPropertyError. Names of bound event handlers are
 * kept outside the objects, in a table keyed by object address. When a persistent is destroyed, a
 * hook drops its names and then tells the registered watchers.
 */
#include "vcl/classes/TypInfo.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_map>

#include "vcl/classes/Component.h"

namespace {

// The detour through unsigned char is needed because tolower is undefined for negative values
// other than EOF, which a plain char above 127 can be.
std::string Lower(const std::string& s) {
  std::string out = s;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Lower keeps the length, so differing sizes settle the answer without making two lowered copies.
bool SameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && Lower(a) == Lower(b);
}

// Reached whenever the needed closure is empty. That covers a write to a property declared without
// a setter as well as access through the wrong type.
[[noreturn]] void WrongKind(const TPropInfo& p) {
  throw EPropertyError("Invalid property type: " + p.Name());
}

// Either direction may be an empty function; the Find functions report that as null, just like a
// type that was not registered.
struct TIntegerConsts {
  TIdentToInt identToInt;
  TIntToIdent intToIdent;
};

// A function-local static exists from its first use, so mappers can be registered from static
// initialisers in other files whatever order those run in.
std::map<const TTypeInfo*, TIntegerConsts>& IntegerConsts() {
  static std::map<const TTypeInfo*, TIntegerConsts> consts;
  return consts;
}

// Handler names of bound events: object -> property (lower case) -> name.
// Never destroyed, as objects may be freed during static destruction.
std::unordered_map<const TObject*, std::map<std::string, std::string>>& EventNames() {
  static auto* names = new std::unordered_map<const TObject*, std::map<std::string, std::string>>;
  return *names;
}

// Kept on the heap for the same reason as EventNames: PersistentGone may still walk it during
// static destruction.
std::vector<std::pair<const void*, std::function<void(const TPersistent*)>>>& Watchers() {
  static auto* watchers = new std::vector<std::pair<const void*, std::function<void(const TPersistent*)>>>;
  return *watchers;
}

// Names go first, so a watcher that asks for a handler name of the object already gets "".
// Watchers must not register or unregister from inside the call, as that would change the vector
// under this loop.
void PersistentGone(const TPersistent* gone) {
  ForgetEventNames(gone);
  for (auto& watcher : Watchers()) watcher.second(gone);
}

// Installed when the library loads: every persistent reports its end.
[[maybe_unused]] const bool kHookInstalled = (TPersistent::OnPersistentDestroyed = &PersistentGone, true);

// A null instance ends in the same exception, because GetPropInfo returns null for it. The
// reference points into the cached class table and so outlives the call.
const TPropInfo& RequireProp(const TObject* instance, const std::string& name) {
  const TPropInfo* p = GetPropInfo(instance, name);
  if (!p) throw EPropertyError("Unknown property: " + name);
  return *p;
}

}  // namespace

// GetEnumName uses the ordinal as an index, so the names must run from ordinal 0 without gaps. Two
// names give the range 0 to 1; casting before the subtraction makes an empty list give -1 instead
// of wrapping round.
TTypeInfo TTypeInfo::Enumeration(std::string name, std::vector<std::string> names) {
  TTypeInfo info;
  info.Name = std::move(name);
  info.Kind = tkEnumeration;
  info.EnumNames = std::move(names);
  info.MinValue = 0;
  info.MaxValue = static_cast<std::int64_t>(info.EnumNames.size()) - 1;
  return info;
}

const TTypeInfo* TTypeInfoOf<bool>::Get() {
  static const TTypeInfo info = TTypeInfo::Enumeration("Boolean", {"False", "True"});
  return &info;
}

const TTypeInfo* TTypeInfoOf<std::string>::Get() {
  static const TTypeInfo info = TTypeInfo::Simple("string", tkLString);
  return &info;
}

// The sign is tested before the cast to size_t, which would turn -1 into a huge index. A type
// without names, such as an integer, gives "" for every value.
std::string GetEnumName(const TTypeInfo* TypeInfo, std::int64_t Value) {
  if (!TypeInfo || Value < 0 || Value >= static_cast<std::int64_t>(TypeInfo->EnumNames.size())) return {};
  return TypeInfo->EnumNames[static_cast<size_t>(Value)];
}

int GetEnumValue(const TTypeInfo* TypeInfo, const std::string& Name) {
  if (!TypeInfo) return -1;
  for (size_t i = 0; i < TypeInfo->EnumNames.size(); ++i)
    if (SameName(TypeInfo->EnumNames[i], Name)) return static_cast<int>(i);
  return -1;
}

// Name is matched with its case here. The pointer itself serves as the key for
// RegisterIntegerConsts, so it must stay the same for a name; the info lives on the heap and is
// not replaced once made.
const TTypeInfo* IntegerTypeInfo(const std::string& Name) {
  static std::map<std::string, std::unique_ptr<TTypeInfo>> types;
  auto& slot = types[Name];
  if (!slot) {
    slot = std::make_unique<TTypeInfo>();
    slot->Name = Name;
    slot->Kind = tkInteger;
    slot->MinValue = std::numeric_limits<std::int32_t>::min();
    slot->MaxValue = std::numeric_limits<std::int32_t>::max();
  }
  return slot.get();
}

const TTypeInfo* ColorTypeInfo() {
  static const TTypeInfo* color = IntegerTypeInfo("TColor");
  return color;
}

// Registering a type again replaces both directions in place, so pointers handed out earlier by
// the Find functions then see the new mappers.
void RegisterIntegerConsts(const TTypeInfo* IntegerType, TIdentToInt IdentToInt, TIntToIdent IntToIdent) {
  IntegerConsts()[IntegerType] = {std::move(IdentToInt), std::move(IntToIdent)};
}

const TIdentToInt* FindIdentToInt(const TTypeInfo* IntegerType) {
  auto it = IntegerConsts().find(IntegerType);
  return it == IntegerConsts().end() || !it->second.identToInt ? nullptr : &it->second.identToInt;
}

const TIntToIdent* FindIntToIdent(const TTypeInfo* IntegerType) {
  auto it = IntegerConsts().find(IntegerType);
  return it == IntegerConsts().end() || !it->second.intToIdent ? nullptr : &it->second.intToIdent;
}

// --- TPropInfo --------------------------------------------------------------

TPropInfo::TPropInfo(std::string name, TPropertyKind kind, const TTypeInfo* type)
    : name_(std::move(name)), kind_(kind), type_(type) {}

// The three default setters share one flag but fill separate fields, and IsDefaultPropValue picks
// the field by property kind. Use the one that matches: Default(5) on a Float property would still
// compare against defaultFloat_.
TPropInfo& TPropInfo::Default(std::int64_t value) {
  hasDefault_ = true;
  defaultOrd_ = value;
  return *this;
}

TPropInfo& TPropInfo::DefaultFloat(double value) {
  hasDefault_ = true;
  defaultFloat_ = value;
  return *this;
}

TPropInfo& TPropInfo::DefaultString(std::string value) {
  hasDefault_ = true;
  defaultString_ = std::move(value);
  return *this;
}

// Float and String declarations set a default by themselves, so this is how such a property
// becomes one that is written whatever its value.
TPropInfo& TPropInfo::NoDefault() {
  hasDefault_ = false;
  return *this;
}

// Swaps the type info only. MinValue and MaxValue keep the range of the C++ value type taken at
// declaration, also for colours.
TPropInfo& TPropInfo::OfType(const TTypeInfo* type) {
  type_ = type;
  return *this;
}

// True removes an earlier test as well, since IsStored reads an empty test as yes. False makes
// IsDefaultPropValue return true whatever the value is.
TPropInfo& TPropInfo::Stored(bool stored) {
  if (stored)
    stored_ = nullptr;
  else
    stored_ = [](TObject*) { return false; };
  return *this;
}

// Enumerations, booleans and sets come through here too: a boolean as 0 or 1, a set as its bit
// mask.
std::int64_t TPropInfo::GetOrd(TObject* instance) const {
  if (!getOrd_) WrongKind(*this);
  return getOrd_(instance);
}

// The range is not checked here, and the closure narrows to the C++ type: 300 written to an 8-bit
// unsigned property arrives as 44. Callers compare with MinValue and MaxValue first.
void TPropInfo::SetOrd(TObject* instance, std::int64_t value) const {
  if (!setOrd_) WrongKind(*this);
  setOrd_(instance, value);
}

double TPropInfo::GetFloat(TObject* instance) const {
  if (!getFloat_) WrongKind(*this);
  return getFloat_(instance);
}

void TPropInfo::SetFloat(TObject* instance, double value) const {
  if (!setFloat_) WrongKind(*this);
  setFloat_(instance, value);
}

std::string TPropInfo::GetStr(TObject* instance) const {
  if (!getStr_) WrongKind(*this);
  return getStr_(instance);
}

void TPropInfo::SetStr(TObject* instance, const std::string& value) const {
  if (!setStr_) WrongKind(*this);
  setStr_(instance, value);
}

TObject* TPropInfo::GetObject(TObject* instance) const {
  if (!getObj_) WrongKind(*this);
  return getObj_(instance);
}

// The closure casts value statically to the declared class, so the caller must pass null or an
// object of ObjectClass() or a descendant.
void TPropInfo::SetObject(TObject* instance, TObject* value) const {
  if (!setObj_) WrongKind(*this);
  setObj_(instance, value);
}

std::vector<std::string> TPropInfo::GetLines(TObject* instance) const {
  if (!getLines_) WrongKind(*this);
  return getLines_(instance);
}

void TPropInfo::SetLines(TObject* instance, const std::vector<std::string>& value) const {
  if (!setLines_) WrongKind(*this);
  setLines_(instance, value);
}

bool TPropInfo::IsEventAssigned(TObject* instance) const {
  if (!eventAssigned_) WrongKind(*this);
  return eventAssigned_(instance);
}

std::any TPropInfo::GetEventHandler(TObject* instance) const {
  if (!getEvent_) WrongKind(*this);
  return getEvent_(instance);
}

// False means the handler holds another function type and the event was left as it was; an empty
// any clears the event and counts as success.
bool TPropInfo::SetEventHandler(TObject* instance, const std::any& handler) const {
  if (!setEvent_) WrongKind(*this);
  return setEvent_(instance, handler);
}

std::any TPropInfo::MakeEventHandler(std::function<void()> Call) const {
  if (!makeEvent_) WrongKind(*this);
  return makeEvent_(std::move(Call));
}

// --- TPropertyList ----------------------------------------------------------

TPropInfo* TPropertyList::Find(const std::string& name) const {
  for (const auto& p : props_)
    if (SameName(p->Name(), name)) return p.get();
  return nullptr;
}

// A redeclared name takes over the old position but starts from a blank TPropInfo: default, stored
// rule and accessors of the inherited entry are not carried over, and the declaring class changes.
// Entries live on the heap, so the returned reference survives growth of the vector while
// modifiers are chained.
TPropInfo& TPropertyList::Add(const char* name, TPropertyKind kind, const TTypeInfo* type) {
  auto info = std::make_unique<TPropInfo>(name, kind, type);
  info->declaringClass_ = declaring_;
  for (auto& existing : props_) {
    if (SameName(existing->Name(), name)) {
      existing = std::move(info);
      return *existing;
    }
  }
  props_.push_back(std::move(info));
  return *props_.back();
}

// Later entries move up one place. If a descendant declares the name again, it finds nothing to
// replace and goes to the end of the list.
void TPropertyList::Hide(const std::string& name) {
  const auto found = std::find_if(props_.begin(), props_.end(),
                                  [&](const auto& p) { return SameName(p->Name(), name); });
  if (found == props_.end()) throw EPropertyError("Cannot hide unknown property: " + name);
  props_.erase(found);
}

const TTypeInfo* TPropertyList::EventTypeInfo() {
  static const TTypeInfo info = TTypeInfo::Simple("TMethod", tkMethod);
  return &info;
}

const TTypeInfo* TPropertyList::ClassTypeInfo() {
  static const TTypeInfo info = TTypeInfo::Simple("TObject", tkClass);
  return &info;
}

const TPropertyList& GetPropertyList(TClass cls) {
  static std::unordered_map<TClass, std::unique_ptr<TPropertyList>> lists;
  auto found = lists.find(cls);
  if (found != lists.end()) return *found->second;
  auto list = std::make_unique<TPropertyList>();
  std::vector<TClass> chain;
  // Inserting at the front turns the walk from class to root into base-first order. Add and Hide
  // depend on it, as they can only replace or remove an inherited entry that is already in the
  // list.
  for (TClass c = cls; c; c = c->parent) chain.insert(chain.begin(), c);
  for (TClass c : chain) {
    // A class that declares nothing itself carries its parent's function pointer. Running that
    // again would bring back hidden entries and credit the parent's properties to the wrong class.
    bool own = c->declareProperties && (!c->parent || c->declareProperties != c->parent->declareProperties);
    if (!own) continue;
    list->SetDeclaringClass(c);
    c->declareProperties(*list);
  }
  // Cached only when complete: if a declaration throws, for instance from Hide, no half-filled
  // list remains and the next call starts afresh.
  return *(lists[cls] = std::move(list));
}

std::vector<const TPropInfo*> GetPropList(TClass cls) {
  const TPropertyList& list = GetPropertyList(cls);
  std::vector<const TPropInfo*> out;
  for (int i = 0; i < list.Count(); ++i) out.push_back(list[i]);
  return out;
}

// Unlike the GetPropInfo overload for objects, this one needs a non-null instance.
std::vector<const TPropInfo*> GetPropList(const TObject* instance) { return GetPropList(instance->ClassType()); }

const TPropInfo* GetPropInfo(TClass cls, const std::string& PropName) {
  return GetPropertyList(cls).Find(PropName);
}

const TPropInfo* GetPropInfo(const TObject* instance, const std::string& PropName) {
  return instance ? GetPropInfo(instance->ClassType(), PropName) : nullptr;
}

bool IsPublishedProp(const TObject* instance, const std::string& PropName) {
  return GetPropInfo(instance, PropName) != nullptr;
}

std::int64_t GetOrdProp(TObject* instance, const std::string& PropName) {
  return RequireProp(instance, PropName).GetOrd(instance);
}

void SetOrdProp(TObject* instance, const std::string& PropName, std::int64_t Value) {
  RequireProp(instance, PropName).SetOrd(instance, Value);
}

std::string GetStrProp(TObject* instance, const std::string& PropName) {
  return RequireProp(instance, PropName).GetStr(instance);
}

void SetStrProp(TObject* instance, const std::string& PropName, const std::string& Value) {
  RequireProp(instance, PropName).SetStr(instance, Value);
}

double GetFloatProp(TObject* instance, const std::string& PropName) {
  return RequireProp(instance, PropName).GetFloat(instance);
}

void SetFloatProp(TObject* instance, const std::string& PropName, double Value) {
  RequireProp(instance, PropName).SetFloat(instance, Value);
}

TObject* GetObjectProp(TObject* instance, const std::string& PropName) {
  return RequireProp(instance, PropName).GetObject(instance);
}

void SetObjectProp(TObject* instance, const std::string& PropName, TObject* Value) {
  RequireProp(instance, PropName).SetObject(instance, Value);
}

// An ordinal without a name gives "" rather than an exception. Booleans work too, 1 reading as
// "True".
std::string GetEnumProp(TObject* instance, const std::string& PropName) {
  const TPropInfo& p = RequireProp(instance, PropName);
  return GetEnumName(p.PropType(), p.GetOrd(instance));
}

void SetEnumProp(TObject* instance, const std::string& PropName, const std::string& Value) {
  const TPropInfo& p = RequireProp(instance, PropName);
  int v = GetEnumValue(p.PropType(), Value);
  if (v < 0) throw EPropertyError("Invalid property element: " + Value);
  p.SetOrd(instance, v);
}

// Bit i stands for the element with ordinal i. With elements a, b, c the mask 5 has bits 0 and 2
// set and reads "[a,c]"; an empty set reads "[]", or "" without brackets.
std::string GetSetProp(TObject* instance, const std::string& PropName, bool Brackets) {
  const TPropInfo& p = RequireProp(instance, PropName);
  if (p.Kind() != tkSet) WrongKind(p);
  auto bits = static_cast<std::uint64_t>(p.GetOrd(instance));
  std::string out;
  for (size_t i = 0; i < 64; ++i) {
    if (!(bits & (std::uint64_t{1} << i))) continue;
    if (!out.empty()) out += ',';
    out += GetEnumName(p.PropType()->CompType, static_cast<std::int64_t>(i));
  }
  return Brackets ? "[" + out + "]" : out;
}

// Replaces the whole set, and only after every name has been resolved, so an unknown name leaves
// the property untouched. With elements a, b, c the text "[a, c]" sets bit 0 at the comma and bit
// 2 at the end, giving 5.
void SetSetProp(TObject* instance, const std::string& PropName, const std::string& Value) {
  const TPropInfo& p = RequireProp(instance, PropName);
  if (p.Kind() != tkSet) WrongKind(p);
  std::uint64_t bits = 0;
  std::string word;
  auto flush = [&] {
    size_t b = word.find_first_not_of(" \t");
    size_t e = word.find_last_not_of(" \t");
    std::string name = b == std::string::npos ? "" : word.substr(b, e - b + 1);
    word.clear();
    // Blank words are skipped, so "[]" yields 0 and "a,,c" means the same as "a,c".
    if (name.empty()) return;
    int v = GetEnumValue(p.PropType()->CompType, name);
    // The upper bound protects the shift below, which is undefined for 64 or more.
    if (v < 0 || v >= 64) throw EPropertyError("Invalid property element: " + name);
    bits |= std::uint64_t{1} << v;
  };
  for (char c : Value) {
    if (c == '[' || c == ']') continue;
    if (c == ',')
      flush();
    else
      word += c;
  }
  // The last name has no comma after it and would be lost without this call.
  flush();
  p.SetOrd(instance, static_cast<std::int64_t>(bits));
}

bool IsDefaultPropValue(TObject* instance, const TPropInfo* p) {
  // Comes before the switch, so a stored rule that says no also covers objects, collections and
  // string lists.
  if (!p->IsStored(instance)) return true;
  switch (p->PropertyKind()) {
    case TPropertyKind::Integer:
    case TPropertyKind::Enumeration:
    case TPropertyKind::Boolean:
    case TPropertyKind::Set:
      // Without a declared default the answer is false even for 0, so the value gets written.
      return p->HasDefault() && p->GetOrd(instance) == p->DefaultOrd();
    case TPropertyKind::Float:
      return p->HasDefault() && p->GetFloat(instance) == p->DefaultFloat();
    case TPropertyKind::String:
      return p->HasDefault() && p->GetStr(instance) == p->DefaultString();
    case TPropertyKind::Component:
      return p->GetObject(instance) == nullptr;
    case TPropertyKind::Event:
      // A handler assigned in code has no recorded name, so there is nothing to write for it and
      // it counts as default.
      return !p->IsEventAssigned(instance) || GetMethodName(instance, p->Name()).empty();
    case TPropertyKind::Object:
    case TPropertyKind::Collection:
    case TPropertyKind::Strings:
      return false;
  }
  return false;
}

void AssignPublishedProperties(TPersistent* Dest, TPersistent* Source) {
  if (!Dest || !Source || Dest == Source) return;
  for (const TPropInfo* p : GetPropList(Dest)) {
    const TPropInfo* sp = GetPropInfo(Source, p->Name());
    // If a descendant redeclares a property, copying between it and a base object skips that
    // property, because the declaring classes differ.
    if (!sp || sp->DeclaringClass() != p->DeclaringClass() || sp->PropertyKind() != p->PropertyKind()) continue;
    switch (p->PropertyKind()) {
      case TPropertyKind::Integer:
      case TPropertyKind::Enumeration:
      case TPropertyKind::Boolean:
      case TPropertyKind::Set:
        if (!p->ReadOnly()) p->SetOrd(Dest, sp->GetOrd(Source));
        break;
      case TPropertyKind::Float:
        if (!p->ReadOnly()) p->SetFloat(Dest, sp->GetFloat(Source));
        break;
      case TPropertyKind::String:
        // The component name stays unique: it is never copied.
        if (!p->ReadOnly() && p->Name() != "Name") p->SetStr(Dest, sp->GetStr(Source));
        break;
      case TPropertyKind::Strings:
        p->SetLines(Dest, sp->GetLines(Source));
        break;
      case TPropertyKind::Component:
        if (!p->ReadOnly()) p->SetObject(Dest, sp->GetObject(Source));
        break;
      case TPropertyKind::Object:
      case TPropertyKind::Collection: {
        auto* to = dynamic_cast<TPersistent*>(p->GetObject(Dest));
        auto* from = dynamic_cast<TPersistent*>(sp->GetObject(Source));
        // Copies the contents into the object Dest already has; the property's setter is not
        // called, so the two do not end up sharing one sub-object.
        if (to && from) to->Assign(from);
        break;
      }
      case TPropertyKind::Event:
        p->SetEventHandler(Dest, sp->GetEventHandler(Source));
        // An unnamed source handler passes "" here, which erases any name Dest had from an earlier
        // binding.
        SetMethodName(Dest, p->Name(), GetMethodName(Source, p->Name()));
        break;
    }
  }
}

std::string GetMethodName(const TObject* instance, const std::string& PropName) {
  auto it = EventNames().find(instance);
  if (it == EventNames().end()) return {};
  auto name = it->second.find(Lower(PropName));
  return name == it->second.end() ? std::string() : name->second;
}

// An object's entry is removed together with its last name, so the table holds only objects that
// have at least one.
void SetMethodName(const TObject* instance, const std::string& PropName, const std::string& HandlerName) {
  if (HandlerName.empty()) {
    auto it = EventNames().find(instance);
    if (it == EventNames().end()) return;
    it->second.erase(Lower(PropName));
    if (it->second.empty()) EventNames().erase(it);
    return;
  }
  EventNames()[instance][Lower(PropName)] = HandlerName;
}

void SetMethodProp(TObject* instance, const std::string& PropName, TComponent* Root,
                   const std::string& HandlerName) {
  const TPropInfo& p = RequireProp(instance, PropName);
  if (p.PropertyKind() != TPropertyKind::Event) WrongKind(p);
  if (HandlerName.empty()) {
    p.SetEventHandler(instance, std::any());
    SetMethodName(instance, PropName, "");
    return;
  }
  // A null Root is treated like a missing handler and raises the same exception.
  const std::any* handler = Root ? Root->FindHandler(HandlerName) : nullptr;
  if (!handler) throw EPropertyError("Method " + HandlerName + " not found");
  if (!p.SetEventHandler(instance, *handler))
    throw EPropertyError("Method " + HandlerName + " does not fit " + PropName);
  // Recorded only after the binding succeeded, so a failed call leaves both the old handler and
  // its old name in place.
  SetMethodName(instance, PropName, HandlerName);
}

// Needed because the table is keyed by address: a new object at a reused address would otherwise
// inherit these names. The emptiness test keeps destruction cheap while no names are recorded.
void ForgetEventNames(const TObject* instance) {
  auto& names = EventNames();
  if (!names.empty()) names.erase(instance);
}

void WatchPersistentDestruction(const void* Key, std::function<void(const TPersistent*)> Watcher) {
  Watchers().emplace_back(Key, std::move(Watcher));
}

// Removes only the first entry with this key, so a key registered twice needs two calls. An
// unknown key is ignored.
void UnwatchPersistentDestruction(const void* Key) {
  auto& watchers = Watchers();
  for (auto it = watchers.begin(); it != watchers.end(); ++it) {
    if (it->first == Key) {
      watchers.erase(it);
      return;
    }
  }
}
