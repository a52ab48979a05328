// rpgSpellStrikes.cpp -- the strikes' hits and effects, and their member table.
#include "spells/rpgSpellStrikes.h"

#include <cmath>
#include <iterator>

#include "collision/BoundingVolumes.h"
#include "core/NamedRandomGenerators.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameServer.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "spells/ServerSpellTable.h"
#include "spells/SpellInfoBear.h"
#include "spells/SpellInfoCat.h"
#include "spells/SpellInfoFighter.h"
#include "spells/SpellInfoVictor.h"
#include "spells/SpellInfoWeapon.h"
#include "spells/SpellInfoWolf.h"
#include "spells/rpgCast.h"
#include "spells/rpgProjectile.h"
#include "spells/rpgSecondaryEffects.h"
#include "spells/rpgSpellInfo.h"
#include "spells/rpgWeaponDamage.h"

namespace {
// The characters a strike with a radius considers at most.
constexpr int32_t kStrikeCharacters = 128;
// A page and an index together name one skill for both GetSpellLevel and ServerSpellGet, so the
// caster's learned level and the parameters read with it belong to the same skill.
constexpr int32_t kSteampunkPage = 6;
constexpr int32_t kPoisonsIndex = 9;

rpgCharacter_c* CasterOf(const rpgCast_c* cast) { return cast ? cast->m_pCaster : nullptr; }

bool IsEnemyOfCaster(const rpgCast_c* cast, rpgCharacter_c* character) {
  rpgCharacter_c* caster = CasterOf(cast);
  return !caster || RpgIsEnemy(caster, character);
}

// The parameter is read at the level and time of day stored in the cast. The weapon strikes below
// don't use this: they read a learned skill's parameters at that skill's own level.
float CastParam(const rpgSpell_c* spell, const rpgCast_c* cast, char letter) {
  return spell->GetParam(letter, cast->m_fLevel, cast->m_iTimeOfDay);
}

bool Chance(float percent) { return RpgChance(g_ServerSpellRandom, percent); }

// A held character, let go at the end of its scope.
class Held_c {
 public:
  // A null character is accepted and then neither taken nor released, so Apply can hold its target
  // without testing it first.
  explicit Held_c(rpgCharacter_c* character) : m_pCharacter(character) {
    if (m_pCharacter) m_pCharacter->AddRef();
  }
  ~Held_c() {
    if (m_pCharacter) m_pCharacter->Release();
  }
  // A copy would release the same single AddRef a second time.
  Held_c(const Held_c&) = delete;
  Held_c& operator=(const Held_c&) = delete;

 private:
  rpgCharacter_c* m_pCharacter;
};
}  // namespace

bool rpgStrikeSpell_c::Apply(rpgCast_c* cast, rpgCharacter_c* target, const D3DXVECTOR4& point) {
  if (!cast) return true;
  // A spell without an info gets radius 0 and so strikes the target alone.
  const float radius = m_pInfo ? m_pInfo->GetRadius(rpgCast_c::LevelIfSpell(cast, this)) : 0.0f;
  rpgCharacter_c* caster = CasterOf(cast);
  rpgCharacter_c* around[kStrikeCharacters];
  int32_t count = 0;
  if (radius > 0.0f && cast->m_pWorld) {
    // The sphere follows the caster's present position; the position stored in the cast serves
    // only when there is no caster.
    const D3DXVECTOR4 centre =
        caster ? caster->GetPosition()
               : D3DXVECTOR4(cast->m_vPosition.x, cast->m_vPosition.y, cast->m_vPosition.z, 1.0f);
    SceneObject_c* found[kStrikeCharacters];
    // The list of held characters has the same capacity as this result, and each found object adds
    // at most one entry to it.
    const int32_t n = cast->m_pWorld->FindObjectsInSphere(BoundingSphere_t(centre, radius), found,
                                                          kStrikeCharacters, 1u << SERVER_CLASS_CHARACTER);
    for (int32_t i = 0; i < n; ++i)
      if (auto* character = dynamic_cast<rpgCharacter_c*>(found[i]); character && character != target) {
        // The target is left out here because it gets its own hit below; listed twice, it would be
        // hit twice. The references are all taken before the first hit, since a hit may make the
        // world drop a character that is still waiting in the list.
        character->AddRef();
        around[count++] = character;
      }
  }
  // Each considered character is held until the whole strike is over.
  Held_c heldTarget(target);
  // The target comes first and without a filter; HitStrikeTarget decides whether it is struck. The
  // base version turns down the caster and non-enemies, the weapon version asks only that the
  // character lives.
  if (target) HitStrikeTarget(cast, target);
  for (int32_t i = 0; i < count; ++i)
    if (around[i] != caster && IsEnemyOfCaster(cast, around[i])) HitStrikeTarget(cast, around[i]);
  // This gives back exactly the one reference per entry taken while collecting. A return placed
  // between the two loops would keep those characters alive for good; the target's own reference
  // goes with heldTarget.
  for (int32_t i = 0; i < count; ++i) around[i]->Release();
  return true;
}

// An override replaces this filter whole, so a subclass that needs the caster, enemy or living
// test has to make it again.
void rpgStrikeSpell_c::HitStrikeTarget(rpgCast_c* cast, rpgCharacter_c* character) {
  if (character == CasterOf(cast) || !IsEnemyOfCaster(cast, character) || !character->IsAlive()) return;
  character->ApplyHostileSpell(cast);
  ApplyStrikeEffect(cast, character);
}

void rpgStunStrikeSpell_c::ApplyStrikeEffect(rpgCast_c* cast, rpgCharacter_c* character) {
  if (Chance(CastParam(this, cast, 'A')))
    RpgCastTimedEffect(cast, character, kRpgEffectStun, CastParam(this, cast, 'B'));
}

void rpgKnockdownStrikeSpell_c::ApplyStrikeEffect(rpgCast_c* cast, rpgCharacter_c* character) {
  if (Chance(CastParam(this, cast, 'A')))
    RpgCastTimedEffect(cast, character, kRpgEffectKnockdown, CastParam(this, cast, 'B'));
}

void rpgBleedStrikeSpell_c::ApplyStrikeEffect(rpgCast_c* cast, rpgCharacter_c* character) {
  if (Chance(CastParam(this, cast, 'A')))
    RpgCastBleeding(cast, character, CastParam(this, cast, 'B'), CastParam(this, cast, 'C'));
}

// From (0, 0, 0) to (3, 0, 4) with strength 10 the length is 5 and the push (6, 6, 8). The height
// difference counts in the length though its direction is dropped: with the character 12 higher
// the length is 13, and the sideways push shrinks to about (2.3, 3.1) while the upward part stays
// 6.
D3DXVECTOR4 RpgStrikeKnockback(const D3DXVECTOR4& from, const D3DXVECTOR4& to, float strength) {
  float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
  const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
  // Two characters at one spot: straight up, not a division by zero.
  if (length > 0.0f) {
    dx /= length;
    dz /= length;
  } else {
    dx = dz = 0.0f;
  }
  return D3DXVECTOR4(dx * strength, 0.6f * strength, dz * strength, 0.0f);
}

void rpgSpell_SkillFighter_BashAndKnockBack_c::ApplyStrikeEffect(rpgCast_c* cast, rpgCharacter_c* character) {
  rpgCharacter_c* caster = CasterOf(cast);
  GameServer_c* server = cast->m_pWorld ? cast->m_pWorld->m_pServer : nullptr;
  // The chance stands last, so it is rolled only when there is a caster to push away from and a
  // server to send through.
  if (!caster || !server || !Chance(CastParam(this, cast, 'A'))) return;
  const D3DXVECTOR4 push =
      RpgStrikeKnockback(caster->GetPosition(), character->GetPosition(), CastParam(this, cast, 'B'));
  const NetMsgKnockback_t knockback = {
      NET_MSG_KNOCKBACK, static_cast<int32_t>(character->GetNetworkId()), {push.x, push.y, push.z}};
  // The message is all this method does with the push; it doesn't change the character's position
  // itself.
  server->SendMessageToAll(&knockback, GAME_CLIENT_PLAYING | GAME_CLIENT_GENERATING, caster->GetWorld(), -1);
}

bool rpgSpell_SkillFighter_KnockDown_c::Apply(rpgCast_c* cast, rpgCharacter_c* target,
                                              const D3DXVECTOR4& point) {
  if (!cast || !target) return true;
  // The hold has to span both calls: the hostile hit may make the world drop the target, and
  // AttachCast still uses it afterwards.
  Held_c held(target);
  target->ApplyHostileSpell(cast);
  target->AttachCast(cast);
  return true;
}

void RpgPoisonStrike(rpgCast_c* cast, rpgCharacter_c* character) {
  rpgCharacter_c* caster = CasterOf(cast);
  if (!caster || !character) return;
  // The learned level of the poisons skill drives both the chance and the strength, whatever the
  // level of the weapon cast that carries the poison.
  const float level = caster->GetSpellLevel(kSteampunkPage, kPoisonsIndex);
  rpgSpell_c* poisons = ServerSpellGet(kSteampunkPage, kPoisonsIndex);
  // Written as a negated comparison, the test turns down a level that is not a number as well as 0
  // and below.
  if (!(level > 0.0f) || !character->IsAlive() || !poisons) return;
  const int32_t timeOfDay = cast->m_iTimeOfDay;
  if (!Chance(poisons->GetParam('A', level, timeOfDay))) return;
  // ApplyPoison takes the amount a tick before the duration, the opposite order to
  // RpgCastBleeding.
  rpgProjectile_c::ApplyPoison(cast, character, poisons->GetParam('B', level, timeOfDay),
                               poisons->GetParam('C', level, timeOfDay));
}

// Neither the caster nor hostility is tested here. For the other characters in a radius Apply has
// already done so; the chosen target comes through as it is.
void rpgWeaponStrikeSpell_c::HitStrikeTarget(rpgCast_c* cast, rpgCharacter_c* character) {
  if (!character->IsAlive()) return;
  // A missed weapon hit adds nothing.
  if (character->ApplyWeaponHit(character, cast) && character->IsAlive()) ApplyStrikeEffect(cast, character);
}

// Time of day and spell level are ignored: the range follows from the caster and the flag given at
// construction, so a higher cast level doesn't raise it.
bool rpgWeaponStrikeSpell_c::ComputeDamage(rpgCharacter_c* caster, int32_t, float, rpgDamageRange_t& range) {
  return RpgStrikeWeaponDamage(caster, range, m_bAddsOwnDamage);
}

void rpgWeaponBashSpell_c::ApplyStrikeEffect(rpgCast_c* cast, rpgCharacter_c* character) {
  RpgPoisonStrike(cast, character);
}

namespace {
constexpr int32_t kSlidingBladesIndex = 3;
constexpr int32_t kSteamWeaponIndex = 13;
constexpr int32_t kElectricGeneratorIndex = 14;

// The caster's learned steampunk skill at the index, with its level; null when not learned or
// not in the table.
rpgSpell_c* LearnedSkill(const rpgCast_c* cast, int32_t index, float* level) {
  // The level is written on every path, 0 without a caster, but it can be above 0 with a null
  // result when the table has no such skill. Callers therefore test the returned pointer, not the
  // level.
  rpgCharacter_c* caster = CasterOf(cast);
  *level = caster ? caster->GetSpellLevel(kSteampunkPage, index) : 0.0f;
  return *level > 0.0f ? ServerSpellGet(kSteampunkPage, index) : nullptr;
}
}  // namespace

void rpgSpell_Weapon_BashSteampunk_c::ApplyStrikeEffect(rpgCast_c* cast, rpgCharacter_c* character) {
  const int32_t timeOfDay = cast->m_iTimeOfDay;
  // One variable serves all three lookups. Each lookup overwrites it, so a skill's parameters must
  // be read before the next skill is looked up. The rolls are independent: a single hit can bleed,
  // poison and stun.
  float level = 0.0f;
  if (rpgSpell_c* blades = LearnedSkill(cast, kSlidingBladesIndex, &level);
      blades && Chance(blades->GetParam('A', level, timeOfDay)))
    RpgCastBleeding(cast, character, blades->GetParam('C', level, timeOfDay),
                    blades->GetParam('B', level, timeOfDay));
  // The lookup is only a gate; RpgPoisonStrike finds the level again and makes its own roll.
  if (LearnedSkill(cast, kPoisonsIndex, &level)) RpgPoisonStrike(cast, character);
  if (rpgSpell_c* steam = LearnedSkill(cast, kSteamWeaponIndex, &level);
      steam && Chance(steam->GetParam('A', level, timeOfDay)))
    RpgCastTimedEffect(cast, character, kRpgEffectStun, steam->GetParam('B', level, timeOfDay));
}

void rpgSpell_Weapon_Electro_c::ApplyStrikeEffect(rpgCast_c* cast, rpgCharacter_c* character) {
  const int32_t timeOfDay = cast->m_iTimeOfDay;
  float level = 0.0f;
  // The letters differ from the steam weapon's: here B is the chance and C the duration, there A
  // and B.
  rpgSpell_c* generator = LearnedSkill(cast, kElectricGeneratorIndex, &level);
  if (generator && Chance(generator->GetParam('B', level, timeOfDay)))
    RpgCastTimedEffect(cast, character, kRpgEffectStun, generator->GetParam('C', level, timeOfDay));
}

namespace {
// This shortens the entries whose behaviour is a template over the info class. A behaviour that is
// a plain class can't be passed here and goes through ServerSpellMember_T with its info named
// beside it.
template <template <class> class Behaviour, class Info>
constexpr ServerSpellMake_t kStrike = &ServerSpellMake_T<Behaviour<Info>>;

// Each entry ties one info class to the behaviour that runs it, so several skills share a
// behaviour and differ only in their info.
constexpr ServerSpellMake_t kStrikeMembers[] = {
    kStrike<rpgSpell_Bash_c, rpgSpellInfo_cat_dire_claw_c>,
    kStrike<rpgSpell_Bash_c, rpgSpellInfo_cat_pounce_c>,
    kStrike<rpgSpell_Bash_c, rpgSpellInfo_bear_fatal_strikes_c>,
    kStrike<rpgSpell_Bash_c, rpgSpellInfo_bear_forced_tremor_c>,
    kStrike<rpgSpell_Bash_c, rpgSpellInfo_wolf_rake_c>,
    kStrike<rpgSpell_Bash_c, rpgSpellInfo_wolf_flay_the_flesh_c>,
    kStrike<rpgSpell_Bash_c, rpgSpellInfo_victor_totem_flay_the_flesh_c>,
    kStrike<rpgSpell_Bash_c, rpgSpellInfo_fighter_crush_test_c>,
    kStrike<rpgSpell_Bash_c, rpgSpellInfo_fighter_forced_tremor_c>,
    kStrike<rpgSpell_Bash_c, rpgSpellInfo_fighter_charge_c>,
    kStrike<rpgSpell_BashAndStun_c, rpgSpellInfo_fighter_stun_c>,
    kStrike<rpgSpell_BashAndStun_c, rpgSpellInfo_bear_power_smash_c>,
    kStrike<rpgSpell_BashAndKnockdown_c, rpgSpellInfo_fighter_whirlwind_c>,
    kStrike<rpgSpell_BashAndKnockdown_c, rpgSpellInfo_cat_hurricane_spin_c>,
    kStrike<rpgSpell_BashAndKnockdown_c, rpgSpellInfo_bear_crushing_blow_c>,
    kStrike<rpgSpell_BashAndKnockdown_c, rpgSpellInfo_wolf_dire_leap_c>,
    kStrike<rpgSpell_BashAndKnockdown_c, rpgSpellInfo_victor_totem_crushing_blow_c>,
    kStrike<rpgSpell_BashAndKnockdown_c, rpgSpellInfo_victor_totem_hurricane_spin_c>,
    kStrike<rpgSpell_BashAndBleed_c, rpgSpellInfo_fighter_wounding_cut_c>,
    ServerSpellMember_T<rpgSpell_SkillFighter_BashAndKnockBack_c, rpgSpellInfo_fighter_shield_bash_c>,
    ServerSpellMember_T<rpgSpell_SkillFighter_KnockDown_c, rpgSpellInfo_fighter_knock_down_c>,
    kStrike<rpgSpell_Weapon_Bash_c, rpgSpellInfo_Weapon_Bash_c>,
    ServerSpellMember_T<rpgSpell_Weapon_BashSteampunk_c, rpgSpellInfo_weapon_mechanic_c>,
    ServerSpellMember_T<rpgSpell_Weapon_Electro_c, rpgSpellInfo_weapon_electro_c>,
};
}  // namespace

// The count is taken from the array, so a new entry needs no other change here.
const ServerSpellMemberTable_t kServerSpellMembersStrikes = {kStrikeMembers,
                                                             static_cast<int32_t>(std::size(kStrikeMembers))};
