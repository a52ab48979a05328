// RpgPortalWords.cpp -- the "Rpg" words that start a trade, give a character a life time, play a
// dialogue on the clients, and lock, unlock and read the portals of a player character.
#include <cmath>

#include "characters/PortalStates.h"
#include "characters/PortalTable.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/GameNetScriptMessages.h"
#include "net/GameServer.h"
#include "rpg/DialogList.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgTrade.h"
#include "scripting/RpgWordFrame.h"
#include "scripting/RpgWords.h"

namespace {
// The clients of the script world in play; and those that generate it too.
constexpr int32_t kPlaying = GAME_CLIENT_IN_GAME;
// The two flags are joined as bits, so a message sent with this mask also reaches a client that
// has not finished its map.
constexpr int32_t kWorldClients = GAME_CLIENT_GENERATING | GAME_CLIENT_IN_GAME;

// -1 stands for "nobody" in the messages. PlayDialog relies on it, as its talker or its listener
// may be missing.
int32_t IdOf(rpgCharacter_c* character) {
  return character ? static_cast<int32_t>(character->GetNetworkId()) : -1;
}

// The player character of a portal word, its name and the texts said; null when it has none.
rpgCharacter_c* PortalPlayer(const RpgWord_c& word, const char* name, const String64_c& portal, bool report) {
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua %s (%s): no player", name, portal.Get());
    return nullptr;
  }
  // Only player characters keep the states of the portals they met.
  if (!character->IsPartyCharacter()) {
    // The reading words pass true and raise an error, the locking words pass false and only log. A
    // missing character is an error for both.
    if (report)
      word.Error("Lua %s (%s): specified character is not player", name, portal.Get());
    else
      word.Log("Lua %s (%s): specified character is not player", name, portal.Get());
    return nullptr;
  }
  return character;
}

// The body shared by LockPortal and UnlockPortal. It changes the state kept on the server first
// and tells the owning client afterwards; the answer is true even when there is no client to tell.
int SetPortalLock(lua_State* state, const char* name, bool lock) {
  const RpgWord_c word(state);
  if (!word.Is("cs")) {
    word.Error("Lua %s: args error", name);
    return word.Push(false);
  }
  const String64_c portal = word.Text<64>(2);
  rpgCharacter_c* character = PortalPlayer(word, name, portal, false);
  if (!character) return word.Push(false);
  // A lock that already stands as wanted is a success and sends nothing. As this comes before the
  // table lookup, "unknown portal" is logged only when a change is really needed.
  if (PortalIsLocked(&character->m_PortalStates, portal.Get()) == lock) return word.Push(true);
  const PortalRecord_t* record = PortalInfoFind(portal.Get());
  if (!record) {
    word.Log("Lua %s (%s): unknown portal", name, portal.Get());
    return word.Push(false);
  }
  if (PortalState_t* portalState = PortalStateGet(&character->m_PortalStates, record))
    portalState->m_bLocked = lock ? 1 : 0;
  GameServer_c* server = word.Server();
  // A negative owner means that no client plays the character, so there is nobody to address.
  if (server && character->GetOwner() >= 0) {
    // A client still making its map shows the lock at once.
    const bool animate = server->GetGameClient().m_iFlags != GAME_CLIENT_GENERATING;
    // The client gets the index of the portal's row, not its name, and the two flags as bytes of 0
    // or 1.
    const NetMsgPortalSetLock_t told = {NET_MSG_PORTAL_SET_LOCK, record->m_iIndex, static_cast<uint8_t>(lock ? 1 : 0),
                                        static_cast<uint8_t>(animate ? 1 : 0)};
    server->SendMessageToClient(kWorldClients, &told, character->GetOwner());
  }
  return word.Push(true);
}

// Reads a portal flag of the player character; the default after any error.
int ReadPortal(lua_State* state, const char* name, bool fallback, bool (*read)(PortalStates_t*, const char*)) {
  const RpgWord_c word(state);
  if (!word.Is("cs")) {
    word.Error("Lua %s: args error", name);
    return word.Push(fallback);
  }
  const String64_c portal = word.Text<64>(2);
  rpgCharacter_c* character = PortalPlayer(word, name, portal, true);
  // After any failure the caller's fallback is pushed in place of a state, so the script gets a
  // boolean in every case.
  if (!character) return word.Push(fallback);
  return word.Push(read(&character->m_PortalStates, portal.Get()));
}

// ReadPortal takes one kind of function pointer, but the two table functions expect their
// arguments in opposite order. These wrappers give both the same shape.
bool IsLocked(PortalStates_t* states, const char* name) { return PortalIsLocked(states, name); }
bool IsVisited(PortalStates_t* states, const char* name) { return PortalIsVisited(name, states); }
}  // namespace

// True is answered only for arguments of the wrong shape; a missing character and a trade that was
// handed on both answer false.
int Rpg_StartTrading(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("ccbb")) {
    word.Error("Lua StartTrading: args error");
    return word.Push(true);
  }
  rpgCharacter_c* first = word.Character(1);
  rpgCharacter_c* second = word.Character(2);
  GameServer_c* server = word.Server();
  if (!first || !second || !server) {
    word.Error("Lua StartTrading: need at least two valid characters");
    return word.Push(false);
  }
  // The trade gets ids instead of pointers and is held in the world of the first character. Both
  // flags are read straight from the Lua stack, which the "ccbb" test has already checked.
  ServerStartTrade(server, first->GetWorld(), IdOf(first), IdOf(second), lua_toboolean(state, 3) != 0,
                   lua_toboolean(state, 4) != 0);
  return word.Push(false);
}

// As in StartTrading, true marks a malformed call, while success and a missing character answer
// false.
int Rpg_SetLifeTime(lua_State* state) {
  const RpgWord_c word(state);
  // A life time that is no number would never run out nor end.
  if (!word.Is("cn") || std::isnan(word.Number(2))) {
    word.Error("Lua SetLifeTime: args error");
    return word.Push(true);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua SetLifeTime: need valid character");
    return word.Push(false);
  }
  const float seconds = word.Number(2);
  // The server's own value is set first and does not depend on the message: a character in no
  // world still gets its life time, only no client is told.
  character->SetLifeTime(seconds);
  GameServer_c* server = word.Server();
  if (server && character->GetWorld() >= 0) {
    const NetMsgCharacterFloat_t told = {NET_MSG_CHARACTER_SETLIFETIME, IdOf(character), seconds};
    server->SendMessageToAll(&told, kPlaying, character->GetWorld(), -1);
  }
  return word.Push(false);
}

// Accepts name and listener, talker and name, or talker, name and listener. It returns no value to
// Lua on any path, so a script learns of a failure only through the error text.
int Rpg_PlayDialog(lua_State* state) {
  const RpgWord_c word(state);
  const int count = word.Count();
  if (count != 2 && count != 3) {
    word.Error("Lua PlayDialog: error - wrong arguments count");
    return 0;
  }
  // Lets one call report two faults: a wrong first argument does not return at once, so the second
  // is checked as well before the word stops.
  bool valid = true;
  // The name may come first only with exactly two arguments; with three the talker has to lead.
  const bool nameFirst = !word.IsAt(1, 'c') && count == 2 && word.IsAt(1, 's') && word.IsAt(2, 'c');
  if (!word.IsAt(1, 'c') && !nameFirst) {
    word.Error("Lua PlayDialog: error - 1st argument error");
    valid = false;
  }
  rpgCharacter_c* talker = nullptr;
  rpgCharacter_c* listener = nullptr;
  int nameAt = 1;
  if (nameFirst) {
    listener = word.Character(2);
    if (!listener) {
      word.Error("Lua PlayDialog: no character - listener");
      return 0;
    }
  } else {
    nameAt = 2;
    if (!word.IsAt(2, 's')) {
      word.Error("Lua PlayDialog: error - 2nd argument is not a string");
      valid = false;
    }
    if (count == 3 && !word.IsAt(3, 'c')) {
      word.Error("Lua PlayDialog: error - 3rd argument is not a character");
      return 0;
    }
    if (!valid) return 0;
    if (!(talker = word.Character(1))) {
      word.Error("Lua PlayDialog: no character - talker");
      return 0;
    }
    // With two arguments the listener is not looked up and stays null, which the message carries
    // as -1.
    if (count == 3 && !(listener = word.Character(3))) {
      word.Error("Lua PlayDialog: no character - listener");
      return 0;
    }
  }
  const String256_c name = word.Text<256>(nameAt);
  const DialogListRecord_t* dialog = DialogListFind(name.Get());
  if (!dialog) {
    word.Error("Lua PlayDialog: dialog %s isn't found in hash", name.Get());
    return 0;
  }
  // Without a script world (an event from the delayed queue) nobody is told.
  GameServer_c* server = word.Server();
  if (server && word.WorldIndex() >= 0 && g_pScriptWorld) {
    // The listener's id goes before the talker's, the reverse of the script's argument order. The
    // dialogue travels as its index in the list.
    const NetMsgPlayDialog_t play = {NET_MSG_PLAY_DIALOG, IdOf(listener), IdOf(talker), dialog->m_iIndex};
    server->SendMessageToAll(&play, kPlaying, word.WorldIndex(), -1);
  }
  return 0;
}

// The name handed over is used only in the error and log texts; the flag alone decides between
// locking and unlocking.
int Rpg_LockPortal(lua_State* state) { return SetPortalLock(state, "LockPortal", true); }
int Rpg_UnlockPortal(lua_State* state) { return SetPortalLock(state, "UnlockPortal", false); }
// The fallbacks differ on purpose of the answer: after an error a portal reads as locked here and
// as not visited below, so a faulty call does not open a way.
int Rpg_IsPortalLocked(lua_State* state) { return ReadPortal(state, "IsPortalLocked", true, IsLocked); }
int Rpg_IsPortalVisited(lua_State* state) { return ReadPortal(state, "IsPortalVisited", false, IsVisited); }
