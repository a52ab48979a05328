// ServerMessage.cpp -- the display of the server's notes.
#include "gameui/ServerMessage.h"

#include "core/LinkList.h"
#include "gameui/Localize.h"
#include "gameui/MessageBox.h"
#include "gameui/UITables.h"

void (*g_pfnServerMessageEndGame)() = nullptr;

namespace {
const Link_c kLinks[] = {LINK_ENTRY(g_pfnServerMessageEndGame)};

// The notes that open the box: a banned profile, a game that cannot be made, an account that
// cannot be loaded.
bool OpensBox(int32_t code) { return code == 2 || code == 3 || code == 8; }
}  // namespace

bool ShowServerMessageBox(int32_t code) {
  if (!OpensBox(code)) return false;
  GetCommonMessageBox()->Show(LocalizeUIText("msg_from_server").Get(),
                              LocalizeUIText(GameNoteKey(code).Get()).Get(), nullptr);
  return true;
}

bool ShowServerMessage(int32_t code) {
  if (!ShowServerMessageBox(code)) return false;
  if (code == 8 && g_pfnServerMessageEndGame) g_pfnServerMessageEndGame();
  return true;
}
