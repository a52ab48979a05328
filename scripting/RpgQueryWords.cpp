// RpgQueryWords.cpp -- the "Rpg" words that ask about characters: whether a value is a usable,
// living, player or active character, its attributes, level, spell levels, names, map and
// distances; and the two that change spell levels and experience.
#include <cctype>
#include <cmath>
#include <cstring>

#include "core/MathUtil.h"
#include "core/ScriptCharacters.h"
#include "net/GameServer.h"
#include "objects/ServerWorld.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterTable.h"
#include "scripting/RpgWordFrame.h"
#include "scripting/RpgWords.h"
#include "spells/ServerSpellTable.h"
#include "spells/rpgAttachedCast.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"

namespace {
// Used by IsPartyClose when the script gives no radius of its own.
constexpr float kPartyCloseRadius = 15.0f;

// The division is made on whole numbers before the conversion, so the rest is dropped: 43 quarter
// points are read as 10, not 10.75. Failures answer 0, which a script cannot tell from a real 0.
int Attribute(lua_State* state, const char* name, int32_t stat) {
  const RpgWord_c word(state);
  if (!word.Is("c")) {
    word.Error("Lua %s: args error", name);
    return word.PushNumber(0.0f);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua %s: no character", name);
    return word.PushNumber(0.0f);
  }
  // Kept in quarter points; scripts read whole ones.
  return word.PushNumber(static_cast<float>(character->m_aiStats[stat] / 4));
}

// The character of a one-character row whose args text is the system's; null with the text said.
rpgCharacter_c* Only(const RpgWord_c& word, const char* name, bool* shaped) {
  *shaped = word.Is("c");
  // A wrong shape is reported here but a missing character is not. Through shaped the caller can
  // tell the two nulls apart and add a text of its own without reporting twice.
  if (!*shaped) word.Error("ServerScriptSystem_c::%s: args error", name);
  return *shaped ? word.Character(1) : nullptr;
}

// A character can still be found by its id while it carries this mark, so IsValid and IsAlive ask
// for it on top of the null test.
bool IsRemoved(const rpgCharacter_c* character) { return character->m_bDeleted != 0; }

// Without height the difference in y counts as 0. For a difference of (3, 12, 4) the flat distance
// is 5 and the full one 13.
float Distance(const D3DXVECTOR4& a, const D3DXVECTOR4& b, bool height) {
  const float dx = a.x - b.x, dy = height ? a.y - b.y : 0.0f, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The second argument is a place name or a character. Every failure answers 0, the same as two
// characters on one spot, and is only logged, so a script that tests for "near" takes a failed
// call for a hit.
int DistanceWord(lua_State* state, bool height) {
  const RpgWord_c word(state);
  const char* name = height ? "GetDistance3D" : "GetDistance2D";
  if (word.Count() != 2 || !word.IsAt(1, 'c') || !(word.IsAt(2, 's') || word.IsAt(2, 'c'))) {
    word.Log("Lua %s: args error", name);
    return word.PushNumber(0.0f);
  }
  // Fetched before the branches because both need it, but tested inside them, where each has its
  // own log text.
  rpgCharacter_c* first = word.Character(1);
  if (word.IsAt(2, 's')) {
    if (!first) {
      word.Log("Lua %s: no character", name);
      return word.PushNumber(0.0f);
    }
    const String256_c place = word.Text<256>(2);
    D3DXVECTOR4 position;
    // The place is searched in the script's world, and a missing world is reported as a missing
    // place.
    if (!RpgPlaceLookup(word.World(), place.Get(), &position)) {
      word.Log("Lua %s: no such placetag", name);
      return word.PushNumber(0.0f);
    }
    return word.PushNumber(Distance(first->GetPosition(), position, height));
  }
  rpgCharacter_c* second = word.Character(2);
  if (!first || !second) {
    word.Log(first ? "Lua %s: no second character" : "Lua %s: no first character", name);
    return word.PushNumber(0.0f);
  }
  return word.PushNumber(Distance(first->GetPosition(), second->GetPosition(), height));
}

// The spell of the tech name; null for none.
const rpgSpellInfo_c* SpellInfo(const RpgWord_c& word, int index) {
  const String256_c name = word.Text<256>(index);
  const rpgSpell_c* spell = ServerSpellFindByName(name.Get());
  // A spell without an info row gives the same null as an unknown name, so callers need one test
  // for both.
  return spell ? spell->m_pInfo : nullptr;
}
}  // namespace

int Rpg_GetStrength(lua_State* state) { return Attribute(state, "GetStrength", RPG_STAT_STR); }
int Rpg_GetIntelligence(lua_State* state) { return Attribute(state, "GetIntelligence", RPG_STAT_INT); }
int Rpg_GetVitality(lua_State* state) { return Attribute(state, "GetVitality", RPG_STAT_CON); }
int Rpg_GetLuck(lua_State* state) { return Attribute(state, "GetLuck", RPG_STAT_LUC); }

// A failure answers 2 here, unlike the 0 of the attribute words.
int Rpg_GetAlignment(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("c")) {
    word.Error("Lua GetAlignment: args error");
    return word.PushNumber(2.0f);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua GetAlignment: no character");
    return word.PushNumber(2.0f);
  }
  return word.PushNumber(static_cast<float>(character->GetAlignment()));
}

int Rpg_IsPlayer(lua_State* state) {
  const RpgWord_c word(state);
  // Stays null after either failure, so the cause is logged first and one shared test then raises
  // the error and answers false.
  rpgCharacter_c* character = nullptr;
  if (!word.Is("c"))
    word.Log("Lua IsPlayer: args error");
  else if (!(character = word.Character(1)))
    word.Log("Lua IsPlayer: no character");
  if (!character) {
    word.Error("Lua IsPlayer error");
    return word.Push(false);
  }
  return word.Push(character->IsPartyCharacter());
}

int Rpg_PlayerId(lua_State* state) {
  const RpgWord_c word(state);
  if (word.Count() != 0) {
    word.Error("Lua PlayerId: args error");
    return word.PushCharacter(nullptr);
  }
  GameServer_c* server = word.Server();
  const int32_t slot = word.Player();
  // Having no player behind the script is not treated as an error: the word answers the null
  // character silently.
  if (!server || slot < 0) return word.PushCharacter(nullptr);
  GrowArray_T<GameServerCharacter_i*, 8> party;
  server->CopyClientCharacters(slot, &party);
  // The count is tested before the first entry is read. Only that first entry is considered: if it
  // is not live, the others are not tried.
  auto* first = party.Count() > 0 ? dynamic_cast<rpgCharacter_c*>(party[0]) : nullptr;
  return word.PushCharacter(ScriptCharacterIsLive(SCRIPT_CHARACTERS_SERVER, first) ? first : nullptr);
}

// Trims blanks at both ends and lowers the letters before the lookup, so " Guard_01 " is searched
// as "guard_01". Failures answer nil.
int Rpg_GetCharacterId(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("s")) {
    word.Error("ServerScriptSystem_c::GetCharacterId: no such character");
    return word.PushNil();
  }
  // The text is taken into its 32 bytes before it is trimmed, so leading blanks use up part of
  // that room.
  const String32_c cut = word.Text<32>(1);
  const char* begin = cut.Get();
  while (*begin && std::isspace(static_cast<unsigned char>(*begin))) ++begin;
  String32_c name(begin);
  char* text = name.GetBuffer();
  // The length test stops the loop on a name that was nothing but blanks. The cast to unsigned
  // char matters because isspace is undefined for negative values, which letters outside ASCII may
  // have.
  for (size_t length = std::strlen(text); length > 0 && std::isspace(static_cast<unsigned char>(text[length - 1]));)
    text[--length] = 0;
  StringToLower(text);
  GameServer_c* server = word.Server();
  // The world index is only a condition here; the lookup itself goes by name alone.
  if (!server || word.WorldIndex() < 0) return word.PushNil();
  auto* character = dynamic_cast<rpgCharacter_c*>(server->FindNamedCharacter(name.Get()));
  if (!ScriptCharacterIsLive(SCRIPT_CHARACTERS_SERVER, character)) return word.PushNil();
  return word.PushCharacter(character);
}

// A missing character is a plain false without an error text, since finding that out is what the
// word is for.
int Rpg_IsValid(lua_State* state) {
  const RpgWord_c word(state);
  bool shaped;
  rpgCharacter_c* character = Only(word, "IsValid", &shaped);
  return word.Push(character && !IsRemoved(character));
}

int Rpg_IsAlive(lua_State* state) {
  const RpgWord_c word(state);
  bool shaped;
  rpgCharacter_c* character = Only(word, "IsAlive", &shaped);
  // Health must be above 0; exactly 0 counts as dead.
  return word.Push(character && !IsRemoved(character) && character->GetHealth() > 0.0f);
}

int Rpg_IsDigged(lua_State* state) {
  const RpgWord_c word(state);
  bool shaped;
  rpgCharacter_c* character = Only(word, "IsDigged", &shaped);
  return word.Push(character && character->IsDugIn());
}

int Rpg_IsCurrent(lua_State* state) {
  const RpgWord_c word(state);
  bool shaped;
  rpgCharacter_c* character = Only(word, "IsCurrent", &shaped);
  // Tests a single bit, so the other selection flags do not affect the answer.
  return word.Push(character && (character->GetSelectionFlags() & 4u) != 0);
}

int Rpg_GetCharacterSpecialName(lua_State* state) {
  const RpgWord_c word(state);
  bool shaped;
  rpgCharacter_c* character = Only(word, "GetCharacterSpecialName", &shaped);
  if (!character) {
    // Only has already reported a wrong shape, so this text is kept for a well-formed call whose
    // character is missing.
    if (shaped) word.Error("ServerScriptSystem_c::GetCharacterSpecialName: bad character");
    return word.PushNil();
  }
  // The quest row's key wins over the tech name, but an empty key falls through to it.
  // CharacterTransmutate picks its default name in the same order.
  if (character->m_pQuestRecord && character->m_pQuestRecord->m_szKey[0])
    return word.PushText(character->m_pQuestRecord->m_szKey);
  if (character->m_pCharacterRecord) return word.PushText(character->m_pCharacterRecord->m_szTechName.Get());
  return word.PushNil();
}

int Rpg_GetMapName(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("c")) {
    word.Error("Rpg.GetMapName: args error");
    return word.PushNil();
  }
  rpgCharacter_c* player = word.PlayerCharacter();
  GameServer_c* server = word.Server();
  // Stays null when the player, the server or the world is missing, so the one test below covers
  // all three.
  const GameServerWorld_c* world = player && server ? server->GetWorld(player->GetWorld()) : nullptr;
  if (!world) {
    word.Error("Rpg.GetMapName: bad character");
    return word.PushNil();
  }
  const String32_c map(world->GetMapName());
  return word.PushText(map.Get());
}

int Rpg_GetLevel(lua_State* state) {
  const RpgWord_c word(state);
  rpgCharacter_c* character = nullptr;
  if (!word.Is("c"))
    word.Log("Lua GetLevel: args error");
  else if (!(character = word.Character(1)))
    word.Log("Lua GetLevel: no character");
  if (!character) {
    word.Error("Lua GetLevel error");
    return word.PushNumber(0.0f);
  }
  // Scripts get a whole level: 7.6 is read as 8. A result of INT32_MIN is taken as no usable level
  // and answered as 0.
  const int32_t level = RoundToInt(character->GetLevel());
  return word.PushNumber(level == INT32_MIN ? 0.0f : static_cast<float>(level));
}

int Rpg_GetSpellLevel(lua_State* state) {
  const RpgWord_c word(state);
  rpgCharacter_c* character = nullptr;
  const rpgSpellInfo_c* spell = nullptr;
  if (!word.Is("cs")) {
    word.Log("Lua GetSpellLevel: args error");
  } else {
    // Character and spell are both fetched before either is tested, so one log text covers both.
    character = word.Character(1);
    spell = SpellInfo(word, 2);
    if (!character || !spell) word.Log("Lua GetSpellLevel: no character or spell");
  }
  if (!character || !spell) {
    word.Error("Lua GetSpellLevel  error");
    return word.PushNumber(0.0f);
  }
  // The level is found by the spell's page and index and is passed on without the rounding
  // GetLevel does.
  return word.PushNumber(character->GetSpellLevel(spell->m_iPage, spell->m_iIndex));
}

int Rpg_SetSpellLevel(lua_State* state) {
  const RpgWord_c word(state);
  // The shape is tested first, so the third argument is read only when it is a number. NaN and the
  // infinities are refused here, before they can be stored as a level; no other limit is set in
  // this word.
  if (!word.Is("csn") || !std::isfinite(word.Number(3))) {
    word.Log("Lua SetSpellLevel: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  const rpgSpellInfo_c* spell = SpellInfo(word, 2);
  if (!character || !spell) {
    word.Log("Lua SetSpellLevel: no character or spell");
    return word.Push(false);
  }
  character->SetSpellLevel(spell, word.Number(3));
  return word.Push(true);
}

int Rpg_GiveExp(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cn")) {
    word.Error("Lua GiveExp: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua GiveExp: no character");
    return word.Push(false);
  }
  // INT32_MIN is not a usable amount and is left out, yet the word still answers true. Other
  // negative amounts are passed on unchanged.
  const int32_t amount = word.Int(2);
  if (amount != INT32_MIN) character->AddExperience(word.Server(), amount);
  return word.Push(true);
}

int Rpg_GetDistance2D(lua_State* state) { return DistanceWord(state, false); }
int Rpg_GetDistance3D(lua_State* state) { return DistanceWord(state, true); }

// Answers false only when a member was really found too far away. Wrong arguments, a missing
// character, no server and a character without an owner all answer true, so a script waiting for
// the party is not held up by them.
int Rpg_IsPartyClose(lua_State* state) {
  const RpgWord_c word(state);
  if (word.Count() < 1) {
    word.Error("Lua IsPartyClose: args error");
    return word.Push(true);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua IsPartyClose: no character");
    return word.Push(true);
  }
  // A second argument that is not a number is ignored and the default applies. The limit itself
  // still counts as close: with radius 15, a member off by (9, 0, 12) is at exactly 15 and passes.
  const float radius = word.Count() >= 2 && word.IsAt(2, 'n') ? word.Number(2) : kPartyCloseRadius;
  GameServer_c* server = word.Server();
  if (!server || character->GetOwner() < 0) return word.Push(true);
  GrowArray_T<GameServerCharacter_i*, 8> party;
  server->CopyClientCharacters(character->GetOwner(), &party);
  for (GameServerCharacter_i* entry : party) {
    auto* member = dynamic_cast<rpgCharacter_c*>(entry);
    // Has to come first, since the cast may have given null and the next test reads from the
    // member.
    if (!ScriptCharacterIsLive(SCRIPT_CHARACTERS_SERVER, member)) continue;
    // Members that are dug in or dead are not waited for, and the character asked about is
    // recognised by its network id and skipped.
    if (member->IsDugIn() || member->GetHealth() <= 0.0f || member->GetNetworkId() == character->GetNetworkId())
      continue;
    // A NaN radius compares false: nobody is too far.
    if (Distance(member->GetPosition(), character->GetPosition(), true) > radius) return word.Push(false);
  }
  return word.Push(true);
}

// -1 means both "no such state" and a failed call; only the wrong shape gets an error text.
int Rpg_GetAbnormalState(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("c")) {
    word.Error("ServerScriptSystem_c::GetAbnormalState: args error");
    return word.PushNumber(-1.0f);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) return word.PushNumber(-1.0f);
  // The first effect in binding order whose spell names a state (poison, bleeding, freeze, ...).
  for (const rpgCastIntersect_t* record = character->m_pCastIntersects; record; record = record->m_pNextCharacter) {
    const rpgAttachedCast_c* effect = record->m_pAttached;
    // Each link from the effect through its cast and spell to the info may be null. A broken chain
    // counts as -1, and the search goes on with the next effect.
    const rpgSpell_c* spell = effect && effect->m_pCast ? effect->m_pCast->m_pSpell : nullptr;
    const int32_t abnormal = spell && spell->m_pInfo ? spell->m_pInfo->m_Record.m_iAttachIcon : -1;
    if (abnormal != -1) return word.PushNumber(static_cast<float>(abnormal));
  }
  return word.PushNumber(-1.0f);
}

// Both failures answer 0, the same as a character with no points, so the difference shows only in
// the error text.
int Rpg_GetScaryPoints(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("c")) {
    word.Error("Lua GetScaryPoints : args error");
    return word.PushNumber(0.0f);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua GetScaryPoints : no character");
    return word.PushNumber(0.0f);
  }
  return word.PushNumber(character->GetScariness());
}
