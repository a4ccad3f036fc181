/*
 * Turns a live component tree into form text. WriteRootComponent builds a tree of TFormObject
 * through WriteComponentNode, which calls WriteProperties for the component and then itself for
 * the children; FormatFormObject makes the text at the end. WriteProperties walks the published
 * properties and then lets the object add its own through DefineProperties, which comes back into
 * DefineProperty and DefineBinaryProperty. Those two depend on properties_ and prefix_, and the
 * small Write methods depend on captures_, so they work just while such a callback runs.
 */
#include "vcl/classes/Collection.h"
#include "vcl/classes/Filer.h"
#include "vcl/classes/TypInfo.h"
#include "vcl/rtl/Streams.h"

namespace {

TFormValue Ident(const std::string& name) {
  TFormValue v;
  v.Kind = TFormValue::vkIdent;
  v.Text = name;
  return v;
}

TFormValue StringValue(const std::string& text) {
  TFormValue v;
  v.Kind = TFormValue::vkString;
  v.Text = text;
  return v;
}

TFormValue IntegerValue(std::int64_t x) {
  TFormValue v;
  v.Kind = TFormValue::vkInteger;
  v.Int = x;
  return v;
}

TFormValue FloatValue(double x) {
  TFormValue v;
  v.Kind = TFormValue::vkFloat;
  v.Float = x;
  return v;
}

// Restores a saved value when the scope ends, on every path.
template <class T>
class TRestore {
public:
  // The old value is copied before the body overwrites the slot. slot_ is a reference, so the slot
  // must outlive this object.
  TRestore(T& slot, T value) : slot_(slot), saved_(slot) { slot_ = value; }
  ~TRestore() { slot_ = saved_; }
  TRestore(const TRestore&) = delete;
  TRestore& operator=(const TRestore&) = delete;

private:
  T& slot_;
  T saved_;
};

}  // namespace

void TWriter::WriteRootComponent(TComponent* Root) {
  root_ = lookupRoot_ = Root;
  text_ = FormatFormObject(WriteComponentNode(Root));
}

TFormObject TWriter::WriteComponentNode(TComponent* component) {
  TFormObject node;
  // The root is written as a plain object even when it carries csInline; the flag counts for
  // nested components alone.
  bool isInline = component->ComponentState().Contains(csInline) && component != root_;
  node.Flavour = isInline ? TFormObject::ofInline : TFormObject::ofObject;
  node.Name = component->Name();
  node.ClassName = component->ClassName();
  // An outer write may have set csWriting already. It then stays set, so the flag is cleared by
  // the call that set it.
  bool wasWriting = component->componentState_.Contains(csWriting);
  component->componentState_.Include(csWriting);
  try {
    // An inline component (a frame) names its own children.
    TRestore<TComponent*> lookup(lookupRoot_, isInline ? component : lookupRoot_);
    WriteProperties(component, "", node.Properties);
    // Runs while the lookup root is still switched, so the children of an inline component are
    // written relative to it, and other children relative to the enclosing root.
    component->GetChildren([&](TComponent* child) { node.Children.push_back(WriteComponentNode(child)); },
                           lookupRoot_);
  } catch (...) {
    if (!wasWriting) component->componentState_.Exclude(csWriting);
    throw;
  }
  if (!wasWriting) component->componentState_.Exclude(csWriting);
  return node;
}

void TWriter::WriteProperties(TPersistent* instance, const std::string& prefix, std::vector<TFormProperty>& out) {
  for (const TPropInfo* info : GetPropList(instance)) {
    std::string name = prefix + info->Name();
    switch (info->PropertyKind()) {
      case TPropertyKind::Object: {
        if (!info->IsStored(instance)) break;
        // The sub-object gets no entry of its own. Its settings land in the same flat list with a
        // longer prefix: Size inside Font becomes Font.Size.
        if (auto* sub = dynamic_cast<TPersistent*>(info->GetObject(instance)))
          WriteProperties(sub, name + ".", out);
        break;
      }
      case TPropertyKind::Component: {
        auto* target = dynamic_cast<TComponent*>(info->GetObject(instance));
        if (!target || !info->IsStored(instance)) break;
        // A subcomponent has its settings written out here under a dotted prefix; another
        // component is written as a name, and left out if it has none.
        if (target->ComponentStyle().Contains(csSubComponent)) {
          WriteProperties(target, name + ".", out);
          break;
        }
        std::string reference = ReferenceName(target);
        if (!reference.empty()) out.push_back({name, Ident(reference)});
        break;
      }
      case TPropertyKind::Collection: {
        auto* collection = dynamic_cast<TCollection*>(info->GetObject(instance));
        if (!collection || !info->IsStored(instance)) break;
        // A collection that publishes settings of its own writes them as
        // dotted names before its items; the reader takes them the same way.
        WriteProperties(collection, name + ".", out);
        TFormValue v;
        v.Kind = TFormValue::vkCollection;
        // An empty collection still yields an entry without items, unlike an empty string list
        // below. Item properties start with no prefix because each item has its own list.
        for (int i = 0; i < collection->Count(); ++i) {
          v.CollectionItems.emplace_back();
          WriteProperties(collection->Items(i), "", v.CollectionItems.back());
        }
        out.push_back({name, std::move(v)});
        break;
      }
      case TPropertyKind::Strings: {
        if (!info->IsStored(instance)) break;
        std::vector<std::string> lines = info->GetLines(instance);
        if (lines.empty()) break;
        TFormValue v;
        v.Kind = TFormValue::vkList;
        for (const std::string& line : lines) v.Items.push_back(StringValue(line));
        // The framework's string lists stream their lines as "Strings".
        out.push_back({name + ".Strings", std::move(v)});
        break;
      }
      default: {
        // A value equal to the declared default is left out, so that default has to match what the
        // constructor sets, or the value would differ after reading.
        if (IsDefaultPropValue(instance, info)) break;
        TFormValue v;
        if (WritePropValue(instance, info, v)) out.push_back({name, std::move(v)});
        break;
      }
    }
  }
  // What the class streams itself comes after its published properties.
  TRestore<std::vector<TFormProperty>*> properties(properties_, &out);
  TRestore<std::string> path(prefix_, prefix);
  // DefineProperty appends to the list in properties_ and puts prefix_ before the name, so both
  // must be set for this instance before the call.
  instance->DefineProperties(this);
}

bool TWriter::WritePropValue(TPersistent* instance, const TPropInfo* info, TFormValue& v) {
  switch (info->PropertyKind()) {
    case TPropertyKind::Integer: {
      std::int64_t x = info->GetOrd(instance);
      std::string ident;
      const TIntToIdent* toIdent = FindIntToIdent(info->PropType());
      // The lookup takes 32 bits. Without the range test 4294967297 would be cut to 1 and could be
      // written as the name for 1.
      if (toIdent && x >= INT32_MIN && x <= INT32_MAX && (*toIdent)(static_cast<std::int32_t>(x), ident))
        v = Ident(ident);
      else
        v = IntegerValue(x);
      return true;
    }
    case TPropertyKind::Enumeration:
    case TPropertyKind::Boolean: {
      std::string ident = GetEnumName(info->PropType(), info->GetOrd(instance));
      if (ident.empty()) return false;  // outside the enumeration: nothing readable to write
      v = Ident(ident);
      return true;
    }
    case TPropertyKind::Set: {
      auto bits = static_cast<std::uint64_t>(info->GetOrd(instance));
      v.Kind = TFormValue::vkSet;
      // Bit i stands for the element with ordinal i: the value 5 gives the names of elements 0 and
      // 2. Bits without a name are dropped, and 0 gives an empty set.
      for (unsigned i = 0; i < 64; ++i) {
        if (!(bits & (std::uint64_t{1} << i))) continue;
        std::string name = GetEnumName(info->PropType()->CompType, i);
        if (!name.empty()) v.Names.push_back(name);
      }
      return true;
    }
    case TPropertyKind::Float:
      v = FloatValue(info->GetFloat(instance));
      return true;
    case TPropertyKind::String:
      v = StringValue(info->GetStr(instance));
      return true;
    case TPropertyKind::Event:
      v = Ident(GetMethodName(instance, info->Name()));
      return true;
    default:
      return false;
  }
}

std::string TWriter::ReferenceName(TComponent* component) const {
  if (component->Name().empty()) return {};
  TComponent* owner = component->Owner();
  // Names within the current lookup root stand alone. While Form1 is written, its own Button1
  // gives Button1, but Table1 owned by DataModule1 gives DataModule1.Table1.
  if (component == lookupRoot_ || component == root_ || owner == lookupRoot_ || !owner) return component->Name();
  // A component of another root or inside a frame: Owner.Name.
  if (!owner->Name().empty()) return owner->Name() + "." + component->Name();
  return component->Name();
}

// WriteData calls the Write methods on this writer, and their values gather in a local vector. One
// value becomes the property's value directly; none or several become a list.
void TWriter::DefineProperty(const std::string& Name, const TReaderProc&, const TWriterProc& WriteData,
                             bool HasData) {
  if (!HasData || !WriteData || !properties_) return;
  std::vector<TFormValue> captured;
  captures_.push_back(&captured);
  try {
    WriteData(this);
  } catch (...) {
    // captures_ points at the local vector, and into lists that WriteData left open, so on both
    // paths it is emptied before that vector is moved or destroyed.
    captures_.clear();
    throw;
  }
  captures_.clear();
  TFormValue v;
  if (captured.size() == 1) {
    v = std::move(captured[0]);
  } else {
    v.Kind = TFormValue::vkList;
    v.Items = std::move(captured);
  }
  properties_->push_back({prefix_ + Name, std::move(v)});
}

void TWriter::DefineBinaryProperty(const std::string& Name, const TStreamProc&, const TStreamProc& WriteData,
                                   bool HasData) {
  if (!HasData || !WriteData || !properties_) return;
  auto* stream = new TMemoryStream;
  TFormValue v;
  v.Kind = TFormValue::vkBinary;
  // The bytes are copied out before the stream is freed, and the property is added after WriteData
  // has succeeded, so a throw leaves no partial entry.
  try {
    WriteData(stream);
    v.Text.assign(static_cast<const char*>(stream->Memory()), static_cast<size_t>(stream->Size()));
  } catch (...) {
    stream->Free();
    throw;
  }
  stream->Free();
  properties_->push_back({prefix_ + Name, std::move(v)});
}

void TWriter::AddValue(TFormValue value) {
  if (captures_.empty()) throw EWriteError("No property is being written");
  captures_.back()->push_back(std::move(value));
}

void TWriter::WriteInteger(std::int64_t Value) { AddValue(IntegerValue(Value)); }
void TWriter::WriteFloat(double Value) { AddValue(FloatValue(Value)); }
void TWriter::WriteString(const std::string& Value) { AddValue(StringValue(Value)); }
void TWriter::WriteIdent(const std::string& Value) { AddValue(Ident(Value)); }
void TWriter::WriteBoolean(bool Value) { AddValue(Ident(Value ? "True" : "False")); }

void TWriter::WriteListBegin() {
  TFormValue list;
  list.Kind = TFormValue::vkList;
  AddValue(std::move(list));
  // Later values go into the list just added. The pointer stays valid because an open inner list
  // takes the values, so the vector holding it does not grow. Begin, 1, 2, end leaves one captured
  // value: a list of 1 and 2.
  captures_.push_back(&captures_.back()->back().Items);
}

void TWriter::WriteListEnd() {
  // The bottom entry belongs to DefineProperty, so a single entry means that no list is open.
  if (captures_.size() < 2) throw EWriteError("No list to end here");
  captures_.pop_back();
}

void WriteComponent(TStream* Stream, TComponent* Instance) {
  std::string text = WriteComponentToString(Instance);
  Stream->WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

std::string WriteComponentToString(TComponent* Instance) {
  auto* writer = new TWriter;
  try {
    writer->WriteRootComponent(Instance);
    std::string text = writer->Text();
    writer->Free();
    return text;
  } catch (...) {
    writer->Free();
    throw;
  }
}

void WriteComponentFile(const std::string& FileName, TComponent* Instance) {
  // The whole text exists before the file is created, so a component that fails to write leaves
  // the file untouched.
  std::string text = WriteComponentToString(Instance);
  auto* stream = new TFileStream(FileName, fmCreate);
  try {
    stream->WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
  } catch (...) {
    stream->Free();
    throw;
  }
  stream->Free();
}
