/*
 * Builds a component tree from form text. ReadRootComponent parses the whole text into nodes, then
 * creates or fills components and sets plain values at once, while references and events are
 * queued, since they may name something further down. When the tree stands, DoFixups resolves the
 * queue and CallLoaded calls Loaded on the components. The recursion runs from ReadState to
 * ReadData, which reads properties and then passes child nodes to ReadComponentNode, which calls
 * ReadState again; node_, parent_, owner_ and lookupRoot_ hold the current place and are restored
 * after each child. An exception frees the components the reader created.
 */
#include <algorithm>
#include <cctype>
#include <optional>

#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/Collection.h"
#include "vcl/classes/Filer.h"
#include "vcl/classes/Parser.h"
#include "vcl/classes/TypInfo.h"
#include "vcl/rtl/Streams.h"

namespace {

// Objects nested deeper than this, counted across the form files that
// forms read while they are made inside another form file, are refused.
constexpr int kMaxReadNesting = 100;

// What the reads in progress on this thread are building: the root classes,
// outermost first, and how deep their objects are nested.
struct TReadsInProgress {
  // Only reads into an existing root add an entry here; a root that the reader makes itself is not
  // listed.
  std::vector<std::string> rootClasses;
  int nesting = 0;
};
// Shared by all readers on the thread, because a nested form read uses a reader of its own and
// could not otherwise see the outer ones.
thread_local TReadsInProgress g_reads;

// One more level of nesting for as long as it lives.
class TNestingLevel {
public:
  TNestingLevel() { ++g_reads.nesting; }
  // Running in a destructor, the decrement also happens when an exception leaves the scope, so the
  // count stays balanced.
  ~TNestingLevel() { --g_reads.nesting; }
  TNestingLevel(const TNestingLevel&) = delete;
  TNestingLevel& operator=(const TNestingLevel&) = delete;
  // The outermost root counts as level 1, so level 100 is still accepted and level 101 refused.
  bool TooDeep() const { return g_reads.nesting > kMaxReadNesting; }
};

// The root class of a read for as long as it lives.
class TRootInProgress {
public:
  explicit TRootInProgress(const std::string& ClassName) { g_reads.rootClasses.push_back(ClassName); }
  // Removes the last entry, which is the right one only because these objects live in nested
  // scopes and die in reverse order.
  ~TRootInProgress() { g_reads.rootClasses.pop_back(); }
  TRootInProgress(const TRootInProgress&) = delete;
  TRootInProgress& operator=(const TRootInProgress&) = delete;
};

bool SameText(const std::string& a, const std::string& b);

// "TFormA > TFormB > TFormA" when ClassName is being read already.
std::string RecursionChain(const std::string& ClassName) {
  // Copying starts at the first match: with A, B, C in progress and B asked for, the result is "B
  // > C > B". An empty result means no recursion.
  bool found = false;
  std::string chain;
  for (const std::string& c : g_reads.rootClasses) {
    found = found || SameText(c, ClassName);
    if (found) chain += c + " > ";
  }
  return found ? chain + ClassName : std::string();
}

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t dot = path.find('.', start);
    // For the last part dot is npos, and the huge count makes substr take the rest. An empty path
    // yields one empty part, so parts[0] always exists.
    parts.push_back(path.substr(start, dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

std::vector<TFindGlobalComponent>& GlobalFinders() {
  // A local static is built on first use, so finders can be registered during static
  // initialization in any order.
  static std::vector<TFindGlobalComponent> finders;
  return finders;
}

// True when a component of class `existing` may stand for `className`.
bool ClassFits(const TComponent* existing, const std::string& className) {
  // Equal names are enough even for a class that is not registered; otherwise the component must
  // descend from the registered class.
  if (SameText(existing->ClassName(), className)) return true;
  TClass cls = GetClass(className);
  return cls && existing->InheritsFrom(cls);
}

}  // namespace

void RegisterFindGlobalComponentProc(TFindGlobalComponent Proc) { GlobalFinders().push_back(std::move(Proc)); }

TComponent* FindGlobalComponent(const std::string& Name) {
  // Finders are asked in the order of registration, and the first component found wins.
  for (const auto& find : GlobalFinders())
    if (TComponent* c = find(Name)) return c;
  return nullptr;
}

TComponent* FindNestedComponent(TComponent* Root, const std::string& NamePath) {
  std::vector<std::string> parts = SplitPath(NamePath);
  // The first part is sought among Root's components, then as Root's own name, then globally. The
  // remaining parts each step down one level, and a missing one gives null.
  TComponent* c = Root ? Root->FindComponent(parts[0]) : nullptr;
  if (!c && Root && SameText(Root->Name(), parts[0])) c = Root;
  if (!c) c = FindGlobalComponent(parts[0]);
  for (size_t i = 1; c && i < parts.size(); ++i) c = c->FindComponent(parts[i]);
  return c;
}

// The reader's node_ must already be the node of this component, because ReadData takes its data
// from there.
void TComponent::ReadState(TReader* Reader) { Reader->ReadData(this); }

// A reference or event to set once the whole tree is read.
struct TReader::TFixup {
  // Set to null when the object is destroyed during the read; DoFixups then passes over the entry.
  TPersistent* instance;
  const TPropInfo* info;
  std::string name;
  // The scope in force when the property was read: the innermost inline component, or the root.
  TComponent* lookupRoot;
  bool event;
  // Points into the node tree that ReadRootComponent holds, so it is valid only until that call
  // ends.
  const TFormValue* value;
};

TReader::TReader(std::string Text) : text_(std::move(Text)) {}

TReader::TReader(TStream* Stream) {
  // Reads from the current position to the end, so text before the position is not part of the
  // form.
  std::int64_t size = Stream->Size() - Stream->Position();
  if (size > 0) {
    text_.resize(static_cast<size_t>(size));
    Stream->ReadBuffer(text_.data(), size);
  }
}

// The watch callback captures this, so it must not stay registered once the reader is gone.
TReader::~TReader() { UnwatchPersistentDestruction(this); }

void TReader::ErrorAt(const std::string& message, int line, int column, const std::string& text) {
  throw EReadError(message + " at line " + std::to_string(line) + ", column " + std::to_string(column) +
                   ": " + text);
}

void TReader::ValueError(const std::string& message, const TFormValue& value) {
  ErrorAt(message, value.Line, value.Column, value.Source);
}

TComponent* TReader::ReadRootComponent(TComponent* Root, TComponent* Owner) {
  // Parsing comes first, so a syntax error is raised before any component is made or changed.
  TFormObject node = ParseFormText(text_);
  // A form made inside a form file reads its own file into itself: a file
  // that holds its own form class, or two that hold each other, would never
  // end.
  std::optional<TRootInProgress> inProgress;
  if (Root) {
    const std::string rootClass = Root->ClassName();
    const std::string chain = RecursionChain(rootClass);
    if (!chain.empty())
      throw EReadError("The form file of " + rootClass + " is read while a " + rootClass +
                       " is being built from it (" + chain + ")");
    // The optional is declared outside the if so that the entry lasts until the function returns.
    inProgress.emplace(rootClass);
  }
  TNestingLevel level;
  if (level.TooDeep()) ErrorAt("Nesting too deep", node.Line, node.Column, node.ClassName);
  // Objects freed while the read goes on must not be touched afterwards.
  WatchPersistentDestruction(this, [this](const TPersistent* gone) {
    // Entries are nulled and not erased, because DoFixups and CallLoaded may be walking these
    // lists by index when an object dies.
    for (TComponent*& c : created_)
      if (c == gone) c = nullptr;
    for (TComponent*& c : loaded_)
      if (c == gone) c = nullptr;
    for (TFixup& f : fixups_)
      if (f.instance == gone) f.instance = nullptr;
  });
  TComponent* createdRoot = nullptr;
  try {
    TComponent* root = Root;
    if (!root) {
      root = MakeComponent(node, Owner);
      createdRoot = root;
    } else if (!options_.AnyRootClass && !ClassFits(root, node.ClassName)) {
      ErrorAt("Class " + node.ClassName + " does not fit a " + root->ClassName(), node.Line, node.Column,
              node.ClassName);
    }
    root_ = lookupRoot_ = root;
    // csReading ends with the component's own data, while csLoading is still set during the
    // fixups, so setters can tell the two stages apart.
    root->componentState_.Include(csLoading).Include(csReading);
    loaded_.push_back(root);
    if (Root && !node.Name.empty()) {  // MakeComponent names a new root
      try {
        root->SetName(node.Name);
      } catch (const Exception& e) {
        ErrorAt(e.Message(), node.Line, node.Column, node.Name);
      }
    }
    // ReadData starts from these fields, so they must be set before ReadState is called.
    node_ = &node;
    parent_ = root;
    owner_ = root;
    root->ReadState(this);
    root->componentState_.Exclude(csReading);
    // References and events are set before any Loaded runs, so Loaded can rely on them.
    DoFixups();
    CallLoaded();
    UnwatchPersistentDestruction(this);
    return root;
  } catch (...) {
    // Only components in created_ are freed. A Root passed in by the caller survives, with
    // whatever properties were set before the failure.
    Abandon(createdRoot);
    throw;
  }
}

bool TReader::SkipForStandIn(TPersistent* instance, const TFormProperty& property) {
  for (const auto& [component, className] : standIns_) {
    if (component != instance) continue;
    if (options_.SkippedProperty) options_.SkippedProperty(component, className, property.Name);
    return true;
  }
  return false;
}

void TReader::Abandon(TComponent* createdRoot) {
  for (TComponent* c : loaded_)
    if (c) c->componentState_.Exclude(csLoading).Exclude(csReading);
  // The queued entries point to objects that are about to be freed.
  fixups_.clear();
  standIns_.clear();
  // Last made first: a component's owner was always made before it.
  while (!created_.empty()) {
    TComponent* c = created_.back();
    // The entry is removed before Free. Components that die along with this one have their entries
    // nulled by the watch, which therefore stays on until the loop ends and prevents a second
    // Free.
    created_.pop_back();
    if (c) c->Free();
  }
  (void)createdRoot;
  UnwatchPersistentDestruction(this);
}

TComponent* TReader::MakeComponent(const TFormObject& node, TComponent* owner) {
  TClass cls = GetClass(node.ClassName);
  // The callback is asked only when no registered class has the name, and it may decline by
  // returning null.
  const bool standIn = !cls && options_.StandInClass && (cls = options_.StandInClass(node.ClassName)) != nullptr;
  if (!cls) ErrorAt("Class " + node.ClassName + " not found", node.Line, node.Column, node.ClassName);
  if (!cls->InheritsFrom(TComponent::StaticClass()) || !cls->create)
    ErrorAt("Class " + node.ClassName + " cannot be created by name", node.Line, node.Column, node.ClassName);
  TComponent* c = nullptr;
  try {
    c = CreateComponent(cls, owner);
  } catch (const Exception& e) {
    ErrorAt("Cannot create " + node.ClassName + ": " + e.Message(), node.Line, node.Column, node.ClassName);
  }
  // Recorded before the name is set, so that a refused name still leaves the component where
  // Abandon can free it.
  created_.push_back(c);
  if (standIn) standIns_.emplace_back(c, node.ClassName);
  if (!node.Name.empty()) {
    try {
      c->SetName(node.Name);
    } catch (const Exception& e) {
      ErrorAt(e.Message(), node.Line, node.Column, node.Name);
    }
  }
  return c;
}

void TReader::ReadData(TComponent* Instance) {
  const TFormObject& node = *node_;
  // Properties are read before children, so the children meet a component that already has its
  // plain values.
  for (const TFormProperty& p : node.Properties) ReadProperty(Instance, p);
  TComponent* savedParent = parent_;
  TComponent* savedOwner = owner_;
  parent_ = Instance->GetChildParent();
  owner_ = Instance->GetChildOwner();
  // A component that names no owner for its children leaves them to the root.
  if (!owner_) owner_ = root_;
  try {
    for (const TFormObject& child : node.Children) ReadComponentNode(child);
  } catch (...) {
    // The place is restored on failure too, in case a caller further up handles the exception and
    // reads on.
    parent_ = savedParent;
    owner_ = savedOwner;
    throw;
  }
  parent_ = savedParent;
  owner_ = savedOwner;
}

void TReader::ReadComponentNode(const TFormObject& node) {
  TNestingLevel level;
  if (level.TooDeep()) ErrorAt("Nesting too deep", node.Line, node.Column, node.ClassName);
  // An unnamed node never matches an existing component, so it leads to a new one.
  TComponent* c = node.Name.empty() ? nullptr : owner_->FindComponent(node.Name);
  // An inherited node only changes a component that is already there; it never creates one.
  if (node.Flavour == TFormObject::ofInherited) {
    if (!c) ErrorAt("Ancestor component " + node.Name + " not found", node.Line, node.Column, node.Name);
  }
  if (c) {
    // Reading into a component that exists already (a form made in code);
    // the same name twice in one file is an error.
    if (!ClassFits(c, node.ClassName) || std::find(loaded_.begin(), loaded_.end(), c) != loaded_.end())
      ErrorAt("A component named " + node.Name + " already exists", node.Line, node.Column, node.Name);
  } else {
    c = MakeComponent(node, owner_);
  }
  if (node.Flavour == TFormObject::ofInline) c->SetInline(true);
  // Set before the parent is assigned, so that code run by the assignment can see that the
  // component is being loaded.
  c->componentState_.Include(csLoading).Include(csReading);
  loaded_.push_back(c);
  try {
    if (c->HasParent() && parent_) c->SetParentComponent(parent_);
    // A negative Position means that the order among the siblings is left alone.
    if (node.Position >= 0 && parent_) parent_->SetChildOrder(c, node.Position);
  } catch (const EReadError&) {
    // An EReadError passes unchanged, so the innermost message is not wrapped again at each level.
    throw;
  } catch (const Exception& e) {
    ErrorAt("Error reading " + node.Name + ": " + e.Message(), node.Line, node.Column, node.Name);
  }
  const TFormObject* savedNode = node_;
  TComponent* savedLookup = lookupRoot_;
  node_ = &node;
  // Names inside an inline component are sought in it first. The switch comes before ReadState, so
  // it also covers the component's own properties.
  if (node.Flavour == TFormObject::ofInline) lookupRoot_ = c;
  try {
    c->ReadState(this);
  } catch (const EReadError&) {
    node_ = savedNode;
    lookupRoot_ = savedLookup;
    throw;
  } catch (const Exception& e) {
    node_ = savedNode;
    lookupRoot_ = savedLookup;
    ErrorAt("Error reading " + node.Name + ": " + e.Message(), node.Line, node.Column, node.Name);
  }
  node_ = savedNode;
  lookupRoot_ = savedLookup;
  c->componentState_.Exclude(csReading);
}

void TReader::ReadProperty(TPersistent* instance, const TFormProperty& property) {
  std::vector<std::string> path = SplitPath(property.Name);
  TPersistent* target = instance;
  try {
    // For "Font.Name" the loop fetches the object behind Font, and Name is then looked up on that
    // object. A name without a dot skips the loop.
    for (size_t i = 0; i + 1 < path.size(); ++i) {
      const TPropInfo* info = GetPropInfo(target, path[i]);
      if (!info && SkipForStandIn(instance, property)) return;
      if (!info)
        ErrorAt("Property " + path[i] + " does not exist", property.Line, property.Column, property.Name);
      TPropertyKind kind = info->PropertyKind();
      // "Items.Strings" assigns the list to Items itself; the last part is only notation and is
      // not looked up as a property.
      if (kind == TPropertyKind::Strings && i + 2 == path.size() && SameText(path[i + 1], "Strings")) {
        ReadPropValue(target, info, property.Value, property);
        return;
      }
      TPersistent* sub = nullptr;
      if (kind == TPropertyKind::Object || kind == TPropertyKind::Component || kind == TPropertyKind::Collection)
        sub = dynamic_cast<TPersistent*>(info->GetObject(target));
      if (!sub)
        ErrorAt("Property " + path[i] + " has no sub-properties", property.Line, property.Column, property.Name);
      target = sub;
    }
    const TPropInfo* info = GetPropInfo(target, path.back());
    if (info)
      ReadPropValue(target, info, property.Value, property);
    else
      ReadDefinedProperty(target, path.back(), property, instance);
  } catch (const EReadError&) {
    throw;
  } catch (const Exception& e) {
    ErrorAt("Error reading " + property.Name + ": " + e.Message(), property.Line, property.Column,
            property.Value.Source);
  }
}

void TReader::ReadPropValue(TPersistent* instance, const TPropInfo* info, const TFormValue& v,
                            const TFormProperty& property) {
  // Always throws, so the code after each check can rely on the kind of the value.
  auto invalid = [&]() { ValueError("Invalid property value for " + property.Name, v); };
  switch (info->PropertyKind()) {
    case TPropertyKind::Integer: {
      std::int64_t x = 0;
      if (v.Kind == TFormValue::vkInteger) {
        // With a range of -2147483648 to 2147483647, $FFFFFFFF is 4294967295, which equals the
        // limit 2 * 2147483647 + 1; subtracting 4294967296 leaves -1. The same number in decimal
        // is not converted and fails the range check.
        x = v.Int;
        // $FFFFFFFF into a signed 32-bit property keeps its bit pattern.
        if (x > info->MaxValue() && info->MinValue() < 0 && !v.Source.empty() && v.Source[0] == '$' &&
            info->MaxValue() < std::numeric_limits<std::int64_t>::max() && x <= info->MaxValue() * 2 + 1)
          x -= (info->MaxValue() + 1) * 2;
      } else if (v.Kind == TFormValue::vkIdent) {
        const TIdentToInt* toInt = FindIdentToInt(info->PropType());
        std::int32_t mapped = 0;
        if (!toInt || !(*toInt)(v.Text, mapped)) invalid();
        x = mapped;
      } else {
        invalid();
      }
      // Values from named constants pass through this check as well.
      if (x < info->MinValue() || x > info->MaxValue())
        ValueError("Value out of range for " + property.Name, v);
      info->SetOrd(instance, x);
      return;
    }
    case TPropertyKind::Enumeration:
    case TPropertyKind::Boolean: {
      if (v.Kind != TFormValue::vkIdent) invalid();
      int x = GetEnumValue(info->PropType(), v.Text);
      if (x < 0) invalid();
      info->SetOrd(instance, x);
      return;
    }
    case TPropertyKind::Set: {
      if (v.Kind != TFormValue::vkSet) invalid();
      // Each element sets the bit of its ordinal: ordinals 1 and 3 give 2 + 8 = 10. An empty set
      // gives 0, a repeated name changes nothing, and ordinals from 64 up would not fit the mask.
      std::uint64_t bits = 0;
      for (const std::string& name : v.Names) {
        int x = GetEnumValue(info->PropType()->CompType, name);
        if (x < 0 || x >= 64) ErrorAt("Invalid set element " + name + " for " + property.Name, v.Line, v.Column, name);
        bits |= std::uint64_t{1} << x;
      }
      info->SetOrd(instance, static_cast<std::int64_t>(bits));
      return;
    }
    case TPropertyKind::Float:
      if (v.Kind == TFormValue::vkFloat)
        info->SetFloat(instance, v.Float);
      else if (v.Kind == TFormValue::vkInteger)
        info->SetFloat(instance, static_cast<double>(v.Int));
      else
        invalid();
      return;
    case TPropertyKind::String:
      if (v.Kind != TFormValue::vkString) invalid();
      info->SetStr(instance, v.Text);
      return;
    case TPropertyKind::Component:
    case TPropertyKind::Event:
      if (v.Kind != TFormValue::vkIdent) invalid();
      // nil needs no lookup and is applied at once. For an event the recorded method name is
      // cleared too, so the two stay in agreement.
      if (SameText(v.Text, "nil")) {
        if (info->PropertyKind() == TPropertyKind::Event) {
          info->SetEventHandler(instance, std::any());
          SetMethodName(instance, info->Name(), "");
        } else {
          info->SetObject(instance, nullptr);
        }
        return;
      }
      // An event takes a plain method name, while a component reference may be a dotted path.
      if (info->PropertyKind() == TPropertyKind::Event && v.Text.find('.') != std::string::npos) invalid();
      fixups_.push_back({instance, info, v.Text, lookupRoot_, info->PropertyKind() == TPropertyKind::Event, &v});
      return;
    case TPropertyKind::Collection: {
      if (v.Kind != TFormValue::vkCollection) invalid();
      auto* collection = dynamic_cast<TCollection*>(info->GetObject(instance));
      if (!collection) invalid();
      ReadCollection(collection, v);
      return;
    }
    case TPropertyKind::Strings: {
      if (v.Kind != TFormValue::vkList) invalid();
      std::vector<std::string> lines;
      // All items are checked before SetLines, so a bad item leaves the property as it was.
      for (const TFormValue& item : v.Items) {
        if (item.Kind != TFormValue::vkString) ValueError("String expected in " + property.Name, item);
        lines.push_back(item.Text);
      }
      info->SetLines(instance, lines);
      return;
    }
    case TPropertyKind::Object:
      // An object property takes no value of its own; it is reached only through its
      // sub-properties.
      invalid();
  }
}

void TReader::ReadCollection(TCollection* collection, const TFormValue& value) {
  collection->BeginUpdate();
  try {
    // The items in the text replace those already there and are not added to them.
    collection->Clear();
    for (const auto& itemProperties : value.CollectionItems) {
      TCollectionItem* item = nullptr;
      try {
        item = collection->Add();
      } catch (const Exception& e) {
        ValueError("Cannot add an item: " + e.Message(), value);
      }
      // Items use the same route as components, so they may hold references, events and further
      // collections.
      for (const TFormProperty& p : itemProperties) ReadProperty(item, p);
    }
  } catch (...) {
    collection->EndUpdate();
    throw;
  }
  collection->EndUpdate();
}

void TReader::ReadDefinedProperty(TPersistent* instance, const std::string& name, const TFormProperty& property,
                                  TPersistent* component) {
  // DefineProperties calls back DefineProperty or DefineBinaryProperty for the names it knows.
  // These fields tell the callbacks which name is wanted and carry its value, so a single name is
  // served per call.
  definedName_ = name;
  definedProperty_ = &property;
  definedFound_ = false;
  try {
    instance->DefineProperties(this);
  } catch (...) {
    definedProperty_ = nullptr;
    cursors_.clear();
    throw;
  }
  definedProperty_ = nullptr;
  if (!definedFound_ && SkipForStandIn(component, property)) return;
  if (!definedFound_)
    ErrorAt("Property " + property.Name + " does not exist", property.Line, property.Column, property.Name);
}

void TReader::DefineProperty(const std::string& Name, const TReaderProc& ReadData, const TWriterProc&, bool) {
  // Outside a property read, or once a match was found, the call does nothing, so the first
  // matching definition wins.
  if (!definedProperty_ || definedFound_ || !SameText(Name, definedName_)) return;
  definedFound_ = true;
  // Without a reading procedure the property still counts as known, and its value is dropped.
  if (!ReadData) return;
  // Wrapping the value in a list lets TakeValue treat it like list items. The cursor points to
  // this local, so the cursors are cleared before it goes out of scope.
  std::vector<TFormValue> one{definedProperty_->Value};
  cursors_.push_back({&one, 0});
  try {
    ReadData(this);
  } catch (...) {
    cursors_.clear();
    throw;
  }
  cursors_.clear();
}

void TReader::DefineBinaryProperty(const std::string& Name, const TStreamProc& ReadData, const TStreamProc&,
                                   bool) {
  if (!definedProperty_ || definedFound_ || !SameText(Name, definedName_)) return;
  definedFound_ = true;
  const TFormValue& v = definedProperty_->Value;
  if (v.Kind != TFormValue::vkBinary) ValueError("Binary data expected for " + definedProperty_->Name, v);
  if (!ReadData) return;
  auto* stream = new TMemoryStream;
  try {
    if (!v.Text.empty()) stream->WriteBuffer(v.Text.data(), static_cast<std::int64_t>(v.Text.size()));
    // Writing leaves the position at the end, so without the rewind the procedure would find
    // nothing to read.
    stream->SetPosition(0);
    ReadData(stream);
  } catch (...) {
    stream->Free();
    throw;
  }
  // The stream lives only for the callback, which must not keep it.
  stream->Free();
}

const TFormValue& TReader::TakeValue() {
  if (cursors_.empty() || !definedProperty_) throw EReadError("No value to read here");
  TCursor& cursor = cursors_.back();
  if (cursor.next >= cursor.values->size())
    ErrorAt("Value expected for " + definedProperty_->Name, definedProperty_->Line, definedProperty_->Column,
            definedProperty_->Name);
  // Moves the cursor on and returns a reference into the list, which is valid only while the
  // reading procedure runs.
  return (*cursor.values)[cursor.next++];
}

TFormValue::TKind TReader::NextValue() {
  if (cursors_.empty() || cursors_.back().next >= cursors_.back().values->size())
    throw EReadError("No value to read here");
  // Looks at the kind without consuming the value, so a reading procedure can choose the matching
  // Read method.
  return (*cursors_.back().values)[cursors_.back().next].Kind;
}

std::int64_t TReader::ReadInteger() {
  const TFormValue& v = TakeValue();
  if (v.Kind != TFormValue::vkInteger) ValueError("Integer expected", v);
  return v.Int;
}

double TReader::ReadFloat() {
  const TFormValue& v = TakeValue();
  // Whole numbers are written without a point and arrive as integers.
  if (v.Kind == TFormValue::vkInteger) return static_cast<double>(v.Int);
  if (v.Kind != TFormValue::vkFloat) ValueError("Number expected", v);
  return v.Float;
}

std::string TReader::ReadString() {
  const TFormValue& v = TakeValue();
  if (v.Kind != TFormValue::vkString) ValueError("String expected", v);
  return v.Text;
}

std::string TReader::ReadIdent() {
  const TFormValue& v = TakeValue();
  if (v.Kind != TFormValue::vkIdent) ValueError("Identifier expected", v);
  return v.Text;
}

bool TReader::ReadBoolean() {
  const TFormValue& v = TakeValue();
  if (v.Kind == TFormValue::vkIdent && SameText(v.Text, "True")) return true;
  if (v.Kind == TFormValue::vkIdent && SameText(v.Text, "False")) return false;
  ValueError("Boolean expected", v);
}

void TReader::ReadListBegin() {
  const TFormValue& v = TakeValue();
  if (v.Kind != TFormValue::vkList) ValueError("List expected", v);
  // The outer cursor has already passed the list. A procedure reading (1 2) calls ReadListBegin,
  // ReadInteger until EndOfList, then ReadListEnd, and goes on behind the list.
  cursors_.push_back({&v.Items, 0});
}

void TReader::ReadListEnd() {
  // The bottom cursor belongs to DefineProperty and must stay. Items not yet read are skipped when
  // a list is ended.
  if (cursors_.size() < 2) throw EReadError("No list to end here");
  cursors_.pop_back();
}

bool TReader::EndOfList() {
  if (cursors_.empty()) throw EReadError("No value to read here");
  return cursors_.back().next >= cursors_.back().values->size();
}

void TReader::DoFixups() {
  for (size_t i = 0; i < fixups_.size(); ++i) {
    // A copy is used because a setter may destroy objects, and the watch then writes to the queue.
    TFixup f = fixups_[i];
    if (!f.instance) continue;
    const TFormValue& v = *f.value;
    if (f.event) {
      // Handlers are sought in the inline scope, then in the root, and last through the callback
      // in the options.
      const std::any* handler = f.lookupRoot ? f.lookupRoot->FindHandler(f.name) : nullptr;
      if (!handler && f.lookupRoot != root_ && root_) handler = root_->FindHandler(f.name);
      // Declared outside the if because handler may point to it until the event is set.
      std::any offered;
      if (!handler && options_.FindHandler) {
        offered = options_.FindHandler(f.instance, f.info, f.name);
        if (offered.has_value()) handler = &offered;
      }
      if (!handler) ValueError("Method " + f.name + " not found", v);
      bool fits = false;
      try {
        fits = f.info->SetEventHandler(f.instance, *handler);
      } catch (const Exception& e) {
        ValueError(e.Message(), v);
      }
      if (!fits) ValueError("Method " + f.name + " does not fit " + f.info->Name(), v);
      // The name is recorded only after the handler was accepted.
      SetMethodName(f.instance, f.info->Name(), f.name);
      continue;
    }
    TComponent* target = FindNestedComponent(f.lookupRoot, f.name);
    // A reference inside an inline component may also mean something outside it, so the root is
    // tried second.
    if (!target && f.lookupRoot != root_) target = FindNestedComponent(root_, f.name);
    if (!target) ValueError("Component " + f.name + " not found", v);
    // A property without an object class accepts any component.
    if (f.info->ObjectClass() && !target->InheritsFrom(f.info->ObjectClass()))
      ValueError("Invalid property value for " + f.info->Name(), v);
    try {
      f.info->SetObject(f.instance, target);
    } catch (const Exception& e) {
      ValueError("Error reading " + f.info->Name() + ": " + e.Message(), v);
    }
  }
  fixups_.clear();
}

void TReader::CallLoaded() {
  // Components were listed before their children were read, so a parent's Loaded runs before those
  // of its children.
  for (size_t i = 0; i < loaded_.size(); ++i)
    if (TComponent* c = loaded_[i]) c->Loaded();
  loaded_.clear();
  // From here the reader no longer frees the tree. If a Loaded throws, this point is not reached
  // and Abandon still has the full list.
  created_.clear();
  standIns_.clear();
}

TComponent* ReadComponent(TStream* Stream, TComponent* Instance, TComponent* Owner) {
  auto* reader = new TReader(Stream);
  try {
    TComponent* root = reader->ReadRootComponent(Instance, Owner);
    // The reader is freed on both paths; the returned root does not depend on it.
    reader->Free();
    return root;
  } catch (...) {
    reader->Free();
    throw;
  }
}

TComponent* ReadComponentFromString(const std::string& Text, TComponent* Instance, TComponent* Owner,
                                    const TReadOptions& Options) {
  auto* reader = new TReader(Text);
  reader->SetOptions(Options);
  try {
    TComponent* root = reader->ReadRootComponent(Instance, Owner);
    reader->Free();
    return root;
  } catch (...) {
    reader->Free();
    throw;
  }
}

TComponent* ReadComponentFile(const std::string& FileName, TComponent* Instance, TComponent* Owner) {
  // Opened outside the try, because a failed open leaves no stream to free.
  auto* stream = new TFileStream(FileName, fmOpenRead);
  try {
    TComponent* root = ReadComponent(stream, Instance, Owner);
    stream->Free();
    return root;
  } catch (...) {
    stream->Free();
    throw;
  }
}
