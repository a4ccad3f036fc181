/*
 * Checks that component trees survive the trip to form text and back, and that bad text is
 * refused. Most tests parse a text into a root, look up children by name, compare their fields,
 * and often write the tree again to compare the text character by character. The malformed cases
 * check the message with its position and then the live-sample count, which must be back where it
 * started. Later groups cover the class registry, hidden properties and collections with settings
 * of their own. The class registry and the sample log outlive a single test, so the fixtures
 * register classes and clear the log before each test that depends on them. Each test frees the
 * root it made or received, and the components owned by the root go with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formfile_fixtures.h"
#include "vcl/rtl/Streams.h"

namespace {

// Registration is repeated before each test, so registering the same class again has to be
// accepted.
struct FormFile : ::testing::Test {
  void SetUp() override {
    RegisterSampleClasses();
    SampleLog().clear();
  }
};

// A form with every kind of value set away from its default.
const char* kFullForm = R"(object Form1: TSampleForm
  Caption = 'Main'
  object First: TSample
    Count = 3
    Width = 120
    Color = clTestRed
    Big = 5000000000
    Kind = skSecond
    Enabled = False
    Options = [soItalic, soWide]
    Ratio = 2.5
    Caption = 'It''s'#13#10'caf'#195#169
    Buddy = Second
    Header.Text = 'Head'
    Header.Font.Color = 16711680
    Header.Font.Style = [soBold]
    Items = <
      item
        Caption = 'one'
        Link = Second
      end
      item
        Weight = 0.25
      end>
    Lines.Strings = (
      'alpha'
      ''
      'gamma')
    OnClick = SampleClick
    Data = {
      00FF10}
    Extras = (
      1
      -2)
  end
  object Second: TSample
    Color = clTestSystem
    Options = []
    Caption =
      'This caption is long enough that the writer splits it into more ' +
      'than one line of text'
    Buddy = Form1
    Items = <>
  end
end
)";

}  // namespace

// First refers to Second before Second has been read, and Second refers back to the root, so the
// text covers references in both directions.
TEST_F(FormFile, ReadsEveryValueKind) {
  auto* form = static_cast<TSampleForm*>(ReadComponentFromString(kFullForm));
  ASSERT_STREQ(form->ClassName(), "TSampleForm");
  EXPECT_EQ(form->Name(), "Form1");
  EXPECT_EQ(form->caption, "Main");
  // The static casts check nothing at run time, and FindComponent gives null for an unknown name;
  // hence the null assertions before the first use.
  auto* first = static_cast<TSample*>(form->FindComponent("First"));
  auto* second = static_cast<TSample*>(form->FindComponent("Second"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->count, 3);
  EXPECT_EQ(first->width, 120);
  EXPECT_EQ(first->color, 255);
  EXPECT_EQ(first->kind, skSecond);
  EXPECT_FALSE(first->enabled);
  EXPECT_EQ(first->options, (TSampleOptions{soItalic, soWide}));
  EXPECT_DOUBLE_EQ(first->ratio, 2.5);
  // The doubled quote becomes one quote, #13#10 the line break, and #195#169 the bytes C3 A9,
  // which are the UTF-8 form of one accented letter.
  EXPECT_EQ(first->caption, "It's\r\ncaf\xC3\xA9");
  EXPECT_EQ(first->buddy, second);  // a forward reference
  EXPECT_EQ(first->header->text, "Head");
  // The text gives 16711680 in decimal, which is 0xFF0000; the path runs through two nested
  // objects.
  EXPECT_EQ(first->header->font->color, 0xFF0000);
  EXPECT_EQ(first->header->font->style, (TSampleOptions{soBold}));
  ASSERT_EQ(first->items->Count(), 2);
  auto* item0 = static_cast<TSampleItem*>(first->items->Items(0));
  auto* item1 = static_cast<TSampleItem*>(first->items->Items(1));
  EXPECT_EQ(item0->caption, "one");
  EXPECT_EQ(item0->link, second);
  EXPECT_DOUBLE_EQ(item1->weight, 0.25);
  ASSERT_EQ(first->lines->Count(), 3);
  EXPECT_EQ(first->lines->Strings(2), "gamma");
  // The explicit length is needed because the data starts with a zero byte, which would otherwise
  // end the literal at once.
  EXPECT_EQ(first->data, std::string("\x00\xFF\x10", 3));
  EXPECT_EQ(first->extras, (std::vector<int>{1, -2}));
  ASSERT_TRUE(first->OnClick);
  // Calling the event proves that the name SampleClick was bound to this very form, since the
  // click lands in its list.
  first->OnClick(first);
  EXPECT_EQ(form->clicks, (std::vector<TObject*>{first}));
  EXPECT_EQ(second->color, static_cast<int>(0xFF00000F));
  EXPECT_TRUE(second->options.Empty());
  EXPECT_EQ(second->caption,
            "This caption is long enough that the writer splits it into more than one line of text");
  EXPECT_EQ(second->buddy, form);
  form->Free();
}

// The comparison is exact, so kFullForm has to keep the writer's own layout: property order,
// indentation, line breaks in long strings and names instead of numbers. An edit to that text that
// merely parses is not enough.
TEST_F(FormFile, WritingWhatWasReadGivesTheSameText) {
  TComponent* form = ReadComponentFromString(kFullForm);
  EXPECT_EQ(WriteComponentToString(form), kFullForm);
  form->Free();
}

// A fresh sample writes just its empty collection. Its other values equal their defaults, are
// empty, or are held back by a stored test.
TEST_F(FormFile, DefaultsAndUnstoredPropertiesAreNotWritten) {
  auto* form = new TSampleForm(nullptr);
  form->SetName("Form1");
  auto* sample = new TSample(form);
  sample->SetName("Plain");
  EXPECT_EQ(WriteComponentToString(form),
            "object Form1: TSampleForm\n"
            "  object Plain: TSample\n"
            "    Items = <>\n"
            "  end\n"
            "end\n");
  // Width is stored only when it is not 100, whatever its (absent) default.
  sample->width = 99;
  sample->SetTag(7);
  // Tag, inherited from TComponent, comes before Width. The expected piece spans both lines and so
  // checks their order as well.
  EXPECT_NE(WriteComponentToString(form).find("    Tag = 7\n    Width = 99\n"), std::string::npos);
  form->Free();
}

// The values are chosen to be hard to carry as text: a fraction without an exact binary form, a
// tab and a control character, 70 bytes of binary data, and an item that links to its own holder.
TEST_F(FormFile, WriterOutputIsReadBackExactly) {
  auto* form = new TSampleForm(nullptr);
  form->SetName("Form1");
  auto* a = new TSample(form);
  a->SetName("A");
  auto* b = new TSample(form);
  b->SetName("B");
  // A is written before B, so reading the text back has to resolve a forward reference.
  a->SetBuddy(b);
  a->ratio = 0.1;
  a->caption = std::string("tab\there \x01 end");
  a->data = std::string(70, '\x7F');
  a->kind = skFirst;
  a->header->font->size = 12;
  static_cast<TSampleItem*>(a->items->Add())->link = a;
  // Binds the event to the form's handler by its registered name, the same name that stands in a
  // form text.
  SetMethodProp(a, "OnChange", form, "SampleClick");
  std::string text = WriteComponentToString(form);
  TComponent* copy = ReadComponentFromString(text);
  // Comparing the second text with the first covers all written values; the field checks below
  // would catch a loss that both texts share.
  EXPECT_EQ(WriteComponentToString(copy), text);
  auto* a2 = static_cast<TSample*>(copy->FindComponent("A"));
  EXPECT_EQ(a2->data, a->data);
  EXPECT_EQ(a2->caption, a->caption);
  EXPECT_DOUBLE_EQ(a2->ratio, 0.1);
  EXPECT_EQ(a2->buddy, copy->FindComponent("B"));
  // The link must lead to the copy's own A. A pointer to the original would show that the
  // reference was not resolved by name within the new tree.
  EXPECT_EQ(static_cast<TSampleItem*>(a2->items->Items(0))->link, a2);
  EXPECT_TRUE(a2->OnChange);
  copy->Free();
  form->Free();
}

// Shows three things at once: each component gets a single Loaded call, the root comes first and
// the others follow in text order, and references are resolved before the first call.
TEST_F(FormFile, LoadedRunsOnceForEveryComponentInReadingOrderAfterFixups) {
  const char* text =
      "object Form1: TSampleForm\n"
      "  object A: TSample\n"
      "    Buddy = C\n"
      "  end\n"
      "  object B: TSample\n"
      "    object C: TSample\n"
      "      Count = 1\n"
      "    end\n"
      "  end\n"
      "end\n";
  TComponent* form = ReadComponentFromString(text);
  // The forward reference to C is already set when A's Loaded runs.
  EXPECT_EQ(SampleLog(), (std::vector<std::string>{"Loaded:Form1", "Loaded:A>C", "Loaded:B", "Loaded:C"}));
  auto* c = static_cast<TSample*>(form->FindComponent("C"));
  ASSERT_NE(c, nullptr);  // nested objects belong to the root
  // Both flags were set while the property was assigned, and the next two checks show them cleared
  // once reading has finished.
  EXPECT_TRUE(c->readingSeenInSetter);
  EXPECT_FALSE(c->ComponentState().Contains(csLoading));
  EXPECT_FALSE(c->ComponentState().Contains(csReading));
  form->Free();
}

// An object that is marked inherited is looked up by name in the given root and updated, while a
// plain object is created. Made is therefore reused and Extra is new, which gives two components.
TEST_F(FormFile, ReadsIntoAnExistingForm) {
  auto* form = new TSampleForm(nullptr);
  auto* existing = new TSample(form);
  existing->SetName("Made");
  const char* text =
      "object Form1: TSampleForm\n"
      "  Caption = 'Again'\n"
      "  inherited Made: TSample\n"
      "    Count = 9\n"
      "    OnClick = SampleClick\n"
      "  end\n"
      "  object Extra: TSample\n"
      "  end\n"
      "end\n";
  // The given root is filled in place and returned, so there is one object to free here. It also
  // takes its name from the text.
  EXPECT_EQ(ReadComponentFromString(text, form), form);
  EXPECT_EQ(form->Name(), "Form1");
  EXPECT_EQ(form->caption, "Again");
  EXPECT_EQ(existing->count, 9);
  EXPECT_EQ(form->ComponentCount(), 2);
  existing->OnClick(existing);
  EXPECT_EQ(form->clicks.size(), 1u);
  form->Free();
}

// A null root makes the reader create one from the class named in the text. The streams remain the
// test's own and are freed here, apart from the form.
TEST_F(FormFile, ReadsFromAndWritesToStreams) {
  auto* stream = new TStringStream(kFullForm);
  TComponent* form = ReadComponent(stream, nullptr);
  auto* out = new TStringStream;
  WriteComponent(out, form);
  EXPECT_EQ(out->DataString(), kFullForm);
  out->Free();
  stream->Free();
  form->Free();
}

TEST_F(FormFile, ValueSyntaxVariants) {
  const char* text =
      "object S: TSample\n"
      "  Count = $1F\n"
      "  Color = $FF00000F\n"
      "  Caption = 'a' + #$41 + 'b'#1087\n"
      "  Ratio = -1.5E2\n"
      "  Buddy = nil\n"
      "  Big = -$8000000000000000\n"
      "  Lines = ( 'no' 'suffix' )\n"
      "end\n";
  auto* s = static_cast<TSample*>(ReadComponentFromString(text));
  // The magnitude 2^63 is one more than the largest signed 64-bit value, so the sign has to be
  // taken into account before the range is judged.
  EXPECT_EQ(s->big, std::numeric_limits<std::int64_t>::min());
  // The list is accepted without the .Strings suffix, and its strings may stand on one line.
  EXPECT_EQ(s->lines->Count(), 2);
  EXPECT_EQ(s->count, 31);
  EXPECT_EQ(s->color, static_cast<int>(0xFF00000F));  // keeps the bit pattern
  // The plus signs are optional between string parts. #$41 is hexadecimal for A, and #1087 becomes
  // two UTF-8 bytes, while #195 in kFullForm gives a single byte.
  EXPECT_EQ(s->caption, "aAb\xD0\xBF");                 // #1087 is U+043F
  EXPECT_DOUBLE_EQ(s->ratio, -150.0);
  s->Free();
}

// An object without a name gets an empty one, so the second child is reached by index. The
// position in brackets after a class name is accepted too.
TEST_F(FormFile, UnnamedObjectsAndChildPositions) {
  const char* text =
      "object TSampleForm\n"
      "  object A: TSample [0]\n"
      "  end\n"
      "  object TSample\n"
      "    Count = 4\n"
      "  end\n"
      "end\n";
  TComponent* form = ReadComponentFromString(text);
  EXPECT_EQ(form->Name(), "");
  ASSERT_EQ(form->ComponentCount(), 2);
  EXPECT_EQ(static_cast<TSample*>(form->Components(1))->count, 4);
  EXPECT_EQ(form->Components(1)->Name(), "");
  form->Free();
}

// With inline, the nested component belongs to the frame and not to the root; under a plain
// object, as with C in the Loaded test, it belongs to the root.
TEST_F(FormFile, InlineComponentsOwnTheirChildren) {
  const char* text =
      "object Form1: TSampleForm\n"
      "  inline Frame1: TSample\n"
      "    Buddy = Inner\n"
      "    Items = <>\n"
      "    object Inner: TSample\n"
      "      Buddy = Frame1\n"
      "      Items = <>\n"
      "    end\n"
      "  end\n"
      "end\n";
  TComponent* form = ReadComponentFromString(text);
  auto* frame = static_cast<TSample*>(form->FindComponent("Frame1"));
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->ComponentState().Contains(csInline));
  auto* inner = static_cast<TSample*>(frame->FindComponent("Inner"));
  ASSERT_NE(inner, nullptr);
  // The form's own lookup does not reach into the frame, so the inner name is visible through the
  // frame alone.
  EXPECT_EQ(form->FindComponent("Inner"), nullptr);
  // Names resolve across the boundary in both directions: the frame finds its child, and the child
  // finds the frame that encloses it.
  EXPECT_EQ(frame->buddy, inner);
  EXPECT_EQ(inner->buddy, frame);
  EXPECT_EQ(WriteComponentToString(form), text);
  form->Free();
}

// The actions are owned by the form but belong to a list, and the text nests them by list. After
// reading, the owner must again be the root, even though the text shows them inside ActionList1.
TEST_F(FormFile, ActionsAreWrittenInsideTheirList) {
  auto* form = new TSampleForm(nullptr);
  form->SetName("Form1");
  auto* list = new TActionList(form);
  list->SetName("ActionList1");
  auto* open = new TAction(form);
  open->SetName("OpenAction");
  open->SetActionList(list);
  open->SetCaption("Open");
  open->SetImageIndex(2);
  auto* close = new TAction(form);
  close->SetName("CloseAction");
  close->SetActionList(list);
  close->SetEnabled(false);
  SetMethodProp(close, "OnExecute", form, "SampleClick");
  const char* expected =
      "object Form1: TSampleForm\n"
      "  object ActionList1: TActionList\n"
      "    object OpenAction: TAction\n"
      "      Caption = 'Open'\n"
      "      ImageIndex = 2\n"
      "    end\n"
      "    object CloseAction: TAction\n"
      "      Enabled = False\n"
      "      OnExecute = SampleClick\n"
      "    end\n"
      "  end\n"
      "end\n";
  EXPECT_EQ(WriteComponentToString(form), expected);
  TComponent* copy = ReadComponentFromString(expected);
  auto* list2 = static_cast<TActionList*>(copy->FindComponent("ActionList1"));
  ASSERT_EQ(list2->ActionCount(), 2);
  EXPECT_EQ(list2->Actions(1)->Name(), "CloseAction");
  EXPECT_EQ(list2->Actions(0)->Owner(), copy);
  // The disabled action came back with its Enabled value, so Execute reports false although a
  // handler is attached.
  EXPECT_TRUE(static_cast<TAction*>(list2->Actions(1))->Execute() == false);  // disabled
  form->Free();
  copy->Free();
}

TEST_F(FormFile, FileRoundTrip) {
  std::string path = ::testing::TempDir() + "/formfile_test.dfm";
  TComponent* form = ReadComponentFromString(kFullForm);
  WriteComponentFile(path, form);
  // The first tree is gone before the file is read, so the final comparison depends on what was
  // written to disk.
  form->Free();
  TComponent* again = ReadComponentFile(path, nullptr);
  EXPECT_EQ(WriteComponentToString(again), kFullForm);
  again->Free();
}

// --- Malformed form files ---------------------------------------------------

struct BadForm {
  const char* text;
  // Matched as a substring, so a case can demand the full position or leave it out.
  const char* message;  // a part of the EReadError message
};

class MalformedFormFile : public ::testing::TestWithParam<BadForm> {
protected:
  void SetUp() override { RegisterSampleClasses(); }
};

// Reading must end in EReadError; another exception type is not caught here and fails the test.
// The live count is compared with the value from before the read, so samples made ahead of the
// error have to be freed by the reader.
TEST_P(MalformedFormFile, RaisesReadErrorWithPositionAndLeaksNothing) {
  const BadForm& bad = GetParam();
  int liveBefore = LiveSamples();
  try {
    TComponent* c = ReadComponentFromString(bad.text);
    c->Free();
    // Reached when the bad text was accepted. The component is freed first, so this failure does
    // not disturb the counts of later cases.
    FAIL() << "no exception for: " << bad.text;
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find(bad.message), std::string::npos) << e.Message();
  }
  EXPECT_EQ(LiveSamples(), liveBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedFormFile,
    ::testing::Values(
        BadForm{"object A: TNoSuchClass\nend\n", "Class TNoSuchClass not found at line 1, column 1: TNoSuchClass"},
        BadForm{"object F: TSampleForm\n  object A: TSample\n    Nope = 1\n  end\nend\n",
                "Property Nope does not exist at line 3, column 5: Nope"},
        BadForm{"object A: TSample\n  Count = 'text'\nend\n", "Invalid property value for Count at line 2, column 11: 'text'"},
        BadForm{"object A: TSample\n  Kind = skThird\nend\n", "Invalid property value for Kind at line 2, column 10: skThird"},
        BadForm{"object A: TSample\n  Options = [soBold, soHuge]\nend\n", "Invalid set element soHuge"},
        BadForm{"object A: TSample\n  Color = clUnknown\nend\n", "at line 2, column 11: clUnknown"},
        BadForm{"object A: TSample\n  Count = 99999999999\nend\n", "Value out of range for Count at line 2"},
        BadForm{"object A: TSample\n  Buddy = Missing\nend\n", "Component Missing not found at line 2, column 11"},
        BadForm{"object A: TSample\n  OnClick = NoHandler\nend\n", "Method NoHandler not found at line 2"},
        BadForm{"object A: TSample\n  Caption = 'open\nend\n", "Unterminated string at line 2, column 13"},
        BadForm{"object A: TSample\n  Count = 1\n", "'end' expected at line 3, column 1: end of text"},
        BadForm{"object A: TSample\n  Data = {0A1}\nend\n", "Odd number of hex digits"},
        BadForm{"object A: TSample\n  Data = {0G}\nend\n", "Invalid binary data at line 2, column 12: G"},
        BadForm{"object A: TSample\nend\nextra", "End of text expected at line 3, column 1: extra"},
        BadForm{"object A: TSample\n  Header.Nope.Color = 1\nend\n", "Property Nope does not exist at line 2"},
        BadForm{"object A: TSample\n  Caption.X = 1\nend\n", "Property Caption has no sub-properties"},
        BadForm{"object F: TSampleForm\n  object A: TSample\n  end\n  object a: TSample\n  end\nend\n",
                "A component named a already exists at line 4, column 3"},
        BadForm{"object F: TSampleForm\n  object 9: TSample\n  end\nend\n", "Identifier expected at line 2, column 10"},
        BadForm{"object A: TSample\n  Items = <\n    item\n      Nope = 1\n    end>\nend\n",
                "Property Nope does not exist at line 4, column 7"},
        BadForm{"object A: TSample\n  Lines.Strings = ( 'a' 2 )\nend\n", "String expected in Lines.Strings at line 2, column 25"},
        BadForm{"object F: TSampleForm\n  inherited Gone: TSample\n  end\nend\n", "Ancestor component Gone not found"},
        BadForm{"", "'object' expected at line 1, column 1"},
        BadForm{"object A: TSample\n  Extras = 5\nend\n", "List expected at line 2, column 12: 5"}));

// New1 is complete when the unknown name Nobody makes the read fail, so there is finished work to
// undo. The caller's form and Kept must come through it.
TEST_F(FormFile, FailedReadIntoExistingFormFreesOnlyWhatItMade) {
  auto* form = new TSampleForm(nullptr);
  auto* kept = new TSample(form);
  kept->SetName("Kept");
  // Taken after Kept was made, so an equal count later means that both new samples are gone and
  // Kept is still there.
  int liveBefore = LiveSamples();
  const char* text =
      "object Form1: TSampleForm\n"
      "  object New1: TSample\n"
      "  end\n"
      "  object New2: TSample\n"
      "    Buddy = Nobody\n"
      "  end\n"
      "end\n";
  EXPECT_THROW(ReadComponentFromString(text, form), EReadError);
  EXPECT_EQ(LiveSamples(), liveBefore);
  EXPECT_EQ(form->ComponentCount(), 1);
  // A failed read has to clear its state flags as well; otherwise the surviving components would
  // look as if they were still loading.
  EXPECT_FALSE(form->ComponentState().Contains(csLoading));
  EXPECT_FALSE(kept->ComponentState().Contains(csReading));
  form->Free();
}

TEST_F(FormFile, DeepNestingIsRefused) {
  std::string text = "object A: TSample\n  Extras = ";
  for (int i = 0; i < 500; ++i) text += "(";
  EXPECT_THROW(ReadComponentFromString(text), EReadError);
}

// --- Class registry ---------------------------------------------------------

namespace {
// Used by the registry test alone, which relies on the name being unknown when it starts.
class TRegistered : public TComponent {
  KX_CLASS(TRegistered, TComponent)
public:
  using TComponent::TComponent;
};
// A persistent class that is not a component, for the cases where the registry has to tell the two
// apart.
class TUnnamedItem : public TCollectionItem {
  KX_CLASS(TUnnamedItem, TCollectionItem)
public:
  explicit TUnnamedItem(TCollection* c) : TCollectionItem(c) {}
};
}  // namespace

// The registry is shared by the whole process, so TRegistered is taken out again at the end; the
// first check would fail on a repeated run if it stayed.
TEST(ClassRegistry, RegisterFindAliasAndRemove) {
  EXPECT_EQ(GetClass("TRegistered"), nullptr);
  try {
    // GetClass answers an unknown name with null, FindClass with an exception that carries the
    // name.
    FindClass("TRegistered");
    FAIL();
  } catch (const EClassNotFound& e) {
    EXPECT_EQ(e.Message(), "Class TRegistered not found");
  }
  RegisterClass(TRegistered::StaticClass());
  // Lookup ignores case.
  EXPECT_EQ(GetClass("tregistered"), TRegistered::StaticClass());
  EXPECT_EQ(GetClass("TComponent"), TComponent::StaticClass());  // ancestors come along
  RegisterClassAlias(TRegistered::StaticClass(), "TOldName");
  EXPECT_EQ(FindClass("TOldName"), TRegistered::StaticClass());
  auto* owner = new TComponent(nullptr);
  TComponent* made = CreateComponent("TOldName", owner);
  // The alias serves for lookup only; the object made through it reports its real class name.
  EXPECT_STREQ(made->ClassName(), "TRegistered");
  EXPECT_EQ(made->Owner(), owner);
  // Another class under a taken name is refused.
  EXPECT_THROW(RegisterClassAlias(TUnnamedItem::StaticClass(), "TRegistered"), EFilerError);
  // An item class is registered but cannot be made as a component.
  RegisterClass(TUnnamedItem::StaticClass());
  EXPECT_THROW(CreateComponent("TUnnamedItem", owner), EClassNotFound);
  UnRegisterClass(TRegistered::StaticClass());
  EXPECT_EQ(GetClass("TRegistered"), nullptr);
  // Removing a class takes its aliases along, so no old name leads to it afterwards.
  EXPECT_EQ(GetClass("TOldName"), nullptr);
  // The owner frees the component made above, so it needs no Free of its own.
  owner->Free();
}

// ---- Hiding inherited properties -------------------------------------------

namespace {

// A sample that no longer publishes Width and Caption; its descendant adds
// a property of its own and inherits the hiding.
class TNarrowSample : public TSample {
  KX_CLASS(TNarrowSample, TSample)
public:
  explicit TNarrowSample(TComponent* AOwner) : TSample(AOwner) {}
  static void DeclareProperties(TPropertyList& p) {
    p.Hide("Width");
    p.Hide("caption");  // names compare without case
  }

protected:
  ~TNarrowSample() override = default;
};

// Declares nothing but Depth, so the absence of Width and Caption here has to come from the
// parent's property list.
class TNarrowerSample : public TNarrowSample {
  KX_CLASS(TNarrowerSample, TNarrowSample)
public:
  explicit TNarrowerSample(TComponent* AOwner) : TNarrowSample(AOwner) {}
  static void DeclareProperties(TPropertyList& p) { p.Integer("Depth", &TNarrowerSample::depth, &TNarrowerSample::depth, 0); }
  int depth = 0;

protected:
  ~TNarrowerSample() override = default;
};

// The name passed to Hide matches no inherited property. The mistake surfaces when the property
// list is built, which the last test of this group triggers through GetPropertyList.
class TMisspeltSample : public TSample {
  KX_CLASS(TMisspeltSample, TSample)
public:
  explicit TMisspeltSample(TComponent* AOwner) : TSample(AOwner) {}
  static void DeclareProperties(TPropertyList& p) { p.Hide("Widht"); }

protected:
  ~TMisspeltSample() override = default;
};

// Runs the base setup first, which registers the sample classes and clears the log, and then adds
// the two narrowed classes so that texts can name them.
struct HiddenProperty : FormFile {
  void SetUp() override {
    FormFile::SetUp();
    RegisterClasses({TNarrowSample::StaticClass(), TNarrowerSample::StaticClass()});
  }
};

TEST_F(HiddenProperty, IsNeitherListedNorFoundButStaysInTheBase) {
  for (TClass Cls : {TNarrowSample::StaticClass(), TNarrowerSample::StaticClass()}) {
    EXPECT_EQ(GetPropInfo(Cls, "Width"), nullptr) << Cls->name;
    EXPECT_EQ(GetPropInfo(Cls, "Caption"), nullptr) << Cls->name;
    EXPECT_NE(GetPropInfo(Cls, "Count"), nullptr) << Cls->name;
    // The lookup by name and the full list are separate ways to reach a property, so the list is
    // searched as well.
    for (const TPropInfo* P : GetPropList(Cls)) EXPECT_NE(P->Name(), "Width") << Cls->name;
  }
  EXPECT_NE(GetPropInfo(TNarrowerSample::StaticClass(), "Depth"), nullptr);
  EXPECT_NE(GetPropInfo(TSample::StaticClass(), "Width"), nullptr) << "the base still publishes it";
  // The difference of two stands for Width and Caption: TNarrowSample hides these and adds none of
  // its own.
  EXPECT_EQ(GetPropList(TNarrowSample::StaticClass()).size() + 2, GetPropList(TSample::StaticClass()).size());
}

// Hiding affects streaming, not the C++ fields, so the test can still set width and caption
// directly and then show that their values do not travel.
TEST_F(HiddenProperty, IsNotWrittenAndTheRestSurvivesARoundTrip) {
  auto* Owner = new TSampleForm(nullptr);
  Owner->SetName("Form1");
  auto* Narrow = new TNarrowerSample(Owner);
  Narrow->SetName("Narrow");
  Narrow->width = 250;  // would be written by a TSample
  Narrow->caption = "hidden";
  Narrow->count = 4;
  Narrow->depth = 2;
  const std::string Text = WriteComponentToString(Owner);
  EXPECT_EQ(Text.find("Width"), std::string::npos) << Text;
  // The search covers the whole text. It works because the form's own caption is empty and
  // therefore not written either.
  EXPECT_EQ(Text.find("Caption"), std::string::npos) << Text;
  EXPECT_NE(Text.find("Count = 4"), std::string::npos) << Text;
  EXPECT_NE(Text.find("Depth = 2"), std::string::npos) << Text;
  TComponent* Copy = ReadComponentFromString(Text);
  auto* Read = static_cast<TNarrowerSample*>(Copy->FindComponent("Narrow"));
  ASSERT_NE(Read, nullptr);
  EXPECT_EQ(Read->count, 4);
  EXPECT_EQ(Read->depth, 2);
  EXPECT_EQ(Read->width, 100) << "not streamed: the constructor's value";
  EXPECT_EQ(Read->caption, "");
  // Both trees give the same text although their hidden fields differ: 250 and 100 for width.
  EXPECT_EQ(WriteComponentToString(Copy), Text);
  Copy->Free();
  Owner->Free();
}

// To the reader a hidden property is the same as an unknown one. Older texts that still set it
// fail with the usual message and are not silently accepted.
TEST_F(HiddenProperty, AFormFileThatSetsItIsRefused) {
  const char* Text = R"(object Form1: TSampleForm
  object Narrow: TNarrowSample
    Width = 250
  end
end
)";
  try {
    ReadComponentFromString(Text);
    FAIL() << "read a hidden property";
  } catch (const EReadError& E) {
    EXPECT_NE(std::string(E.what()).find("Property Width does not exist"), std::string::npos) << E.what();
  }
}

TEST_F(HiddenProperty, HidingANameNoBasePublishesRaises) {
  EXPECT_THROW(GetPropertyList(TMisspeltSample::StaticClass()), EPropertyError);
}

}  // namespace

namespace {

// A collection with a setting of its own, held by a component.
class TSettingItem : public TCollectionItem {
  KX_CLASS(TSettingItem, TCollectionItem)
public:
  explicit TSettingItem(TCollection* Collection) : TCollectionItem(Collection) {}
  static void DeclareProperties(TPropertyList& p) { p.Integer("Value", &TSettingItem::Value, &TSettingItem::Value, 0); }
  int Value = 0;
};

// The constructor fixes the item class, so Add creates TSettingItem objects and the test can cast
// what it returns.
class TSettingCollection : public TCollection {
  KX_CLASS(TSettingCollection, TCollection)
public:
  TSettingCollection() : TCollection(TSettingItem::StaticClass()) {}
  static void DeclareProperties(TPropertyList& p) {
    // The default has to agree with the initializer of RowHeight, since a height of 20 is left out
    // of the text and must come from the constructor on reading.
    p.Integer("RowHeight", &TSettingCollection::RowHeight, &TSettingCollection::RowHeight, 20);
  }
  int RowHeight = 20;
};

// Owns Rows from construction to destruction. The setter copies into the existing collection, so
// the pointer never changes hands.
class TSettingHolder : public TComponent {
  KX_CLASS(TSettingHolder, TComponent)
public:
  explicit TSettingHolder(TComponent* AOwner) : TComponent(AOwner) {}
  ~TSettingHolder() override { Rows->Free(); }
  static void DeclareProperties(TPropertyList& p) {
    p.Collection("Rows", [](TSettingHolder* H) { return H->Rows; },
                 [](TSettingHolder* H, TSettingCollection* V) { H->Rows->Assign(V); });
  }
  TSettingCollection* Rows = new TSettingCollection();
};

}  // namespace

// The collection's own published settings travel with its items.
TEST(FormFileCollections, ACollectionsOwnPropertiesRoundTrip) {
  // TSettingHolder is not registered by these tests, so the text is read into a holder made here
  // instead of one created from its class name.
  TSettingHolder* Source = new TSettingHolder(nullptr);
  Source->SetName("Holder");
  Source->Rows->RowHeight = 31;
  static_cast<TSettingItem*>(Source->Rows->Add())->Value = 5;
  const std::string Text = WriteComponentToString(Source);
  // The setting is written under a dotted path, like a property of a nested object, next to the
  // list of items.
  EXPECT_NE(Text.find("Rows.RowHeight = 31"), std::string::npos) << Text;
  TSettingHolder* Copy = new TSettingHolder(nullptr);
  ReadComponentFromString(Text, Copy);
  EXPECT_EQ(Copy->Rows->RowHeight, 31);
  // Asserted before the item is used, since index 0 needs an item to be there.
  ASSERT_EQ(Copy->Rows->Count(), 1);
  EXPECT_EQ(static_cast<TSettingItem*>(Copy->Rows->Items(0))->Value, 5);
  // Back at its default, the setting must vanish from the text; the search covers the whole
  // output, so the path prefix does not matter.
  Copy->Rows->RowHeight = 20;
  EXPECT_EQ(WriteComponentToString(Copy).find("RowHeight"), std::string::npos) << "a default is not written";
  Source->Free();
  Copy->Free();
}
