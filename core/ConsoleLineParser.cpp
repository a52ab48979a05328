// ConsoleLineParser.cpp -- ConsoleExecuteLine: one text line cut into tokens, typed and run.
//
// The line is copied into a 1024-byte buffer and split at blanks, tabs and line feeds (a carriage
// return stays in its token). The first token names the command exactly as written. Each further
// token is one argument, typed by its first character: a number, a variable (or a bare word), a
// quoted string or raw text between "{{" and "}}"; a command that takes number words as text gets
// a number-like token whole where it declares a string. Quoted and raw texts are read from the full
// line, so they may run past the 1023 characters of the copy; tokens of the copy that begin
// inside such a text are passed over.
#include <cstdlib>
#include <cstring>

#include "core/ConsoleCommand.h"
#include "core/ConsoleVariable.h"
#include "core/FloatToInt.h"

namespace {
constexpr int kLineCopySize = 1024;

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The decimal number at the start of the text, as far as the text can continue one: an optional
// sign, digits, a point and digits, an exponent. Nothing that forms a number gives 0.
float ParseDecimal(const char* text) {
  char number[kLineCopySize];
  int n = 0;
  const char* c = text;
  if (*c == '+' || *c == '-') number[n++] = *c++;
  int digits = 0;
  while (IsDigit(*c)) number[n++] = *c++, ++digits;
  if (*c == '.') {
    number[n++] = *c++;
    while (IsDigit(*c)) number[n++] = *c++, ++digits;
  }
  if (digits == 0) return 0.0f;
  if (*c == 'e' || *c == 'E') {
    const char* e = c + 1;
    if (*e == '+' || *e == '-') ++e;
    if (IsDigit(*e)) {
      number[n++] = *c++;
      if (*c == '+' || *c == '-') number[n++] = *c++;
      // The copy is at most 1023 characters, so the number always fits its buffer.
      while (IsDigit(*c)) number[n++] = *c++;
    }
  }
  number[n] = 0;
  return DoubleToFloat(std::strtod(number, nullptr));
}

// Reads the text of a quoted string starting after its opening quote. Returns the offset of the
// closing quote, or -1 when the line ends first. A backslash goes into the text with the
// character after it. The text is cut at 1023 characters.
int ReadQuoted(const char* line, int from, char* out) {
  int length = 0;
  int i = from;
  auto put = [&](char c) {
    if (length < kConsoleArgTextSize - 1) out[length++] = c;
  };
  while (line[i] && line[i] != '"') {
    if (line[i] == '\\') {
      put(line[i++]);
      if (!line[i]) break;
    }
    put(line[i++]);
  }
  out[length] = 0;
  return line[i] == '"' ? i : -1;
}

// Reads raw text starting after "{{" up to the next "}}". Returns the offset of the first "}" of
// the closing pair, or -1 when there is none. A backslash goes into the text with the character
// after it, so "\}}" does not close the text. The text is cut at 1023 characters.
int ReadRaw(const char* line, int from, char* out) {
  int length = 0;
  int i = from;
  auto put = [&](char c) {
    if (length < kConsoleArgTextSize - 1) out[length++] = c;
  };
  while (line[i]) {
    if (line[i] == '}' && line[i + 1] == '}') {
      out[length] = 0;
      return i;
    }
    if (line[i] == '\\') {
      put(line[i++]);
      if (!line[i]) break;
    }
    put(line[i++]);
  }
  out[length] = 0;
  return -1;
}
}  // namespace

bool ConsoleExecuteLine(const char* line) {
  if (!line) return true;
  char copy[kLineCopySize];
  size_t copied = strnlen(line, kLineCopySize - 1);
  std::memcpy(copy, line, copied);
  copy[copied] = 0;

  int pos = 0;
  auto nextToken = [&](int* start) -> char* {
    while (copy[pos] && IsSeparator(copy[pos])) ++pos;
    if (!copy[pos]) return nullptr;
    *start = pos;
    while (copy[pos] && !IsSeparator(copy[pos])) ++pos;
    if (copy[pos]) copy[pos++] = 0;
    return copy + *start;
  };

  int start = 0;
  char* token = nextToken(&start);
  if (!token) return true;
  if (token[0] == '#') return true;
  ConsoleCommand_c* command = ConsoleFindCommand(token);
  if (!command) return false;

  ConArgs_c args;
  int skipUntil = 0;  // tokens that begin before this offset lie inside a quoted or raw text
  while ((token = nextToken(&start)) != nullptr) {
    if (start < skipUntil) continue;
    if (args.Count() >= kConsoleMaxArgs) return false;
    char c = token[0];
    if (IsDigit(c) || c == '.' || c == '-' || c == '+') {
      int index = args.Count();
      if (command->TakesNumberWordsAsText() && index < command->GetArgCount() &&
          command->GetArgKind(index) == CONARG_STRING)
        args.AddString(token);
      else
        args.AddFloat(ParseDecimal(token));
    } else if (IsLetter(c) || c == '_') {
      ConsoleVariable_c* variable = ConsoleFindVariable(token);
      if (!variable)
        args.AddString(token);
      else if (variable->GetKind() == CONARG_NUMBER)
        args.AddFloat(variable->GetFloat());
      else
        args.AddString(variable->GetText());
    } else if (c == '"') {
      int close = ReadQuoted(line, start + 1, args.AddStringBuffer());
      if (close < 0) return false;
      skipUntil = close + 1;
    } else if (c == '{' && token[1] == '{') {
      if (!line[start + 2]) return false;
      int close = ReadRaw(line, start + 2, args.AddStringBuffer());
      if (close < 0) return false;
      skipUntil = close + 2;
    } else {
      args.AddString(token);
    }
  }
  return command->Run(args);
}
