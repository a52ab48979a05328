// RpgChangeWords.cpp -- the "Rpg" words that change characters: alignment, health, mana, death
// and resurrection, removal, protection from death, scary points, alerts, whether a client always
// simulates it, its life bar; and the two that start and end the game-over screen.
//
// Killing, healing below zero and removal run the character's death and "del" events, which may
// call back into Lua: a reference is held across them, and nothing of the character or of the
// stack is read afterwards.
#include <cmath>

#include "net/GameNetCharacterMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/GameServer.h"
#include "rpg/rpgCharacter.h"
#include "scripting/RpgWordFrame.h"
#include "scripting/RpgWords.h"
#include "spells/ServerSpellTable.h"
#include "spells/SpellInfoClasses.h"
#include "spells/rpgAttachedCast.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"

namespace {
// The spell whose effect kills its bearer when its delay has passed.
constexpr int32_t kKillSpellPage = 15;
constexpr int32_t kKillSpellIndex = 8;

// The effect of the spell that the character carries; null for none.
rpgAttachedCast_c* AttachedCastOf(rpgCharacter_c* character, const rpgSpell_c* spell) {
  // Rpg_KillCharacter passes in whatever ServerSpellGet gave, which may be null. Without this test
  // a null spell would match a cast whose own m_pSpell is null, and the wrong effect would be
  // returned.
  if (!spell) return nullptr;
  // The walk follows the character's own chain (m_pNextCharacter). A record may have no attached
  // effect, and an effect no cast, so both are tested before m_pSpell is read. The first match is
  // returned.
  for (rpgCastIntersect_t* record = character->m_pCastIntersects; record; record = record->m_pNextCharacter) {
    rpgAttachedCast_c* effect = record->m_pAttached;
    if (effect && effect->m_pCast && effect->m_pCast->m_pSpell == spell) return effect;
  }
  return nullptr;
}

// The shape of the words that take a character and, when two arguments are given, a second
// value: one argument, or two with a light user data first.
bool OneOrTwo(const RpgWord_c& word) { return word.Count() == 1 || (word.Count() == 2 && word.IsAt(1, 'c')); }

// The target of the alert words: the second argument when exactly two are given and it is a light
// user data; null otherwise.
rpgCharacter_c* AlertTarget(const RpgWord_c& word) { return word.Is("cc") ? word.Character(2) : nullptr; }
}  // namespace

int Rpg_SetAlignment(lua_State* state) {
  const RpgWord_c word(state);
  // The shape has one letter for each argument and must fit before the arguments are read by
  // index. A fitting shape only says that a light user data was given; Character can still answer
  // null for it, hence the second check below.
  if (!word.Is("cn")) {
    word.Error("Lua SetAlignment: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua SetAlignment: no character");
    return word.Push(false);
  }
  character->SetAlignment(word.Int(2));
  return word.Push(true);
}

// Takes a character, a flag and an optional delay. False cancels a pending delayed kill by
// destroying its effect. True with a delay above 0 casts the kill spell, so (c, true, 5) waits.
// True without a delay, or with one of 0 or less, deals fatal damage within the call.
int Rpg_KillCharacter(lua_State* state) {
  const RpgWord_c word(state);
  // Stays null after a wrong shape as well as after a failed lookup, so both end in the one error
  // exit below, each with its own log line before it.
  rpgCharacter_c* character = nullptr;
  // A delay that is no number at all would neither wait nor kill at once.
  const bool shaped = word.Is("cb") || (word.Is("cbn") && !std::isnan(word.Number(3)));
  if (!shaped)
    word.Log("Lua KillCharacter: args error");
  else if (!(character = word.Character(1)))
    word.Log("Lua KillCharacter: no character");
  if (!character) {
    word.Error("Lua KillCharacter error");
    return word.Push(false);
  }
  const bool kill = lua_toboolean(state, 2) != 0;
  const double delay = word.Count() == 3 ? word.Number(3) : 0.0;
  rpgSpell_c* spell = ServerSpellGet(kKillSpellPage, kKillSpellIndex);
  // Declared ahead of the three branches, so the reference is released only after the chosen one
  // has returned and the result is pushed.
  const RpgHold_c held(character);
  if (!kill) {
    // With no pending effect there is nothing to cancel, and the word still answers true.
    if (rpgAttachedCast_c* pending = AttachedCastOf(character, spell)) pending->Destroy();
  } else if (delay > 0.0) {
    // The cast gives null when the spell is missing or its info is of another class; then no cast
    // is begun. The delay is stored in the spell's info, not in the cast, so it has to be written
    // before BeginCast.
    if (auto* info = spell ? dynamic_cast<rpgSpellInfoInjected_c*>(spell->m_pInfo) : nullptr) {
      info->m_dInjectedDuration = delay;
      character->BeginCast(spell, character, character->GetPosition(), D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f));
    }
  } else {
    rpgDamageRecord_t damage;
    // One point more than the health left: a character with 80 health gets 81 in the magic
    // channel, so the hit does not stop exactly at zero.
    damage.m_aChannels[RPG_MAGIC_DAMAGE].m_fValue = character->GetHealth() + 1.0f;
    character->DamageDirect(damage, character, false);
  }
  return word.Push(true);
}

int Rpg_SetLifeBar(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cb")) {
    word.Log("Lua SetLifeBar: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Log("Lua SetLifeBar: no character");
    return word.Push(false);
  }
  // Only the field changes here; the word itself sends no message to the clients.
  character->m_bLifeBar = lua_toboolean(state, 2) ? 1 : 0;
  return word.Push(true);
}

// The flag is optional and starts as true. Arguments of a wrong shape are logged but do not stop
// the word: the message still goes to client 0, with the flag at 1.
int Rpg_GameOverStart(lua_State* state) {
  const RpgWord_c word(state);
  bool flag = true;
  if (word.Is("b"))
    flag = lua_toboolean(state, 1) != 0;
  else if (word.Count() != 0)
    word.Log("Lua GameOverStart: args error");
  if (GameServer_c* server = word.Server()) {
    const NetMsgFlag_t start = {NET_MSG_GAME_OVER_START, static_cast<uint8_t>(flag ? 1 : 0)};
    server->SendMessageToClient(&start, 0);
  }
  return word.Push(true);
}

int Rpg_GameOverEnd(lua_State* state) {
  const RpgWord_c word(state);
  if (GameServer_c* server = word.Server()) {
    // This message has no payload, so the bare id is sent in place of a message struct.
    const uint32_t end = NET_MSG_GAME_OVER_END;
    server->SendMessageToClient(&end, 0);
  }
  return word.Push(false);
}

int Rpg_DeleteCharacter(lua_State* state) {
  const RpgWord_c word(state);
  rpgCharacter_c* character = nullptr;
  GameServer_c* server = word.Server();
  if (word.Count() != 1)
    word.Log("Lua DeleteCharacter: args error");
  else if (!(character = word.Character(1)) || !server)
    word.Log("Lua DeleteCharacter: no character");
  // Both are tested again because the chain above can end with a character found but no server, as
  // well as with no character at all.
  if (!character || !server) {
    word.Error("Lua DeleteCharacter error");
    return word.Push(false);
  }
  const RpgHold_c held(character);
  // The owning client is told first, while the owner and the network id can still be read from the
  // character; Delete comes last because its events may end the object. An owner below 0 is no
  // client, so there is nobody to tell.
  if (character->IsPartyCharacter() && character->GetOwner() >= 0)
    server->RemoveClientObject(character->GetOwner(), character->GetNetworkId());
  character->Delete(server);
  return word.Push(true);
}

// The number is a share of the maximum health, not points: with a maximum of 200, 0.25 heals 50
// and -0.5 takes 100. NaN and infinity are refused before they can reach the health value. A dead
// character is left as it is and the word answers false.
int Rpg_GiveLife(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cn") || !std::isfinite(word.Number(2))) {
    word.Error("Lua GiveLife: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua GiveLife: no character");
    return word.Push(false);
  }
  if (!character->IsAlive()) return word.Push(false);
  const RpgHold_c held(character);
  // ReduceHealth subtracts, so the sign is turned round to make a positive share heal.
  character->ReduceHealth(-word.Number(2) * character->GetMaxHealth());
  // A negative share can use up the health. The death is then run from here, under the reference
  // taken above.
  if (!character->IsAlive()) character->Die();
  return word.Push(true);
}

int Rpg_GiveMana(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cn") || !std::isfinite(word.Number(2))) {
    word.Error("Lua GiveMana: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua GiveMana: no character");
    return word.Push(false);
  }
  if (!character->IsAlive()) return word.Push(false);
  // A share of the maximum as in Rpg_GiveLife: 0.5 with a maximum of 120 calls ReduceMana(-60). No
  // reference is held, as the character is not read again after this call.
  character->ReduceMana(-word.Number(2) * character->GetMaxMana());
  return word.Push(true);
}

int Rpg_Cure(lua_State* state) {
  const RpgWord_c word(state);
  if (!OneOrTwo(word)) {
    word.Error("Lua GiveMaxLife: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua GiveMaxLife: no character");
    return word.Push(false);
  }
  // OneOrTwo does not look at the type of a second argument, so it is tested here; anything but a
  // number counts as 0. The value is not used for the healing and only travels in the message.
  const int32_t value = word.Count() == 2 && word.IsAt(2, 'n') ? word.Int(2) : 0;
  // Gives back the whole maximum, which is enough from any health above zero. A dead character is
  // not healed, yet the message below is still sent for it.
  if (character->IsAlive()) character->ReduceHealth(-character->GetMaxHealth());
  if (GameServer_c* server = word.Server()) {
    const NetMsgCharacterValue_t cure = {NET_MSG_CHARACTER_CURE, static_cast<int32_t>(character->GetNetworkId()),
                                         value};
    // Goes to the clients in the character's own world, which need not be the world the script
    // runs in.
    server->SendMessageToAll(&cure, GAME_CLIENT_IN_GAME, character->GetWorld(), -1);
  }
  return word.Push(true);
}

int Rpg_Ressurect(lua_State* state) {
  const RpgWord_c word(state);
  if (!OneOrTwo(word)) {
    word.Error("Lua Ressurect: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua Ressurect: no character");
    return word.Push(false);
  }
  // The character returns with a tenth of its maximum health, 20 of 200. A second argument passes
  // the shape test but is not read.
  character->Resurrect(0.1f * character->GetMaxHealth());
  return word.Push(false);
}

int Rpg_CharacterImmortality(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cb")) {
    word.Error("Lua CharacterImmortality: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character)
    word.Error("Lua CharacterImmortality: no character");
  else
    character->m_bCannotDie = lua_toboolean(state, 2) ? 1 : 0;
  return word.Push(true);
}

int Rpg_AddScaryPoints(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cn")) {
    word.Error("Lua AddScaryPoints: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua AddScaryPoints: no character");
    return word.Push(false);
  }
  character->AddScaryPoints(word.Number(2));
  return word.Push(true);
}

int Rpg_CharacterAlertGenerator(lua_State* state) {
  const RpgWord_c word(state);
  if (word.Count() < 1 || !word.IsAt(1, 'c')) {
    word.Error("Lua CharacterAlertGenerator: args  error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua CharacterAlertGenerator: no character");
    return word.Push(false);
  }
  // Only the first argument was checked above, so a second one of another type still raises the
  // alert, with a null target. A character without a generator alerts nobody and the word answers
  // true.
  if (character->m_pGenerator) character->m_pGenerator->Alert(character, AlertTarget(word));
  return word.Push(true);
}

int Rpg_CharacterAlertCry(lua_State* state) {
  const RpgWord_c word(state);
  if (word.Count() < 1 || !word.IsAt(1, 'c')) {
    word.Error("Lua CharacterAlertCry: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  GameServer_c* server = word.Server();
  // AlertCry is handed the server, so a missing one fails the word just as a missing character
  // does.
  if (!character || !server) {
    word.Error("Lua CharacterAlertCry: no character");
    return word.Push(false);
  }
  character->AlertCry(server, AlertTarget(word));
  return word.Push(true);
}

// Unlike the other words here it returns 0, meaning no value at all reaches the script, on success
// as on failure.
int Rpg_CharacterAlwaysActive(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cb")) {
    word.Error("Lua CharacterAlwaysActive: args error");
    return 0;
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua CharacterAlwaysActive: no character");
    return 0;
  }
  character->m_bAlwaysActive = lua_toboolean(state, 2) ? 1 : 0;
  // The flag is stored before the owner is determined again, so that this pass can take the new
  // value into account.
  if (GameServer_c* server = word.Server()) server->DetermineCharacterOwner(character, character->GetWorld(), true);
  return 0;
}
