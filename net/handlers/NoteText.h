// NoteText.h -- the text a player's note shows: its quest note's text with the placeholders
// filled from the note message's arguments.
#pragma once

#include "net/GameNetScriptMessages.h"

// The largest note text the client builds, its end included.
constexpr int32_t kNoteTextSize = 4096;

// The note's text with its placeholders filled: "%i" takes the next argument in decimal, "%n"
// the display name of the item class it numbers (empty outside the table); a placeholder with no
// argument left gives nothing. At most 4095 characters: the rest is cut, also within a
// placeholder's text.
void BuildNoteText(const char* text, const NetMsgPlayerNoteAdd_t& r, char (&out)[kNoteTextSize]);
