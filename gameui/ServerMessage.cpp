// ServerMessage.cpp -- the display of the server's notes.
#include "gameui/ServerMessage.h"

#include "gameui/Localize.h"
#include "gameui/MessageBox.h"

namespace {
// The notes that open the box: a banned profile, a game that cannot be made, an account that
// cannot be loaded.
bool OpensBox(uint32_t note) { return note == 2 || note == 3 || note == 8; }
}  // namespace

bool ShowServerMessage(uint32_t note, const char* textKey) {
  if (!OpensBox(note)) return false;
  GetCommonMessageBox()->Show(LocalizeUIText("msg_from_server").Get(), LocalizeUIText(textKey).Get(),
                              nullptr);
  return true;
}
