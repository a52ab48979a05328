// ServerMessage.h -- the server's notes as the player sees them: notes 2, 3 and 8 open the common
// message box titled "msg_from_server" with the note's text; the other notes show nothing.
//
// Main thread only.
#pragma once
#include <cstdint>

// Shows the note 1..24 with its text key; true when it opened the message box.
bool ShowServerMessage(uint32_t note, const char* textKey);
