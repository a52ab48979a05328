// RpgOrderWords.cpp -- the "Rpg" words that order a character's AI and make characters cast.
//
// The AI thinks on the client that simulates the character: an order is a message to every client
// of the character's world, which hands the target to the named brain and behaviour there. The
// quick spells, parenting and casting act on the server at once. A cast may kill, and death runs
// events: the characters a cast uses are held across it.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/String.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameNetScriptMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/GameServer.h"
#include "objects/ServerWorld.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacter.h"
#include "scripting/RpgWordFrame.h"
#include "scripting/RpgWords.h"
#include "spells/ServerSpellTable.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"

namespace {
// The most characters one ranged cast hits.
constexpr int32_t kCastRangeTargets = 32;
// The objects the search looks at once each.
constexpr int32_t kCastRangeCandidates = 1024;

// The id fields of the messages are signed, so the conversion is done here once. The character
// must not be null; callers check it first.
int32_t IdOf(rpgCharacter_c* character) { return static_cast<int32_t>(character->GetNetworkId()); }

// The order to every client of the character's world; false without a game server.
template <class R>
bool SendOrder(const RpgWord_c& word, rpgCharacter_c* character, const R& order) {
  GameServer_c* server = word.Server();
  // Without a server nothing is sent, and the false goes straight back to the script as the word's
  // result.
  if (!server) return false;
  // The world is the character's own, not the one the script runs in, so the order reaches the
  // clients that have the character. The true below means that the order was handed to the server;
  // it does not tell whether a client found the brain or behaviour named in it.
  server->SendMessageToAll(&order, GAME_CLIENT_IN_GAME, character->GetWorld(), -1);
  return true;
}

// The orders of a behaviour with a character: talk to, follow, attack, chat.
bool SendTargetOrder(const RpgWord_c& word, uint32_t id, rpgCharacter_c* character, rpgCharacter_c* target) {
  // The braces zero the whole message first, so no stale bytes are sent after a short text. The
  // numbers 2 and 3 are positions of the script's arguments, so a caller must already have checked
  // that the call has the shape "cssc".
  NetMsgScriptTarget_t order = {};
  order.m_uId = id;
  order.m_iCharacter = IdOf(character);
  word.CopyText(2, order.m_szBrain);
  word.CopyText(3, order.m_szBehavior);
  order.m_iTarget = IdOf(target);
  return SendOrder(word, character, order);
}

// The orders of a behaviour with a name: walk to a place, walk on a road.
bool SendPlaceOrder(const RpgWord_c& word, uint32_t id, rpgCharacter_c* character) {
  // This reads arguments 2, 3 and 4 as brain, behaviour and place name, so it needs the shape
  // "csss" checked beforehand. The place travels as a name only; whether such a place exists is
  // not looked at here.
  NetMsgScriptPlace_t order = {};
  order.m_uId = id;
  order.m_iCharacter = IdOf(character);
  word.CopyText(2, order.m_szBrain);
  word.CopyText(3, order.m_szBehavior);
  word.CopyText(4, order.m_szPlace);
  return SendOrder(word, character, order);
}

// An order with a second character whose texts name the word: each failure said, false pushed.
int TargetWord(lua_State* state, const char* name, uint32_t id) {
  // The shape is tested before any argument is read as a character: c, s, s, c stands for
  // character, brain, behaviour, target. The name serves only the error texts, while the id alone
  // decides which order the clients get.
  const RpgWord_c word(state);
  if (!word.Is("cssc")) {
    word.Error("Lua %s: args error", name);
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  rpgCharacter_c* target = word.Character(4);
  if (!character || !target) {
    word.Error("Lua %s: no character", name);
    return word.Push(false);
  }
  return word.Push(SendTargetOrder(word, id, character, target));
}

// A null result means that the table has no spell of that name, and each caller tests for it
// before using the spell.
rpgSpell_c* SpellNamed(const RpgWord_c& word, int index) {
  const String256_c name = word.Text<256>(index);
  return ServerSpellFindByName(name.Get());
}

// Whether a caster of the alignment aims its ranged casts at a character of the other.
bool IsRangeTarget(int32_t caster, int32_t target) {
  // The rule is not symmetric: an evil caster also hits chatter characters, while a good one hits
  // evil ones only. A caster of another alignment, chatter included, has no targets at all, so its
  // ranged cast hits nobody and still reports true.
  if (caster == RPG_ALIGNMENT_GOOD) return target == RPG_ALIGNMENT_EVIL;
  if (caster == RPG_ALIGNMENT_EVIL) return target == RPG_ALIGNMENT_GOOD || target == RPG_ALIGNMENT_CHATTER;
  return false;
}
}  // namespace

int Rpg_CharacterTalkTo(lua_State* state) {
  const RpgWord_c word(state);
  // Each lookup runs only if the step before it succeeded, so one test below covers a wrong shape,
  // a missing speaker and a missing listener with a single error text. The message is the pair
  // type that CharacterSetCustom also sends, not the target type of follow, attack and chat.
  rpgCharacter_c* character = word.Is("cssc") ? word.Character(1) : nullptr;
  rpgCharacter_c* listener = character ? word.Character(4) : nullptr;
  if (!character || !listener) {
    word.Error("ServerScriptSystem_c::CharacterTalkTo error");
    return word.Push(false);
  }
  NetMsgScriptPair_t order = {};
  order.m_uId = NET_MSG_SCRIPT_TALKTO;
  order.m_iCharacter = IdOf(character);
  order.m_iTarget = IdOf(listener);
  word.CopyText(2, order.m_szBrain);
  word.CopyText(3, order.m_szBehavior);
  return word.Push(SendOrder(word, character, order));
}

int Rpg_CharacterFollow(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cssc")) {
    word.Error("Lua CharacterFollow: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  rpgCharacter_c* leader = word.Character(4);
  // A missing character is no error here: the word hands back false without a text.
  // CharacterAttack and CharacterChat, which go through TargetWord, do report it.
  if (!character || !leader) return word.Push(false);
  return word.Push(SendTargetOrder(word, NET_MSG_SCRIPT_FOLLOW, character, leader));
}

int Rpg_CharacterWalkOnRoad(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("csss")) {
    word.Error("Lua CharacterWalkOnRoad: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  // As with CharacterFollow, a missing character gives a silent false, whereas
  // CharacterWalkToPlace writes an error for it.
  if (!character) return word.Push(false);
  return word.Push(SendPlaceOrder(word, NET_MSG_SCRIPT_WALKONROAD, character));
}

int Rpg_CharacterWalkToPlace(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("csss")) {
    word.Error("Lua CharacterWalkToPlace: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua CharacterWalkToPlace: no character");
    return word.Push(false);
  }
  return word.Push(SendPlaceOrder(word, NET_MSG_SCRIPT_WALKTOPLACE, character));
}

int Rpg_CharacterSetHomepoint(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cs")) {
    word.Error("Lua CharacterSetHomepoint: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua CharacterSetHomepoint: no character");
    return word.Push(false);
  }
  NetMsgScriptHomePoint_t order = {};
  order.m_uId = NET_MSG_SCRIPT_SETHOMEPOINT;
  order.m_iCharacter = IdOf(character);
  word.CopyText(2, order.m_szPlace);
  return word.Push(SendOrder(word, character, order));
}

int Rpg_CharacterAttack(lua_State* state) { return TargetWord(state, "CharacterAttack", NET_MSG_SCRIPT_ATTACK); }
int Rpg_CharacterChat(lua_State* state) { return TargetWord(state, "CharacterChat", NET_MSG_SCRIPT_CHAT); }

int Rpg_CharacterSetCustom(lua_State* state) {
  const RpgWord_c word(state);
  // This word has its own argument order: both characters come first, then the brain, then an
  // optional behaviour. The shape is tested piece by piece because three or more arguments are
  // accepted. The behaviour is read only with exactly four arguments, so a fifth one makes the
  // word act as if no behaviour had been given.
  const bool shaped = word.Count() >= 3 && word.IsAt(1, 'c') && word.IsAt(2, 'c') && word.IsAt(3, 's');
  rpgCharacter_c* character = shaped ? word.Character(1) : nullptr;
  rpgCharacter_c* other = shaped ? word.Character(2) : nullptr;
  if (!character || !other) {
    word.Error("Lua CharacterSetCustomCharacter error");
    return word.Push(false);
  }
  NetMsgScriptPair_t order = {};
  order.m_uId = NET_MSG_SCRIPT_CUSTOMCHARACTER;
  order.m_iCharacter = IdOf(character);
  order.m_iTarget = IdOf(other);
  word.CopyText(3, order.m_szBrain);
  // Without a behaviour the partner goes to every behaviour of the brain.
  if (word.Count() == 4 && word.IsAt(4, 's')) word.CopyText(4, order.m_szBehavior);
  return word.Push(SendOrder(word, character, order));
}

int Rpg_PushBrain(lua_State* state) {
  const RpgWord_c word(state);
  if (!word.Is("cs")) {
    word.Error("Lua PushBrain: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua PushBrain: no such character");
    return word.Push(false);
  }
  NetMsgPushBrain_t order = {};
  order.m_uId = NET_MSG_CHARACTER_PUSHBRAIN;
  order.m_iInitiator = IdOf(character);
  word.CopyText(2, order.m_szBrain);
  return word.Push(SendOrder(word, character, order));
}

int Rpg_PopBrain(lua_State* state) {
  const RpgWord_c word(state);
  // A count that is no whole number an int32_t holds would count nothing the client can pop.
  if (!word.Is("cn") || word.Int(2) == INT32_MIN) {
    word.Error("Lua PopBrain: args error");
    return word.Push(false);
  }
  rpgCharacter_c* character = word.Character(1);
  if (!character) {
    word.Error("Lua PopBrain: no such character");
    return word.Push(false);
  }
  // The values fill the message fields in order, so the count takes the place that holds a second
  // object's id in other uses of this pair message.
  const NetMsgObjectPair_t order = {NET_MSG_CHARACTER_POPBRAIN, IdOf(character), word.Int(2)};
  return word.Push(SendOrder(word, character, order));
}

int Rpg_CharacterSetSpell(lua_State* state) {
  const RpgWord_c word(state);
  rpgCharacter_c* character = nullptr;
  const rpgSpell_c* spell = nullptr;
  int32_t slot = 0;
  if (word.Count() >= 2 && word.IsAt(1, 'c') && word.IsAt(2, 's')) {
    character = word.Character(1);
    spell = SpellNamed(word, 2);
    // The slot stays 0 unless there are exactly three arguments and the third is a number. A
    // negative slot or one past the belt is refused below, before anything is written.
    if (word.Count() == 3 && word.IsAt(3, 'n')) slot = word.Int(3);
  }
  const rpgSpellInfo_c* info = spell ? spell->m_pInfo : nullptr;
  // The order of the tests matters: character and info are proved non-null before the spell level
  // is asked for. The character must have the spell above level 0 and the spell must be castable,
  // so a script cannot put an unlearned spell on the belt.
  const bool allowed = character && info && slot >= 0 && slot < kSpellBeltSlots &&
                       character->GetSpellLevel(info->m_iPage, info->m_iIndex) > 0.0f &&
                       (info->m_uFlags & kRpgSpellCastable) != 0;
  GameServer_c* server = word.Server();
  // The server is part of the check before the slot is set, so the belt never changes without the
  // clients being told.
  if (!allowed || !server) {
    word.Error("Lua CharacterSetSpell: error");
    return word.Push(false);
  }
  // The same four values go into the server's slot and into the message, which keeps the belt
  // equal on both sides.
  const int32_t entry[kSpellBeltValues] = {info->m_iPage, info->m_iIndex, -1, 0};
  character->SetSpellComboSlot(slot, entry);
  const NetMsgSpellComboSet_t told = {NET_MSG_SPELL_COMBO_SET, IdOf(character), slot, entry[0], entry[1],
                                      entry[2], entry[3]};
  server->SendMessageToAll(&told, GAME_CLIENT_IN_GAME, character->GetWorld(), -1);
  return word.Push(true);
}

int Rpg_SetParentForCharacter(lua_State* state) {
  const RpgWord_c word(state);
  rpgCharacter_c* child = word.Is("ccb") ? word.Character(1) : nullptr;
  rpgCharacter_c* parent = child ? word.Character(2) : nullptr;
  bool done = false;
  // The boolean picks the direction: true adopts the child, false releases it from this parent. A
  // refusal by the parent and a wrong argument end in the same error and a false result.
  if (parent) done = lua_toboolean(state, 3) ? parent->AdoptChild(child) : parent->ReleaseChild(child);
  if (!done) word.Error("Lua SetParentForCharacter error");
  return word.Push(done);
}

int Rpg_CharacterCast(lua_State* state) {
  const RpgWord_c word(state);
  const bool atVictim = word.Is("cssc");
  const bool atPoint = word.Is("cssnnn");
  rpgCharacter_c* caster = nullptr;
  rpgCharacter_c* victim = nullptr;
  rpgSpell_c* spell = nullptr;
  if (atVictim) {
    caster = word.Character(1);
    victim = word.Character(4);
    if (!caster || !victim) {
      word.Log("Lua CharacterCast: no caster or no victim");
      // Clearing the caster when only the victim is missing makes the spell lookup below be
      // skipped. The null spell then leads to the one error exit, so a cast never goes on with
      // half of its characters.
      caster = nullptr;
    }
  } else if (atPoint) {
    caster = word.Character(1);
    if (!caster) word.Log("Lua CharacterCast: no caster");
  }
  if (caster) spell = SpellNamed(word, 2);
  if (!spell) {
    word.Error("Lua CharacterCast: error");
    return word.Push(false);
  }
  // The victim is read only in the shape that has one; for a cast at a point it is null. The point
  // is taken before the cast, because the cast may kill or move the victim. Arguments (10, 20, 5)
  // give the point (10, 20, 5, 1).
  const D3DXVECTOR4 point =
      atVictim ? victim->GetPosition() : D3DXVECTOR4(word.Number(4), word.Number(5), word.Number(6), 1.0f);
  const RpgHold_c held(caster, victim);
  caster->CastSpell(spell, victim, false, caster->GetPosition(), point);
  return word.Push(true);
}

int Rpg_CharacterCastRange(lua_State* state) {
  const RpgWord_c word(state);
  rpgCharacter_c* caster = nullptr;
  rpgSpell_c* spell = nullptr;
  ServerWorld_c* world = nullptr;
  const float radius = word.Number(4);
  // A radius that is NaN, infinite or negative is refused along with a wrong shape. Each later
  // step runs only if the one before succeeded, so at most one log line says what was missing, and
  // the common error follows.
  if (word.Is("cssn") && std::isfinite(radius) && radius >= 0.0f) {
    if (!(caster = word.Character(1)))
      word.Log("Lua CharacterCastRange: no caster");
    else if (!(spell = SpellNamed(word, 2)))
      word.Log("Lua CharacterCastRange: no primary spell");
    else if (!(world = word.World()))
      word.Log("Lua CharacterCastRange: world is undefined");
  }
  if (!caster || !spell || !world) {
    word.Error("Lua CharacterCastRange: error");
    return word.Push(false);
  }
  const D3DXVECTOR4 centre = caster->GetPosition();
  // Only 64 pointers fit in the array's own storage, so the 1024 places come from the heap instead
  // of burdening the stack.
  GrowArray_T<SceneObject_c*, 64> found;
  found.Resize(kCastRangeCandidates);
  const int32_t count = world->FindObjectsInSphere(BoundingSphere_t(centre, radius), found.Data(),
                                                   kCastRangeCandidates, 1u << SERVER_CLASS_CHARACTER);
  rpgCharacter_c* targets[kCastRangeTargets];
  int32_t taken = 0;
  const int32_t alignment = caster->GetAlignment();
  for (int32_t i = 0; i < count; ++i) {
    auto* character = dynamic_cast<rpgCharacter_c*>(found[i]);
    if (!character || character == caster || !(character->GetHealth() > 0.0f)) continue;
    const D3DXVECTOR4 at = character->GetPosition();
    const float dx = at.x - centre.x, dy = at.y - centre.y, dz = at.z - centre.z;
    // The character's position itself must lie within the radius, and the edge counts. With radius
    // 5, an offset of (3, 4, 0) gives 25, which is not above 25, so it is hit; (3, 4, 1) gives 26
    // and is skipped.
    if (dx * dx + dy * dy + dz * dz > radius * radius) continue;
    if (!IsRangeTarget(alignment, character->GetAlignment())) continue;
    // The limit is tested after all filters, so only real targets use up places. A 33rd fitting
    // character ends the search; which 32 are taken depends on the order in which the world
    // returned them, not on their distance.
    if (taken == kCastRangeTargets) break;
    // All targets are collected and referenced before the first cast. A cast can run death events
    // that remove other characters, and the reference keeps each pointer in the list usable until
    // its turn comes.
    character->AddRef();
    targets[taken++] = character;
  }
  const RpgHold_c held(caster);
  for (int32_t i = 0; i < taken; ++i) {
    rpgCharacter_c* target = targets[i];
    // An earlier cast of this word may have killed it.
    if (target->GetHealth() > 0.0f && !target->m_bDeleted)
      caster->CastSpell(spell, target, false, caster->GetPosition(), target->GetPosition());
    // This pairs with the AddRef above and runs for skipped targets too. An early return out of
    // this loop would leave the remaining references behind.
    target->Release();
  }
  return word.Push(true);
}
