/*
 * Pins down how TStringList keeps strings with their attached objects, sorts them, converts them
 * to and from text, and reports changes. Items copies a list into a vector so that a case can
 * compare the whole content at once, and the parameterised fixtures feed tables of input and
 * expected result. Several cases read the list again after an exception, since a refused call must
 * not disturb it. The update cases follow a batch from BeginUpdate to EndUpdate, where the two
 * events come once, at the outermost ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "vcl/rtl/StringList.h"
#include "vcl/rtl/Streams.h"
#include "vcl/rtl/SysUtils.h"

namespace {

std::vector<std::string> Items(const TStrings& list) {
  std::vector<std::string> result;
  for (int i = 0; i < list.Count(); ++i) result.push_back(list[i]);
  return result;
}

using Lines = std::vector<std::string>;

// The caller owns the list and must release it with Free.
TStringList* Make(std::initializer_list<const char*> strings) {
  auto* list = new TStringList;
  for (const char* s : strings) list->Add(s);
  return list;
}

class TTag : public TObject {};

class TPlainPersistent : public TPersistent {
  KX_CLASS(TPlainPersistent, TPersistent)
public:
  ~TPlainPersistent() override = default;
};

// A persistent that knows how to fill a string list (the AssignTo side).
class TWordsSource : public TPersistent {
  KX_CLASS(TWordsSource, TPersistent)
public:
  ~TWordsSource() override = default;
  // Reached from Assign on a string list: the target hands itself over as Dest and the source
  // fills it. SetCommaText replaces what Dest held, and ObjectAs raises if Dest is no TStrings.
  void AssignTo(TPersistent* Dest) override {
    auto* strings = ObjectAs<TStrings>(Dest);
    strings->SetCommaText("alpha,beta");
  }
};

TEST(StringList, StringsWithObjects) {
  TStringList list;
  // These live on the stack, so the list may refer to them but must not free them.
  TTag tag1, tag2;
  list.AddObject("one", &tag1);
  list.Add("two");
  list.InsertObject(1, "between", &tag2);
  EXPECT_EQ(Items(list), (Lines{"one", "between", "two"}));
  EXPECT_EQ(list.Objects(0), &tag1);
  EXPECT_EQ(list.Objects(1), &tag2);
  EXPECT_EQ(list.Objects(2), nullptr);
  EXPECT_EQ(list.IndexOfObject(&tag2), 1);
  list.Put(0, "ONE");  // keeps the object
  EXPECT_EQ(list.Objects(0), &tag1);
  list.Exchange(0, 2);
  EXPECT_EQ(Items(list), (Lines{"two", "between", "ONE"}));
  EXPECT_EQ(list.Objects(2), &tag1);
  // Takes "ONE" out and puts it in front; the others shift and keep their order, unlike with
  // Exchange. The object travels with its string.
  list.Move(2, 0);
  EXPECT_EQ(Items(list), (Lines{"ONE", "two", "between"}));
  EXPECT_EQ(list.Objects(0), &tag1);
  list.Delete(1);
  EXPECT_EQ(Items(list), (Lines{"ONE", "between"}));
  EXPECT_EQ(list.IndexOf("one"), 0);  // not case-sensitive by default
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf("one"), -1);
}

TEST(StringList, BadIndexesRaiseStringListError) {
  TStringList list;
  list.Add("a");
  try {
    list.Get(1);
    FAIL() << "no exception";
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "List index out of bounds (1)");
  }
  EXPECT_THROW(list.Delete(-1), EStringListError);
  EXPECT_THROW(list.Insert(3, "x"), EStringListError);
  EXPECT_THROW(list.Objects(2), EStringListError);
  EXPECT_THROW(list.Exchange(0, 1), EStringListError);
  // The target of a move must be an existing index as well; with one item, 1 is already past the
  // end.
  EXPECT_THROW(list.Move(0, 1), EStringListError);
}

struct SortedCase {
  TDuplicates duplicates;
  bool caseSensitive;
  Lines added;
  Lines expected;
};

class SortedAdding : public ::testing::TestWithParam<SortedCase> {};

TEST_P(SortedAdding, PlacesByOrderAndAppliesDuplicates) {
  const SortedCase& c = GetParam();
  TStringList list;
  // The three settings are made while the list is empty, so they govern every Add from the first.
  list.SetSorted(true);
  list.SetDuplicates(c.duplicates);
  list.SetCaseSensitive(c.caseSensitive);
  for (const std::string& s : c.added) list.Add(s);
  EXPECT_EQ(Items(list), c.expected);
}

// With dupIgnore the first form stays, so "apple" is dropped after "Apple". With dupAccept the
// newcomer goes before its equal. When case counts, "B" sorts before "a" and only the second "b"
// is a duplicate. In the last row the accented words differ just in case, so they are equal, and
// they sort after "zz".
INSTANTIATE_TEST_SUITE_P(
    Duplicates, SortedAdding,
    ::testing::Values(
        SortedCase{dupIgnore, false, {"pear", "Apple", "fig", "apple"}, {"Apple", "fig", "pear"}},
        SortedCase{dupAccept, false, {"pear", "Apple", "fig", "apple"}, {"apple", "Apple", "fig", "pear"}},
        SortedCase{dupIgnore, true, {"b", "B", "a", "b"}, {"B", "a", "b"}},
        SortedCase{dupIgnore, false, {"\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", "zz"},
                   {"zz", "\xC3\xA9t\xC3\xA9"}}));

TEST(StringList, SortedListRefusesDuplicatesAndPositionalChanges) {
  TStringList list;
  list.SetSorted(true);
  list.SetDuplicates(dupError);
  list.Add("b");
  list.Add("a");
  try {
    list.Add("B");
    FAIL() << "no exception";
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "String list does not allow duplicates");
  }
  try {
    // Refused although "c" is no duplicate: in a sorted list the order alone decides the place, so
    // Insert and Put both raise.
    list.Insert(0, "c");
    FAIL() << "no exception";
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message(), "Operation not allowed on sorted list");
  }
  EXPECT_THROW(list.Put(0, "z"), EStringListError);
  EXPECT_EQ(Items(list), (Lines{"a", "b"}));
}

TEST(StringList, FindOnASortedList) {
  TStringList list;
  list.SetSorted(true);
  list.SetDuplicates(dupAccept);
  // The list ends up as b, b, d, f, so "c" belongs at 2 and "z" at 4, which equals Count.
  for (const char* s : {"d", "b", "b", "f"}) list.Add(s);
  int index = -1;
  EXPECT_TRUE(list.Find("B", index));
  EXPECT_EQ(index, 0);  // the first of the equal ones
  EXPECT_FALSE(list.Find("c", index));
  EXPECT_EQ(index, 2);  // where it would go
  EXPECT_FALSE(list.Find("z", index));
  EXPECT_EQ(index, 4);
  EXPECT_EQ(list.IndexOf("f"), 3);
  EXPECT_EQ(list.IndexOf("e"), -1);
}

TEST(StringList, SortAndCustomSortAreStable) {
  // The deleter calls Free, so the list is released on every way out of the test.
  std::unique_ptr<TStringList, void (*)(TStringList*)> list(Make({"b2", "a1", "B2", "a2", "B1"}),
                                                            [](TStringList* l) { l->Free(); });
  list->Sort();  // case-insensitive: "b2" and "B2" are equal and keep their order
  EXPECT_EQ(Items(*list), (Lines{"a1", "a2", "B1", "b2", "B2"}));
  // By the digit only; equal digits keep their order.
  list->CustomSort([](TStringList* l, int a, int b) { return l->Get(a)[1] - l->Get(b)[1]; });
  // The digits were 1, 2, 1, 2, 2, so a1 and B1 come first and a2, b2, B2 follow in their former
  // order.
  EXPECT_EQ(Items(*list), (Lines{"a1", "B1", "a2", "b2", "B2"}));
  list->SetSorted(true);
  EXPECT_EQ(Items(*list), (Lines{"a1", "a2", "B1", "b2", "B2"}));
  list->CustomSort([](TStringList*, int, int) { return -1; });  // a sorted list stays as it is
  EXPECT_EQ(Items(*list), (Lines{"a1", "a2", "B1", "b2", "B2"}));
}

TEST(StringList, ChangingCaseSensitivityResortsASortedList) {
  TStringList list;
  list.SetSorted(true);
  list.SetDuplicates(dupAccept);
  for (const char* s : {"b", "A", "a", "B"}) list.Add(s);
  // Until here the order is a, A, B, b. It no longer fits once case counts, so the setter has to
  // sort again.
  list.SetCaseSensitive(true);
  EXPECT_EQ(Items(list), (Lines{"A", "B", "a", "b"}));
}

TEST(StringList, NamesAndValues) {
  TStringList list;
  list.SetText("Name=Ann\nAge = 7\nplain\nEmpty=\nUrl=a=b\n");
  EXPECT_EQ(list.Names(0), "Name");
  // The name is whatever stands before the first separator, blanks included. A line without a
  // separator has neither name nor value, and "Url=a=b" keeps its second '=' in the value.
  EXPECT_EQ(list.Names(1), "Age ");
  EXPECT_EQ(list.Names(2), "");
  EXPECT_EQ(list.Values("name"), "Ann");
  EXPECT_EQ(list.Values("Url"), "a=b");
  EXPECT_EQ(list.Values("plain"), "");
  EXPECT_EQ(list.Values("Empty"), "");
  EXPECT_EQ(list.ValueFromIndex(4), "a=b");
  EXPECT_EQ(list.ValueFromIndex(2), "");
  EXPECT_EQ(list.IndexOfName("EMPTY"), 3);

  list.SetValues("Name", "Bob");
  list.SetValues("New", "1");
  list.SetValues("Url", "");  // an empty value removes the pair
  // "Empty=" stays, because only setting an empty value removes a pair; one that was loaded that
  // way is kept.
  EXPECT_EQ(Items(list), (Lines{"Name=Bob", "Age = 7", "plain", "Empty=", "New=1"}));
  list.SetValueFromIndex(0, "Cy");
  EXPECT_EQ(list[0], "Name=Cy");

  list.SetNameValueSeparator(':');
  list.Add("k:v");
  EXPECT_EQ(list.Values("k"), "v");
}

TEST(StringList, ValuesOnASortedListKeepItSorted) {
  TStringList list;
  list.SetSorted(true);
  TTag tag;
  list.AddObject("b=2", &tag);
  list.Add("c=3");
  // Put raises on a sorted list, so SetValues needs another way to change the pair, and it must
  // carry the object along. Adding "a=1" then moves "b=9" and its tag to index 1.
  list.SetValues("b", "9");
  list.SetValues("a", "1");
  EXPECT_EQ(Items(list), (Lines{"a=1", "b=9", "c=3"}));
  EXPECT_EQ(list.Objects(1), &tag);
}

struct TextCase {
  const char* text;
  Lines lines;
};

class TextReading : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextReading, SplitsAtEveryKindOfLineBreak) {
  TStringList list;
  list.SetText(GetParam().text);
  EXPECT_EQ(Items(list), GetParam().lines);
}

// A break ends a line rather than separating two: "a\n" is one line, "\n" is one empty line and ""
// is none. "\r\n" counts as one break, but "\n\r" as two, which gives an empty second line.
INSTANTIATE_TEST_SUITE_P(
    LineBreaks, TextReading,
    ::testing::Values(TextCase{"", {}}, TextCase{"a", {"a"}}, TextCase{"a\n", {"a"}},
                      TextCase{"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
                      TextCase{"\n", {""}}, TextCase{"a\n\nb\n", {"a", "", "b"}},
                      TextCase{"a\r\n\r\n", {"a", ""}}, TextCase{"a\n\r", {"a", ""}}));

TEST(StringList, TextEndsEveryLineWithLineBreak) {
  TStringList list;
  list.Add("a");
  list.Add("b");
  EXPECT_EQ(list.Text(), "a\nb\n");
  list.SetLineBreak("\r\n");
  EXPECT_EQ(list.Text(), "a\r\nb\r\n");
  TStringList empty;
  EXPECT_EQ(empty.Text(), "");
}

struct CommaCase {
  Lines lines;
  const char* text;
};

class CommaTextWriting : public ::testing::TestWithParam<CommaCase> {};

TEST_P(CommaTextWriting, QuotesWhatNeedsIt) {
  TStringList list;
  for (const std::string& s : GetParam().lines) list.Add(s);
  EXPECT_EQ(list.CommaText(), GetParam().text);
  TStringList back;
  back.SetCommaText(list.CommaText());
  EXPECT_EQ(Items(back), GetParam().lines) << "round trip";
}

// An item with a blank, tab, comma or quote is quoted, and quotes inside it are doubled. A single
// empty item is written as a pair of quotes, since empty text means no items; between others it
// can stay bare, as a,,b reads back as three.
INSTANTIATE_TEST_SUITE_P(
    Quoting, CommaTextWriting,
    ::testing::Values(CommaCase{{}, ""}, CommaCase{{"a", "b"}, "a,b"},
                      CommaCase{{"a b", "c"}, "\"a b\",c"}, CommaCase{{"x,y"}, "\"x,y\""},
                      CommaCase{{"say \"hi\""}, "\"say \"\"hi\"\"\""}, CommaCase{{""}, "\"\""},
                      CommaCase{{"a", "", "b"}, "a,,b"}, CommaCase{{"tab\there"}, "\"tab\there\""}));

struct DelimitedCase {
  const char* text;
  bool strict;
  Lines lines;
};

class DelimitedReading : public ::testing::TestWithParam<DelimitedCase> {};

TEST_P(DelimitedReading, SplitsAsTheFrameworkDoes) {
  TStringList list;
  list.SetDelimiter(';');
  list.SetQuoteChar('\'');
  list.SetStrictDelimiter(GetParam().strict);
  list.SetDelimitedText(GetParam().text);
  EXPECT_EQ(Items(list), GetParam().lines);
}

// Unless strict, blanks separate items too and are dropped around a delimiter, so "  a b ; c "
// gives three; strict splits at ';' alone. A trailing delimiter adds an empty item, an open quote
// runs to the end of the text, and what follows a closing quote starts a new item.
INSTANTIATE_TEST_SUITE_P(
    Splitting, DelimitedReading,
    ::testing::Values(DelimitedCase{"a;b", false, {"a", "b"}},
                      DelimitedCase{"  a b ; c ", false, {"a", "b", "c"}},
                      DelimitedCase{"a b;c", true, {"a b", "c"}},
                      DelimitedCase{"'x; y';z", false, {"x; y", "z"}},
                      DelimitedCase{"'it''s'", false, {"it's"}},
                      DelimitedCase{"a;", false, {"a", ""}},
                      DelimitedCase{"a;;b", false, {"a", "", "b"}},
                      DelimitedCase{"'open", false, {"open"}},
                      DelimitedCase{"'q'rest;n", false, {"q", "rest", "n"}}));

TEST(StringList, EmptyItemsSurviveABlankDelimiter) {
  TStringList list;
  list.SetDelimiter(' ');
  for (const char* s : {"a", "", "b"}) list.Add(s);
  // Blanks in a row would not read back as an empty item here, so it has to be quoted.
  EXPECT_EQ(list.DelimitedText(), "a \"\" b");
  TStringList back;
  back.SetDelimiter(' ');
  back.SetDelimitedText(list.DelimitedText());
  EXPECT_EQ(Items(back), (Lines{"a", "", "b"}));
}

TEST(StringList, DelimitedTextUsesDelimiterAndQuote) {
  TStringList list;
  list.SetDelimiter('|');
  list.SetQuoteChar('\'');
  list.Add("a|b");
  list.Add("c");
  EXPECT_EQ(list.DelimitedText(), "'a|b'|c");
  // CommaText keeps to the comma and double quote whatever Delimiter and QuoteChar are, so "a|b"
  // needs no quotes.
  EXPECT_EQ(list.CommaText(), "a|b,c");
}

TEST(StringList, UpdatesNestAndNotifyOnceAtTheOutermostEnds) {
  TStringList list;
  std::vector<std::string> events;
  // Both handlers record Count when called, which shows that one runs before the change and the
  // other after it.
  list.SetOnChanging([&](TObject* sender) {
    EXPECT_EQ(sender, &list);
    events.push_back("changing:" + std::to_string(list.Count()));
  });
  list.SetOnChange([&](TObject*) { events.push_back("change:" + std::to_string(list.Count())); });

  list.Add("a");
  EXPECT_EQ(events, (Lines{"changing:0", "change:1"}));

  events.clear();
  // OnChanging comes with the first BeginUpdate, at count 1, and OnChange with the last EndUpdate,
  // at 1 + 2 - 1 = 2. The inner pair and the changes between stay silent.
  list.BeginUpdate();
  list.BeginUpdate();
  list.Add("b");
  list.Add("c");
  list.EndUpdate();
  EXPECT_EQ(list.UpdateCount(), 1);
  list.Delete(0);
  list.EndUpdate();
  EXPECT_EQ(events, (Lines{"changing:1", "change:2"}));
  EXPECT_EQ(list.UpdateCount(), 0);

  events.clear();
  list.SetText("x\ny\nz");  // one batch, however many lines
  EXPECT_EQ(events, (Lines{"changing:2", "change:3"}));

  events.clear();
  list.EndUpdate();  // unbalanced: ignored
  EXPECT_TRUE(events.empty());
}

TEST(StringList, UpdateStaysBalancedWhenTheBatchRaises) {
  TStringList list;
  list.SetSorted(true);
  list.SetDuplicates(dupError);
  list.Add("a");
  TStringList source;
  source.Add("a");
  // The duplicate raises in the middle of the batch; an update count left at 1 would hold back
  // later events.
  EXPECT_THROW(list.AddStrings(&source), EStringListError);
  EXPECT_EQ(list.UpdateCount(), 0);
}

TEST(StringList, AssignAddStringsAndEquals) {
  TStringList source;
  TTag tag;
  source.AddObject("x", &tag);
  source.Add("y");
  source.SetDelimiter(';');
  TStringList target;
  target.Add("old");
  target.Assign(&source);
  EXPECT_EQ(Items(target), (Lines{"x", "y"}));
  EXPECT_EQ(target.Objects(0), &tag);
  EXPECT_EQ(target.Delimiter(), ';');
  EXPECT_TRUE(target.Equals(&source));
  target.AddStrings(&source);
  EXPECT_EQ(Items(target), (Lines{"x", "y", "x", "y"}));
  EXPECT_FALSE(target.Equals(&source));
  // Clearing the target before copying would empty the source as well, as they are the same list.
  target.Assign(&target);  // itself: unchanged
  EXPECT_EQ(target.Count(), 4);

  TPlainPersistent notStrings;
  try {
    target.Assign(&notStrings);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TPlainPersistent to a TStringList");
  }
  EXPECT_THROW(target.Assign(nullptr), EConvertError);
  EXPECT_EQ(target.Count(), 4);
}

TEST(StringList, AssignLetsOtherSourcesAssignThemselves) {
  TWordsSource source;
  TStringList target;
  target.Add("old");
  target.Assign(&source);
  EXPECT_EQ(Items(target), (Lines{"alpha", "beta"}));
}

TEST(StringList, SavesAndLoadsFilesAndStreams) {
  TempDir dir;
  TStringList list;
  list.Add("first");
  // The literal is split because 'b' and 'e' are hex digits and would be read as part of the \xBC
  // escape.
  list.Add("\xC3\xBC" "ber");
  list.SaveToFile(dir.File("l.txt"));
  EXPECT_EQ(TempDir::Read(dir.File("l.txt")), "first\n\xC3\xBC" "ber\n");

  // Neither the UTF-8 byte order mark nor the '\r' characters may end up in the items.
  TempDir::Write(dir.File("dos.txt"), "\xEF\xBB\xBFone\r\ntwo\r\n");
  TStringList loaded;
  loaded.LoadFromFile(dir.File("dos.txt"));
  EXPECT_EQ(Items(loaded), (Lines{"one", "two"}));

  TStringStream stream("skip|a\nb");
  stream.SetPosition(5);  // loading starts at the stream's position
  loaded.LoadFromStream(&stream);
  EXPECT_EQ(Items(loaded), (Lines{"a", "b"}));
  TStringStream out;
  loaded.SaveToStream(&out);
  EXPECT_EQ(out.DataString(), "a\nb\n");

  // A file that cannot be opened must leave the earlier items in place.
  EXPECT_THROW(loaded.LoadFromFile(dir.File("missing")), EFOpenError);
  EXPECT_EQ(Items(loaded), (Lines{"a", "b"}));
}

TEST(StringList, IsATObjectWithItsClassName) {
  TStringList* list = new TStringList;
  TObject* object = list;
  EXPECT_STREQ(object->ClassName(), "TStringList");
  EXPECT_TRUE(object->InheritsFrom(TStrings::StaticClass()));
  object->Free();
}

}  // namespace

TEST(StringList, AnOnChangeThatRaisesAtTheEndOfAnUpdateReachesTheCaller) {
  auto* list = new TStringList();
  list->Add("old");
  auto* other = new TStringList();
  other->Add("a");
  other->Add("b");
  int changes = 0;
  list->SetOnChange([&](TObject*) {
    ++changes;
    throw EInvalidOperation("refresh failed");
  });
  // OnChange raises from the EndUpdate that closes the batch, after both strings are in. The
  // caller sees the exception, yet the count is back at 0 and the list holds 1 + 2 = 3 items.
  // SetText behaves the same way, leaving its 2 new lines.
  EXPECT_THROW(list->AddStrings(other), EInvalidOperation);
  EXPECT_EQ(changes, 1) << "one change at the end of the update";
  EXPECT_EQ(list->UpdateCount(), 0);
  EXPECT_EQ(list->Count(), 3);
  EXPECT_THROW(list->SetText("x\ny"), EInvalidOperation);
  EXPECT_EQ(list->UpdateCount(), 0);
  EXPECT_EQ(list->Count(), 2);
  // A failure inside the update goes on as it is; the closing step then
  // raising too does not replace it.
  EXPECT_THROW(list->Exchange(0, 9), EStringListError);
  EXPECT_EQ(list->UpdateCount(), 0);
  // Removed first, so that nothing during the release can call a handler that throws.
  list->SetOnChange(nullptr);
  list->Free();
  other->Free();
}
