/*
 * Opens resources of the running program as streams and checks reading, seeking, the refusal to
 * write and the error for a missing resource.
 */
#include "vcl/rtl/ResourceStream.h"
#include "vcl/rtl/SysUtils.h"

#include <gtest/gtest.h>

TEST(ResourceStream, ReadsTheResourceBytes) {
  TResourceStream* s = new TResourceStream(HInstance(), "picture", "STYLEDATA");
  ASSERT_EQ(s->Size(), 4);
  unsigned char bytes[4] = {};
  // This moves the position to 4, the size, which is why the one-byte Read below returns 0.
  s->ReadBuffer(bytes, 4);
  EXPECT_EQ(bytes[3], 0xFF);
  EXPECT_EQ(s->Read(bytes, 1), 0);  // at the end
  s->SetPosition(1);
  s->ReadBuffer(bytes, 1);
  EXPECT_EQ(bytes[0], 0x01);
  EXPECT_THROW(s->Write(bytes, 1), EStreamError);
  s->Free();
}

TEST(ResourceStream, AMissingResourceRaisesResNotFound) {
  try {
    TResourceStream* s = new TResourceStream(HInstance(), "KORVEX_HEADER_IMAGE", "STYLEDATA");
    s->Free();
    FAIL() << "no error";
  } catch (const EResNotFound& e) {
    EXPECT_EQ(e.Message(), "Resource KORVEX_HEADER_IMAGE not found");
  }
  // A numbered lookup must fail with the same exception type as a named one.
  EXPECT_THROW(new TResourceStream(HInstance(), 1001, "WAVE"), EResNotFound);
}
