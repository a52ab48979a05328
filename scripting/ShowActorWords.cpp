// ShowActorWords.cpp -- the "Show" words of characters, places and the clock: positions, the land's
// height, the player, the hour and its period, animations, fades, team scores, teleports and
// transformations.
#include "scripting/ShowWords.h"

#include <cmath>

#include "HXWorld/LandGrid.h"
#include "ai/BehaviorLook.h"
#include "characters/MoveController.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/PlayerCamera.h"
#include "core/FloatToInt.h"
#include "net/GameClient.h"
#include "objects/PlaceTags.h"
#include "scene/Pers.h"
#include "scene/TesselAnimStorage.h"
#include "scripting/ShowWordFrame.h"

namespace {
// The character's position, its x, y or z.
int PositionComponent(lua_State* state, const char* word, int component) {
  ShowWord_c w(state);
  if (!w.Is("c")) {
    w.Error("LUA_%s: args error", word);
    // A failed call still yields a number, so arithmetic in the script goes on; the script cannot
    // tell this 0 from a real coordinate.
    return w.PushNumber(0.0f);
  }
  NPC_c* character = w.Character(1);
  // An argument can have the right kind and still lead to no character, so this is checked apart
  // from the shape.
  if (!character) {
    w.Error("LUA_%s: no character", word);
    return w.PushNumber(0.0f);
  }
  const D3DXVECTOR4& at = *character->GetPosition();
  const float values[3] = {at.x, at.y, at.z};
  // The component comes only from the three wrappers below, as 0, 1 or 2.
  return w.PushNumber(values[component]);
}

int ShowCharacterX(lua_State* state) { return PositionComponent(state, "CharacterX", 0); }
int ShowCharacterY(lua_State* state) { return PositionComponent(state, "CharacterY", 1); }
int ShowCharacterZ(lua_State* state) { return PositionComponent(state, "CharacterZ", 2); }

int ShowCharacterPos(lua_State* state) {
  ShowWord_c w(state);
  if (!w.Is("c")) {
    w.Error("LUA_CharacterPos: args error");
    return w.PushPoint(0.0f, 0.0f, 0.0f);
  }
  NPC_c* character = w.Character(1);
  if (!character) {
    w.Error("LUA_CharacterPos: no character");
    return w.PushPoint(0.0f, 0.0f, 0.0f);
  }
  const D3DXVECTOR4& at = *character->GetPosition();
  return w.PushPoint(at.x, at.y, at.z);
}

// Lua receives the last argument as the word's result (nil without one): the word pushes none of
// its own.
int LastArgument(const ShowWord_c& w) {
  // Arguments stand on the Lua stack from 1 up, so their count is also the index of the last one.
  if (w.Count() > 0)
    lua_pushvalue(w.State(), w.Count());
  else
    lua_pushnil(w.State());
  return 1;
}

int ShowVisibleForMinimap(lua_State* state) {
  ShowWord_c w(state);
  if (!w.Is("cb")) {
    w.Error("LUA_VisibleForMinimap: args error");
    return LastArgument(w);
  }
  NPC_c* character = w.Character(1);
  if (!character) {
    w.Error("LUA_VisibleForMinimap: no character");
    return LastArgument(w);
  }
  const bool visible = w.Bool(2);
  // Nothing is touched when the state already matches. The render flag has the opposite sense, set
  // when hidden, and is changed in a copy of the current flags so that the others survive.
  if ((character->m_bOnMinimap != 0) != visible) {
    character->m_bOnMinimap = visible ? 1 : 0;
    uint32_t flags = 0;
    character->GetRenderFlags(&flags);
    character->SetRenderFlags(visible ? flags & ~ai::kRenderHiddenOnMinimap
                                      : flags | ai::kRenderHiddenOnMinimap);
  }
  // The result is the boolean passed in, so false after hiding a character does not mean that the
  // call failed.
  return LastArgument(w);
}

int ShowPlacePos(lua_State* state) {
  ShowWord_c w(state);
  if (!w.Is("s")) {
    w.Error("LUA_PlacePos: args error");
    return w.PushPoint(0.0f, 0.0f, 0.0f);
  }
  const String_T<32> name = w.Text<32>(1);
  D3DXVECTOR4 at;
  // The point has no value until the lookup succeeds, so the failure path pushes zeros instead of
  // reading it.
  if (!PlaceTagGetRandom(name.Get(), &at)) {
    w.Error("LUA_PlacePos: no place with tag name %s", name.Get());
    return w.PushPoint(0.0f, 0.0f, 0.0f);
  }
  return w.PushPoint(at.x, at.y, at.z);
}

int ShowGetLandHeight(lua_State* state) {
  ShowWord_c w(state);
  if (!w.Is("nn")) {
    w.Error("LUA_GetLandHeight(): args error");
    return w.PushNumber(0.0f);
  }
  return w.PushNumber(LandGetHeight(w.Number(1), w.Number(2)));
}

int ShowCharacterPrecache(lua_State* state) {
  ShowWord_c w(state);
  if (!w.Is("s")) {
    w.Error("LUA_CharacterPrecache: args error");
    return w.Push(false);
  }
  PersPrefetch(w.Text<64>(1).Get());
  // True means that the prefetch was asked for; its outcome is not looked at.
  return w.Push(true);
}

int ShowGetPlayer(lua_State* state) {
  ShowWord_c w(state);
  if (w.Count() != 0) {
    w.Error("LUA_GetPlayer: args error");
    return w.PushCharacter(nullptr);
  }
  return w.PushCharacter(PartyGetActiveCharacter());
}

int ShowGetTime(lua_State* state) {
  ShowWord_c w(state);
  // Without a client there is no clock to ask. Arguments are not checked here, so extra ones are
  // ignored.
  if (!g_pGameClient) {
    w.Error("LUA_GetTime fatal: couldn't find GameClient");
    return w.PushNumber(0.0f);
  }
  return w.PushNumber(g_pGameClient->m_Clock.GetHourOfDay());
}

int ShowGetTimeOfDay(lua_State* state) {
  ShowWord_c w(state);
  if (!g_pGameClient) {
    w.Error("LUA_GetTimeOfDay fatal: couldn't find GameClient");
    // The same word as for hour 0, so only the error message tells the two apart.
    return w.PushText("night");
  }
  return w.PushText(ShowDayPeriodName(g_pGameClient->m_Clock.GetHourOfDay()));
}

int ShowCharacterText(lua_State* state) { return ShowWord_c(state).Push(true); }

int ShowPlayAnimLocal(lua_State* state) {
  ShowWord_c w(state);
  // More than five arguments: nothing done, nothing said.
  if (w.Count() > 5) return w.Push(false);
  // The prefix test covers the first four arguments; the optional fifth, the speed, must be a
  // finite number. With four arguments the speed is 1.
  if (w.Count() < 4 || !w.Begins("csbb") || (w.Count() == 5 && !w.Finite(5))) {
    w.Error("PlayAnimLocal: args error");
    return w.Push(false);
  }
  NPC_c* character = w.Character(1);
  if (!character) {
    w.Error("PlayAnimLocal: no character");
    return w.Push(false);
  }
  const float speed = w.Count() == 5 ? w.Number(5) : 1.0f;
  character->PlayAnimation(AnimStateFromString(w.TextAt(2)), w.Bool(3), w.Bool(4), speed);
  return w.Push(true);
}

int ShowCharacterFade(lua_State* state) {
  ShowWord_c w(state);
  if (!w.Is("cn") || !w.Finite(2)) {
    w.Error("CharacterFade: args error");
    return w.Push(false);
  }
  NPC_c* character = w.Character(1);
  if (!character) {
    w.Error("CharacterFade: no character");
    return w.Push(false);
  }
  // The script chooses only the second value, and a negative one counts as 0: -2 gives the same
  // fade as 0.
  character->FadeTo(0.0f, std::fmax(w.Number(2), 0.0f));
  return w.Push(true);
}

int ShowGetTeamScore(lua_State* state) {
  ShowWord_c w(state);
  if (!w.Is("n")) {
    w.Error("ClientScriptSystem_c::GetTeamScore error");
    return w.PushNumber(0.0f);
  }
  // The fraction is dropped before the range test, so 1.9 asks for team 1.
  const int32_t team = FloatToInt(w.Number(1));
  // A team out of range or a missing client gives 0 without an error message, unlike a wrong
  // argument.
  if (!g_pGameClient || team < 0 || team >= kGameClientTeams) return w.PushNumber(0.0f);
  // The score is found in two steps: the team's entry gives a group, and the group gives a slot in
  // the pool. A team without a slot scores 0.
  const TeamSlot_t* slot = g_pGameClient->m_TeamPool.Get(g_pGameClient->m_aiTeamGroups[team]);
  return w.PushNumber(slot ? static_cast<float>(slot->m_iValue) : 0.0f);
}

int ShowTeleport(lua_State* state) {
  ShowWord_c w(state);
  const int n = w.Count();
  // Four arguments are required. The two optional booleans go by position, so the sixth can only
  // be given together with the fifth.
  const bool shaped =
      n >= 4 && n <= 6 && w.Begins("cnnn") && (n < 5 || w.IsAt(5, 'b')) && (n < 6 || w.IsAt(6, 'b'));
  // The character is looked up only when the shape fits, and a null one ends the test below before
  // the numbers are examined. A bad shape, a missing character and a bad number therefore share
  // one message.
  NPC_c* character = shaped ? w.Character(1) : nullptr;
  if (!character || !w.Finite(2) || !w.Finite(3) || !w.Finite(4)) {
    w.Error("Show.Teleport: error");
    return w.Push(false);
  }
  // The move under way is stopped before the character is placed, so that it does not carry on
  // from the new position.
  MoveCtlStop(&character->m_MoveCtl);
  character->Teleport(D3DXVECTOR4(w.Number(2), w.Number(3), w.Number(4), 1.0f), n >= 6 && w.Bool(6));
  // The camera call waits until the character stands at its new place.
  if (n >= 5 && w.Bool(5)) PlayerCameraFocus(nullptr);
  return w.Push(true);
}

int ShowTransformTo(lua_State* state) {
  ShowWord_c w(state);
  const int n = w.Count();
  if (n == 1 && w.IsAt(1, 'c')) {
    // A character alone goes back to its own model, and the call still counts as wrong.
    if (NPC_c* character = w.Character(1)) character->RestoreTransform();
    w.Error("Show.TransformTo: args error");
    return w.Push(false);
  }
  // A single argument that is no character also lands here, since the form above takes only a
  // character.
  if (n < 2 || n > 3 || !w.Begins("cs") || (n == 3 && !w.IsAt(3, 'b'))) {
    w.Error("Show.TransformTo: args error");
    return w.Push(false);
  }
  NPC_c* character = w.Character(1);
  if (!character) {
    w.Error("Show.TransformTo: no character");
    return w.Push(false);
  }
  // Without a third argument the flag is false.
  character->TransformToPers(w.Text<64>(2), n == 3 && w.Bool(3));
  return w.Push(true);
}
}  // namespace

const char* ShowDayPeriodName(float hour) {
  static const char* const kNames[] = {"night", "morning", "day", "evening"};
  // Each step is four hours, and the last name takes all that follows: 3.9 gives 0, night; 5 gives
  // 1, morning; 13 gives 3, evening; 22 gives 5, which is capped to 3, evening as well.
  const int32_t period = FloatToInt(hour * 0.25f);
  if (period < 0) return kNames[0];
  return kNames[period > 3 ? 3 : period];
}

// The names on the left are what scripts call. The null pair marks the end of the table, so a new
// word must stand before it to be registered.
const luaL_Reg g_ShowActorWords[] = {
    {"VisibleForMinimap", ShowVisibleForMinimap},
    {"CharacterX", ShowCharacterX},
    {"CharacterY", ShowCharacterY},
    {"CharacterZ", ShowCharacterZ},
    {"CharacterPos", ShowCharacterPos},
    {"PlacePos", ShowPlacePos},
    {"GetLandHeight", ShowGetLandHeight},
    {"CharacterPrecache", ShowCharacterPrecache},
    {"GetPlayer", ShowGetPlayer},
    {"GetTime", ShowGetTime},
    {"GetTimeOfDay", ShowGetTimeOfDay},
    {"CharacterText", ShowCharacterText},
    {"PlayAnimLocal", ShowPlayAnimLocal},
    {"CharacterFade", ShowCharacterFade},
    {"GetTeamScore", ShowGetTeamScore},
    {"Teleport", ShowTeleport},
    {"TransformTo", ShowTransformTo},
    {nullptr, nullptr},
};
