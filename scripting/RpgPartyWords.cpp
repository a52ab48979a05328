// RpgPartyWords.cpp -- the "Rpg" words of scores, the two teams and the player's party: the
// characters owned by the game server's one client slot.
//
// Removing a party character runs its "del" event, which may call back into Lua: the character is
// held across it and its id read before.
#include <cstdint>

#include "core/NamedRandomGenerators.h"
#include "core/ScriptCharacters.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameServer.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterSpawn.h"
#include "rpg/rpgCharacterTable.h"
#include "scripting/RpgWordFrame.h"
#include "scripting/RpgWords.h"

namespace {
// Score messages go to clients that are still generating the world as well as to those in the
// game.
constexpr int32_t kToWorld = GAME_CLIENT_GENERATING | GAME_CLIENT_IN_GAME;
// The objects the threat search looks at around each party character.
constexpr int32_t kThreatCandidates = 128;
// No team: neither team 0 nor team 1 holds the character's group.
constexpr int32_t kNoTeam = 2;

// Scripts can add to scores only in these two game states. The server is read without a test, so
// callers must have made sure that there is one.
bool ScoresMove(const GameServer_c* server) { return server->m_iGameState == 1 || server->m_iGameState == 2; }

void TellScore(GameServer_c* server, rpgCharacter_c* character) {
  // The character's score is kept in m_iAuxiliary2. The message carries the new total, not the
  // change, so it must be sent after the field is written.
  const NetMsgCharacterValue_t told = {
      NET_MSG_CHARACTER_SCORE, static_cast<int32_t>(character->GetNetworkId()), character->m_iAuxiliary2};
  server->SendMessageToAll(&told, kToWorld, character->GetWorld(), -1);
}

// The character of a (character, number) word; null, the text said, for another shape, a number no
// int32_t holds, a missing character or no game server.
rpgCharacter_c* ScoreCharacter(const RpgWord_c& word, const char* name) {
  // INT32_MIN is the mark for a number that does not fit, so a script that passes exactly
  // -2147483648 is refused as well. The server is tested here too, which is why the callers use
  // word.Server() without a check of their own.
  rpgCharacter_c* character = word.Is("cn") && word.Int(2) != INT32_MIN ? word.Character(1) : nullptr;
  if (!character || !word.Server()) {
    word.Error("ServerScriptSystem_c::%s error", name);
    return nullptr;
  }
  return character;
}

// The team (0 or 1) whose group holds the character; kNoTeam for none.
int32_t TeamOf(GameServer_c* server, rpgCharacter_c* character) {
  // A negative entry means the character is in no team. This early return also keeps such a value
  // from matching a team whose own entry is still negative and has not been made yet.
  const int32_t entry = character->GetTeamEntry();
  if (entry < 0) return kNoTeam;
  for (int32_t team = 0; team < 2; ++team)
    if (server->m_aiTeamEntries[team] == entry) return team;
  return kNoTeam;
}

// The live characters owned by client slot 0, in order; null entries for ids no longer known.
void PartyOf(GameServer_c* server, GrowArray_T<rpgCharacter_c*, 8>* party) {
  GrowArray_T<GameServerCharacter_i*, 8> owned;
  server->CopyClientCharacters(0, &owned);
  for (GameServerCharacter_i* entry : owned) {
    auto* character = dynamic_cast<rpgCharacter_c*>(entry);
    // A dead id stays in the list as null instead of being dropped, so positions and count match
    // the client's list. Everyone who walks the party must therefore test each entry.
    party->Push(ScriptCharacterIsLive(SCRIPT_CHARACTERS_SERVER, character) ? character : nullptr);
  }
}

// The party of client slot 0; false, "there is no party" logged, when it is empty or there is no
// game server.
bool ReadParty(const RpgWord_c& word, const char* name, GrowArray_T<rpgCharacter_c*, 8>* party) {
  GameServer_c* server = word.Server();
  if (server) PartyOf(server, party);
  if (party->Count() == 0) {
    word.Log("Lua %s: there is no party", name);
    return false;
  }
  return true;
}
}  // namespace

int Rpg_AddScore(lua_State* state) {
  const RpgWord_c word(state);
  rpgCharacter_c* character = ScoreCharacter(word, "AddScore");
  if (!character) return word.Push(false);
  GameServer_c* server = word.Server();
  // While scores stand still nothing is added or sent, yet the script gets true: the arguments
  // were right, and false is kept for errors.
  if (!ScoresMove(server)) return word.Push(true);
  // A child scores for its parent while the game knows the parent.
  rpgCharacter_c* receiver = character;
  // 0xFFFFFFFF means no summoner. If the summoner's id no longer leads to a live character, the
  // points stay with the character itself.
  if (character->m_uSummoner != 0xFFFFFFFFu) {
    auto* parent = dynamic_cast<rpgCharacter_c*>(server->FindCharacter(character->m_uSummoner));
    if (ScriptCharacterIsLive(SCRIPT_CHARACTERS_SERVER, parent)) receiver = parent;
  }
  receiver->m_iAuxiliary2 = RpgSaturatingAdd(receiver->m_iAuxiliary2, word.Int(2));
  TellScore(server, receiver);
  return word.Push(true);
}

int Rpg_GetScore(lua_State* state) {
  const RpgWord_c word(state);
  rpgCharacter_c* character = word.Is("c") ? word.Character(1) : nullptr;
  if (!character) {
    word.Error("ServerScriptSystem_c::GetScore error");
    return word.PushNumber(0.0f);
  }
  // A float holds whole numbers exactly only up to 16777216, so a score of 16777217 reaches the
  // script as 16777216.
  return word.PushNumber(static_cast<float>(character->m_iAuxiliary2));
}

int Rpg_SetScore(lua_State* state) {
  const RpgWord_c word(state);
  rpgCharacter_c* character = ScoreCharacter(word, "SetScore");
  if (!character) return word.Push(false);
  // Unlike AddScore, this writes in every game state and to the character itself, even if it has a
  // summoner.
  character->m_iAuxiliary2 = word.Int(2);
  TellScore(word.Server(), character);
  return word.Push(true);
}

int Rpg_AddScoreToTeam(lua_State* state) {
  const RpgWord_c word(state);
  rpgCharacter_c* character = ScoreCharacter(word, "AddScoreToTeam");
  if (!character) return word.Push(false);
  GameServer_c* server = word.Server();
  const int32_t team = TeamOf(server, character);
  // A character without a team, or a state in which scores stand still, changes nothing and still
  // gives true.
  if (team != kNoTeam && ScoresMove(server)) server->AddTeamScore(team, word.Int(2));
  return word.Push(true);
}

int Rpg_SetCharacterTeam(lua_State* state) {
  const RpgWord_c word(state);
  rpgCharacter_c* character = ScoreCharacter(word, "SetCharacterTeam");
  const int32_t team = character ? word.Int(2) : -1;
  if (!character || (team != 0 && team != 1)) {
    // ScoreCharacter has already written the error when it returns null, so the text is repeated
    // only for a found character with a team number other than 0 or 1.
    if (character) word.Error("ServerScriptSystem_c::SetCharacterTeam error");
    return word.Push(false);
  }
  GameServer_c* server = word.Server();
  // The reference makes the new entry land in the server's own array. The score entry is made when
  // a team gets its first member, or again when the pool no longer uses the old one.
  int32_t& entry = server->m_aiTeamEntries[team];
  if (entry < 0 || !server->m_TeamPool.IndexPoolIsUsed(entry))
    entry = server->AddTeamScoreEntry(character, TeamSlot_t{0, 0});
  // If no entry could be made the number is negative, and the character's team is left as it was.
  return word.Push(entry >= 0 && character->SetTeam(entry));
}

int Rpg_GetCharacterTeam(lua_State* state) {
  const RpgWord_c word(state);
  rpgCharacter_c* character = word.Is("c") ? word.Character(1) : nullptr;
  GameServer_c* server = word.Server();
  const int32_t team = character && server ? TeamOf(server, character) : kNoTeam;
  if (team == kNoTeam) word.Error("ServerScriptSystem_c::GetCharacterTeam error");
  // Without a team the script gets both the error text and the number 2, so it must compare with 0
  // and 1 and not merely test for a value.
  return word.PushNumber(static_cast<float>(team));
}

int Rpg_CharacterPartySpawn(lua_State* state) {
  RpgWord_c(state).Log(
      "Lua CharacterPartySpawn: DO NOT USE ME!!! Use Rpg.CharacterSpawn + Rpg.CharacterPartyAdd");
  return 0;
}

int Rpg_CharacterIsInParty(lua_State* state) {
  const RpgWord_c word(state);
  rpgCharacter_c* character = word.Count() >= 1 ? word.Character(1) : nullptr;
  GameServer_c* server = word.Server();
  if (!character || !server) {
    word.Error("ServerScriptSystem_c::CharacterIsInParty error");
    return word.Push(false);
  }
  // Owner -1 means no client owns the character, and the server confirms ownership only for the
  // others.
  return word.Push(character->GetOwner() >= 0 && server->IsCharacterOwnedByItsClient(character));
}

int Rpg_CharacterPartyAdd(lua_State* state) {
  const RpgWord_c word(state);
  rpgCharacter_c* character = word.Count() >= 1 ? word.Character(1) : nullptr;
  GameServer_c* server = word.Server();
  if (!character || !server) {
    word.Error("ServerScriptSystem_c::CharacterPartyAdd error");
    return word.Push(false);
  }
  if (character->IsPartyCharacter()) {
    word.Log("Lua CharacterPartyAdd: character already in party");
    return word.Push(false);
  }
  const RpgCharacterRecord_t* record = RpgCharacterRecordAt(character->m_iRecord);
  if (!record || (record->m_iClass != RPG_CLASS_STORYHERO && record->m_iClass != RPG_CLASS_HERO)) {
    word.Log("Lua CharacterPartyAdd: can't add non-HERO character to party");
    // This exit returns no value, so the script sees nil and not false. Both count as false in a
    // test, but a comparison with false fails for nil.
    return 0;
  }
  // The money goes to the player's character and the party needs a world: without either nothing
  // changes.
  rpgCharacter_c* player = word.PlayerCharacter();
  const GameClient_t& client = server->GetGameClient();
  GameServerCharacter_i* first =
      client.m_OwnedIds.Count() > 0 ? server->FindCharacter(client.m_OwnedIds[0]) : nullptr;
  // The new member joins the world of the first owned character. With an empty party, an unknown
  // first id or a negative world, the word's own world is used: a first member in world 3 gives 3,
  // one in world -1 gives word.WorldIndex().
  const int32_t world = first && first->GetWorld() >= 0 ? first->GetWorld() : word.WorldIndex();
  if (!player || world < 0 || !server->GetWorld(world)) {
    word.Log("Lua CharacterPartyAdd: no player character or no world");
    word.Error("ServerScriptSystem_c::CharacterPartyAdd error");
    return word.Push(false);
  }
  if (PartyAddServerCharacter(server, character, player, world) != PARTY_ADD_DONE) return word.Push(false);
  // A script's new member is looked at anew in every respect: its inventory, equipment, spells and
  // the rest count as changed.
  character->SetChangeFlags(1);
  character->RecalcCharacteristics();
  return word.Push(true);
}

int Rpg_CharacterPartyRemove(lua_State* state) {
  const RpgWord_c word(state);
  if (word.Count() < 1 || !word.IsAt(1, 'c')) {
    word.Error("Lua CharacterPartyRemove: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  GameServer_c* server = word.Server();
  if (!character || !server) {
    word.Log("Lua CharacterPartyRemove: failed to remove character");
    word.Error("Lua CharacterPartyRemove: args error");
    return word.Push(false);
  }
  if (!character->IsPartyCharacter() || server->GetGameClient().m_OwnedIds.Count() == 0) {
    word.Log("Lua CharacterPartyRemove: character isn't in party");
    return 0;
  }
  // The id is copied while the character surely exists. The hold ends with the block, so after it
  // the pointer may be dangling and only the id may be used.
  const uint32_t id = character->GetNetworkId();
  {
    const RpgHold_c held(character);
    character->Delete(server);
  }
  // The client's list is cleaned up by id after the deletion, so the "del" event runs while the id
  // is still listed.
  server->RemoveClientObject(0, id);
  return word.Push(true);
}

int Rpg_CharacterPartyDel(lua_State* state) {
  const RpgWord_c word(state);
  rpgCharacter_c* character = word.Count() >= 1 ? word.Character(1) : nullptr;
  GameServer_c* server = word.Server();
  if (!character || !server) {
    word.Log("Lua CharacterPartyDel: failed to remove character");
  } else if (server->RemoveFromParty(character)) {
    // Success leaves here, because both failures fall through to the shared error text below after
    // their own log line.
    return word.Push(true);
  } else {
    word.Log("Lua CharacterPartyDel: character isn't in party");
  }
  word.Error("Lua CharacterPartyDel: args error");
  return word.Push(false);
}

int Rpg_PartyQuantity(lua_State* state) {
  const RpgWord_c word(state);
  GrowArray_T<rpgCharacter_c*, 8> party;
  if (!ReadParty(word, "PartyQuantity", &party)) return 0;
  // The count includes entries whose character is no longer live, since PartyOf keeps them as
  // null.
  return word.PushNumber(static_cast<float>(party.Count()));
}

int Rpg_DiggedQuantity(lua_State* state) {
  const RpgWord_c word(state);
  GrowArray_T<rpgCharacter_c*, 8> party;
  if (!ReadParty(word, "DiggedQuantity", &party)) return 0;
  int32_t dug = 0;
  // A null member counts as not dug in; it must be tested first, before IsDugIn is called on it.
  for (rpgCharacter_c* member : party) dug += member && member->IsDugIn() ? 1 : 0;
  return word.PushNumber(static_cast<float>(dug));
}

int Rpg_PartyRandomPlayer(lua_State* state) {
  const RpgWord_c word(state);
  GrowArray_T<rpgCharacter_c*, 8> party;
  if (!ReadParty(word, "PartyRandomPlayer", &party)) return 0;
  // The server's named generator, so that a replay draws the same member.
  const uint32_t index = g_ServerRandomNumberGenerator.Next() % static_cast<uint32_t>(party.Count());
  return word.PushCharacter(party[static_cast<int>(index)]);
}

int Rpg_PartyGetPlayersList(lua_State* state) {
  const RpgWord_c word(state);
  GrowArray_T<rpgCharacter_c*, 8> party;
  if (!ReadParty(word, "PartyGetPlayersList", &party)) return 0;
  lua_newtable(state);
  // The counter rises only for members that are stored, so the list has no holes: if the second of
  // three is dug in, the others get 1 and 2, and "n" is 2.
  int n = 0;
  for (rpgCharacter_c* member : party) {
    if (!member || member->IsDugIn()) continue;
    // The script gets the bare pointer without a reference, so the list is good only while these
    // characters exist.
    lua_pushlightuserdata(state, member);
    lua_rawseti(state, -2, ++n);
  }
  lua_pushstring(state, "n");
  lua_pushnumber(state, n);
  lua_rawset(state, -3);
  // The result goes into the global "idlist" and not back to the caller. Setting it pops the table
  // and leaves the stack level. With no party the word has already returned, and "idlist" keeps
  // its earlier value.
  lua_setglobal(state, "idlist");
  return 0;
}

int Rpg_PartyUnderThreat(lua_State* state) {
  const RpgWord_c word(state);
  GameServer_c* server = word.Server();
  ServerWorld_c* world = word.World();
  const float radius = word.Number(1);
  // The radius test is written as a negation so that NaN is refused too. Each of these failures
  // gives a plain false without a log line, which a script cannot tell from "no threat".
  if (!word.Is("n") || !server || !world || word.Player() < 0 || !(radius >= 0.0f)) return word.Push(false);
  GrowArray_T<rpgCharacter_c*, 8> party;
  PartyOf(server, &party);
  for (rpgCharacter_c* member : party) {
    if (!member || member->IsDugIn()) continue;
    SceneObject_c* found[kThreatCandidates];
    const int32_t count = world->FindObjectsInSphere(BoundingSphere_t(member->GetPosition(), radius), found,
                                                     kThreatCandidates, 1u << SERVER_CLASS_CHARACTER);
    for (int32_t i = 0; i < count; ++i) {
      auto* other = dynamic_cast<rpgCharacter_c*>(found[i]);
      // The first living enemy near any member settles the answer, so the remaining members are
      // not searched. Dead characters are passed over, as are dug-in party members in the loop
      // above.
      if (other && other->GetHealth() > 0.0f && RpgIsEnemy(member, other)) return word.Push(true);
    }
  }
  return word.Push(false);
}
