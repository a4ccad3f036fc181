// Simulated input for the example programs, named as on their command
// lines: it goes through the same path as the window system's input, so a
// headless run sees what a user's clicks, keys and wheel turns do.
#pragma once

#include <string>

#include "vcl/Forms.h"
#include "winapi/InputSimulator.h"
#include "winapi/Windows.h"

// The number in Text, which must lie in [Low, High]; raises Exception
// otherwise.
int ExampleNumber(const std::string& Text, int Low, int High);
// "X,Y"; raises Exception when it is not one.
POINT ExamplePoint(const std::string& Text);
// A key by name: Up, Down, Left, Right, PageUp, PageDown, Home, End, Tab,
// Enter, Space, Escape, or a single letter or digit.  Raises Exception for
// any other name.
UINT ExampleKey(const std::string& Name);
// The names ExampleKey knows, for a usage text.
const char* ExampleKeyNames();

// Delivers what the host and the queue have until nothing is left to do now.
void ExampleSettle();

// Where simulated pointer input goes: the screen point of the last click
// (the form's client origin at first).
class TExampleInput {
public:
  explicit TExampleInput(TCustomForm* Form);
  // Moves the pointer to the client point "X,Y" of the form and clicks there.
  void Click(const std::string& Point);
  // The same with the right button, which opens a control's pop-up menu.
  void RightClick(const std::string& Point);
  void Key(const std::string& Name);
  // Notches toward the user (down) for a positive count, at the pointer.
  void Wheel(const std::string& Notches);

private:
  void ClickWith(MouseButton Button, const std::string& Point);

  TCustomForm* FForm;
  POINT FPointer;
};
