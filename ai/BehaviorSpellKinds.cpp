// BehaviorSpellKinds.cpp -- the spell-kind casting behaviours and the words that make them.
#include "ai/BehaviorSpellKinds.h"

#include <algorithm>

#include "ai/BehaviorCasting.h"
#include "ai/BehaviorMoves.h"
#include "ai/BehaviorWords.h"
#include "ai/PerceptionReads.h"
#include "ai/SenseLineOfSight.h"
#include "characters/CharacterRequests.h"
#include "characters/MoveController.h"
#include "characters/NPC.h"
#include "characters/SenseCache.h"
#include "core/FloatToInt.h"
#include "core/Report.h"
#include "rpg/SpellPages.h"
#include "rpg/rpgCharacterInfo.h"
#include "spells/hxSpell.h"

namespace ai {
// name, class, kind, targets, start needs a target, start stops, line of sight, held test, finish
// without a spell, finish after a cast, turns, never finishes, default targets, book kind, attack
// order.
const SpellKindTraits_t kAttackHorizontalTraits = {
    "AttackHorizontal", "BehaviorAttackHorizontal_c", SPELL_TYPE_HORIZONTAL_ATTACK,
    SPELL_TARGET_FIXED | SPELL_TARGET_SELECTED | SPELL_TARGET_ENEMY, true, true, true, false, false, false, true,
    false, SPELL_DEFAULT_FIND, -1, true};
// Unlike the horizontal attack, neither the start nor the casts test the line of sight, and a run
// without a spell finishes instead of going on.
const SpellKindTraits_t kAttackVerticalTraits = {
    "AttackVertical", "BehaviorAttackVertical_c", SPELL_TYPE_VERTICAL_ATTACK,
    SPELL_TARGET_FIXED | SPELL_TARGET_SELECTED | SPELL_TARGET_ENEMY, true, true, false, false, true, false, true,
    false, SPELL_DEFAULT_FIND, -1, true};
// Update reports finished right after a cast request, whatever count is left. The start does not
// stop the owner's movement, as the two attacks above do.
const SpellKindTraits_t kUseCursesTraits = {
    "UseCurses", "BehaviorUseCurses_c", SPELL_TYPE_CURSES,
    SPELL_TARGET_FIXED | SPELL_TARGET_SELECTED | SPELL_TARGET_ENEMY, true, false, false, true, true, true, true,
    false, SPELL_DEFAULT_FIND, -1, true};
// The owner ends the target list, so with nobody fixed or selected the bless falls on the caster.
// That is why the start needs no target and no default search is made.
const SpellKindTraits_t kUseBlessesTraits = {
    "UseBlesses", "BehaviorUseBlesses_c", SPELL_TYPE_BLESS,
    SPELL_TARGET_FIXED | SPELL_TARGET_SELECTED | SPELL_TARGET_OWNER, false, false, false, true, true, true, true,
    false, SPELL_DEFAULT_NONE, -1, true};
// The never-finishes flag covers only the early exits of Update: a missing spell or a spent count
// gives false there, but a cast request still gives true through the finish-after-cast flag. An
// attack order restarts this behaviour without changing its target, since the fixed bit is not in
// its list.
const SpellKindTraits_t kSelfCastTraits = {
    "CastSelf", "BehaviorSelfCast_c", -1, SPELL_TARGET_OWNER, false, false, false, true, false, true, false, true,
    SPELL_DEFAULT_NONE, -1, true};
// The run goes on after a cast and ends once the count is spent or the spell or target is missing.
// It refuses attack orders, so the last flag is false.
const SpellKindTraits_t kDefendShieldsTraits = {
    "DefendShields", "BehaviorDefendShields_c", SPELL_TYPE_SHIELD, SPELL_TARGET_SELECTED | SPELL_TARGET_OWNER,
    false, false, false, true, true, false, true, false, SPELL_DEFAULT_FIND, -1, false};
const SpellKindTraits_t kAttackInstantTraits = {
    "AttackInstant", "BehaviorAttackInstant_c", SPELL_TYPE_INSTANT_ATTACK,
    SPELL_TARGET_SELECTED | SPELL_TARGET_ENEMY, true, true, false, true, true, false, true, false,
    SPELL_DEFAULT_FIND, -1, false};
const SpellKindTraits_t kUseDeadbodiesTraits = {
    "UseDeadbodies", "BehaviorUseDeadbodies_c", SPELL_TYPE_DEAD_BODIES, SPELL_TARGET_DEAD_BODY, true, false,
    false, true, true, false, true, false, SPELL_DEFAULT_GATHER, -1, false};
// The wanted kind is -1 because no spell is named at construction; the book kind picks one at each
// Start, so a spell learned between runs is found by the next one.
const SpellKindTraits_t kUnsummonTraits = {
    "Unsummon", "BehaviorUnsummon_c", -1, SPELL_TARGET_ENEMY_SUMMON, true, false, false, true, true, false, true,
    false, SPELL_DEFAULT_FIND_ALWAYS, SPELL_TYPE_ANTISUMMON, false};
const SpellKindTraits_t kTurnUndeadTraits = {
    "TurnUndead", "BehaviorTurnUndead_c", -1, SPELL_TARGET_ENEMY_UNDEAD, true, false, false, true, true, false,
    true, false, SPELL_DEFAULT_FIND_ALWAYS, SPELL_TYPE_ANTIUNDEAD, false};

namespace {
// An unlisted kind gives an empty string rather than null, because the result goes straight into a
// %s of a warning.
const char* KindName(int32_t kind) {
  for (const rpgSpellTypeName_t& name : kRpgSpellTypeNames)
    if (name.m_eType == kind) return name.m_pszName;
  return "";
}
}  // namespace

// The order of the tables decides, not the level: with matching spells at page 0 index 5 (level 1)
// and page 1 index 0 (level 9), the one on page 0 is returned.
hxSpell_c* FirstBookSpellOfKind(NPC_c* character, int32_t kind) {
  const rpgCharacterInfo_c* rpg = RpgOf(character);
  if (!rpg || !rpg->m_bHasSpellBook) return nullptr;
  for (int32_t page = 0; page < kSpellPageCount; ++page)
    for (int32_t index = 0; index < g_spellCountPerPage[page]; ++index) {
      hxSpell_c* spell = SpellTableGet(page, index);
      // Table slots may be null, so the spell is tested before its info is read.
      if (spell && spell->m_pInfo->m_iKind == kind && rpg->m_SpellBook.Level(page, index) > 0.0f) return spell;
    }
  return nullptr;
}

// Keeps a pointer to the traits, which must outlive the behaviour; the family passes
// namespace-scope constants. A null name returns before the lookup and leaves the spell to Start.
// A spell of the wrong kind is kept after its warning, while an unknown name leaves the spell
// null.
BehaviorSpellKind_c::BehaviorSpellKind_c(const SpellKindTraits_t& traits, const char* spell, float delay,
                                         int32_t count)
    : Behavior_c(traits.m_pszName), m_pTraits(&traits), m_fDelay(delay), m_iMaxCasts(count) {
  if (!spell) return;
  m_pSpell = SpellFindByName(spell);
  if (!m_pSpell)
    Warning("%s: No such spell '%s'", traits.m_pszClass, spell);
  else if (traits.m_iKind >= 0 && m_pSpell->m_pInfo->m_iKind != traits.m_iKind)
    Warning("%s: Spell '%s' isn't %s", traits.m_pszClass, spell, KindName(traits.m_iKind));
}

// Written out because the fixed target is a held reference: it starts null here and is then taken
// through HoldCharacter, so that each copy has its own hold to release in its destructor. A plain
// pointer copy would release one hold twice. A new data member must be added to this list as well.
BehaviorSpellKind_c::BehaviorSpellKind_c(const BehaviorSpellKind_c& other)
    : Behavior_c(other),
      m_pTraits(other.m_pTraits),
      m_pSpell(other.m_pSpell),
      m_fDelay(other.m_fDelay),
      m_fCooldown(other.m_fCooldown),
      m_iMaxCasts(other.m_iMaxCasts),
      m_iCastsLeft(other.m_iCastsLeft) {
  HoldCharacter(m_pFixedTarget, other.m_pFixedTarget);
}

BehaviorSpellKind_c::~BehaviorSpellKind_c() { HoldCharacter(m_pFixedTarget, nullptr); }

void BehaviorSpellKind_c::OnSpellUsed(AIContext*, const CharacterBrainNotice_t& notice) {
  // Only a positive count goes down, so a negative one never reaches the 0 that Exhausted tests
  // for. With a count of 2, two notices of this spell give 1 and then 0, and the next Update sees
  // the run as spent.
  if (NoticeIsOf(notice, m_pSpell) && m_iCastsLeft > 0 && m_iMaxCasts != kUnlimitedCasts) --m_iCastsLeft;
}

void BehaviorSpellKind_c::OnObjectRemoved(SceneObject_c* object) {
  Behavior_c::OnObjectRemoved(object);
  // Drops the hold when the fixed target leaves, after which Target falls through to the next
  // entry of its list.
  if (object && object == m_pFixedTarget) HoldCharacter(m_pFixedTarget, nullptr);
}

// False means that the class takes no attack orders. The target is stored before the restart
// because Start looks it up again; the restart also clears the cooldown and refills the count. A
// behaviour that is not running just keeps the target for its next Start.
bool BehaviorSpellKind_c::SetAttackCharacter(AIContext* context, NPC_c* character) {
  if (!m_pTraits->m_bTakesAttackCharacter) return false;
  if (m_pTraits->m_uTargets & SPELL_TARGET_FIXED) HoldCharacter(m_pFixedTarget, character);
  if (m_bRunning) {
    Stop(context);
    Start(context);
  }
  return true;
}

// The first match in this fixed order wins. For UseCurses, a fixed character beats a selected one,
// which beats the context's enemy. The result is worked out anew on each call, so the target can
// change during a run.
NPC_c* BehaviorSpellKind_c::Target(AIContext* context) const {
  const uint32_t targets = m_pTraits->m_uTargets;
  if ((targets & SPELL_TARGET_FIXED) && m_pFixedTarget) return m_pFixedTarget;
  if (targets & SPELL_TARGET_SELECTED)
    if (NPC_c* selected = SelectedCharacter(context)) return selected;
  if (!context) return nullptr;
  if ((targets & SPELL_TARGET_ENEMY) && context->m_pEnemy) return context->m_pEnemy;
  if ((targets & SPELL_TARGET_OWNER) && context->m_pOwner) return context->m_pOwner;
  if ((targets & SPELL_TARGET_DEAD_BODY) && context->m_pDeadBody) return context->m_pDeadBody;
  if ((targets & SPELL_TARGET_ENEMY_SUMMON) && context->m_pEnemySummon) return context->m_pEnemySummon;
  if ((targets & SPELL_TARGET_ENEMY_UNDEAD) && context->m_pEnemyUndead) return context->m_pEnemyUndead;
  return nullptr;
}

// Cooldown and count are reset even when the start then fails. The book lookup must come before
// the SpellInBook test, which uses its result, and the owner's movement is stopped last so that a
// refused start leaves it moving.
bool BehaviorSpellKind_c::Start(AIContext* context) {
  m_fCooldown = 0.0f;
  m_iCastsLeft = m_iMaxCasts;
  NPC_c* owner = BehaviorOwner(context);
  if (!owner) return false;
  if (m_pTraits->m_iBookKind >= 0) m_pSpell = FirstBookSpellOfKind(owner, m_pTraits->m_iBookKind);
  NPC_c* target = Target(context);
  if (m_pTraits->m_bStartNeedsTarget && !target) return false;
  if (!SpellInBook(owner, m_pSpell)) return false;
  if (m_pTraits->m_bLineOfSight && !SenseLineOfSight(context, target)) return false;
  if (m_pTraits->m_bStartStopsOwner) MoveCtlStop(&owner->m_MoveCtl);
  return true;
}

// True means finished, false means still running, so each failed test below the finish checks
// simply tries again on a later update. The count is not touched here: OnSpellUsed lowers it when
// the cast is reported.
bool BehaviorSpellKind_c::Update(double, AIContext* context) {
  const SpellKindTraits_t& traits = *m_pTraits;
  NPC_c* owner = BehaviorOwner(context);
  NPC_c* target = Target(context);
  if (traits.m_bNeverFinishes) {
    if (!owner || !m_pSpell || Exhausted()) return false;
  } else if (!owner || !target || Exhausted() || (traits.m_bFinishNoSpell && !m_pSpell)) {
    return true;
  }
  // Only a never-finishing class can get here without a target; for the others the branch above
  // has already returned.
  if (!target) return false;
  // Turning comes before the cooldown test, so the owner keeps facing a moving target while it
  // waits for the next cast.
  if (traits.m_bTurns && !FaceCharacter(owner, target)) return false;
  if (m_fCooldown > 0.0f) return false;
  if (!CanCastNow(m_pSpell, owner)) return false;
  if (traits.m_bHeldTest && !IsNotHeld(owner)) return false;
  if (traits.m_bLineOfSight && !SenseLineOfSight(context, target)) return false;
  // The spell must be selected first, since the cast request names only the owner, the point and
  // the target.
  SelectCharacterSpell(owner, m_pSpell);
  CastSelectedSpell(owner, Raised(target, 1.0f), target);
  // The cooldown starts whether or not the request went.
  m_fCooldown = m_fDelay;
  return traits.m_bFinishAfterCast;
}

void BehaviorSpellKind_c::Tick(double dt, AIContext*) {
  // Taking off no more than what is left makes the cooldown end at exactly 0: with 0.3 left and a
  // step of 0.5, 0.3 is subtracted. A negative value, from a negative delay, also becomes 0 at the
  // next tick.
  m_fCooldown -= std::min(static_cast<float>(dt), m_fCooldown);
}

void BehaviorSpellKind_c::SelectDefaultTarget(AIContext* context) {
  if (!context) return;
  switch (m_pTraits->m_iDefault) {
    case SPELL_DEFAULT_FIND:
      // A fixed target comes first in Target's order, so a search would not change the choice.
      if (!m_pFixedTarget) SelectTargetsByDefault(context);
      break;
    case SPELL_DEFAULT_GATHER:
      context->SenseGatherActors();
      break;
    case SPELL_DEFAULT_FIND_ALWAYS:
      context->SenseFindTargets();
      break;
    default:
      break;
  }
}

// A spent count does not lower the weight; only the cooldown does.
float BehaviorSpellKind_c::GetWeight(AIContext*) { return m_fCooldown <= 0.0f ? 1.0f : 0.0f; }
}  // namespace ai

namespace {
using namespace ai::words;

// [delay [, count]] from the argument at first: a missing argument, or one that is no number,
// keeps its default (0.0, unlimited). The count is truncated toward zero; what does not fit an
// integer (NaN, beyond its range) gives its most negative value, a count that never runs out.
void ReadDelayAndCount(lua_State* state, int first, float* delay, int32_t* count) {
  // The delay is tested with IsFinite because a NaN or infinite cooldown could never be ticked
  // down to 0 and would hold the weight at 0. With first = 2, the arguments (name, 1.5, 2.9) give
  // a delay of 1.5 and a count of 2.
  const int n = Count(state);
  *delay = n >= first && IsFinite(state, first) ? Number(state, first) : 0.0f;
  *count = n >= first + 1 && IsNumber(state, first + 1) ? FloatToInt(Number(state, first + 1)) : ai::kUnlimitedCasts;
}

// The arguments are checked before anything is allocated, so a failure leaves no behaviour behind.
// An unknown spell name is not a failure: the constructor warns and the behaviour is still
// defined. The Lua string is used only during construction and its pointer is not kept.
template <typename Behavior_t>
int SpellWord(lua_State* state, const char* error) {
  ai::DefinitionState_t* definition = Open(state);
  if (!definition || Count(state) < 1 || !IsString(state, 1)) return Fail(state, error);
  float delay = 0.0f;
  int32_t count = 0;
  ReadDelayAndCount(state, 2, &delay, &count);
  Define(definition, new Behavior_t(lua_tostring(state, 1), delay, count), -1);
  return Answer(state, true);
}

template <typename Behavior_t>
int BookSpellWord(lua_State* state, const char* error) {
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, error);
  float delay = 0.0f;
  int32_t count = 0;
  ReadDelayAndCount(state, 1, &delay, &count);
  Define(definition, new Behavior_t(nullptr, delay, count), -1);
  return Answer(state, true);
}

int AttackHorizontal(lua_State* s) {
  return SpellWord<ai::BehaviorAttackHorizontal_c>(s, "Behavior_AttackHorizontal error");
}
int AttackVertical(lua_State* s) { return SpellWord<ai::BehaviorAttackVertical_c>(s, "Behavior_AttackVertical error"); }
int UseCurses(lua_State* s) { return SpellWord<ai::BehaviorUseCurses_c>(s, "Behavior_UseCurses: error"); }
int UseBlesses(lua_State* s) { return SpellWord<ai::BehaviorUseBlesses_c>(s, "Behavior_UseBlesses: error"); }
int SelfCast(lua_State* s) { return SpellWord<ai::BehaviorSelfCast_c>(s, "BehaviorSelfCast_c: error"); }
int DefendShields(lua_State* s) {
  return SpellWord<ai::BehaviorDefendShields_c>(s, "Behavior_DefendShields: error");
}
int AttackInstant(lua_State* s) {
  return SpellWord<ai::BehaviorAttackInstant_c>(s, "Behavior_AttackInstant: error");
}
int UseDeadbodies(lua_State* s) {
  return SpellWord<ai::BehaviorUseDeadbodies_c>(s, "Behavior_UseDeadbodies: error");
}
int Unsummon(lua_State* s) { return BookSpellWord<ai::BehaviorUnsummon_c>(s, "Behavior_Unsummon: error"); }
int TurnUndead(lua_State* s) { return BookSpellWord<ai::BehaviorTurnUndead_c>(s, "Behavior_TurnUndead: error"); }
}  // namespace

// These are the names scripts call; they can differ from the behaviour's own name in its traits,
// as "SelfCast" here makes a behaviour named "CastSelf".
const luaL_Reg g_BehaviorSpellKindWords[] = {
    {"AttackHorizontal", AttackHorizontal},
    {"AttackVertical", AttackVertical},
    {"UseCurses", UseCurses},
    {"UseBlesses", UseBlesses},
    {"SelfCast", SelfCast},
    {"DefendShields", DefendShields},
    {"AttackInstant", AttackInstant},
    {"UseDeadbodies", UseDeadbodies},
    {"Unsummon", Unsummon},
    {"TurnUndead", TurnUndead},
    {nullptr, nullptr},
};
