/*
 * Checks the run-time class information that KX_CLASS gives a TObject descendant, the checked cast
 * ObjectAs, and release through FreeAndNil and Free.
 */
#include "vcl/rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {
class TAnimal : public TObject {
  KX_CLASS(TAnimal, TObject)
};
class TDog : public TAnimal {
  KX_CLASS(TDog, TAnimal)
public:
  explicit TDog(int* freed) : freed_(freed) {}
  // Counts destructions through the caller's int, which must outlive the object; FreeAndNil has to
  // bring it to exactly 1.
  void BeforeDestruction() override { ++*freed_; }

private:
  int* freed_;
};
}  // namespace

TEST(Object, ClassNamesAndInheritance) {
  int freed = 0;
  TDog* dog = new TDog(&freed);
  EXPECT_STREQ(dog->ClassName(), "TDog");
  EXPECT_TRUE(dog->InheritsFrom(TAnimal::StaticClass()));
  EXPECT_TRUE(dog->InheritsFrom(TObject::StaticClass()));
  EXPECT_FALSE(static_cast<TObject*>(dog)->ClassType()->InheritsFrom(nullptr));
  TObject* asObject = dog;
  EXPECT_EQ(ObjectAs<TAnimal>(asObject), dog);
  FreeAndNil(dog);
  EXPECT_EQ(dog, nullptr);
  EXPECT_EQ(freed, 1);
}

TEST(Object, InvalidCastRaises) {
  TAnimal* animal = new TAnimal;
  EXPECT_THROW(ObjectAs<TDog>(animal), EInvalidCast);
  animal->Free();
}
