// Component classes that use every kind of published property, for the
// form-file tests.
#pragma once

#include <string>
#include <vector>

#include "vcl/classes/Classes.h"
#include "vcl/rtl/StringList.h"

enum TSampleKind { skNone, skFirst, skSecond };
// These strings are the spellings a form text uses, given in the order of the enumerators.
KX_ENUM_TYPE(TSampleKind, "skNone", "skFirst", "skSecond");
enum TSampleOption { soBold, soItalic, soWide };
KX_ENUM_TYPE(TSampleOption, "soBold", "soItalic", "soWide");
using TSampleOptions = Set<TSampleOption>;

// Records component events ("Loaded:Name", ...) across a test.
std::vector<std::string>& SampleLog();
// Live TSample objects, to see that a failed read leaks none.
int& LiveSamples();
// The integer type whose values have names (like TColor): "clTestRed" = 255.
const TTypeInfo* TestColorType();
// Call this before reading a text that creates these classes; an unregistered class name raises a
// read error.
void RegisterSampleClasses();

// A nested settings object: Header.Font.Color.
class TSampleFont : public TPersistent {
  KX_CLASS(TSampleFont, TPersistent)
public:
  static void DeclareProperties(TPropertyList& p);
  int color = 0;
  int size = 8;
  TSampleOptions style;
  void Assign(TPersistent* Source) override;

protected:
  // Being protected, the destructor keeps outside code from using delete or a local variable;
  // instances are released through Free.
  ~TSampleFont() override = default;
};

class TSampleHeader : public TPersistent {
  KX_CLASS(TSampleHeader, TPersistent)
public:
  // The font is created with the header and lives exactly as long, so GetFont can hand it out for
  // nested paths such as Header.Font.Color.
  TSampleHeader() : font(new TSampleFont) {}
  static void DeclareProperties(TPropertyList& p);
  TSampleFont* GetFont() const { return font; }
  // Copies the values into the header's own font; v stays with the caller.
  void SetFont(TSampleFont* v) { font->Assign(v); }
  std::string text;
  TSampleFont* font;

protected:
  ~TSampleHeader() override { font->Free(); }
};

class TSampleItem : public TCollectionItem {
  KX_CLASS(TSampleItem, TCollectionItem)
public:
  explicit TSampleItem(TCollection* Collection) : TCollectionItem(Collection) {}
  static void DeclareProperties(TPropertyList& p);
  std::string caption;
  double weight = 1.0;
  // Points at another component and is not owned by the item. In a form text it is given by name
  // and may refer to a component that comes later.
  TComponent* link = nullptr;
};

class TSample : public TComponent {
  KX_CLASS(TSample, TComponent)
public:
  explicit TSample(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void DefineProperties(TFiler* Filer) override;

  TComponent* GetBuddy() const { return buddy; }
  void SetBuddy(TComponent* v);
  TSampleHeader* GetHeader() const { return header; }
  void SetHeader(TSampleHeader* v) { header->text = v->text; }
  TOwnedCollection* GetItems() const { return items; }
  // The collection object stays the same and takes over the content of v, so pointers from
  // GetItems remain valid.
  void SetItems(TOwnedCollection* v) { items->Assign(v); }
  TStringList* GetLines() const { return lines; }
  void SetLines(TStringList* v) { lines->Assign(v); }
  void SetCount(int v);
  int GetCount() const { return count; }
  // Used as the stored test for Width, which takes the place of a default; 100 matches the
  // initializer of width.
  bool IsWidthStored() const { return width != 100; }

  int count = 0;
  int width = 100;
  int color = 0;
  std::int64_t big = 0;
  TSampleKind kind = skNone;
  bool enabled = true;
  TSampleOptions options{soBold};
  double ratio = 0;
  std::string caption;
  // Not owned. Change it through SetBuddy, which also manages the free notification that lets
  // Notification reset it to null.
  TComponent* buddy = nullptr;
  // This and the next two objects are owned: the constructor creates them, the destructor frees
  // them, and the setters copy into them without replacing the pointers.
  TSampleHeader* header;
  TOwnedCollection* items;
  TStringList* lines;
  TNotifyEvent OnClick;
  TNotifyEvent OnChange;
  std::string data;            // binary, through DefineProperties
  std::vector<int> extras;     // a custom list, through DefineProperties
  // Reflects the latest SetCount call: true if csReading and csLoading were both set at that
  // moment. A call after loading turns it back to false.
  bool readingSeenInSetter = false;

protected:
  ~TSample() override;
};

// A root that knows handlers, as a form class does.
class TSampleForm : public TComponent {
  KX_CLASS(TSampleForm, TComponent)
public:
  explicit TSampleForm(TComponent* AOwner);
  static void DeclareProperties(TPropertyList& p);
  void Loaded() override;
  // Keeps the sender, so a test can check both that the event reached this form and which object
  // raised it.
  void SampleClick(TObject* Sender) { clicks.push_back(Sender); }
  std::vector<TObject*> clicks;
  std::string caption;
};
