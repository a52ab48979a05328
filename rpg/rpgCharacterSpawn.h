// rpgCharacterSpawn.h -- server characters entering a world: a character made from its row of
// the character table, numbered and kept by the game server, put into a world and shown to the
// world's clients (NET_MSG_CHARACTER_CREATE and a full replicate), and a hero joining the party of
// the game server's client (NET_MSG_CHARACTER_PARTY_ADD).
//
// The game server keeps every character made here until it ends (GameServer_c::KeepCharacter).
// Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class GameServer_c;
class rpgCharacter_c;

// Puts the character into the world (at the position unless it is already placed there), files it
// among the named characters under its quest key, and shows it: the record to its owner, or to a client
// playing on the world when it has none, and a full replicate to every client in game on the world; on a
// running world its "init" event runs for the owner of a party character that summoned it. Silent marks a
// character that takes the place of another of its id; the value is the placement search's radius.
void RegisterNewCharacter(GameServer_c* server, int32_t world, rpgCharacter_c* character, bool silent,
                          bool placed, float value, const D3DXVECTOR4& position);

// A new character of the table's tech name in the world at the position, summoned by the summoner
// (null for none): named (the tech name when the name is null or empty; a name of the story's
// character table gives it that character's quest record, filed under its key), set up from its record,
// its party flag clear, its owner chosen, its summoner's alignment and team taken, registered, its
// enter event fired and its record's items added. Null when the table has no such row.
rpgCharacter_c* SpawnServerCharacter(GameServer_c* server, int32_t world, const char* techName,
                                     const D3DXVECTOR4& position, rpgCharacter_c* summoner, bool placed,
                                     float value, float lifetime, const char* name = nullptr);

// A new character of the table's tech name (named the name, the tech name when null or empty)
// takes the character's place at the position: its lifetime and set-up flag, owner, team, party
// place and role-playing state; the old one leaves the game (kept by the game server) and the new
// one takes its id, so the clients go on addressing the same id. It is shown as the one that
// takes its id's place, and its owner's client restarts its brain
// (NET_MSG_CHARACTER_BRAIN_ACTIVATE). The new character, or null, nothing changed, when the table
// has no such row.
rpgCharacter_c* TransmutateServerCharacter(GameServer_c* server, int32_t world, const char* techName,
                                           rpgCharacter_c* character, const D3DXVECTOR4& position,
                                           const char* name = nullptr);

enum PartyAddResult_t : int32_t {
  PARTY_ADD_DONE = 0,
  PARTY_ADD_ALREADY_IN_PARTY,  // a party character already
  PARTY_ADD_NOT_A_HERO,        // its record is not of class 8 or 9
};

// The character joins the party of client 0: marked a party character, in the team and on the
// client of the party's first character, its id appended to the client's characters, all its own
// money moved to the purse holder (when given and another character), its owner chosen again on
// the party's world (the first member's; else the world given, else its own), its enter event
// fired, and the client told with NET_MSG_CHARACTER_PARTY_ADD; then its characteristics are
// recomputed.
PartyAddResult_t PartyAddServerCharacter(GameServer_c* server, rpgCharacter_c* character,
                                         rpgCharacter_c* purse = nullptr, int32_t world = -1);
