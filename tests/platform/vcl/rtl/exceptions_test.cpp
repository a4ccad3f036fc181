/*
 * Checks that a thrown EReadError is caught as EFilerError with its message and class name intact.
 */
#include "vcl/rtl/SysUtils.h"

#include <gtest/gtest.h>

TEST(Exceptions, CarryMessageAndClassName) {
  try {
    throw EReadError("Invalid property value");
  } catch (const EFilerError& e) {
    EXPECT_EQ(e.Message(), "Invalid property value");
    EXPECT_STREQ(e.ClassName(), "EReadError");
  }
}
