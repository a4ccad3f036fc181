// Feeds any bytes to the form reader.  A read either succeeds or raises
// EReadError / EConvertError; anything else, a crash or a leak is a fault.
// What was read is written, read and written again: the two texts must
// agree.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vcl/classes/Classes.h"

enum TFuzzKind { fkNone, fkOne, fkTwo };
KX_ENUM_TYPE(TFuzzKind, "fkNone", "fkOne", "fkTwo");
using TFuzzKinds = Set<TFuzzKind>;

namespace {

const TTypeInfo* FuzzColorType() {
  static const TTypeInfo* type = [] {
    const TTypeInfo* t = IntegerTypeInfo("TFuzzColor");
    RegisterIntegerConsts(
        t,
        [](const std::string& s, std::int32_t& v) {
          if (s != "clFuzz") return false;
          v = 7;
          return true;
        },
        [](std::int32_t v, std::string& s) {
          if (v != 7) return false;
          s = "clFuzz";
          return true;
        });
    return t;
  }();
  return type;
}

class TFuzzFont : public TPersistent {
  KX_CLASS(TFuzzFont, TPersistent)
public:
  static void DeclareProperties(TPropertyList& p) {
    p.Integer("Color", &TFuzzFont::color, &TFuzzFont::color, 0).OfType(FuzzColorType());
    p.Set("Style", &TFuzzFont::style, &TFuzzFont::style, TFuzzKinds{});
  }
  int color = 0;
  TFuzzKinds style;

protected:
  ~TFuzzFont() override = default;
};

class TFuzzItem : public TCollectionItem {
  KX_CLASS(TFuzzItem, TCollectionItem)
public:
  explicit TFuzzItem(TCollection* c) : TCollectionItem(c) {}
  static void DeclareProperties(TPropertyList& p) {
    p.String("Text", &TFuzzItem::text, &TFuzzItem::text);
    p.Component("Link", &TFuzzItem::link, &TFuzzItem::link);
    p.Float("Value", &TFuzzItem::value, &TFuzzItem::value);
  }
  std::string text;
  TComponent* link = nullptr;
  double value = 0;
};

class TFuzzBox : public TComponent {
  KX_CLASS(TFuzzBox, TComponent)
public:
  explicit TFuzzBox(TComponent* owner)
      : TComponent(owner), font(new TFuzzFont), items(new TOwnedCollection(this, TFuzzItem::StaticClass())) {
    RegisterHandler("Click", [](TObject*) {});
  }
  static void DeclareProperties(TPropertyList& p) {
    p.Integer("Count", &TFuzzBox::count, &TFuzzBox::count, 0);
    p.Integer("Small", &TFuzzBox::small, &TFuzzBox::small, 0);
    p.Enumeration("Kind", &TFuzzBox::kind, &TFuzzBox::kind, fkNone);
    p.Boolean("On", &TFuzzBox::on, &TFuzzBox::on, false);
    p.Float("Ratio", &TFuzzBox::ratio, &TFuzzBox::ratio);
    p.String("Caption", &TFuzzBox::caption, &TFuzzBox::caption);
    p.Object("Font", &TFuzzBox::font, nullptr);
    p.Component("Buddy", &TFuzzBox::GetBuddy, &TFuzzBox::SetBuddy);
    p.Collection("Items", &TFuzzBox::items, nullptr);
    p.Strings("Lines", &TFuzzBox::lines, &TFuzzBox::lines);
    p.Event("OnClick", &TFuzzBox::onClick);
  }
  void DefineProperties(TFiler* filer) override {
    filer->DefineBinaryProperty(
        "Data",
        [this](TStream* s) {
          data.resize(static_cast<size_t>(s->Size()));
          if (!data.empty()) s->ReadBuffer(data.data(), s->Size());
        },
        [this](TStream* s) { s->WriteBuffer(data.data(), static_cast<std::int64_t>(data.size())); },
        !data.empty());
    filer->DefineProperty(
        "Pair", [this](TReader* r) {
          r->ReadListBegin();
          pair[0] = r->ReadInteger();
          pair[1] = r->ReadInteger();
          r->ReadListEnd();
          hasPair = true;
        },
        [this](TWriter* w) {
          w->WriteListBegin();
          w->WriteInteger(pair[0]);
          w->WriteInteger(pair[1]);
          w->WriteListEnd();
        },
        hasPair);
  }
  TComponent* GetBuddy() const { return buddy; }
  void SetBuddy(TComponent* v) {
    if (buddy) buddy->RemoveFreeNotification(this);
    buddy = v;
    if (buddy) buddy->FreeNotification(this);
  }
  void Notification(TComponent* c, TOperation op) override {
    TComponent::Notification(c, op);
    if (op == opRemove && c == buddy) buddy = nullptr;
  }

  int count = 0;
  std::int16_t small = 0;
  TFuzzKind kind = fkNone;
  bool on = false;
  double ratio = 0;
  std::string caption;
  TFuzzFont* font;
  TComponent* buddy = nullptr;
  TOwnedCollection* items;
  std::vector<std::string> lines;
  TNotifyEvent onClick;
  std::string data;
  std::int64_t pair[2] = {0, 0};
  bool hasPair = false;

protected:
  ~TFuzzBox() override {
    font->Free();
    items->Free();
  }
};

bool registered = [] {
  RegisterClasses({TFuzzBox::StaticClass(), TComponent::StaticClass()});
  return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  TComponent* root = nullptr;
  try {
    root = ReadComponentFromString(text);
  } catch (const EReadError&) {
    return 0;
  } catch (const EConvertError&) {
    return 0;
  }
  std::string first = WriteComponentToString(root);
  root->Free();
  TComponent* again = nullptr;
  try {
    again = ReadComponentFromString(first);
  } catch (const Exception& e) {
    // What the writer wrote must read back.
    std::abort();
  }
  std::string second = WriteComponentToString(again);
  again->Free();
  if (first != second) std::abort();
  return 0;
}
