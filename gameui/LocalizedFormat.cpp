// LocalizedFormat.cpp -- checking localised formats against the values the windows pass.
#include "gameui/LocalizedFormat.h"

#include <cstring>
#include <set>
#include <string>

#include "core/Report.h"
#include "gameui/Localize.h"

namespace {
// Guards printf against unsuitable translated formats: LocalizedFormatMatches walks the
// conversions beside the expected kinds, and LocalizedFormat returns either the text itself or a
// copy with its percent signs doubled. g_Warned remembers each failing key until
// LocalizedFormatResetWarnings empties it.
std::set<std::string> g_Warned;

char KindOf(char conversion) {
  if (std::strchr("diuxXoc", conversion)) return 'd';
  if (std::strchr("fFeEgGaA", conversion)) return 'f';
  if (conversion == 's') return 's';
  return 0;
}
}  // namespace

bool LocalizedFormatMatches(const char* format, const char* kinds) {
  if (!format || !kinds) return false;
  const char* kind = kinds;
  for (const char* p = format; *p; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p && std::strchr("-+ #0", *p)) ++p;
    while (*p >= '0' && *p <= '9') ++p;
    if (*p == '.') {
      ++p;
      while (*p >= '0' && *p <= '9') ++p;
    }
    // strchr also finds the closing zero, so a lone '%' at the end must not reach KindOf, which
    // would call it 'd'.
    const char found = *p ? KindOf(*p) : 0;
    // Too few kinds fail here too, as the closing zero of kinds equals no found kind.
    if (!found || *kind != found) return false;
    ++kind;
  }
  return *kind == '\0';
}

String256_c LocalizedFormat(const char* key, const char* kinds) {
  const String256_c text = LocalizeUIText(key);
  if (LocalizedFormatMatches(text.Get(), kinds)) return text;
  if (g_Warned.insert(key).second)
    Warning("The text [%s] \"%s\" does not take the window's values: it is shown as it stands", key, text.Get());
  String256_c plain;
  // Stops before a doubled sign could be cut in half.
  for (const char* p = text.Get(); *p && std::strlen(plain.Get()) + 2 < 256; ++p) {
    const char one[2] = {*p, '\0'};
    plain.Append(*p == '%' ? "%%" : one);
  }
  return plain;
}

void LocalizedFormatResetWarnings() { g_Warned.clear(); }
