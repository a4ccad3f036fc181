// TParser: the tokenizer of the text form format.
//
// Tokens are symbols (identifiers), strings ('It''s'#13#10'x'), integers
// (12, -3, $FF), floats (1.5, -2E3) and single characters (= : . , [ ] ( )
// < > + and so on).  Binary data between { and } is read with HexToBinary.
// Positions are 1-based lines and byte columns of the token's first
// character.  Every error is an EParserError (an EReadError) whose message
// ends with the line, the column and the offending text.
#pragma once

#include <cstdint>
#include <string>

#include "vcl/rtl/SysUtils.h"

KX_DECLARE_EXCEPTION(EParserError, EReadError);

inline constexpr char toEOF = 0;
inline constexpr char toSymbol = 1;
inline constexpr char toString = 2;
inline constexpr char toInteger = 3;
inline constexpr char toFloat = 4;

class TParser {
public:
  explicit TParser(std::string Text);

  // Moves to the next token and returns its kind.
  char NextToken();
  char Token() const { return token_; }
  // The token's source text (for strings: the decoded bytes).
  const std::string& TokenString() const { return tokenString_; }
  // True when the token is the symbol S (without regard to case).
  bool TokenSymbolIs(const std::string& S) const;
  std::int64_t TokenInt() const { return tokenInt_; }
  double TokenFloat() const { return tokenFloat_; }

  int SourceLine() const { return tokenLine_; }
  int SourceColumn() const { return tokenColumn_; }
  // The raw source text of the token, for messages.
  std::string TokenSource() const;

  // Raise EParserError unless the token is T / the symbol S.
  void CheckToken(char T) const;
  void CheckTokenSymbol(const std::string& S) const;
  // Raises EParserError "<Message> at line L, column C: <token source>".
  [[noreturn]] void Error(const std::string& Message) const;
  [[noreturn]] void ErrorAt(const std::string& Message, int Line, int Column, const std::string& Text) const;

  // With the token at "{": reads hex digit pairs (white space allowed) up to
  // the closing "}" and returns the bytes; the token is then the "}".
  std::string HexToBinary();

private:
  int Peek(size_t ahead = 0) const;
  void Advance();
  void SkipBlanks();
  void ReadString();
  void ReadNumber();

  std::string text_;
  size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;

  char token_ = toEOF;
  std::string tokenString_;
  std::int64_t tokenInt_ = 0;
  double tokenFloat_ = 0;
  size_t tokenStart_ = 0;
  size_t tokenEnd_ = 0;
  int tokenLine_ = 1;
  int tokenColumn_ = 1;
};

// Appends the UTF-8 bytes of a code point (up to U+10FFFF).
void AppendUtf8(std::string& Out, std::uint32_t CodePoint);
