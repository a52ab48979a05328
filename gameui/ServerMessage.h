// ServerMessage.h -- the server's notes as the player sees them: notes 2, 3 and 8 open the common
// message box titled "msg_from_server" with the note's text; the other notes show nothing.
//
// The message box is recorded until the play screen's windows exist: the last box shown is kept
// with its title and text keys. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

struct ServerMessageBox_t {
  int32_t m_iShown;       // boxes shown so far
  String256_c m_szTitle;  // the title's text key
  String256_c m_szText;   // the note's text
};

// Shows the note 1..24 with its text; true when it opened the message box.
bool ShowServerMessage(uint32_t note, const char* text);
const ServerMessageBox_t& GetServerMessageBox();
void ResetServerMessageBox();
