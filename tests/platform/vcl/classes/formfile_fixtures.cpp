/*
 * Defines the components that the form-file tests read and write. The DeclareProperties functions
 * tie property names to fields, accessors and defaults; DefineProperties adds two values that have
 * no declared property. While a text is read, the values go in through these bindings, and Loaded
 * then adds an entry to the shared log. The log and the live-object count are function-local
 * statics that last for the whole process, so a test has to clear the one and compare the other
 * with an earlier count. RegisterSampleClasses has to run before a text that names these classes
 * is read.
 */
#include "formfile_fixtures.h"

std::vector<std::string>& SampleLog() {
  static std::vector<std::string> log;
  return log;
}

int& LiveSamples() {
  static int live = 0;
  return live;
}

// The lambda runs on the first call alone, so the type is created and its two name converters
// registered once. A converter returns false for a name or number it doesn't know; clUnknown in a
// form text therefore ends in a read error.
const TTypeInfo* TestColorType() {
  static const TTypeInfo* type = [] {
    const TTypeInfo* t = IntegerTypeInfo("TTestColor");
    RegisterIntegerConsts(
        t,
        [](const std::string& ident, std::int32_t& value) {
          if (ident == "clTestRed") value = 255;
          else if (ident == "clTestSystem") value = static_cast<std::int32_t>(0xFF00000F);
          else return false;
          return true;
        },
        [](std::int32_t value, std::string& ident) {
          if (value == 255) ident = "clTestRed";
          else if (value == static_cast<std::int32_t>(0xFF00000F)) ident = "clTestSystem";
          else return false;
          return true;
        });
    return t;
  }();
  return type;
}

void RegisterSampleClasses() {
  RegisterClasses({TSample::StaticClass(), TSampleForm::StaticClass(), TActionList::StaticClass(),
                   TAction::StaticClass(), TComponent::StaticClass()});
}

void TSampleFont::DeclareProperties(TPropertyList& p) {
  p.Integer("Color", &TSampleFont::color, &TSampleFont::color, 0).OfType(TestColorType());
  // The default 8 must match the initializer of size. A value equal to the default is not written,
  // so the reader relies on the constructor to supply it.
  p.Integer("Size", &TSampleFont::size, &TSampleFont::size, 8);
  p.Set("Style", &TSampleFont::style, &TSampleFont::style, TSampleOptions{});
}

// The cast gives null for another class and for a null Source; both cases go on to the inherited
// Assign.
void TSampleFont::Assign(TPersistent* Source) {
  if (auto* other = dynamic_cast<TSampleFont*>(Source)) {
    color = other->color;
    size = other->size;
    style = other->style;
    return;
  }
  TPersistent::Assign(Source);
}

void TSampleHeader::DeclareProperties(TPropertyList& p) {
  p.String("Text", &TSampleHeader::text, &TSampleHeader::text);
  p.Object("Font", &TSampleHeader::GetFont, &TSampleHeader::SetFont);
}

void TSampleItem::DeclareProperties(TPropertyList& p) {
  p.String("Caption", &TSampleItem::caption, &TSampleItem::caption);
  p.Float("Weight", &TSampleItem::weight, &TSampleItem::weight, 1.0);
  p.Component("Link", &TSampleItem::link, &TSampleItem::link);
}

// The counter rises in the body, after the three owned objects exist, so it counts fully built
// samples and pairs with the destructor's decrement.
TSample::TSample(TComponent* AOwner)
    : TComponent(AOwner),
      header(new TSampleHeader),
      items(new TOwnedCollection(this, TSampleItem::StaticClass())),
      lines(new TStringList) {
  ++LiveSamples();
}

// The header has a protected destructor, so delete would not compile here; Free is the way to
// release it.
TSample::~TSample() {
  header->Free();
  items->Free();
  lines->Free();
  --LiveSamples();
}

void TSample::DeclareProperties(TPropertyList& p) {
  p.Integer("Count", &TSample::GetCount, &TSample::SetCount, 0);
  // No default is given, so IsWidthStored alone decides: 99 is written, 100 is not.
  p.Integer("Width", &TSample::width, &TSample::width).Stored(&TSample::IsWidthStored);
  p.Integer("Color", &TSample::color, &TSample::color, 0).OfType(TestColorType());
  p.Integer("Big", [](TSample* s) { return s->big; }, [](TSample* s, std::int64_t v) { s->big = v; }, 0);
  p.Enumeration("Kind", &TSample::kind, &TSample::kind, skNone);
  p.Boolean("Enabled", &TSample::enabled, &TSample::enabled, true);
  // With soBold as the default, an empty set differs from it and is written as Options = [].
  p.Set("Options", &TSample::options, &TSample::options, TSampleOptions{soBold});
  p.Float("Ratio", &TSample::ratio, &TSample::ratio);
  p.String("Caption", &TSample::caption, &TSample::caption);
  p.Component("Buddy", &TSample::GetBuddy, &TSample::SetBuddy);
  p.Object("Header", &TSample::GetHeader, &TSample::SetHeader);
  p.Collection("Items", &TSample::GetItems, &TSample::SetItems);
  p.Strings("Lines", &TSample::GetLines, &TSample::SetLines);
  p.Event("OnClick", &TSample::OnClick);
  p.Event("OnChange", &TSample::OnChange);
}

void TSample::SetCount(int v) {
  count = v;
  readingSeenInSetter = ComponentState().Contains(csReading) && ComponentState().Contains(csLoading);
}

// The old buddy's notification is withdrawn before the new one's is requested. Without the
// request, Notification would not hear of a freed buddy that has another owner, and the pointer
// would dangle.
void TSample::SetBuddy(TComponent* v) {
  if (v == buddy) return;
  if (buddy) buddy->RemoveFreeNotification(this);
  buddy = v;
  if (buddy) buddy->FreeNotification(this);
}

void TSample::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == buddy) buddy = nullptr;
}

void TSample::Loaded() {
  TComponent::Loaded();
  // The buddy's name is part of the entry, so the log shows whether the reference was resolved by
  // then: Loaded:A>C.
  SampleLog().push_back("Loaded:" + Name() + (buddy ? ">" + buddy->Name() : ""));
}

void TSample::DefineProperties(TFiler* Filer) {
  TComponent::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      "Data",
      [this](TStream* s) {
        // Resizing to the stream's size drops any earlier content, and an empty block skips the
        // read.
        data.resize(static_cast<size_t>(s->Size()));
        if (!data.empty()) s->ReadBuffer(data.data(), s->Size());
      },
      [this](TStream* s) { s->WriteBuffer(data.data(), static_cast<std::int64_t>(data.size())); },
      !data.empty());
  Filer->DefineProperty(
      "Extras",
      [this](TReader* r) {
        // Clearing first makes a read replace the list instead of adding to it. The loop runs to
        // the end marker because no count is stored.
        extras.clear();
        r->ReadListBegin();
        while (!r->EndOfList()) extras.push_back(static_cast<int>(r->ReadInteger()));
        r->ReadListEnd();
      },
      [this](TWriter* w) {
        w->WriteListBegin();
        for (int e : extras) w->WriteInteger(e);
        w->WriteListEnd();
      },
      !extras.empty());
}

TSampleForm::TSampleForm(TComponent* AOwner) : TComponent(AOwner) {
  // Ties the name used in form texts to the method, so OnClick = SampleClick can be resolved
  // against this root.
  RegisterHandler("SampleClick", &TSampleForm::SampleClick);
}

void TSampleForm::DeclareProperties(TPropertyList& p) {
  p.String("Caption", &TSampleForm::caption, &TSampleForm::caption);
}

void TSampleForm::Loaded() {
  TComponent::Loaded();
  SampleLog().push_back("Loaded:" + Name());
}
