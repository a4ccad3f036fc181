// Shared helpers of the panel family tests: a style client that records what
// it hears, and an owning holder for framework objects.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "panels/KxStyles.h"

namespace paneltest {

// Records every element index it is told; an optional hook runs on each.
class RecordingClient : public IStyleableControl {
public:
  void StyledElementChanged(int Index) override {
    Indices.push_back(Index);
    if (OnChanged) OnChanged(Index);
  }
  std::vector<int> Indices;
  std::function<void(int)> OnChanged;
};

// Frees a framework object at the end of a scope.
template <class T>
class Owned {
public:
  explicit Owned(T* Object = nullptr) : FObject(Object) {}
  ~Owned() { Reset(); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  T* operator->() const { return FObject; }
  T* get() const { return FObject; }
  // Frees now (a test of what freeing does).
  void Reset() { FreeAndNil(FObject); }

private:
  T* FObject;
};

}  // namespace paneltest
