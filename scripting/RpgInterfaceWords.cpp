// RpgInterfaceWords.cpp -- the "Rpg" words that reach the player's screen and profile: spells and
// interface pages opened to a character, windows opened or marked, message boxes, tutorial tips,
// the pause of the game play, and the tutorial flag of the active profile.
//
// The screen words only send a message to the clients of the script world; without one (an event
// from the delayed queue) they send nothing and answer their failure.
#include <algorithm>
#include <cfloat>
#include <cstring>

#include "core/MathUtil.h"
#include "net/GameNetClientStateMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/GameServer.h"
#include "net/ProfileLinks.h"
#include "rpg/rpgCharacter.h"
#include "scripting/RpgWordFrame.h"
#include "scripting/RpgWords.h"

namespace {
constexpr int32_t kPlaying = GAME_CLIENT_IN_GAME;
// The control of a window's button mark: the window's name, cut to 31 characters, and "_mark".
constexpr size_t kWindowNameLength = 31;

// The message to every client of the script world; false without one.
template <class R>
bool SendToScriptWorld(const RpgWord_c& word, const R& message) {
  GameServer_c* server = word.Server();
  if (!server || word.WorldIndex() < 0 || !g_pScriptWorld) return false;
  server->SendMessageToAll(&message, kPlaying, word.WorldIndex(), -1);
  return true;
}
}  // namespace

int Rpg_CharacterOpenSpell(lua_State* state) {
  const RpgWord_c word(state);
  rpgCharacter_c* character = word.Is("cs") ? word.Character(1) : nullptr;
  if (!character) return word.Push(false);
  const String256_c name = word.Text<256>(2);
  if (!character->OpenHiddenSpell(name.Get())) return word.Push(false);
  if (character->IsPartyCharacter()) character->UpdateLearnableMarks();
  return word.Push(true);
}

int Rpg_CharacterEnableUIPage(lua_State* state) {
  const RpgWord_c word(state);
  rpgCharacter_c* character = word.Is("cnb") ? word.Character(1) : nullptr;
  // The bits are rounded to the nearest whole number; one no int32_t holds names no pages.
  const int32_t bits = character ? RoundToInt(word.Number(2)) : INT32_MIN;
  if (!character || bits == INT32_MIN) return word.Push(false);
  if (lua_toboolean(state, 3))
    character->m_uUiPages |= static_cast<uint32_t>(bits);
  else
    character->m_uUiPages &= ~static_cast<uint32_t>(bits);
  return word.Push(true);
}

int Rpg_OpenWindow(lua_State* state) {
  const RpgWord_c word(state);
  NetMsgUiWindowOpen_t message = {};
  message.m_uId = NET_MSG_UI_WINDOW_OPEN;
  if (word.Is("s")) {
    message.m_bOpen = 1;
    word.CopyText(1, message.m_szWindow);
  } else if (word.Is("sb")) {
    message.m_bMark = lua_toboolean(state, 2) ? 1 : 0;
    word.CopyText(1, message.m_szWindow, kWindowNameLength);
  } else {
    return word.Push(false);
  }
  return word.Push(SendToScriptWorld(word, message));
}

int Rpg_ShowMessageBox(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("sss")) return word.Push(false);
  NetMsgUiMessageBox_t message = {};
  message.m_uId = NET_MSG_UI_MESSAGE_BOX;
  word.CopyText(1, message.m_szTitleKey);
  word.CopyText(2, message.m_szTextKey);
  word.CopyText(3, message.m_szAnswerEvent);
  return word.Push(SendToScriptWorld(word, message));
}

int Rpg_ShowTip(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("b") && !word.Is("bs") && !word.Is("bsn") && !word.Is("bsns")) {
    word.Error("Lua ShowTip: invalid argument(s)");
    return word.Push(false);
  }
  NetMsgUiShowTip_t message = {};
  message.m_uId = NET_MSG_UI_SHOW_TIP;
  message.m_bShow = lua_toboolean(state, 1) ? 1 : 0;
  word.CopyText(2, message.m_szText);
  // No time limit unless the seconds are above 0 (a NaN is not).
  const float seconds = word.Number(3);
  message.m_fDuration = seconds > 0.0f ? seconds : FLT_MAX;
  word.CopyText(4, message.m_szName);
  return word.Push(SendToScriptWorld(word, message));
}

int Rpg_GamePause(lua_State* state) {
  const RpgWord_c word(state);
  if (word.Is("b")) {
    const NetMsgFlag_t message = {NET_MSG_GAMEPLAY_PAUSE, static_cast<uint8_t>(lua_toboolean(state, 1) ? 1 : 0)};
    SendToScriptWorld(word, message);
  }
  return word.Push(false);
}

int Rpg_IsActiveTutorial(lua_State* state) { return RpgWord_c(state).Push(ProfileTutorial()); }

int Rpg_FinishTutorial(lua_State* state) {
  ProfileClearTutorial();
  return RpgWord_c(state).Push(true);
}
