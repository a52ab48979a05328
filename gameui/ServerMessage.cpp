// ServerMessage.cpp -- the display of the server's notes.
#include "gameui/ServerMessage.h"

namespace {
ServerMessageBox_t g_Box = {};

// The notes that open the box: a banned profile, a game that cannot be made, an account that
// cannot be loaded.
bool OpensBox(uint32_t note) { return note == 2 || note == 3 || note == 8; }
}  // namespace

bool ShowServerMessage(uint32_t note, const char* text) {
  if (!OpensBox(note)) return false;
  ++g_Box.m_iShown;
  g_Box.m_szTitle = "msg_from_server";
  g_Box.m_szText = text;
  return true;
}

const ServerMessageBox_t& GetServerMessageBox() { return g_Box; }

void ResetServerMessageBox() { g_Box = {}; }
