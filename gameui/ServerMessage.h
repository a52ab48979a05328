// ServerMessage.h -- the server's notes as the player sees them: notes 2, 3 and 8 open the common
// message box titled by "msg_from_server" with the localised text of the note's key
// (GameNoteKey); note 8 (the account cannot be loaded) also ends the running game; the other
// notes show nothing.
//
// Main thread only.
#pragma once
#include <cstdint>

// Ends the running game after note 8 (the application's end of a session); the game's start
// fills it.
extern void (*g_pfnServerMessageEndGame)();

// Shows the note; true when it opened the message box. Note 8 then ends the game.
bool ShowServerMessage(int32_t code);
// The box alone, without ending anything: for a client that has been logged out already.
bool ShowServerMessageBox(int32_t code);
