// NoteText.cpp -- a player's note text built from its quest note's text and the note message's
// arguments.
#include "net/handlers/NoteText.h"

#include <cstdio>
#include <cstring>

#include "rpg/rpgItemTable.h"

// Walks the text once with one argument counter for both placeholders: "%n x%i" with arguments 7
// and 3 gives item class 7's display name, then " x3".
void BuildNoteText(const char* text, const NetMsgPlayerNoteAdd_t& r, char (&out)[kNoteTextSize]) {
  size_t used = 0;
  int32_t next = 0;
  const auto append = [&](const char* part) {
    // Bounded by the room left: at 4090 used, 5 more characters fit, so the end at 4095 stays
    // inside the buffer.
    const size_t length = strnlen(part, sizeof(out) - 1 - used);
    std::memcpy(out + used, part, length);
    used += length;
  };
  for (const char* at = text; *at && used < sizeof(out) - 1; ++at) {
    if (at[0] == '%' && (at[1] == 'i' || at[1] == 'n')) {
      if (next < r.m_iArgumentCount) {
        const int32_t argument = r.m_aiArguments[next++];
        char number[16];
        std::snprintf(number, sizeof(number), "%d", argument);
        const rpgItemClass_t* item = rpgItemClassAt(argument);
        append(at[1] == 'i' ? number : item ? item->m_szDisplayName.Get() : "");
      }
      ++at;
      continue;
    }
    out[used++] = *at;
  }
  out[used] = '\0';
}
