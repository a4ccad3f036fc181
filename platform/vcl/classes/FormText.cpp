/*
 * Turns form text into a tree of TFormObject nodes and prints such a tree back as text. Parsing is
 * recursive descent over the tokens of one TParser: a parsing method starts on the first token of
 * its construct and leaves the parser on the token after it, which is what lets the methods call
 * one another. Printing walks the tree the same way, adding to one output string and passing a
 * growing indent down. Line, column and source text are kept on the nodes for messages and are not
 * printed.
 */
#include "vcl/classes/FormText.h"

#include <charconv>
#include <cmath>

#include "vcl/classes/Parser.h"

namespace {

// Deeper nesting than any form needs; keeps hostile input off the stack.
constexpr int kMaxDepth = 100;
// Source bytes of a string per written line, as the framework splits them.
constexpr size_t kStringChunk = 64;
// Bytes of binary data per written line.
constexpr size_t kBinaryChunk = 32;

// The token position in parser_ is the only state. A syntax error is raised as an exception, so a
// caller gets a whole tree or none.
class TFormParser {
public:
  explicit TFormParser(const std::string& text) : parser_(text) {}

  TFormObject ParseRoot() {
    TFormObject root = ParseObject(0);
    if (parser_.Token() != toEOF) parser_.Error("End of text expected");
    return root;
  }

private:
  // Objects and values share one depth count, and depth 100 still passes while 101 raises. An
  // object at depth 3 has its property values at 4; if one is a collection, the values inside its
  // items are at 6.
  void Enter(int depth) {
    if (depth > kMaxDepth) parser_.Error("Nesting too deep");
  }

  // ParseBody asks this before it tries a property, so these three words cannot serve as property
  // names there.
  bool AtObjectStart() const {
    return parser_.TokenSymbolIs("object") || parser_.TokenSymbolIs("inherited") ||
           parser_.TokenSymbolIs("inline");
  }

  TFormObject ParseObject(int depth) {
    Enter(depth);
    TFormObject object;
    // Taken before any token is consumed, so the position is that of the opening word.
    object.Line = parser_.SourceLine();
    object.Column = parser_.SourceColumn();
    if (!AtObjectStart()) parser_.Error("'object' expected");
    if (parser_.TokenSymbolIs("inherited"))
      object.Flavour = TFormObject::ofInherited;
    else if (parser_.TokenSymbolIs("inline"))
      object.Flavour = TFormObject::ofInline;
    parser_.NextToken();
    // object Name: TClass | object TClass | object : TClass
    if (parser_.Token() == ':') {
      parser_.NextToken();
      parser_.CheckToken(toSymbol);
      object.ClassName = parser_.TokenString();
    } else {
      parser_.CheckToken(toSymbol);
      // Whether this is the name or the class shows only at the next token: in "object Button1:
      // TButton" a colon follows and it is the name, in "object TButton" it is the class.
      std::string first = parser_.TokenString();
      parser_.NextToken();
      if (parser_.Token() == ':') {
        parser_.NextToken();
        parser_.CheckToken(toSymbol);
        object.Name = first;
        object.ClassName = parser_.TokenString();
      } else {
        object.ClassName = first;
        // The parser already stands past the class name here. Falling through to the NextToken
        // below would swallow the first token of the body.
        ParseBody(object, depth);
        return object;
      }
    }
    parser_.NextToken();
    ParseBody(object, depth);
    return object;
  }

  void ParseBody(TFormObject& object, int depth) {
    if (parser_.Token() == '[') {
      parser_.NextToken();
      parser_.CheckToken(toInteger);
      // Checked before the cast to int; refusing negatives also keeps -1 free to mean that no
      // position was given.
      if (parser_.TokenInt() < 0 || parser_.TokenInt() > 1000000) parser_.Error("Invalid child position");
      object.Position = static_cast<int>(parser_.TokenInt());
      parser_.NextToken();
      parser_.CheckToken(']');
      parser_.NextToken();
    }
    while (!parser_.TokenSymbolIs("end")) {
      if (parser_.Token() == toEOF) parser_.Error("'end' expected");
      // Properties and children may alternate in the source. Each vector keeps its own order, but
      // the order between the two is lost, and FormatObject prints all properties first.
      if (AtObjectStart())
        object.Children.push_back(ParseObject(depth + 1));
      else
        object.Properties.push_back(ParseProperty(depth));
    }
    parser_.NextToken();
  }

  TFormProperty ParseProperty(int depth) {
    TFormProperty property;
    property.Line = parser_.SourceLine();
    property.Column = parser_.SourceColumn();
    parser_.CheckToken(toSymbol);
    property.Name = parser_.TokenString();
    parser_.NextToken();
    while (parser_.Token() == '.') {
      parser_.NextToken();
      parser_.CheckToken(toSymbol);
      // The path stays one string: the tokens Font, '.' and Style become "Font.Style".
      property.Name += "." + parser_.TokenString();
      parser_.NextToken();
    }
    parser_.CheckToken('=');
    parser_.NextToken();
    property.Value = ParseValue(depth + 1);
    return property;
  }

  TFormValue ParseValue(int depth) {
    Enter(depth);
    TFormValue value;
    value.Line = parser_.SourceLine();
    value.Column = parser_.SourceColumn();
    // Read before the switch moves on, while the first token of the value is still current.
    value.Source = parser_.TokenSource();
    switch (parser_.Token()) {
      case toInteger:
        value.Kind = TFormValue::vkInteger;
        value.Int = parser_.TokenInt();
        parser_.NextToken();
        break;
      case toFloat:
        value.Kind = TFormValue::vkFloat;
        value.Float = parser_.TokenFloat();
        parser_.NextToken();
        break;
      case toString:
        value.Kind = TFormValue::vkString;
        value.Text = parser_.TokenString();
        parser_.NextToken();
        // Joins the pieces that FormatFormProperty splits a long string into: 'ab' + 'cd' gives
        // one Text of abcd. A '+' must be followed by another string.
        while (parser_.Token() == '+') {
          parser_.NextToken();
          parser_.CheckToken(toString);
          value.Text += parser_.TokenString();
          parser_.NextToken();
        }
        break;
      case toSymbol:
        value.Kind = TFormValue::vkIdent;
        value.Text = parser_.TokenString();
        parser_.NextToken();
        while (parser_.Token() == '.') {
          parser_.NextToken();
          parser_.CheckToken(toSymbol);
          value.Text += "." + parser_.TokenString();
          parser_.NextToken();
        }
        break;
      case '[':
        value.Kind = TFormValue::vkSet;
        parser_.NextToken();
        while (parser_.Token() != ']') {
          parser_.CheckToken(toSymbol);
          value.Names.push_back(parser_.TokenString());
          parser_.NextToken();
          if (parser_.Token() == ',') {
            parser_.NextToken();
            // A name must follow a comma, so "[a, ]" is an error although "[]" is a valid empty
            // set.
            parser_.CheckToken(toSymbol);
          } else if (parser_.Token() != ']') {
            parser_.Error("']' expected");
          }
        }
        parser_.NextToken();
        break;
      case '(':
        value.Kind = TFormValue::vkList;
        parser_.NextToken();
        while (parser_.Token() != ')') {
          if (parser_.Token() == toEOF) parser_.Error("')' expected");
          // Items have no separator. ParseValue either consumes at least one token or raises, so
          // the loop cannot stand still.
          value.Items.push_back(ParseValue(depth + 1));
        }
        parser_.NextToken();
        break;
      case '<':
        value.Kind = TFormValue::vkCollection;
        parser_.NextToken();
        while (parser_.Token() != '>') {
          parser_.CheckTokenSymbol("item");
          parser_.NextToken();
          if (parser_.Token() == '[') {  // an order index, kept by position
            parser_.NextToken();
            parser_.CheckToken(toInteger);
            parser_.NextToken();
            parser_.CheckToken(']');
            parser_.NextToken();
          }
          std::vector<TFormProperty> item;
          while (!parser_.TokenSymbolIs("end")) {
            if (parser_.Token() == toEOF) parser_.Error("'end' expected");
            item.push_back(ParseProperty(depth + 1));
          }
          parser_.NextToken();
          value.CollectionItems.push_back(std::move(item));
        }
        parser_.NextToken();
        break;
      case '{':
        value.Kind = TFormValue::vkBinary;
        value.Text = parser_.HexToBinary();
        parser_.NextToken();
        break;
      default:
        parser_.Error("Invalid property value");
    }
    return value;
  }

  TParser parser_;
};

// n must not be negative, as the cast to size_t would make it a huge length.
std::string Spaces(int n) { return std::string(static_cast<size_t>(n), ' '); }

// 'It''s'#13#10 style: printable ASCII quoted, every other byte as #nnn.
std::string QuoteString(const std::string& s) {
  // The loop below would print nothing for an empty string, leaving a property without a value.
  if (s.empty()) return "''";
  std::string out;
  bool quoted = false;
  // Unsigned, so that bytes from 128 up print as #195 and not as a negative number. The three
  // bytes a, newline, b come out as 'a'#10'b', the quotes closing and reopening around the code.
  for (unsigned char c : s) {
    if (c >= 32 && c < 127) {
      if (!quoted) {
        out += '\'';
        quoted = true;
      }
      out += static_cast<char>(c);
      if (c == '\'') out += '\'';
    } else {
      if (quoted) {
        out += '\'';
        quoted = false;
      }
      out += "#" + std::to_string(c);
    }
  }
  if (quoted) out += '\'';
  return out;
}

std::string FormatFloat(double v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, ec == std::errc() ? end : buf);
  // to_chars writes 2.0 as "2", which would read back as an integer; the suffix makes it "2.0".
  // Text with a point or an exponent, such as 1e+20, is already recognisable as a float.
  if (std::isfinite(v) && s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

// Declared ahead because FormatListItems and FormatValue call each other.
void FormatValue(std::string& out, const TFormValue& v, int indent);

void FormatListItems(std::string& out, const std::vector<TFormValue>& items, int indent) {
  for (const TFormValue& item : items) {
    out += "\n" + Spaces(indent + 2);
    FormatValue(out, item, indent + 2);
  }
}

void FormatValue(std::string& out, const TFormValue& v, int indent) {
  static const char* kHex = "0123456789ABCDEF";
  switch (v.Kind) {
    case TFormValue::vkInteger:
      out += std::to_string(v.Int);
      break;
    case TFormValue::vkFloat:
      out += FormatFloat(v.Float);
      break;
    case TFormValue::vkString:
      out += QuoteString(v.Text);
      break;
    case TFormValue::vkIdent:
      out += v.Text;
      break;
    case TFormValue::vkSet:
      out += '[';
      for (size_t i = 0; i < v.Names.size(); ++i) out += (i ? ", " : "") + v.Names[i];
      out += ']';
      break;
    case TFormValue::vkList:
      out += '(';
      FormatListItems(out, v.Items, indent);
      out += ')';
      break;
    case TFormValue::vkCollection:
      out += '<';
      for (const auto& item : v.CollectionItems) {
        out += "\n" + Spaces(indent + 2) + "item";
        for (const TFormProperty& p : item) {
          // FormatFormProperty ends without a newline, so the break goes before each property. For
          // a collection at indent 2, "item" and "end" stand at 4 and the properties at 6.
          out += "\n";
          FormatFormProperty(out, p, indent + 4);
        }
        out += "\n" + Spaces(indent + 2) + "end";
      }
      out += '>';
      break;
    case TFormValue::vkBinary:
      out += '{';
      // Each round writes one line: 40 bytes give a line of 32 bytes (64 digits) and one of 8.
      for (size_t i = 0; i < v.Text.size(); i += kBinaryChunk) {
        out += "\n" + Spaces(indent + 2);
        for (size_t j = i; j < v.Text.size() && j < i + kBinaryChunk; ++j) {
          // Unsigned keeps the shift within 0 to 15. The byte 0xA5 gives indexes 10 and 5, whereas
          // a signed char would give a negative first index.
          auto b = static_cast<unsigned char>(v.Text[j]);
          out += kHex[b >> 4];
          out += kHex[b & 15];
        }
      }
      out += '}';
      break;
  }
}

}  // namespace

// Leaves the last line open, so callers add the newline. FormatValue also comes here for the
// properties of collection items.
void FormatFormProperty(std::string& out, const TFormProperty& p, int indent) {
  out += Spaces(indent) + p.Name + " =";
  if (p.Value.Kind == TFormValue::vkString && p.Value.Text.size() > kStringChunk) {
    // Long strings continue on the following lines, joined with +.
    const std::string& s = p.Value.Text;
    // The limit counts bytes before quoting, so a line full of #nnn codes grows longer than 64
    // characters. A string of 130 bytes becomes pieces of 64, 64 and 2, with " +" after the first
    // two; one of exactly 64 stays on the property's line.
    for (size_t i = 0; i < s.size(); i += kStringChunk) {
      out += "\n" + Spaces(indent + 2) + QuoteString(s.substr(i, kStringChunk));
      if (i + kStringChunk < s.size()) out += " +";
    }
    return;
  }
  out += ' ';
  FormatValue(out, p.Value, indent);
}

// The tree holds its own strings, so Text need not outlive the call.
TFormObject ParseFormText(const std::string& Text) { return TFormParser(Text).ParseRoot(); }

namespace {

void FormatObject(std::string& out, const TFormObject& o, int indent) {
  // Indexed by TFlavour, so the order must match the enum.
  static const char* kFlavours[] = {"object", "inherited", "inline"};
  out += Spaces(indent) + kFlavours[o.Flavour] + " ";
  if (!o.Name.empty()) out += o.Name + ": ";
  out += o.ClassName;
  // Position 0 is a real position and is printed as [0]; only a negative one is left out.
  if (o.Position >= 0) out += " [" + std::to_string(o.Position) + "]";
  out += "\n";
  for (const TFormProperty& p : o.Properties) {
    FormatFormProperty(out, p, indent + 2);
    out += "\n";
  }
  for (const TFormObject& child : o.Children) FormatObject(out, child, indent + 2);
  // Ends with its own newline, so siblings and the parent's "end" can follow directly.
  out += Spaces(indent) + "end\n";
}

}  // namespace

std::string FormatFormObject(const TFormObject& Object, int Indent) {
  std::string out;
  FormatObject(out, Object, Indent);
  return out;
}
