// The style registry: registration, notification of the clients over a
// snapshot, OnChange, and the farewell (-1) when a style goes away.
#include "PanelsTestSupport.h"

#include "vcl/classes/ClassRegistry.h"
#include "vcl/rtl/SysUtils.h"

using paneltest::Owned;
using paneltest::RecordingClient;

namespace {

// With no client registered the first change must leave Fired at 0, so OnChange depends on someone
// listening and not on the call alone. Once Client is in, 0x101 and 0x201 arrive in that order and
// Fired ends at 2, one per change.
TEST(ComponentStyle, WithoutClientsAChangeFiresNoOnChange) {
  Owned<TKxComponentStyle> Style(new TKxComponentStyle(nullptr));
  int Fired = 0;
  Style->OnChange = [&](TObject* Sender) {
    EXPECT_EQ(Sender, Style.get());
    ++Fired;
  };
  Style->Changed(0x101);
  EXPECT_EQ(Fired, 0);
  RecordingClient Client;
  Style->RegisterClient(&Client);
  Style->Changed(0x101);
  Style->Changed(0x201);
  EXPECT_EQ(Client.Indices, (std::vector<int>{0x101, 0x201}));
  EXPECT_EQ(Fired, 2);
  // Client is declared after Style and so dies before it. Leaving here keeps the style's farewell
  // from reaching a destroyed client.
  Style->UnRegisterClient(&Client);
}

TEST(ComponentStyle, RegisteringTwiceKeepsOneEntryAndUnknownClientsAreIgnored) {
  Owned<TKxComponentStyle> Style(new TKxComponentStyle(nullptr));
  RecordingClient A, B;
  Style->RegisterClient(&A);
  Style->RegisterClient(&A);
  EXPECT_EQ(Style->ClientCount(), 1);
  Style->UnRegisterClient(&B);
  EXPECT_EQ(Style->ClientCount(), 1);
  // If the second RegisterClient(&A) had added an entry, A would hold two sevens here instead of
  // one.
  Style->Changed(7);
  EXPECT_EQ(A.Indices, (std::vector<int>{7}));
  EXPECT_TRUE(B.Indices.empty());
  Style->UnRegisterClient(&A);
}

// "No element" has a different form per return type: false, -1, nullptr or an empty string.
// StyleEnabled() is still true, so an enabled style doesn't imply that it has elements to give.
TEST(ComponentStyle, BaseStyleSuppliesNoElement) {
  Owned<TKxComponentStyle> Style(new TKxComponentStyle(nullptr));
  EXPECT_FALSE(Style->StyledElementEnabled(0x101));
  EXPECT_EQ(Style->GetOrdinaryStyleElement(0x102), -1);
  EXPECT_EQ(Style->GetObjectStyleElement(0x101), nullptr);
  EXPECT_EQ(Style->GetStringStyleElement(0x101), "");
  EXPECT_EQ(Style->UpdateStyleData(0), -1);
  EXPECT_TRUE(Style->StyleEnabled());
}

TEST(ComponentStyle, AFailingClientDoesNotStopTheOthers) {
  Owned<TKxComponentStyle> Style(new TKxComponentStyle(nullptr));
  RecordingClient First, Failing, Last;
  // RecordingClient stores the index before it runs the hook, so Failing still counts one entry
  // although it throws. Changed() has to swallow the exception, go on to Last and then fire
  // OnChange once.
  Failing.OnChanged = [](int) { throw EInvalidOperation("broken client"); };
  for (RecordingClient* C : {&First, &Failing, &Last}) Style->RegisterClient(C);
  int Fired = 0;
  Style->OnChange = [&](TObject*) { ++Fired; };
  EXPECT_NO_THROW(Style->Changed(0x301));
  EXPECT_EQ(First.Indices.size(), 1u);
  EXPECT_EQ(Failing.Indices.size(), 1u);
  EXPECT_EQ(Last.Indices, (std::vector<int>{0x301}));
  EXPECT_EQ(Fired, 1);
  for (RecordingClient* C : {&First, &Failing, &Last}) Style->UnRegisterClient(C);
}

TEST(ComponentStyle, DestroyingTellsEveryClientOnceEvenWhenTheyLeave) {
  // A plain pointer, because the test frees the style itself while the clients are still alive to
  // record the farewell.
  auto* Style = new TKxComponentStyle(nullptr);
  RecordingClient Clients[3];
  for (RecordingClient& C : Clients) {
    Style->RegisterClient(&C);
    // Each client lets go as a panel does, and tries to come back, which a
    // dying style refuses.
    C.OnChanged = [Style, &C](int Index) {
      if (Index != -1) return;
      // Leaving and returning in the middle of the farewell changes the list being walked. A
      // single -1 per client shows that nobody is skipped or told twice.
      Style->UnRegisterClient(&C);
      Style->RegisterClient(&C);
      EXPECT_FALSE(Style->StyleEnabled());
    };
  }
  Style->Free();
  for (RecordingClient& C : Clients) EXPECT_EQ(C.Indices, (std::vector<int>{-1}));
}

TEST(ComponentStyle, ClientsThatUnregisterOthersMeanwhileAreSkipped) {
  Owned<TKxComponentStyle> Style(new TKxComponentStyle(nullptr));
  RecordingClient A, B, C;
  for (RecordingClient* X : {&A, &B, &C}) Style->RegisterClient(X);
  // A removes B and C: B must not hear, C neither.
  A.OnChanged = [&](int) {
    Style->UnRegisterClient(&B);
    Style->UnRegisterClient(&C);
  };
  Style->Changed(0x401);
  EXPECT_EQ(A.Indices.size(), 1u);
  EXPECT_TRUE(B.Indices.empty());
  EXPECT_TRUE(C.Indices.empty());
  // A client registered during a notification hears the next one.
  RecordingClient Late;
  // The hook runs again for 0x403 and registers Late a second time. That is harmless, because a
  // repeated registration keeps one entry, and Late hears 0x403 once.
  A.OnChanged = [&](int) { Style->RegisterClient(&Late); };
  Style->Changed(0x402);
  EXPECT_TRUE(Late.Indices.empty());
  Style->Changed(0x403);
  EXPECT_EQ(Late.Indices, (std::vector<int>{0x403}));
  Style->UnRegisterClient(&A);
  Style->UnRegisterClient(&Late);
}

TEST(ComponentStyle, FreedWithItsOwnerStillSaysFarewell) {
  // The owner marks the whole tree as destroying before it frees the style.
  auto* Owner = new TComponent(nullptr);
  auto* Style = new TKxComponentStyle(Owner);
  RecordingClient Client;
  // Style is still a usable pointer inside the hook, since the farewell is sent while the style is
  // being destroyed. Owner frees it, so neither object may sit in an Owned holder.
  Client.OnChanged = [&](int Index) {
    if (Index == -1) Style->UnRegisterClient(&Client);
  };
  Style->RegisterClient(&Client);
  Owner->Free();
  EXPECT_EQ(Client.Indices, (std::vector<int>{-1}));
}

TEST(ComponentStyle, IsRegisteredForFormFiles) {
  EXPECT_EQ(GetClass("TKxComponentStyle"), TKxComponentStyle::StaticClass());
}

}  // namespace
