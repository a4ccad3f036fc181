/*
 * Turns command-line words into numbers, points and key codes and plays them as simulated input.
 * Arguments are parsed before anything is sent, so a malformed one raises with no input delivered.
 * Each action settles before returning, so the next one meets its results.
 */
#include "ExampleInput.h"

#include <cctype>
#include <cstdlib>

#include "host/Host.h"
#include "winapi/InputSimulator.h"

// The empty check is needed because strtol stops at the terminator there and would yield 0.
// Leading blanks and a sign are accepted, trailing characters are not: "12x" raises.
int ExampleNumber(const std::string& Text, int Low, int High) {
  char* End = nullptr;
  const long Value = std::strtol(Text.c_str(), &End, 10);
  if (Text.empty() || *End != '\0' || Value < Low || Value > High) throw Exception("not a number: " + Text);
  return static_cast<int>(Value);
}

// Splits at the first comma, so "1,2,3" fails when "2,3" is read as a number.
POINT ExamplePoint(const std::string& Text) {
  const std::size_t Comma = Text.find(',');
  if (Comma == std::string::npos) throw Exception("not a point X,Y: " + Text);
  return POINT{ExampleNumber(Text.substr(0, Comma), -10000, 10000),
               ExampleNumber(Text.substr(Comma + 1), -10000, 10000)};
}

UINT ExampleKey(const std::string& Name) {
  struct NamedKey {
    const char* Name;
    UINT Key;
  };
  static constexpr NamedKey kKeys[] = {{"Up", VK_UP},        {"Down", VK_DOWN},    {"Left", VK_LEFT},
                                       {"Right", VK_RIGHT},  {"PageUp", VK_PRIOR}, {"PageDown", VK_NEXT},
                                       {"Home", VK_HOME},    {"End", VK_END},      {"Tab", VK_TAB},
                                       {"Enter", VK_RETURN}, {"Space", VK_SPACE},  {"Escape", VK_ESCAPE}};
  for (const NamedKey& K : kKeys)
    if (Name == K.Name) return K.Key;
  // Virtual-key codes of letters and digits equal their upper-case ASCII codes, so "a" and "A"
  // both give 65. The longer names match by exact case.
  if (Name.size() == 1 && std::isalnum(static_cast<unsigned char>(Name[0])))
    return static_cast<UINT>(std::toupper(static_cast<unsigned char>(Name[0])));
  throw Exception("not a key: " + Name);
}

const char* ExampleKeyNames() {
  return "Up, Down, Left, Right, PageUp, PageDown, Home, End, Tab, Enter, Space, Escape or a letter or digit";
}

// The application's loop runs first: it hands the simulated keys to an open
// pop-up menu, which the host's own pumping would not.
void ExampleSettle() {
  Application->ProcessMessages();
  HostProcessEvents();
  // The second round delivers what handlers in the first one queued.
  Application->ProcessMessages();
  HostProcessEvents();
}

TExampleInput::TExampleInput(TCustomForm* Form) : FForm(Form), FPointer(Form->ClientToScreen(POINT{0, 0})) {}

void TExampleInput::Click(const std::string& Point) { ClickWith(MouseButton::Left, Point); }

void TExampleInput::RightClick(const std::string& Point) { ClickWith(MouseButton::Right, Point); }

void TExampleInput::ClickWith(MouseButton Button, const std::string& Point) {
  // Converted at each click, so a form that has moved is still hit correctly.
  FPointer = FForm->ClientToScreen(ExamplePoint(Point));
  SimulateMouseMove(FPointer.x, FPointer.y);
  // Hover effects of the move are handled before the button goes down.
  ExampleSettle();
  SimulateClick(Button, FPointer.x, FPointer.y);
  ExampleSettle();
}

void TExampleInput::Key(const std::string& Name) {
  SimulateKeyPress(ExampleKey(Name));
  ExampleSettle();
}

void TExampleInput::Wheel(const std::string& Notches) {
  // A positive wheel delta means away from the user, hence the minus: "2" sends -240.
  SimulateMouseWheel(-WHEEL_DELTA * ExampleNumber(Notches, -1000, 1000), FPointer.x, FPointer.y);
  ExampleSettle();
}
