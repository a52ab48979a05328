// Localize.cpp -- the user interface's texts by key.
#include "gameui/Localize.h"

#include <cstdio>

String256_c LocalizeUIText(const char* key) { return String256_c(key ? key : ""); }

namespace {
String256_c FormatOne(const char* pattern, char conversion, const char* value) {
  char out[256];
  size_t n = 0;
  bool used = false;
  auto put = [&](char c) {
    if (n + 1 < sizeof(out)) out[n++] = c;
  };
  for (const char* p = pattern ? pattern : ""; *p; ++p) {
    if (!used && p[0] == '%' && p[1] == conversion) {
      for (const char* v = value; *v; ++v) put(*v);
      used = true;
      ++p;
      continue;
    }
    put(*p);
  }
  out[n] = 0;
  return String256_c(out);
}
}  // namespace

String256_c FormatTextNumber(const char* pattern, int32_t number) {
  char digits[16];
  std::snprintf(digits, sizeof(digits), "%d", static_cast<int>(number));
  return FormatOne(pattern, 'd', digits);
}

String256_c FormatTextString(const char* pattern, const char* text) {
  return FormatOne(pattern, 's', text ? text : "");
}
