// What the framework raises when memory or the system's timers run out.
#include "platform/vcl/VclTestSupport.h"

#include <new>

#include "vcl/ExtCtrls.h"
#include "vcl/graphics/Bitmap.h"
#include "winapi/gdi/GdiObjects.h"

using namespace vcltest;

TEST(OutOfMemory, ABitmapWhosePixelsCannotBeHadRaisesEOutOfMemory) {
  auto* Bitmap = new TBitmap();
  Bitmap->SetSize(10, 10);
  {
    // The limit of 39,999 bytes is one less than 100 x 100 pixels need at four bytes each, so the
    // resize just fails. The inner block ends the limit before the same resize is tried again
    // below.
    GdiMemoryLimitScope Limit(100 * 100 * 4 - 1);
    try {
      Bitmap->SetSize(100, 100);
      FAIL();
    } catch (const EOutOfMemory& E) {
      EXPECT_EQ(E.Message(), "Out of memory");
    }
    // A failed resize must leave the bitmap as it was, not half changed.
    EXPECT_EQ(Bitmap->Width(), 10);
    EXPECT_EQ(Bitmap->Height(), 10);
    // Anything else the system refuses stays an EOutOfResources.
    EXPECT_THROW(Bitmap->SetSize(40000, 10), EOutOfResources);
  }
  Bitmap->SetSize(100, 100);
  EXPECT_EQ(Bitmap->Width(), 100);
  Bitmap->Free();
}

TEST_F(FormTest, AFailedAllocationReachesOnExceptionAsEOutOfMemory) {
  auto* Control = new TSolidWindow(Form);
  Control->SetParent(Form);
  Control->OnClick = [](TObject*) { throw std::bad_alloc(); };
  ShowForm();
  std::string Seen, Class;
  // The lambda captures the local strings by reference, so OnException is reset below before they
  // go. Class stays empty unless the exception arrives as an EOutOfMemory.
  Application->OnException = [&](TObject*, const std::exception& E) {
    Seen = E.what();
    if (auto* Framework = dynamic_cast<const EOutOfMemory*>(&E)) Class = Framework->ClassName();
  };
  const POINT P = At(Control, 5, 5);
  SimulateClick(MouseButton::Left, P.x, P.y);
  Pump();
  Application->OnException = nullptr;
  EXPECT_EQ(Class, "EOutOfMemory");
  EXPECT_EQ(Seen, "Out of memory");
}

TEST_F(FormTest, ATimerWithoutATimerLeftRaisesNotEnoughTimers) {
  // Use up the system's timers on the form's window.
  HWND Window = Form->Handle();
  ASSERT_NE(Window, nullptr);
  // When the loop stops, Id is the first identifier refused, so timers 1 to Id - 1 are held.
  UINT_PTR Id = 1;
  while (::SetTimer(Window, Id, 1000, nullptr) != 0) ++Id;
  auto* Timer = new TTimer(nullptr);
  try {
    // Assigning the handler is what tries to start the timer, so the exception comes from here.
    Timer->SetOnTimer([](TObject*) {});
    FAIL();
  } catch (const EOutOfResources& E) {
    EXPECT_EQ(E.Message(), "Not enough timers available");
  }
  ::KillTimer(Window, 1);
  Timer->SetInterval(500);  // now it can start
  Timer->Free();
  // Starts at 2 because timer 1 was given up above to make room.
  for (UINT_PTR I = 2; I < Id; ++I) ::KillTimer(Window, I);
}
