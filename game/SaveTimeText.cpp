// SaveTimeText.cpp -- the time of a save and the interface's one-conversion formats.
#include "game/SaveTimeText.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {
constexpr const char* kNoTime = "---";

String256_c FormatOne(const char* pattern, const char* conversion, const char* value) {
  String256_c out;
  if (!pattern) return out;
  const char* at = std::strstr(pattern, conversion);
  if (!at) return out.Assign(pattern);
  char head[256];
  const size_t length = static_cast<size_t>(at - pattern) < sizeof(head) - 1
                            ? static_cast<size_t>(at - pattern)
                            : sizeof(head) - 1;
  std::memcpy(head, pattern, length);
  head[length] = 0;
  out.Assign(head);
  out.Append(value ? value : "");
  out.Append(at + std::strlen(conversion));
  return out;
}
}  // namespace

String_T<32> SaveTimeText(int64_t seconds, const char* pattern) {
  String_T<32> text(kNoTime);
  const std::time_t time = static_cast<std::time_t>(seconds);
  if (static_cast<int64_t>(time) != seconds || !pattern || !pattern[0]) return text;
  // The game's main thread is the only caller: the shared record of localtime is safe here.
  const std::tm* local = std::localtime(&time);
  if (!local) return text;
  char buffer[32];
  const size_t written = std::strftime(buffer, sizeof(buffer), pattern, local);
  // strftime gives 0 for a text that does not fit (and for an empty one, which shows nothing).
  if (written == 0) return text;
  return text.Assign(buffer);
}

String256_c FormatTextOnce(const char* pattern, const char* text) { return FormatOne(pattern, "%s", text); }

String256_c FormatNumberOnce(const char* pattern, int32_t number) {
  char digits[16];
  std::snprintf(digits, sizeof(digits), "%d", number);
  return FormatOne(pattern, "%d", digits);
}
