// RpgLibrary.cpp -- the server scripts' library "Rpg": its 154 entries in their order.
//
// The rows the rules, quest, dialogue and AI words grow into are stand-ins until those words are
// built: each reports that it is not available yet through the system's log and hands back
// nothing. "CharacterRename" and "DissolveAfterDeath" are bound to shared empty routines: the
// first hands back its last argument and changes nothing, the second does nothing.
#include "core/LuaStateMachine.h"
#include "scripting/RpgWords.h"
#include "scripting/ServerScriptSystem.h"

namespace {
// A row whose word is not built yet.
int RpgStandIn(lua_State* state, const char* word) {
  // The system is looked up from the Lua state, so when none is found the call stays silent
  // instead of failing. No Lua error is raised in either case and the script goes on with its next
  // statement. The word is passed as the argument of %s, not as the format itself.
  if (ServerScriptSystem_c* scripts = ServerScriptSystemFind(state))
    scripts->Log("Lua %s: not available", word);
  // No result is left for Lua, so a script that assigns the call gets nil: after local s =
  // Rpg.GetAbnormalState(c), s is nil and a test on it counts as false. Arithmetic on it would
  // raise a Lua error in the script.
  return 0;
}

// Hands back the last argument it was given (nil without one).
int RpgReturnLastArgument(lua_State* state) {
  // Arguments sit at stack slots 1 to lua_gettop, so the top is also the index of the last one. A
  // call with (c, "Bob") has top 2, and slot 2 is copied and handed back. With no arguments the
  // top is 0, which is not a slot lua_pushvalue accepts, hence the nil branch.
  if (lua_gettop(state) == 0)
    lua_pushnil(state);
  else
    lua_pushvalue(state, lua_gettop(state));
  // Lua takes this many values from the top of the stack as results. Both branches push exactly
  // one, so the count holds for any number of arguments.
  return 1;
}

// An empty routine still has to match the lua_CFunction signature to fit in a row. Its arguments
// are left unread and the 0 means no results, so scripts may go on calling the word without an
// error.
int RpgDoNothing(lua_State*) { return 0; }

// A row holds a name and a plain function pointer, so a shared function could not tell under which
// name it was called. The macro makes one small function per word with the name built in for the
// log. The expansion ends in a closing brace, so its uses take no semicolon.
#define RPG_STAND_IN(function, word) \
  int function(lua_State* state) { return RpgStandIn(state, word); }

// This one cannot be called Rpg_GiveItem, which is the function of the second "GiveItem" row. The
// three functions live in the unnamed namespace: once a word gets a real function of the same name
// and signature declared outside it, its line here must go, or the table's use of the name becomes
// ambiguous.
RPG_STAND_IN(Rpg_GiveItemFirst, "GiveItem")
RPG_STAND_IN(Rpg_GetAbnormalState, "GetAbnormalState")
RPG_STAND_IN(Rpg_CharacterSpawnRandom, "CharacterSpawnRandom")
#undef RPG_STAND_IN
}  // namespace

// The rows end with a null pair, the usual end mark of a luaL_Reg array; the + 1 in the size is
// its place. A new word needs kRpgLibraryEntries raised too: a row too many does not compile, and
// a row too few leaves a zeroed one at the end. "GiveItem" is listed twice, and registering the
// rows from top to bottom into one table leaves the later function in force, so their order
// matters. The strings are the names scripts call, so a changed spelling breaks the scripts that
// use it.
const luaL_Reg g_RpgLibrary[kRpgLibraryEntries + 1] = {
    {"IsItemEquiped", Rpg_IsItemEquiped},
    {"GetNumItems", Rpg_GetNumItems},
    {"GetPackedItemCount", Rpg_GetPackedItemCount},
    {"RemovePacked", Rpg_RemovePacked},
    {"GetLuck", Rpg_GetLuck},
    {"DeleteItems", Rpg_DeleteItems},
    {"DeleteAllItems", Rpg_DeleteAllItems},
    {"GiveItem", Rpg_GiveItemFirst},
    {"GiveItem", Rpg_GiveItem},
    {"GiveItemByName", Rpg_GiveItemByName},
    {"TransferItem", Rpg_TransferItem},
    {"DropItem", Rpg_DropItem},
    {"GiveExp", Rpg_GiveExp},
    {"GiveMoney", Rpg_GiveMoney},
    {"GetMoney", Rpg_GetMoney},
    {"GetBasePrice", Rpg_GetBasePrice},
    {"TakeMoney", Rpg_TakeMoney},
    {"GiveLifeBottle", Rpg_GiveLifeBottle},
    {"GiveChiBottle", Rpg_GiveChiBottle},
    {"GetLifeBottle", Rpg_GetLifeBottle},
    {"GetChiBottle", Rpg_GetChiBottle},
    {"TakeLifeBottle", Rpg_TakeLifeBottle},
    {"TakeChiBottle", Rpg_TakeChiBottle},
    {"SetAlignment", Rpg_SetAlignment},
    {"GetAlignment", Rpg_GetAlignment},
    {"SetExclamation", Rpg_SetExclamation},
    {"ResetExclamation", Rpg_ResetExclamation},
    {"GetExclamation", Rpg_GetExclamation},
    {"NoteAdd", Rpg_NoteAdd},
    {"PlayDialog", Rpg_PlayDialog},
    {"PlayFillingDialog", Rpg_PlayFillingDialog},
    {"StartTrading", Rpg_StartTrading},
    {"SetLifeTime", Rpg_SetLifeTime},
    {"GetStrength", Rpg_GetStrength},
    {"GetIntelligence", Rpg_GetIntelligence},
    {"GetVitality", Rpg_GetVitality},
    {"IsActiveTutorial", Rpg_IsActiveTutorial},
    {"FinishTutorial", Rpg_FinishTutorial},
    {"IsPlayer", Rpg_IsPlayer},
    {"PlayerId", Rpg_PlayerId},
    {"IsValid", Rpg_IsValid},
    {"IsAlive", Rpg_IsAlive},
    {"IsDigged", Rpg_IsDigged},
    {"IsCurrent", Rpg_IsCurrent},
    {"GetAbnormalState", Rpg_GetAbnormalState},
    {"GetLevel", Rpg_GetLevel},
    {"GetSpellLevel", Rpg_GetSpellLevel},
    {"SetSpellLevel", Rpg_SetSpellLevel},
    {"GetCharacterId", Rpg_GetCharacterId},
    {"GetCharacterSpecialName", Rpg_GetCharacterSpecialName},
    {"GetMapName", Rpg_GetMapName},
    {"MarkCharacter", Rpg_MarkCharacter},
    {"UnmarkCharacter", Rpg_UnmarkCharacter},
    {"MarkPlace", Rpg_MarkPlace},
    {"UnmarkPlace", Rpg_UnmarkPlace},
    {"GetPlacePos", Rpg_GetPlacePos},
    {"IsPartyClose", Rpg_IsPartyClose},
    {"GetDistance2D", Rpg_GetDistance2D},
    {"GetDistance3D", Rpg_GetDistance3D},
    {"GenerateItem", Rpg_GenerateItem},
    {"DropAllItems", Rpg_DropAllItems},
    {"CharacterMove", Rpg_CharacterMove},
    {"NavigateToMap", Rpg_NavigateToMap},
    {"CharacterColor", Rpg_CharacterColor},
    {"CharacterSpawn", Rpg_CharacterSpawn},
    {"CharacterSpawnAt", Rpg_CharacterSpawnAt},
    {"CharacterSpawnRandom", Rpg_CharacterSpawnRandom},
    {"CharacterTransmutate", Rpg_CharacterTransmutate},
    {"CharacterAlwaysActive", Rpg_CharacterAlwaysActive},
    {"CharacterRename", RpgReturnLastArgument},
    {"KillCharacter", Rpg_KillCharacter},
    {"DeleteCharacter", Rpg_DeleteCharacter},
    {"GiveLife", Rpg_GiveLife},
    {"GiveMana", Rpg_GiveMana},
    {"Cure", Rpg_Cure},
    {"Ressurect", Rpg_Ressurect},
    {"CharacterImmortality", Rpg_CharacterImmortality},
    {"LockPortal", Rpg_LockPortal},
    {"UnlockPortal", Rpg_UnlockPortal},
    {"IsPortalLocked", Rpg_IsPortalLocked},
    {"IsPortalVisited", Rpg_IsPortalVisited},
    {"OpenQuest", Rpg_OpenQuest},
    {"QuestOpened", Rpg_QuestOpened},
    {"CloseQuest", Rpg_CloseQuest},
    {"SetQuestDesc", Rpg_SetQuestDesc},
    {"AddQuestDesc", Rpg_AddQuestDesc},
    {"SetQuestState", Rpg_SetQuestState},
    {"GetQuestState", Rpg_GetQuestState},
    {"GetDialogState", Rpg_GetDialogState},
    {"IsQuestConclusioned", Rpg_IsQuestConclusioned},
    {"AddScaryPoints", Rpg_AddScaryPoints},
    {"GetScaryPoints", Rpg_GetScaryPoints},
    {"DissolveAfterDeath", RpgDoNothing},
    {"CharacterAlertGenerator", Rpg_CharacterAlertGenerator},
    {"CharacterAlertCry", Rpg_CharacterAlertCry},
    {"GetTime", Rpg_GetTime},
    {"GetTimeOfDay", Rpg_GetTimeOfDay},
    {"GetTimeMultiplier", Rpg_GetTimeMultiplier},
    {"TimeStamp", Rpg_TimeStamp},
    {"TimeStampDiff", Rpg_TimeStampDiff},
    {"TimeShift", Rpg_TimeShift},
    {"CharacterWalkToPlace", Rpg_CharacterWalkToPlace},
    {"CharacterCast", Rpg_CharacterCast},
    {"CharacterCastRange", Rpg_CharacterCastRange},
    {"PushBrain", Rpg_PushBrain},
    {"PopBrain", Rpg_PopBrain},
    {"CharacterTalkTo", Rpg_CharacterTalkTo},
    {"CharacterSetCustom", Rpg_CharacterSetCustom},
    {"CharacterWalkOnRoad", Rpg_CharacterWalkOnRoad},
    {"CharacterFollow", Rpg_CharacterFollow},
    {"CharacterAttack", Rpg_CharacterAttack},
    {"CharacterChat", Rpg_CharacterChat},
    {"CharacterSetSpell", Rpg_CharacterSetSpell},
    {"HandleEvent", Rpg_HandleEvent},
    {"HandleEventLater", Rpg_HandleEventLater},
    {"ForeachPlayer", Rpg_ForeachPlayer},
    {"HandlerRegister", Rpg_HandlerRegister},
    {"HandlerUnregister", Rpg_HandlerUnregister},
    {"HandleTechnameEvent", Rpg_HandleTechnameEvent},
    {"DemonGenerateEvent", Rpg_DemonGenerateEvent},
    {"DemonGenerateGameEvent", Rpg_DemonGenerateGameEvent},
    {"AddScore", Rpg_AddScore},
    {"GetScore", Rpg_GetScore},
    {"SetScore", Rpg_SetScore},
    {"AddScoreToTeam", Rpg_AddScoreToTeam},
    {"SetCharacterTeam", Rpg_SetCharacterTeam},
    {"GetCharacterTeam", Rpg_GetCharacterTeam},
    {"CharacterPartySpawn", Rpg_CharacterPartySpawn},
    {"CharacterIsInParty", Rpg_CharacterIsInParty},
    {"CharacterPartyRemove", Rpg_CharacterPartyRemove},
    {"CharacterPartyAdd", Rpg_CharacterPartyAdd},
    {"CharacterPartyDel", Rpg_CharacterPartyDel},
    {"PartyQuantity", Rpg_PartyQuantity},
    {"DiggedQuantity", Rpg_DiggedQuantity},
    {"PartyRandomPlayer", Rpg_PartyRandomPlayer},
    {"PartyGetPlayersList", Rpg_PartyGetPlayersList},
    {"CharacterSetHomepoint", Rpg_CharacterSetHomepoint},
    {"CharacterOpenSpell", Rpg_CharacterOpenSpell},
    {"CharacterEnableUIPage", Rpg_CharacterEnableUIPage},
    {"OpenWindow", Rpg_OpenWindow},
    {"ShowMessageBox", Rpg_ShowMessageBox},
    {"ShowTip", Rpg_ShowTip},
    {"GeneratePlayerBehaviorEvent", Rpg_GeneratePlayerBehaviorEvent},
    {"GenerateFollowLeaderEvent", Rpg_GenerateFollowLeaderEvent},
    {"GeneratePickItemsEvent", Rpg_GeneratePickItemsEvent},
    {"PartyUnderThreat", Rpg_PartyUnderThreat},
    {"SetParentForCharacter", Rpg_SetParentForCharacter},
    {"GamePause", Rpg_GamePause},
    {"SetLifeBar", Rpg_SetLifeBar},
    {"GameOverStart", Rpg_GameOverStart},
    {"GameOverEnd", Rpg_GameOverEnd},
    {"GetGlobalVar", Rpg_GetGlobalVar},
    {"SetGlobalVar", Rpg_SetGlobalVar},
    {"GetPrompts", Rpg_GetPrompts},
    {nullptr, nullptr},
};
