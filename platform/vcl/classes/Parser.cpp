/*
 * Splits form text into tokens one at a time, keeping a cursor (offset, line, column) apart from
 * the description of the current token. The constructor reads the first token, so a caller looks
 * at the token first and then calls NextToken to move on. NextToken skips blanks, notes the start
 * and chooses a branch by the first byte; strings and numbers have their own readers. HexToBinary
 * goes on from the cursor just behind the opening brace, so it must be called while that brace is
 * current. Errors are thrown at the current token's position.
 */
#include "vcl/classes/Parser.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace {

// The argument is what Peek returns: a byte as 0 to 255, or -1 at the end, which is not a letter
// and so stops the identifier loop.
bool IsIdentStart(int c) { return std::isalpha(c) || c == '_'; }
bool IsIdentChar(int c) { return std::isalnum(c) || c == '_'; }

// Returns -1 for anything but a hex digit, the end of the text included, so digit loops need no
// separate end test.
int HexValue(int c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Keeps messages readable whatever bytes the offending text holds.
std::string Printable(const std::string& text) {
  std::string out;
  // At most 40 bytes are shown, and bytes outside printable ASCII appear as decimal codes: a tab
  // becomes #9.
  for (unsigned char c : text.substr(0, 40)) {
    if (c >= 32 && c < 127)
      out += static_cast<char>(c);
    else
      out += "#" + std::to_string(c);
  }
  if (text.size() > 40) out += "...";
  return out;
}

}  // namespace

// Example: U+20AC takes the three-byte branch, where 2, 2 and 0x2C are the bit groups and E2 82 AC
// the bytes.
void AppendUtf8(std::string& Out, std::uint32_t cp) {
  if (cp < 0x80) {
    Out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    Out += static_cast<char>(0xC0 | (cp >> 6));
    Out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    Out += static_cast<char>(0xE0 | (cp >> 12));
    Out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (cp >> 18));
    Out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

TParser::TParser(std::string Text) : text_(std::move(Text)) { NextToken(); }

// The end is -1 and not 0, so that a NUL byte stays distinct from it; the unsigned cast keeps
// bytes from 0x80 up from looking negative.
int TParser::Peek(size_t ahead) const {
  size_t at = pos_ + ahead;
  return at < text_.size() ? static_cast<unsigned char>(text_[at]) : -1;
}

// Only this method moves pos_, which keeps line and column in step with it. At the end of the text
// it does nothing.
void TParser::Advance() {
  if (pos_ >= text_.size()) return;
  if (text_[pos_] == '\n') {
    ++line_;
    column_ = 1;
  } else {
    ++column_;
  }
  ++pos_;
}

void TParser::SkipBlanks() {
  while (true) {
    int c = Peek();
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v')
      Advance();
    else
      break;
  }
}

std::string TParser::TokenSource() const {
  if (token_ == toEOF) return "end of text";
  return Printable(text_.substr(tokenStart_, tokenEnd_ - tokenStart_));
}

// The kind is tested too, so the quoted string 'end' does not match the symbol end.
bool TParser::TokenSymbolIs(const std::string& S) const { return token_ == toSymbol && SameText(tokenString_, S); }

void TParser::ErrorAt(const std::string& Message, int Line, int Column, const std::string& Text) const {
  throw EParserError(Message + " at line " + std::to_string(Line) + ", column " + std::to_string(Column) +
                     ": " + Text);
}

void TParser::Error(const std::string& Message) const {
  ErrorAt(Message, tokenLine_, tokenColumn_, TokenSource());
}

void TParser::CheckToken(char T) const {
  if (token_ == T) return;
  // The cases need no break, because Error always throws.
  switch (T) {
    case toSymbol: Error("Identifier expected");
    case toString: Error("String expected");
    case toInteger:
    case toFloat: Error("Number expected");
    default: Error(std::string("'") + T + "' expected");
  }
}

void TParser::CheckTokenSymbol(const std::string& S) const {
  if (!TokenSymbolIs(S)) Error("'" + S + "' expected");
}

char TParser::NextToken() {
  SkipBlanks();
  tokenStart_ = pos_;
  tokenLine_ = line_;
  tokenColumn_ = column_;
  // tokenInt_ and tokenFloat_ are not reset here; they hold a current value only when the token
  // has the matching kind.
  tokenString_.clear();
  int c = Peek();
  if (c < 0) {
    token_ = toEOF;
  } else if (IsIdentStart(c)) {
    while (IsIdentChar(Peek())) {
      tokenString_ += static_cast<char>(Peek());
      Advance();
    }
    token_ = toSymbol;
  } else if (c == '\'' || c == '#') {
    ReadString();
  } else if (std::isdigit(c) || c == '$' || (c == '-' && (std::isdigit(Peek(1)) || Peek(1) == '$'))) {
    ReadNumber();
  } else {
    tokenString_ = static_cast<char>(c);
    token_ = static_cast<char>(c);
    Advance();
    // A NUL byte in the text is a character token, never the end.
    if (token_ == toEOF || token_ == toSymbol || token_ == toString || token_ == toInteger || token_ == toFloat) {
      // The end must be set before Error, since TokenSource cuts the text with it and would
      // otherwise use the previous token's end.
      tokenEnd_ = pos_;
      Error("Invalid character");
    }
  }
  tokenEnd_ = pos_;
  return token_;
}

// Quoted runs and # codes that touch each other form one token: 'a''b'#9'c' gives a, a quote, b, a
// tab and c. A blank between two parts ends the token.
void TParser::ReadString() {
  token_ = toString;
  while (true) {
    int c = Peek();
    if (c == '\'') {
      Advance();
      while (true) {
        int d = Peek();
        // A quoted run may not cross a line end, so a forgotten quote is reported on its own line.
        if (d < 0 || d == '\n' || d == '\r') {
          tokenEnd_ = pos_;
          Error("Unterminated string");
        }
        Advance();
        // A second quote directly after the first stands for one quote character; d still holds it
        // and is appended below.
        if (d == '\'') {
          if (Peek() != '\'') break;
          Advance();
        }
        tokenString_ += static_cast<char>(d);
      }
    } else if (c == '#') {
      Advance();
      std::uint32_t code = 0;
      bool hex = Peek() == '$';
      if (hex) Advance();
      int digits = 0;
      while (true) {
        int d = Peek();
        int v = hex ? HexValue(d) : (d >= '0' && d <= '9' ? d - '0' : -1);
        if (v < 0) break;
        code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
        Advance();
        // Testing after each digit keeps code small enough that the next multiplication cannot
        // overflow 32 bits. A ninth digit is refused even when the leading ones are zeros.
        if (++digits > 8 || code > 0x10FFFF) {
          tokenEnd_ = pos_;
          Error("Invalid character code");
        }
      }
      if (digits == 0) {
        tokenEnd_ = pos_;
        Error("Invalid character code");
      }
      // Codes up to 255 are bytes (UTF-8 text is written byte by byte);
      // larger codes are Unicode characters, as newer form files hold them.
      if (code <= 0xFF)
        tokenString_ += static_cast<char>(code);
      else
        AppendUtf8(tokenString_, code);
    } else {
      break;
    }
  }
}

void TParser::ReadNumber() {
  std::string digits;
  bool negative = false;
  if (Peek() == '-') {
    negative = true;
    Advance();
  }
  if (Peek() == '$') {
    Advance();
    while (HexValue(Peek()) >= 0) {
      digits += static_cast<char>(Peek());
      Advance();
    }
    tokenEnd_ = pos_;
    std::uint64_t value = 0;
    // More than 64 bits of value make from_chars fail, and a lone $ is caught by the empty test.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
      Error("Invalid hexadecimal number");
    // $FFFFFFFF style values keep their bit pattern, as the framework's do;
    // the negation is done unsigned so that -$8000000000000000 is defined.
    tokenInt_ = static_cast<std::int64_t>(negative ? std::uint64_t{0} - value : value);
    tokenString_ = (negative ? "-$" : "$") + digits;
    token_ = toInteger;
    return;
  }
  bool isFloat = false;
  while (std::isdigit(Peek())) {
    digits += static_cast<char>(Peek());
    Advance();
  }
  // The point belongs to the number only when a digit follows; otherwise "1." is the integer 1 and
  // then the token '.'.
  if (Peek() == '.' && std::isdigit(Peek(1))) {
    isFloat = true;
    digits += '.';
    Advance();
    while (std::isdigit(Peek())) {
      digits += static_cast<char>(Peek());
      Advance();
    }
  }
  // An e needs digits behind it to be an exponent, so "2em" is the integer 2 followed by the
  // symbol em.
  if ((Peek() == 'e' || Peek() == 'E') &&
      (std::isdigit(Peek(1)) || ((Peek(1) == '+' || Peek(1) == '-') && std::isdigit(Peek(2))))) {
    isFloat = true;
    digits += 'e';
    Advance();
    if (Peek() == '+' || Peek() == '-') {
      digits += static_cast<char>(Peek());
      Advance();
    }
    while (std::isdigit(Peek())) {
      digits += static_cast<char>(Peek());
      Advance();
    }
  }
  tokenEnd_ = pos_;
  tokenString_ = (negative ? "-" : "") + digits;
  if (isFloat) {
    double value = 0;
    // from_chars ignores the locale, so the decimal separator is the point everywhere; a value
    // beyond double's range is an error.
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size()) Error("Invalid floating point number");
    tokenFloat_ = negative ? -value : value;
    token_ = toFloat;
    return;
  }
  std::int64_t value = 0;
  // The sign is parsed together with the digits, because the lowest value, -9223372036854775808,
  // has no positive counterpart in 64 bits.
  auto [end, ec] = std::from_chars(tokenString_.data(), tokenString_.data() + tokenString_.size(), value);
  if (ec != std::errc() || end != tokenString_.data() + tokenString_.size()) Error("Integer out of range");
  tokenInt_ = value;
  token_ = toInteger;
}

std::string TParser::HexToBinary() {
  CheckToken('{');
  std::string bytes;
  // Holds the first digit of a pair, or -1 between pairs. For "0A f F" the bytes are 0x0A and
  // 0xFF; blanks may even split a pair.
  int high = -1;
  while (true) {
    SkipBlanks();
    int c = Peek();
    if (c == '}') break;
    int v = HexValue(c);
    if (v < 0) {
      // The offending character is made the current token, so that the message points at it and
      // not at the opening brace.
      tokenStart_ = pos_;
      tokenLine_ = line_;
      tokenColumn_ = column_;
      if (c >= 0) Advance();
      tokenEnd_ = pos_;
      token_ = c < 0 ? toEOF : static_cast<char>(c);
      Error(c < 0 ? "'}' expected" : "Invalid binary data");
    }
    Advance();
    if (high < 0) {
      high = v;
    } else {
      bytes += static_cast<char>(high * 16 + v);
      high = -1;
    }
  }
  if (high >= 0) {
    tokenStart_ = pos_;
    tokenEnd_ = pos_ + 1;
    tokenLine_ = line_;
    tokenColumn_ = column_;
    token_ = '}';
    Error("Odd number of hex digits in binary data");
  }
  // The closing brace becomes the token.
  tokenStart_ = pos_;
  tokenLine_ = line_;
  tokenColumn_ = column_;
  Advance();
  tokenEnd_ = pos_;
  token_ = '}';
  tokenString_ = "}";
  return bytes;
}
