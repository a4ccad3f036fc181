// The text form format as a tree: what TReader applies to components and
// what TWriter prints.
//
//   object Form1: TForm1
//     Caption = 'Hello'#13#10'world'
//     Font.Style = [fsBold]
//     Items = <
//       item
//         Value = 1.5
//       end>
//     Lines.Strings = (
//       'a'
//       'b')
//     Data = {
//       0A0B}
//     object Button1: TButton
//       OnClick = Button1Click
//     end
//   end
//
// Strings are UTF-8; the writer puts printable ASCII between quotes and
// every other byte as #nnn (so #195#169 is "é"); the parser also takes
// #nnn above 255 as a Unicode character.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TFormProperty;

struct TFormValue {
  enum TKind { vkInteger, vkFloat, vkString, vkIdent, vkSet, vkList, vkCollection, vkBinary };

  TKind Kind = vkInteger;
  std::int64_t Int = 0;
  double Float = 0;
  // Strings, identifiers (dotted ones too: Form2.Button1) and binary bytes.
  std::string Text;
  // Sets: the element names.
  std::vector<std::string> Names;
  // Lists.
  std::vector<TFormValue> Items;
  // Collections: the properties of each item.
  std::vector<std::vector<TFormProperty>> CollectionItems;

  int Line = 0;
  int Column = 0;
  // The source text the value starts with, for messages.
  std::string Source;
};

struct TFormProperty {
  std::string Name;  // dotted: Font.Color
  TFormValue Value;
  int Line = 0;
  int Column = 0;
};

struct TFormObject {
  enum TFlavour { ofObject, ofInherited, ofInline };

  TFlavour Flavour = ofObject;
  std::string Name;
  std::string ClassName;
  // The [n] child position after the class name; -1 when absent.
  int Position = -1;
  std::vector<TFormProperty> Properties;
  std::vector<TFormObject> Children;
  int Line = 0;
  int Column = 0;
};

// Parses one object tree; raises EParserError (an EReadError) with line and
// column for any syntax error, also for text after the final "end".
TFormObject ParseFormText(const std::string& Text);

// Prints one object tree, indented by Indent spaces, ending in a newline.
std::string FormatFormObject(const TFormObject& Object, int Indent = 0);
// Prints "Name = value" lines at Indent (value lines that wrap go deeper).
void FormatFormProperty(std::string& Out, const TFormProperty& Property, int Indent);
