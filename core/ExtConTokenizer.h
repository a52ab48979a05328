// ExtConTokenizer.h -- the token reader of the definition-block language.
//
// Separators are every byte that is not a visible character, and the comma. Tokens: identifiers
// (a letter or "_", then letters, digits and "_"; at most 64 characters), numbers (a digit, ".",
// "+" or "-", then digits, ".", "+", "-" and "e"; at most 32 characters; read as a decimal
// double), strings (between double quotes, no escapes; at most 1024 characters) and one-character
// punctuation ("{", "}", "="). The reader never looks past the end of the text it was given.
#pragma once
#include <cstddef>
#include <cstdint>

class ExtConTokenizer {
 public:
  enum Token_e : int32_t {
    TOKEN_ERROR = -1,  // an overlong token or an unterminated string
    TOKEN_END = 0,
    TOKEN_IDENTIFIER = 1,
    TOKEN_STRING = 2,
    TOKEN_NUMBER = 3,
    TOKEN_PUNCTUATION = 4,
  };

  static constexpr int kIdentifierMax = 64;
  static constexpr int kNumberMax = 32;
  static constexpr int kStringMax = 1024;

  ExtConTokenizer(const char* text, size_t length);

  // Reads the next token and returns its kind (also kept as the last kind).
  int32_t Next();

  int32_t GetKind() const { return m_iKind; }
  const char* GetIdentifier() const { return m_acIdentifier; }
  const char* GetString() const { return m_acString; }
  double GetNumber() const { return m_dNumber; }
  char GetPunctuation() const { return m_cPunctuation; }
  bool IsPunctuation(char c) const { return m_iKind == TOKEN_PUNCTUATION && m_cPunctuation == c; }

  const char* GetPosition() const { return m_pCursor; }
  void SetPosition(const char* position) { m_pCursor = position; }

 private:
  const char* m_pCursor;
  const char* m_pEnd;
  char m_acIdentifier[kIdentifierMax + 1];
  char m_acString[kStringMax + 1];
  double m_dNumber = 0.0;
  char m_cPunctuation = 0;
  int32_t m_iKind = TOKEN_END;
};
