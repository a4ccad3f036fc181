// Read options: handlers offered for names the root does not have, and a
// given root that stands for another class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formfile_fixtures.h"
#include "vcl/classes/ClassRegistry.h"
#include "vcl/classes/TypInfo.h"

namespace {

// An event with a result and a reference argument, beside a notify event.
class TQuerySample : public TComponent {
  KX_CLASS(TQuerySample, TComponent)
public:
  using TQueryEvent = std::function<int(TObject* Sender, bool& Handled)>;
  explicit TQuerySample(TComponent* AOwner) : TComponent(AOwner) {}
  // Publishes both events by name, which is how a text line such as "OnQuery = AskSomething" finds
  // the OnQuery member.
  static void DeclareProperties(TPropertyList& p) {
    p.Event("OnQuery", &TQuerySample::OnQuery);
    p.Event("OnClick", &TQuerySample::OnClick);
  }
  TQueryEvent OnQuery;
  TNotifyEvent OnClick;
};

struct ReadOptions : ::testing::Test {
  void SetUp() override {
    // The form texts below name their classes as strings, so the sample classes and TQuerySample
    // must be registered before a text is read.
    RegisterSampleClasses();
    RegisterClasses({TQuerySample::StaticClass()});
  }
};

// Every call the offered handlers receive, as "Instance.Event=Handler".
struct CallLog {
  // Filled while the text is being read, one entry per handler the reader asks for; calls is
  // filled later, when a bound event fires.
  std::vector<std::string> offered;
  std::vector<std::string> calls;
  TReadOptions Options() {
    TReadOptions options;
    // The handlers made here capture this, so the log must outlive the components they are bound
    // to. The cast to TComponent relies on the events belonging to components, which holds for the
    // texts in these tests.
    options.FindHandler = [this](TPersistent* Instance, const TPropInfo* Event, const std::string& Name) {
      const std::string call = static_cast<TComponent*>(Instance)->Name() + "." + Event->Name() + "=" + Name;
      offered.push_back(call);
      // MakeEventHandler turns a function without arguments into one of the event's own type, so
      // the lambda need not know the signature. For OnQuery the int result then comes back as 0.
      return Event->MakeEventHandler([this, call] { calls.push_back(call); });
    };
    return options;
  }
};

TEST_F(ReadOptions, UnknownHandlersAreBoundToWhatTheOptionsOffer) {
  CallLog log;
  // No root is given, so the reader creates the form itself and the test has to free it.
  TComponent* form = ReadComponentFromString(
      "object F: TSampleForm\n"
      "  object A: TQuerySample\n"
      "    OnQuery = AskSomething\n"
      "    OnClick = SampleClick\n"
      "  end\n"
      "end\n",
      nullptr, nullptr, log.Options());
  auto* a = static_cast<TQuerySample*>(form->FindComponent("A"));
  ASSERT_NE(a, nullptr);
  // The handler the root has is bound as ever; only the missing one is asked for.
  EXPECT_EQ(log.offered, (std::vector<std::string>{"A.OnQuery=AskSomething"}));
  // The name from the text stays with the binding even though the root has no such method.
  EXPECT_EQ(GetMethodName(a, "OnQuery"), "AskSomething");
  ASSERT_TRUE(a->OnQuery);
  // Starts as true so that a handler writing false into the reference would be noticed.
  bool handled = true;
  EXPECT_EQ(a->OnQuery(a, handled), 0);
  EXPECT_TRUE(handled);  // reference arguments are left alone
  EXPECT_EQ(log.calls, (std::vector<std::string>{"A.OnQuery=AskSomething"}));
  a->OnClick(a);
  EXPECT_EQ(static_cast<TSampleForm*>(form)->clicks, (std::vector<TObject*>{a}));
  form->Free();
}

TEST_F(ReadOptions, AnEmptyOfferStillFailsWithLineAndColumn) {
  TReadOptions options;
  // An empty std::any means the hook has nothing to offer, so the read fails. In the second line
  // of the text two blanks, the seven letters of OnQuery and " = " fill columns 1 to 12, which
  // puts the name at column 13.
  options.FindHandler = [](TPersistent*, const TPropInfo*, const std::string&) { return std::any(); };
  try {
    ReadComponentFromString("object A: TQuerySample\n  OnQuery = Nothing\nend\n", nullptr, nullptr, options);
    FAIL() << "read without a handler";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("Method Nothing not found at line 2, column 13"), std::string::npos) << e.Message();
  }
}

TEST_F(ReadOptions, AnOfferOfTheWrongTypeDoesNotFit) {
  TReadOptions options;
  options.FindHandler = [](TPersistent*, const TPropInfo*, const std::string&) {
    // A valid notify handler, but OnQuery needs a function that returns int and takes an extra
    // bool reference. The read fails instead of adapting it.
    return std::any(TNotifyEvent([](TObject*) {}));
  };
  try {
    ReadComponentFromString("object A: TQuerySample\n  OnQuery = Wrong\nend\n", nullptr, nullptr, options);
    FAIL() << "a notify handler was bound to a query event";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("Method Wrong does not fit OnQuery"), std::string::npos) << e.Message();
  }
}

TEST_F(ReadOptions, AGivenRootStandsForAnyClassOnlyWhenAllowed) {
  const std::string text = "object Other: TSomeProgramsForm\n  Caption = 'Shown'\nend\n";
  auto* root = new TSampleForm(nullptr);
  // The root is a TSampleForm while the text says TSomeProgramsForm. The failed read leaves the
  // root alive with the caller, so the next read can use it again.
  EXPECT_THROW(ReadComponentFromString(text, root), EReadError);
  TReadOptions options;
  options.AnyRootClass = true;
  EXPECT_EQ(ReadComponentFromString(text, root, nullptr, options), root);
  EXPECT_EQ(root->caption, "Shown");
  EXPECT_EQ(root->Name(), "Other");
  root->Free();
}

TEST_F(ReadOptions, AStandInTakesAnUnknownClassAndSkipsOnlyThePropertiesItLacks) {
  const std::string text =
      "object F: TSampleForm\n"
      "  object Odd: TSomeProgramsControl\n"
      "    Count = 4\n"
      "    Fancy = 3\n"
      "    Header.Glow = True\n"
      "  end\n"
      "  object Plain: TSample\n"
      "    Fancy = 3\n"
      "  end\n"
      "end\n";
  std::vector<std::string> skipped;
  TReadOptions options;
  options.StandInClass = [](const std::string& ClassName) {
    return ClassName == "TSomeProgramsControl" ? TSample::StaticClass() : nullptr;
  };
  // Receives the class name as written in the text, not TSample, and the whole dotted path for a
  // nested property such as Header.Glow.
  options.SkippedProperty = [&skipped](TComponent* StandIn, const std::string& ClassName, const std::string& Name) {
    skipped.push_back(StandIn->Name() + ":" + ClassName + "." + Name);
  };
  // A registered class keeps its strict reading: Plain has no Fancy either.
  try {
    ReadComponentFromString(text, nullptr, nullptr, options);
    FAIL() << "a registered class skipped an unknown property";
  } catch (const EReadError& e) {
    EXPECT_NE(e.Message().find("Property Fancy does not exist at line 8"), std::string::npos) << e.Message();
  }
  // Odd comes before Plain in the text, so its two skipped properties were already reported when
  // the read failed.
  EXPECT_EQ(skipped, (std::vector<std::string>{"Odd:TSomeProgramsControl.Fancy",
                                               "Odd:TSomeProgramsControl.Header.Glow"}));
  skipped.clear();
  // Cuts the text just before Plain and adds the end that closes F, leaving Odd as the only child.
  const std::string withoutPlain = text.substr(0, text.find("  object Plain")) + "end\n";
  TComponent* form = ReadComponentFromString(withoutPlain, nullptr, nullptr, options);
  auto* odd = dynamic_cast<TSample*>(form->FindComponent("Odd"));
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->count, 4);
  EXPECT_EQ(skipped.size(), 2u);
  form->Free();
  // Without the option the class is named as ever.
  EXPECT_THROW(ReadComponentFromString(withoutPlain), EReadError);
}

TEST_F(ReadOptions, MadeHandlersNeedAnEvent) {
  const TPropInfo* count = GetPropInfo(TSample::StaticClass(), "Count");
  ASSERT_NE(count, nullptr);
  // Count holds a plain value, so there is no event type to build a handler for.
  EXPECT_THROW(count->MakeEventHandler([] {}), EPropertyError);
}

}  // namespace
