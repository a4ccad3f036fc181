// The markup of the formatted label: caption preparation, plain text, tag
// sets, attributes, colour runs and the links a calculate pass builds.
#include "KxLabelTestSupport.h"

using kxlabeltest::LabelTest;

namespace {

// Gives a label captions with markup and compares what it derives from them: prepared caption,
// plain text, a tag set per character, font colour runs and links. Tests of the text alone call
// PrepareCaption; those that look at tag sets, runs or links call Layout first, which runs ReInit.
// Positions start at 1, and a run or link ends at the position after its last character. The case
// tables reuse one label, so a result must not depend on the previous caption.
class MarkupTest : public LabelTest {
protected:
  // Tag set of every plain position, as a string of tag letters per
  // character ("b", "bi", "a", "f", "r" for a break, "-" for none).
  static std::string Tags(TKxCustomLabel* L) {
    std::string Out;
    for (int P = 1; P <= static_cast<int>(L->GetLabelText().size()); ++P) {
      const TKxHtmlTagSet S = L->TagSetAt(P);
      std::string One;
      if (S.Contains(tagB)) One += 'b';
      if (S.Contains(tagI)) One += 'i';
      if (S.Contains(tagA)) One += 'a';
      if (S.Contains(tagFont)) One += 'f';
      if (S.Contains(tagBr)) One += 'r';
      // The space after an entry keeps neighbours apart: "bi b " is two characters, the first bold
      // and italic, the second bold. Expected strings therefore end in a space too.
      Out += (One.empty() ? "-" : One) + " ";
    }
    return Out;
  }
};

TEST_F(MarkupTest, PreparingJoinsLinesSeparatesBreaksAndTurnsTabsToSpaces) {
  struct Case {
    const char* Caption;
    const char* Prepared;
    const char* Plain;
  };
  // A \x01 goes between two adjacent breaks and survives into the plain text, so three breaks in a
  // row leave two of them. A "<" that is never closed swallows the rest of the plain text, while a
  // lone ">" stays. The literal is split before b because \x01b would be read as one hex escape.
  const Case Cases[] = {
      {"one\r\ntwo", "onetwo", "onetwo"},
      {"one\ntwo\rthree", "onetwothree", "onetwothree"},
      {"a<br><br>b", "a<br>\x01<br>b", "a\x01" "b"},
      {"a<BR><br><Br>b", "a<br>\x01<br>\x01<br>b", "a\x01\x01" "b"},
      {"a\tb", "a b", "a b"},
      {"1 < 2", "1 < 2", "1 "},
      {"x > y & z", "x > y & z", "x > y & z"},
      {"<b>bold</b> <i>it</i>", "<b>bold</b> <i>it</i>", "bold it"},
  };
  TKxLabel* L = NewLabel("");
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Caption);
    L->SetCaption(C.Caption);
    L->PrepareCaption();
    EXPECT_EQ(L->PreparedCaption(), C.Prepared);
    EXPECT_EQ(L->GetLabelText(), C.Plain);
  }
}

TEST_F(MarkupTest, TagsSetFlagsWithoutNesting) {
  struct Case {
    const char* Caption;
    const char* Tags;
  };
  // The first letter can be enough: big counts as b, img as i, abbr as a. A bare font tag sets no
  // flag. Flags are not counted, so one closing tag undoes two opening ones, and </br> ends bold.
  // A break is marked on the character after it: "a<br>bc" gives "- r - ".
  const Case Cases[] = {
      {"<B>x</B>y", "b - "},
      {"<b><b>x</b>y", "b - "},
      {"<big>x", "b "},
      {"<img src=\"p\">x", "i "},
      {"<font>x", "- "},
      {"<font color=\"red\">x</font>y", "f - "},
      {"<abbr>x</a>y", "a - "},
      {"a<br>bc", "- r - "},
      {"a<BR>b", "- r "},
      {"<b>a</br>b", "b - "},
      {"<  b>x", "b "},
      {"<>x</>y<u>z", "- - - "},
      {"<i><b>x</i>y", "bi b "},
      {"<font color=\"red\">x</font >y", "f - "},
  };
  TKxLabel* L = NewLabel("");
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Caption);
    L->SetCaption(C.Caption);
    Layout(L);
    EXPECT_EQ(Tags(L), C.Tags);
    EXPECT_EQ(L->TagSets().size(), L->GetLabelText().size() + 1) << "one byte per character and one spare";
    EXPECT_EQ(L->TagSets().back(), 0) << "the byte past the text is zero";
  }
}

TEST_F(MarkupTest, FontColorReadsOnlyAFirstDoubleQuotedColorAttribute) {
  TKxLabel* L = NewLabel("");
  // Maroon differs from the colours in the tags, so getting it back shows that the label's own
  // font colour served as the fallback.
  L->Font()->SetColor(clMaroon);
  struct Case {
    const char* Tag;
    TColor Expected;
  };
  const Case Cases[] = {
      {"font color=\"#00FF00\"", static_cast<TColor>(RGB(0, 255, 0))},
      {"  FONT   COLOR = \"#0000FF\"", static_cast<TColor>(RGB(0, 0, 255))},
      {"font color=\"clRed\"", clRed},
      {"font color=#00FF00", clMaroon},
      {"font color='#00FF00'", clMaroon},
      {"font size=\"2\" color=\"#00FF00\"", clMaroon},
      {"font color=\"#00FF00", clMaroon},
      {"font color\"#00FF00\"", clMaroon},
      {"font color=\"nonsense\"", clMaroon},
      {"font", clMaroon},
      {"fontcolor=\"#00FF00\"", static_cast<TColor>(RGB(0, 255, 0))},
  };
  for (const Case& C : Cases) EXPECT_EQ(L->ExtractFontColor(C.Tag), C.Expected) << C.Tag;
}

TEST_F(MarkupTest, LinkHrefReadsOnlyAFirstDoubleQuotedHref) {
  TKxLabel* L = NewLabel("");
  struct Case {
    const char* Tag;
    const char* Expected;
  };
  // Unlike a font colour, an href that cannot be read has no fallback and gives an empty string.
  // The same attribute on a b tag is ignored.
  const Case Cases[] = {
      {"a href=\"http://x\"", "http://x"},
      {" A  HREF = \"u\"", "u"},
      {"a href=u", ""},
      {"a href='u'", ""},
      {"a title=\"t\" href=\"u\"", ""},
      {"a href=\"u", ""},
      {"a", ""},
      {"b href=\"u\"", ""},
  };
  for (const Case& C : Cases) EXPECT_EQ(L->ExtractLinkHref(C.Tag), C.Expected) << C.Tag;
}

TEST_F(MarkupTest, ColourRunsFollowCreationOrderAndAnOpenOuterRunWins) {
  TKxLabel* L = NewLabel("<font color=\"#FF0000\">a<font color=\"#0000FF\">b</font>c</font>d");
  Layout(L);
  ASSERT_EQ(L->ColorEntries()->Count(), 2);
  const TColor Red = static_cast<TColor>(RGB(255, 0, 0));
  EXPECT_EQ(L->ColorAt(1), Red);
  EXPECT_EQ(L->ColorAt(2), Red) << "the outer run is still open";
  // Both closing tags end the inner run; c has lost tagFont.
  EXPECT_FALSE(L->TagSetAt(3).Contains(tagFont));
  EXPECT_FALSE(L->TagSetAt(4).Contains(tagFont));
  auto* Inner = static_cast<TColorItem*>(L->ColorEntries()->Items(1));
  EXPECT_EQ(Inner->StartPos, 2);
  // With a to d at positions 1 to 4, the first closing tag stands before c and the second before
  // d, which puts the end of the inner run at 4. The outer run never gets an end.
  EXPECT_EQ(Inner->EndPos, 4);
}

TEST_F(MarkupTest, AClosingFontTagWithoutARunIsHarmless) {
  TKxLabel* L = NewLabel("x</font>y</font>");
  Layout(L);
  EXPECT_EQ(L->ColorEntries()->Count(), 0);
  EXPECT_EQ(L->ColorAt(1), L->Font()->Color());
  L->BreakLastColorEntry(3);  // also when called directly
  EXPECT_EQ(L->ColorEntries()->Count(), 0);
}

TEST_F(MarkupTest, LinksAreNumberedAndCarryTheirHref) {
  TKxLabel* L = NewLabel("Go <a href=\"one\">first</a> or <a href=\"two\">second</a>.");
  Layout(L);
  ASSERT_EQ(L->Links()->Count(), 2);
  TLink* First = L->Links()->Link(0);
  TLink* Second = L->Links()->Link(1);
  EXPECT_EQ(First->Index, 0);
  EXPECT_EQ(First->Href, "one");
  EXPECT_EQ(First->GetText(), "first");
  // "Go " fills positions 1 to 3, so the five letters of the link are 4 to 8 and its end is 9.
  EXPECT_EQ(First->StartPos, 4);
  EXPECT_EQ(First->EndPos, 9);
  EXPECT_EQ(Second->Index, 1);
  EXPECT_EQ(Second->Href, "two");
  EXPECT_EQ(Second->GetText(), "second");
  EXPECT_LT(First->Item(0)->Rect.right, Second->Item(0)->Rect.left);
  EXPECT_EQ(L->Links()->FindLink(First->Item(0)->Rect), First);
}

TEST_F(MarkupTest, LinksWithOnlyTagsBetweenThemJoinWithTheLastHref) {
  TKxLabel* L = NewLabel("<a href=\"1\">x</a><a href=\"2\">y</a>");
  Layout(L);
  // No character separates the two, so they become one link.
  ASSERT_EQ(L->Links()->Count(), 1);
  EXPECT_EQ(L->Links()->Link(0)->GetText(), "xy");
  EXPECT_EQ(L->Links()->Link(0)->Href, "2");
}

TEST_F(MarkupTest, ALinkBrokenByABreakHasALineBreakInItsText) {
  TKxLabel* L = NewLabel("<a href=\"u\">click <br>here</a>");
  Layout(L);
  ASSERT_EQ(L->Links()->Count(), 1);
  TLink* Link = L->Links()->Link(0);
  EXPECT_EQ(Link->GetText(), "click \r\nhere");
  ASSERT_EQ(Link->ItemCount(), 2);
  EXPECT_GT(Link->Item(1)->Rect.top, Link->Item(0)->Rect.top);
}

TEST_F(MarkupTest, ALinkWrappedByWordWrapHasNoSeparator) {
  TKxLabel* L = NewLabel("<a href=\"u\">click here</a>");
  L->SetAutoSize(false);
  L->SetWordWrap(true);
  // Wide enough for "click " but not for the whole text, so the wrap falls at the space. Auto-size
  // is off by now, or the label could take its own width again.
  L->SetBounds(10, 10, kxlabeltest::Measure(L->Font(), "click h").cx, 60);
  Layout(L);
  ASSERT_EQ(L->Links()->Count(), 1);
  TLink* Link = L->Links()->Link(0);
  EXPECT_EQ(Link->GetText(), "click here");
  ASSERT_EQ(Link->ItemCount(), 2);
  EXPECT_EQ(Link->Item(0)->Text, "click ");
  EXPECT_EQ(Link->Item(1)->Text, "here");
}

TEST_F(MarkupTest, ALinkLabelIsOneLinkNamedAfterItsClass) {
  TKxLabel* L = NewLabel("<b>Go</b>");
  L->SetLabelType(ltLink);
  L->PrepareCaption();
  // The caption's bold tags are stripped and the remaining text is wrapped in a single link whose
  // address is the class name.
  EXPECT_EQ(L->GetHtmlText(), "<a href=\"TKxLabel\">Go</a>");
  Layout(L);
  ASSERT_EQ(L->Links()->Count(), 1);
  EXPECT_EQ(L->Links()->Link(0)->Href, "TKxLabel");
  EXPECT_FALSE(L->TagSetAt(1).Contains(tagB));
  L->SetAllowLinkFormatting(true);
  L->PrepareCaption();
  EXPECT_EQ(L->GetHtmlText(), "<a href=\"TKxLabel\"><b>Go</b></a>");
  Layout(L);
  EXPECT_TRUE(L->TagSetAt(1).Contains(tagB)) << "with AllowLinkFormatting the link text is bold";
  EXPECT_TRUE(L->TagSetAt(1).Contains(tagA));
}

TEST_F(MarkupTest, InnerTextIsThePlainTextWithoutLineBreaks) {
  TKxLabel* L = NewLabel("<b>a</b>\r\nb<br>c");
  L->PrepareCaption();
  EXPECT_EQ(L->GetInnerText(), "abc");
}

TEST_F(MarkupTest, AnEmptyOrTagOnlyCaptionFreesTheOldLinks) {
  // The first caption is empty, the second has tags but no text; both must clear what the earlier
  // link left behind.
  for (const char* Empty : {"", "<b></b><br>"}) {
    SCOPED_TRACE(Empty);
    TKxLabel* L = NewLabel("<a href=\"u\">link</a>");
    Layout(L);
    ASSERT_EQ(L->Links()->Count(), 1);
    L->SetCaption(Empty);
    Layout(L);
    EXPECT_EQ(L->Links()->Count(), 0) << "a blank label must not stay clickable";
    EXPECT_FALSE(L->NeedsReinit()) << "nor lay itself out on every paint";
    EXPECT_EQ(L->TagSets().size(), 1u);
    L->Free();
  }
}

}  // namespace
