// ClientCharacters.h -- what the client's character handlers share: finding a character by its
// network id, the characters the server had the client create, and the client's groups.
//
// The client keeps every character it created until its handlers go at the module's end: a
// character taken from the world stays registered under its id, and a later message with that id
// finds it removed and touches nothing. A character leaves the list when a new character takes
// its id or it is transformed. The groups are a table of 64 records {members, score} whose indexes
// are taken when first used and given back when the last member leaves, and a map of the two
// teams to their groups. Main thread only.
#pragma once
#include <cstdint>

#include "characters/KeptCharacters.h"
#include "net/TeamSlotPool.h"

class LuaFuncArgs_c;
class NPC_c;
class Player_c;
class rpgCharacterInfo_c;

// The character of the id in the client's character table, or null (-1, an unknown id, or one
// taken from the world).
NPC_c* ClientFindCharacter(int32_t id);
// The same when it is a Player_c.
Player_c* ClientFindPlayer(int32_t id);
// Its role-playing data, or null.
rpgCharacterInfo_c* ClientCharacterRpg(NPC_c* character);

// A floating text of kind 6 over the character of the id: the colour, values 1 to 6 of 0.0, the
// second value, 3.0, the fourth value, 0.0 and 0.0, and the style (empty: "lifebox_text").
void ClientShowLifeBox(int32_t id, const char* text, uint32_t colour, float second, float fourth,
                       const char* style);

// Fires the client script event with the arguments (none: null), while a game client with its
// scripts exists.
void ClientRaiseEvent(const char* name, const LuaFuncArgs_c* arguments);

// Selects the spell of the player's current belt slot again (nothing for a slot off the belt or
// without role-playing data).
void ClientReapplyCurrentSpell(Player_c* player);
// The character shows the exclamation and quest mark the member keeps of it by its name; nothing
// when the member keeps none.
void ShowMarksOf(NPC_c* member, NPC_c* character);
// Every character of the world shows the marks the member keeps of it (a map was entered).
void ApplyCharacterMarks(NPC_c* member);

constexpr int32_t kClientGroups = kTeamSlots;

// A group: a slot of the running client's team pool, {member count, score}.
using ClientGroup_t = TeamSlot_t;

// The record of a group index in use, or null (also without a running client).
ClientGroup_t* ClientGroup(int32_t index);
// Moves the character to the group (-1: none), as creation and NET_MSG_CHARACTER_GROUP do; false,
// nothing changed, for an index outside -1..63.
bool ClientSetCharacterGroup(NPC_c* character, int32_t group);
// The team's bound group (-1 while unbound) and the team score; false for a team outside 0..1 or
// a group outside 0..63.
bool ClientAddTeamScore(int32_t team, int32_t group, uint32_t score);
int32_t ClientTeamGroup(int32_t team);
// Every group of the running client free and both teams unbound.
void ClientGroupsReset();
