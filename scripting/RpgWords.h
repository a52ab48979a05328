// RpgWords.h -- the built words of the server library "Rpg" (each a Lua C function, registered in
// the library's table), and what several of them share.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

struct lua_State;
class ServerWorld_c;
class RpgWord_c;
class rpgCharacter_c;

// The item note: the note of the name to every client of the world context, with the item's row
// in the items table and, for a count other than 1, the count (no values for a character without
// quest information); nothing for a missing note, character or, with quest information, item.
void RpgItemNote(const RpgWord_c& word, int32_t count, rpgCharacter_c* character, const char* note,
                 const char* itemName);

// Inventories, items and money (RpgItemWords.cpp).
int Rpg_GetNumItems(lua_State* state);
int Rpg_GetPackedItemCount(lua_State* state);
int Rpg_RemovePacked(lua_State* state);
int Rpg_IsItemEquiped(lua_State* state);
int Rpg_DeleteItems(lua_State* state);
int Rpg_DeleteAllItems(lua_State* state);
int Rpg_GiveItem(lua_State* state);
int Rpg_GiveItemByName(lua_State* state);
int Rpg_DropAllItems(lua_State* state);
int Rpg_TransferItem(lua_State* state);
int Rpg_DropItem(lua_State* state);
int Rpg_GetMoney(lua_State* state);
int Rpg_GiveMoney(lua_State* state);
int Rpg_TakeMoney(lua_State* state);
int Rpg_GetBasePrice(lua_State* state);
int Rpg_GiveLifeBottle(lua_State* state);
int Rpg_GiveChiBottle(lua_State* state);
int Rpg_GetLifeBottle(lua_State* state);
int Rpg_GetChiBottle(lua_State* state);
int Rpg_TakeLifeBottle(lua_State* state);
int Rpg_TakeChiBottle(lua_State* state);

// The quest journal, notes, filling dialogues, exclamations and marks (RpgJournalWords.cpp).
int Rpg_OpenQuest(lua_State* state);
int Rpg_QuestOpened(lua_State* state);
int Rpg_CloseQuest(lua_State* state);
int Rpg_SetQuestDesc(lua_State* state);
int Rpg_AddQuestDesc(lua_State* state);
int Rpg_IsQuestConclusioned(lua_State* state);
int Rpg_SetQuestState(lua_State* state);
int Rpg_GetQuestState(lua_State* state);
int Rpg_GetDialogState(lua_State* state);
int Rpg_NoteAdd(lua_State* state);
int Rpg_PlayFillingDialog(lua_State* state);
int Rpg_SetExclamation(lua_State* state);
int Rpg_ResetExclamation(lua_State* state);
int Rpg_GetExclamation(lua_State* state);
int Rpg_MarkCharacter(lua_State* state);
int Rpg_UnmarkCharacter(lua_State* state);
int Rpg_CharacterColor(lua_State* state);
int Rpg_MarkPlace(lua_State* state);
int Rpg_UnmarkPlace(lua_State* state);

// Events, character handlers and demons (RpgEventWords.cpp).
int Rpg_HandleEvent(lua_State* state);
int Rpg_HandleEventLater(lua_State* state);
int Rpg_ForeachPlayer(lua_State* state);
int Rpg_HandlerRegister(lua_State* state);
int Rpg_HandlerUnregister(lua_State* state);
int Rpg_HandleTechnameEvent(lua_State* state);
int Rpg_DemonGenerateEvent(lua_State* state);
int Rpg_DemonGenerateGameEvent(lua_State* state);
int Rpg_GeneratePlayerBehaviorEvent(lua_State* state);
int Rpg_GenerateFollowLeaderEvent(lua_State* state);
int Rpg_GeneratePickItemsEvent(lua_State* state);

// The place lookup: one of the world's tag's points, drawn from the place tags' generator, becomes
// the tag's current point and the position; false, nothing drawn, for no world, no tag or a tag
// without points.
bool RpgPlaceLookup(ServerWorld_c* world, const char* name, D3DXVECTOR4* position);

// Places, moving, navigating and spawning (RpgPlaceWords.cpp).
int Rpg_GetPlacePos(lua_State* state);
int Rpg_GenerateItem(lua_State* state);
int Rpg_CharacterMove(lua_State* state);
int Rpg_NavigateToMap(lua_State* state);
int Rpg_CharacterSpawn(lua_State* state);
int Rpg_CharacterSpawnAt(lua_State* state);
int Rpg_CharacterSpawnRandom(lua_State* state);
int Rpg_CharacterTransmutate(lua_State* state);

// Character queries, spell levels and experience (RpgQueryWords.cpp).
int Rpg_GetStrength(lua_State* state);
int Rpg_GetIntelligence(lua_State* state);
int Rpg_GetVitality(lua_State* state);
int Rpg_GetLuck(lua_State* state);
int Rpg_GetAlignment(lua_State* state);
int Rpg_IsPlayer(lua_State* state);
int Rpg_PlayerId(lua_State* state);
int Rpg_GetCharacterId(lua_State* state);
int Rpg_IsValid(lua_State* state);
int Rpg_IsAlive(lua_State* state);
int Rpg_IsDigged(lua_State* state);
int Rpg_IsCurrent(lua_State* state);
int Rpg_GetCharacterSpecialName(lua_State* state);
int Rpg_GetMapName(lua_State* state);
int Rpg_GetLevel(lua_State* state);
int Rpg_GetSpellLevel(lua_State* state);
int Rpg_SetSpellLevel(lua_State* state);
int Rpg_GiveExp(lua_State* state);
int Rpg_GetDistance2D(lua_State* state);
int Rpg_GetDistance3D(lua_State* state);
int Rpg_IsPartyClose(lua_State* state);
int Rpg_GetScaryPoints(lua_State* state);
int Rpg_GetAbnormalState(lua_State* state);

// Changing characters, killing and the game over (RpgChangeWords.cpp).
int Rpg_SetAlignment(lua_State* state);
int Rpg_KillCharacter(lua_State* state);
int Rpg_SetLifeBar(lua_State* state);
int Rpg_GameOverStart(lua_State* state);
int Rpg_GameOverEnd(lua_State* state);
int Rpg_DeleteCharacter(lua_State* state);
int Rpg_GiveLife(lua_State* state);
int Rpg_GiveMana(lua_State* state);
int Rpg_Cure(lua_State* state);
int Rpg_Ressurect(lua_State* state);
int Rpg_CharacterImmortality(lua_State* state);
int Rpg_AddScaryPoints(lua_State* state);
int Rpg_CharacterAlertGenerator(lua_State* state);
int Rpg_CharacterAlertCry(lua_State* state);
int Rpg_CharacterAlwaysActive(lua_State* state);

// Orders to a character's AI, quick spells, parenting and casting (RpgOrderWords.cpp).
int Rpg_CharacterTalkTo(lua_State* state);
int Rpg_CharacterFollow(lua_State* state);
int Rpg_CharacterWalkOnRoad(lua_State* state);
int Rpg_CharacterWalkToPlace(lua_State* state);
int Rpg_CharacterSetHomepoint(lua_State* state);
int Rpg_CharacterAttack(lua_State* state);
int Rpg_CharacterChat(lua_State* state);
int Rpg_CharacterSetCustom(lua_State* state);
int Rpg_PushBrain(lua_State* state);
int Rpg_PopBrain(lua_State* state);
int Rpg_CharacterSetSpell(lua_State* state);
int Rpg_SetParentForCharacter(lua_State* state);
int Rpg_CharacterCast(lua_State* state);
int Rpg_CharacterCastRange(lua_State* state);

// The game clock, script globals and the game guide (RpgClockWords.cpp).
int Rpg_GetTime(lua_State* state);
int Rpg_GetTimeOfDay(lua_State* state);
int Rpg_GetTimeMultiplier(lua_State* state);
int Rpg_TimeStamp(lua_State* state);
int Rpg_TimeStampDiff(lua_State* state);
int Rpg_TimeShift(lua_State* state);
int Rpg_GetGlobalVar(lua_State* state);
int Rpg_SetGlobalVar(lua_State* state);
int Rpg_GetPrompts(lua_State* state);

// Trading, life time, dialogues and portals (RpgPortalWords.cpp).
int Rpg_StartTrading(lua_State* state);
int Rpg_SetLifeTime(lua_State* state);
int Rpg_PlayDialog(lua_State* state);
int Rpg_LockPortal(lua_State* state);
int Rpg_UnlockPortal(lua_State* state);
int Rpg_IsPortalLocked(lua_State* state);
int Rpg_IsPortalVisited(lua_State* state);

// The player's screen, the pause and the tutorial (RpgInterfaceWords.cpp).
int Rpg_CharacterOpenSpell(lua_State* state);
int Rpg_CharacterEnableUIPage(lua_State* state);
int Rpg_OpenWindow(lua_State* state);
int Rpg_ShowMessageBox(lua_State* state);
int Rpg_ShowTip(lua_State* state);
int Rpg_GamePause(lua_State* state);
int Rpg_IsActiveTutorial(lua_State* state);
int Rpg_FinishTutorial(lua_State* state);

// Scores, the two teams and the player's party (RpgPartyWords.cpp).
int Rpg_AddScore(lua_State* state);
int Rpg_GetScore(lua_State* state);
int Rpg_SetScore(lua_State* state);
int Rpg_AddScoreToTeam(lua_State* state);
int Rpg_SetCharacterTeam(lua_State* state);
int Rpg_GetCharacterTeam(lua_State* state);
int Rpg_CharacterPartySpawn(lua_State* state);
int Rpg_CharacterIsInParty(lua_State* state);
int Rpg_CharacterPartyAdd(lua_State* state);
int Rpg_CharacterPartyRemove(lua_State* state);
int Rpg_CharacterPartyDel(lua_State* state);
int Rpg_PartyQuantity(lua_State* state);
int Rpg_DiggedQuantity(lua_State* state);
int Rpg_PartyRandomPlayer(lua_State* state);
int Rpg_PartyGetPlayersList(lua_State* state);
int Rpg_PartyUnderThreat(lua_State* state);
