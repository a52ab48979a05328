// PerceptionFilter.cpp -- the target filters' proposals, their scans over the actors and the
// characters the remembering filters keep.
#include "ai/PerceptionFilter.h"

#include <cstring>

#include "ai/CharacterGeometry.h"
#include "ai/PerceptionReads.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "characters/PlayerCerebellum.h"
#include "characters/SenseCache.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "core/ScriptCharacters.h"
#include "core/Serialize.h"
#include "net/GameClient.h"
#include "rpg/rpgCharacterInfo.h"
#include "spells/hxSpell.h"
#include "spells/rpgSpellInfo.h"

namespace ai {
namespace {
// Turns the criterion of each filter into a proposal to AIContext::SenseSetTarget. The choosing
// filters first have the context refresh its senses where they need them, then read one of its
// picks or scan m_apActors through the FirstActor, BestActor and WeakestActor helpers. The refresh
// has to come before the read, since the picks and the actor list live in the shared context.
// Finding nobody usually still proposes null, while a few paths return without proposing. The
// remembering filters work in two stages: brain notices store a character through Remember, and a
// later SelectTarget proposes it.
constexpr float kFloatMax = 3.4028235e38f;

bool Same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The first actor that matches, in list order; null for none.
template <typename Match_t>
NPC_c* FirstActor(AIContext* context, Match_t&& match) {
  // Slots of the list may be null; they are skipped here so that the matchers can use the actor
  // without a test.
  for (int32_t i = 0; i < context->m_iActorCount; ++i)
    if (NPC_c* actor = context->m_apActors[i]; actor && match(actor)) return actor;
  return nullptr;
}

// The actor whose score is best by the strict comparison better(score, best), from the start
// value; null when none beats it.
template <typename Score_t, typename Better_t>
NPC_c* BestActor(AIContext* context, float start, Score_t&& score, Better_t&& better) {
  NPC_c* chosen = nullptr;
  // The start value is also a limit: an actor that only equals it is not chosen. With a start of
  // -10 and "greater" as the comparison, scores of -10, 5, 8 and 8 choose the third actor.
  float best = start;
  for (int32_t i = 0; i < context->m_iActorCount; ++i) {
    NPC_c* actor = context->m_apActors[i];
    if (!actor) continue;
    float value = 0.0f;
    // A false score rejects the actor altogether, and its value is not looked at.
    if (!score(actor, &value)) continue;
    if (better(value, best)) best = value, chosen = actor;
  }
  return chosen;
}

// The lowest health percent among the matching actors, ties to the strictly nearer (3D).
template <typename Match_t>
NPC_c* WeakestActor(AIContext* context, Match_t&& match) {
  NPC_c* chosen = nullptr;
  // These zeros are never compared, because the first match is taken on !chosen alone and
  // overwrites them.
  float bestPercent = 0.0f, bestDistance = 0.0f;
  for (int32_t i = 0; i < context->m_iActorCount; ++i) {
    NPC_c* actor = context->m_apActors[i];
    if (!actor || !match(actor)) continue;
    const float percent = HealthPercentOf(actor);
    const float distance = DistanceSquared(actor, context->m_pOwner);
    // Squared distances are enough, as they are only compared with each other. At 40 percent each,
    // an actor at squared distance 64 replaces one at 100; at equal distance the earlier one
    // stays.
    if (!chosen || percent < bestPercent || (percent == bestPercent && distance < bestDistance))
      chosen = actor, bestPercent = percent, bestDistance = distance;
  }
  return chosen;
}

// The damage and health score of StrongestEnemy: the means of the magic and the physical damage
// ranges and the maximum health.
float StrengthOf(const NPC_c* character) {
  const rpgCharacterInfo_c* rules = RpgOf(character);
  // Without rule data the score is the maximum health alone, so such a character still takes part
  // in the comparison.
  if (!rules) return MaxHealthOf(character);
  const float* c = rules->m_afCharacteristics;
  // For example magic damage 10 to 20, physical damage 30 to 50 and 200 health give 15 + 40 + 200
  // = 255, so health often outweighs damage.
  return (c[RPG_MAGIC_DAMAGE_MIN] + c[RPG_MAGIC_DAMAGE_MAX]) * 0.5f +
         (c[RPG_PHYSICAL_DAMAGE_MIN] + c[RPG_PHYSICAL_DAMAGE_MAX]) * 0.5f + c[RPG_MAX_HP];
}

// The order target of a player character bashing it, when that is a character; else null.
NPC_c* BashTargetOf(NPC_c* character) {
  auto* player = dynamic_cast<Player_c*>(character);
  // The state is tested before the order is read, so the target of an order given in another state
  // does not count.
  if (!player || !player->m_pCerebellum || player->m_pCerebellum->GetStateKind() != PLAYER_STATE_BASH)
    return nullptr;
  // The order may aim at an object that is no character; the cast turns that into null.
  return dynamic_cast<NPC_c*>(player->CurrentOrder().m_pCharacter);
}

// The owner's selected spell through the client's spell table, or null.
const rpgSpellInfo_c* SelectedSpellOf(NPC_c* owner) {
  const rpgCharacterInfo_c* rules = RpgOf(owner);
  if (!rules) return nullptr;
  const hxSpell_c* spell = SpellGetByIndex(rules->m_iSelectedSpell, rules->m_iSelectedPage);
  return spell ? spell->m_pInfo : nullptr;
}

bool Carries(NPC_c* character, const rpgSpellInfo_c* spell) {
  // The cast key has the page above bit 16 and the index below it: page 2, index 5 gives 0x20005.
  // The index has to fit in 16 bits, or it would change the page. The spell must not be null.
  return character->CarriesCast((spell->m_iPage << 16) | spell->m_iIndex);
}

// A live client character of the id in the client's character table, or null.
NPC_c* CharacterOfId(int32_t id) {
  // -1 stands for nobody, the same value that PerceptionFilterMemory_c::Serialize writes for an
  // empty filter.
  if (id == -1) return nullptr;
  void* object = ObjectIdFind(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(id));
  // The object is checked for being live before it is used as a character. The cast from void*
  // checks and adjusts nothing, so the table must hold NPC_c pointers.
  return object && ScriptCharacterIsLive(SCRIPT_CHARACTERS_CLIENT, object) ? static_cast<NPC_c*>(object)
                                                                           : nullptr;
}
}  // namespace

// Pick is a compile-time constant, so each instantiation runs just one case. A new pick needs its
// enum value, a case here and a line in the instantiation list below.
template <FilterPick_t Pick>
void PerceptionFilterPick_T<Pick>::SelectTarget(AIContext* context) {
  if (!context) return;
  switch (Pick) {
    case FILTER_PLAYER:
      context->SenseGatherActors();
      // The test keeps null from being proposed. Most other cases pass their pick on even when it
      // is null, which marks the target as selected.
      if (NPC_c* player = context->m_pEnemyPlayer ? context->m_pEnemyPlayer : context->m_pFriendlyPlayer)
        context->SenseSetTarget(player);
      return;
    case FILTER_MAIN_PLAYER:
      context->SenseGatherActors();
      context->SenseSetTarget(context->m_pMainHero);
      return;
    case FILTER_SELECTED_PLAYER:
      // The party supplies this character directly, so no sense has to be refreshed first.
      context->SenseSetTarget(PartyGetActiveCharacter());
      return;
    case FILTER_ENEMY_PLAYER:
      context->SenseGatherActors();
      context->SenseSetTarget(context->m_pEnemyPlayer);
      return;
    case FILTER_FRIENDLY_PLAYER:
      context->SenseGatherActors();
      context->SenseSetTarget(context->m_pFriendlyPlayer);
      return;
    case FILTER_PARENT:
      context->SenseFindParent();
      context->SenseSetTarget(context->m_pParent);
      return;
    case FILTER_NEAREST_FRIEND:
    // Both kinds read the same pick, so for the same context they propose the same character.
    case FILTER_NEAREST_PARTY_MEMBER:
      context->SenseFindNearestFriend();
      context->SenseSetTarget(context->m_pNearestFriend);
      return;
    case FILTER_WEAKEST_PARTY_MEMBER:
      context->SenseFindWeakestPartyMember();
      context->SenseSetTarget(context->m_pWeakestPartyMember);
      return;
    case FILTER_NEAREST_ENEMY:
      context->SenseFindTargets();
      context->SenseSetTarget(context->m_pEnemy);
      return;
    case FILTER_NEAREST_ENEMY_ANY: {
      context->SenseFindTargets();
      // The order is fixed and ignores distance: an enemy player is preferred to any other enemy,
      // however near, and a summon comes last.
      NPC_c* any = context->m_pEnemyPlayer ? context->m_pEnemyPlayer
                   : context->m_pEnemy     ? context->m_pEnemy
                                           : context->m_pEnemySummon;
      if (any) context->SenseSetTarget(any);
      return;
    }
    case FILTER_NEAREST_ENEMY_SUMMON:
      context->SenseFindTargets();
      context->SenseSetTarget(context->m_pEnemySummon);
      return;
    case FILTER_NEAREST_FRIENDLY_SUMMON:
      context->SenseFindTargets();
      context->SenseSetTarget(context->m_pFriendlySummon);
      return;
    case FILTER_NEAREST_ENEMY_UNDEAD:
      context->SenseFindTargets();
      context->SenseSetTarget(context->m_pEnemyUndead);
      return;
    case FILTER_DEAD_BODY:
      context->SenseGatherActors();
      context->SenseSetTarget(context->m_pDeadBody);
      return;
    case FILTER_SELF:
      context->SenseSetTarget(context->m_pOwner);
      return;
  }
}

// The template body lives in this source file, so other files can link only against the kinds
// instantiated here.
template class PerceptionFilterPick_T<FILTER_PLAYER>;
template class PerceptionFilterPick_T<FILTER_MAIN_PLAYER>;
template class PerceptionFilterPick_T<FILTER_SELECTED_PLAYER>;
template class PerceptionFilterPick_T<FILTER_ENEMY_PLAYER>;
template class PerceptionFilterPick_T<FILTER_FRIENDLY_PLAYER>;
template class PerceptionFilterPick_T<FILTER_PARENT>;
template class PerceptionFilterPick_T<FILTER_NEAREST_FRIEND>;
template class PerceptionFilterPick_T<FILTER_NEAREST_PARTY_MEMBER>;
template class PerceptionFilterPick_T<FILTER_WEAKEST_PARTY_MEMBER>;
template class PerceptionFilterPick_T<FILTER_NEAREST_ENEMY>;
template class PerceptionFilterPick_T<FILTER_NEAREST_ENEMY_ANY>;
template class PerceptionFilterPick_T<FILTER_NEAREST_ENEMY_SUMMON>;
template class PerceptionFilterPick_T<FILTER_NEAREST_FRIENDLY_SUMMON>;
template class PerceptionFilterPick_T<FILTER_NEAREST_ENEMY_UNDEAD>;
template class PerceptionFilterPick_T<FILTER_DEAD_BODY>;
template class PerceptionFilterPick_T<FILTER_SELF>;

template <FilterScan_t Scan>
void PerceptionFilterScan_T<Scan>::SelectTarget(AIContext* context) {
  if (!context) return;
  NPC_c* owner = context->m_pOwner;
  // This kind needs no actor list, so it is handled before the gathering. A summoner that resolves
  // but is not bashing a character still leads to a null proposal; one that does not resolve leads
  // to none.
  if (Scan == FILTER_PARENT_TARGET) {
    NPC_c* summoner = owner ? CharacterOfId(owner->m_iParentId) : nullptr;
    if (summoner) context->SenseSetTarget(BashTargetOf(summoner));
    return;
  }
  context->SenseGatherActors();
  const auto hostile = [owner](NPC_c* actor) { return IsEnemy(owner, actor); };
  switch (Scan) {
    case FILTER_SCARIEST_ENEMY:
      // In the score lambdas the comma operator throws the assigned number away and yields true.
      // Without it a score of 0 would read as a rejection.
      context->SenseSetTarget(BestActor(
          context, -10.0f,
          [&](NPC_c* actor, float* value) { return hostile(actor) && (*value = ScaryPointsOf(actor), true); },
          [](float value, float best) { return value > best; }));
      return;
    case FILTER_STRONGEST_ENEMY:
      context->SenseSetTarget(BestActor(
          context, -kFloatMax,
          [&](NPC_c* actor, float* value) { return hostile(actor) && (*value = StrengthOf(actor), true); },
          [](float value, float best) { return value > best; }));
      return;
    case FILTER_WEAKEST_ENEMY:
      // Maximum health is compared, not current health: an enemy with 100 of 100 is chosen over
      // one with 10 of 500.
      context->SenseSetTarget(BestActor(
          context, kFloatMax,
          [&](NPC_c* actor, float* value) { return hostile(actor) && (*value = MaxHealthOf(actor), true); },
          [](float value, float best) { return value < best; }));
      return;
    default:
      break;
  }
  // The spell filters: the selected spell must be of the filter's kind and not on the candidate.
  const rpgSpellInfo_c* spell = SelectedSpellOf(owner);
  // Only the enemy filter wants a curse; the party, self and friend filters all want a blessing.
  const int32_t kind = Scan == FILTER_ENEMY_FOR_SPELL ? SPELL_TYPE_CURSES : SPELL_TYPE_BLESS;
  // With no selected spell, or one of the other kind, the filter still makes its proposal, an
  // empty one.
  if (!spell || spell->m_iKind != kind) {
    context->SenseSetTarget(nullptr);
    return;
  }
  // A spell that targets its caster leaves the party and friend filters without a candidate, while
  // the self filter accepts it.
  const bool self = spell->m_Record.m_iTarget == RPG_TARGET_SELF;
  // Skipping those who already carry the spell moves the choice along: once the first party member
  // in the list has it, the next one without it is proposed.
  const auto free = [spell](NPC_c* actor) { return !Carries(actor, spell); };
  NPC_c* chosen = nullptr;
  switch (Scan) {
    case FILTER_PARTY_MEMBER_FOR_SPELL:
      if (!self) chosen = FirstActor(context, [&](NPC_c* actor) { return IsInParty(actor) && free(actor); });
      break;
    case FILTER_SELF_FOR_SPELL:
      chosen = owner && free(owner) ? owner : nullptr;
      break;
    case FILTER_FRIEND_FOR_SPELL:
      if (!self)
        chosen = FirstActor(
            context, [&](NPC_c* actor) { return actor->m_iAlignment == owner->m_iAlignment && free(actor); });
      break;
    case FILTER_ENEMY_FOR_SPELL:
      chosen = FirstActor(context, [&](NPC_c* actor) { return hostile(actor) && free(actor); });
      break;
    default:
      break;
  }
  context->SenseSetTarget(chosen);
}

template class PerceptionFilterScan_T<FILTER_SCARIEST_ENEMY>;
template class PerceptionFilterScan_T<FILTER_STRONGEST_ENEMY>;
template class PerceptionFilterScan_T<FILTER_WEAKEST_ENEMY>;
template class PerceptionFilterScan_T<FILTER_PARTY_MEMBER_FOR_SPELL>;
template class PerceptionFilterScan_T<FILTER_SELF_FOR_SPELL>;
template class PerceptionFilterScan_T<FILTER_FRIEND_FOR_SPELL>;
template class PerceptionFilterScan_T<FILTER_ENEMY_FOR_SPELL>;
template class PerceptionFilterScan_T<FILTER_PARENT_TARGET>;

void PerceptionFilter_PartyMemberForHeal_c::SelectTarget(AIContext* context) {
  if (!context) return;
  // The result is read straight after the search, because heal filters with other thresholds write
  // to the same field of the context.
  context->SenseFindPartyMemberForHeal(Threshold());
  context->SenseSetTarget(context->m_pPartyMemberForHeal);
}

void PerceptionFilter_FriendForHeal_c::SelectTarget(AIContext* context) {
  if (!context) return;
  context->SenseGatherActors();
  const float threshold = Threshold();
  const int32_t alignment = context->m_pOwner->m_iAlignment;
  // The comparison is strict: with a threshold of 50, an actor at exactly 50 percent does not
  // qualify, and of two at 45 and 30 the second is chosen.
  context->SenseSetTarget(WeakestActor(context, [&](NPC_c* actor) {
    return actor->m_iAlignment == alignment && HealthPercentOf(actor) < threshold;
  }));
}

template <FilterName_t Kind>
void PerceptionFilterName_T<Kind>::SelectTarget(AIContext* context) {
  if (!context) return;
  const char* name = m_szName.Get();
  // The party roster is searched here instead of the sensed actors, so nothing is gathered. The
  // first member with the name ends the search.
  if (Kind == FILTER_PLAYER_BY_NAME) {
    for (int32_t i = 0; i < PartyCount(); ++i)
      if (NPC_c* member = PartyMember(i); member && Same(TechNameOf(member), name)) {
        context->SenseSetTarget(member);
        return;
      }
    return;
  }
  context->SenseGatherActors();
  switch (Kind) {
    case FILTER_BRAIN:
      context->SenseSetTarget(
          FirstActor(context, [name](NPC_c* actor) { return Same(BrainNameOf(actor), name); }));
      return;
    case FILTER_TECHNAME:
      context->SenseSetTarget(
          FirstActor(context, [name](NPC_c* actor) { return Same(TechNameOf(actor), name); }));
      return;
    case FILTER_CHAR_TARGET: {
      // The first actor of the name decides, even when a later one would do.
      NPC_c* actor = FirstActor(context, [name](NPC_c* each) { return Same(DisplayNameOf(each), name); });
      NPC_c* target = actor ? BashTargetOf(actor) : nullptr;
      // The target must exist, differ from the actor and be its enemy. If the named actor is
      // bashing a friend, null is proposed and no other actor of that name is tried.
      context->SenseSetTarget(target && target != actor && IsEnemy(target, actor) ? target : nullptr);
      return;
    }
    default:
      return;
  }
}

template class PerceptionFilterName_T<FILTER_PLAYER_BY_NAME>;
template class PerceptionFilterName_T<FILTER_BRAIN>;
template class PerceptionFilterName_T<FILTER_TECHNAME>;
template class PerceptionFilterName_T<FILTER_CHAR_TARGET>;

void PerceptionFilter_TechnameBrain_c::SelectTarget(AIContext* context) {
  if (!context) return;
  context->SenseGatherActors();
  context->SenseSetTarget(FirstActor(context, [this](NPC_c* actor) {
    // Either name will do for the first half, so an actor can be found by its custom name even if
    // its tech name differs; the brain name has to match in both cases.
    const bool named =
        Same(TechNameOf(actor), m_szTechName.Get()) || Same(actor->m_szCustomName.Get(), m_szTechName.Get());
    return named && Same(BrainNameOf(actor), m_szBrainName.Get());
  }));
}

int32_t ParseFilterMode(const char* word, bool weakestAllowed) {
  // A null word is read as an empty one. The comparisons below are exact apart from case:
  // "Closest" is recognised, but "closest " with a trailing space gives FILTER_MODE_ANY, as does
  // "weakest" where it is not allowed. No error is reported.
  String_T<32> lowered(word ? word : "");
  lowered.ToLower();
  if (Same(lowered.Get(), "closest")) return FILTER_MODE_CLOSEST;
  if (Same(lowered.Get(), "farthest")) return FILTER_MODE_FARTHEST;
  if (weakestAllowed && Same(lowered.Get(), "weakest")) return FILTER_MODE_WEAKEST;
  return FILTER_MODE_ANY;
}

namespace {
// Among the matching actors: the first (of the list, or of a shuffled copy for a random choice),
// the horizontally closest or farthest, or the weakest.
template <typename Match_t>
NPC_c* ChooseActor(AIContext* context, int32_t mode, bool shuffle, Match_t&& match) {
  // The mode is looked at before the shuffle flag, so shuffling affects only the remaining mode.
  if (mode == FILTER_MODE_WEAKEST) return WeakestActor(context, match);
  if (mode == FILTER_MODE_CLOSEST || mode == FILTER_MODE_FARTHEST) {
    const bool closest = mode == FILTER_MODE_CLOSEST;
    // The start values are the extremes of float, so the first match at an ordinary distance is
    // accepted. Of distances 3, 7 and 5, closest takes 3 and farthest takes 7.
    return BestActor(
        context, closest ? kFloatMax : -kFloatMax,
        [&](NPC_c* actor, float* value) {
          return match(actor) && (*value = CharacterHorizontalDistance(context->m_pOwner, actor), true);
        },
        [closest](float value, float best) { return closest ? value < best : value > best; });
  }
  if (!shuffle) return FirstActor(context, match);
  // The copy is shuffled so that the context's list keeps its order, on which the first-match and
  // tie rules of the other filters depend.
  NPC_c* copy[kSenseActors];
  // The count is limited to the size of the local array.
  const int32_t count = context->m_iActorCount < kSenseActors ? context->m_iActorCount : kSenseActors;
  for (int32_t i = 0; i < count; ++i) copy[i] = context->m_apActors[i];
  for (int32_t i = 0; i < count; ++i) {
    // The index is requested once per slot, null slots and non-matching actors included, so the
    // number of requests follows the actor count and not the matches. With no actors the loop does
    // not run and no index is asked of an empty range.
    const uint32_t j = RandomLcgIndex(g_PerceptionFilterRandom.State(), static_cast<uint32_t>(count));
    NPC_c* swap = copy[i];
    copy[i] = copy[j];
    copy[j] = swap;
  }
  for (int32_t i = 0; i < count; ++i)
    if (copy[i] && match(copy[i])) return copy[i];
  return nullptr;
}
}  // namespace

void PerceptionFilter_SpecialTechname_c::SelectTarget(AIContext* context) {
  if (!context) return;
  context->SenseGatherActors();
  // Shuffling is off, so without a distance mode the earliest actor of the name in the list is
  // taken.
  context->SenseSetTarget(ChooseActor(
      context, m_iMode, false, [this](NPC_c* actor) { return Same(DisplayNameOf(actor), m_szName.Get()); }));
}

// This is the one step that differs between the friend and the enemy filter; SelectTarget calls it
// virtually for each actor, and the enemy filter inherits the rest.
bool PerceptionFilter_FriendByStrategy_c::Matches(AIContext* context, NPC_c* actor) const {
  return actor->m_iAlignment == context->m_pOwner->m_iAlignment && StrategyOf(actor) == m_iStrategy;
}

bool PerceptionFilter_EnemyByStrategy_c::Matches(AIContext* context, NPC_c* actor) const {
  return IsEnemy(context->m_pOwner, actor) && StrategyOf(actor) == m_iStrategy;
}

void PerceptionFilter_FriendByStrategy_c::SelectTarget(AIContext* context) {
  if (!context) return;
  context->SenseGatherActors();
  context->SenseSetTarget(
      ChooseActor(context, m_iMode, true, [this, context](NPC_c* actor) { return Matches(context, actor); }));
}

PerceptionFilterMemory_c::PerceptionFilterMemory_c(const PerceptionFilterMemory_c& other)
    : PerceptionFilter_c(other), m_eKind(other.m_eKind) {
  // m_pRemembered is null at this point through its member initializer, so Remember releases
  // nothing and only takes a reference for the copy. Copying the bare pointer would let two
  // filters release one reference.
  Remember(other.m_pRemembered);
}

void PerceptionFilterMemory_c::Remember(SceneObject_c* object) {
  NPC_c* character = dynamic_cast<NPC_c*>(object);
  // The new reference is taken before the old one is released. If both are the same character and
  // this filter holds the last reference, the reverse order would destroy it in between.
  if (character) character->AddRef();
  NPC_c* old = m_pRemembered;
  // The member is changed before the release, so anything the release sets off already finds the
  // new value here.
  m_pRemembered = character;
  if (old) old->Release();
}

void PerceptionFilterMemory_c::SelectTarget(AIContext* context) {
  // An empty filter leaves before the clearing below, so an earlier filter's choice survives.
  if (!context || !m_pRemembered) return;
  if (m_eKind == FILTER_BRAWLER || m_eKind == FILTER_HITMAN || m_eKind == FILTER_CASTER) {
    // Its character replaces any earlier choice.
    context->SenseClearTarget();
  }
  context->SenseSetTarget(m_pRemembered);
}

bool PerceptionFilterMemory_c::Serialize(Serializeable_c* stream) {
  // The other kinds put nothing in the stream, so writer and reader must agree on the kind.
  if (m_eKind != FILTER_CUSTOM) return true;
  // The same variable serves both directions: it carries the current id when writing and is
  // replaced by the transferred one when reading.
  int32_t id = m_pRemembered ? NPC_c::IdOf(m_pRemembered) : -1;
  if (!stream->TransferValue(id)) {
    // Reading always replaces the character: a stream that ends early leaves none.
    if (stream->IsReading()) Remember(nullptr);
    return false;
  }
  // An id that resolves to no live character gives null, which empties the filter and is not an
  // error in itself.
  if (stream->IsReading()) Remember(CharacterOfId(id));
  return !stream->HasError();
}

// False means that this kind takes no character from outside. True does not mean that one is held:
// null or an object that is no character empties the custom filter and still returns true.
bool PerceptionFilterMemory_c::SetCharacter(AIContext*, SceneObject_c* character) {
  if (m_eKind != FILTER_CUSTOM) return false;
  Remember(character);
  return true;
}

void PerceptionFilterMemory_c::OnObjectRemoved(SceneObject_c* object) {
  // The reference is given up here, so a character that has left the world is no longer proposed.
  // The filter stays empty until something is remembered again.
  if (object && object == m_pRemembered) Remember(nullptr);
}

void PerceptionFilterMemory_c::OnCry(AIContext*, const CharacterBrainNotice_t& notice) {
  // The two kinds treat a missing character differently: a cry without an initiator keeps the one
  // remembered before, while a cry without a menace empties the filter.
  if (m_eKind == FILTER_CRY_INITIATOR && notice.m_pFirst) Remember(notice.m_pFirst);
  if (m_eKind == FILTER_CRY_MENACE) Remember(notice.m_pSecond);
}

void PerceptionFilterMemory_c::OnGeneratorAlert(AIContext*, const CharacterBrainNotice_t& notice) {
  // Unlike in OnCry, a missing first character empties the initiator filter too.
  if (m_eKind == FILTER_CRY_INITIATOR) Remember(notice.m_pFirst);
  if (m_eKind == FILTER_CRY_MENACE) Remember(notice.m_pSecond);
}

void PerceptionFilterMemory_c::OnCombat(AIContext*, const CharacterBrainNotice_t& notice) {
  // As with cries, a missing victim keeps the previous one, but a death without a known killer
  // forgets the last killer.
  if (m_eKind == FILTER_COMBAT_VICTIM && notice.m_pFirst) Remember(notice.m_pFirst);
  if (m_eKind == FILTER_COMBAT_KILLER) Remember(notice.m_pSecond);
}

void PerceptionFilterMemory_c::OnContainerHit(AIContext*, const CharacterBrainNotice_t& notice) {
  if (m_eKind == FILTER_BRAWLER) Remember(notice.m_pFirst);
}

void PerceptionFilterMemory_c::OnClick(AIContext*, const CharacterBrainNotice_t& notice) {
  // A click without a character behind it leaves the last clicker in place.
  if (m_eKind == FILTER_CLICKER && notice.m_pFirst) Remember(notice.m_pFirst);
}

void PerceptionFilterMemory_c::OnHit(AIContext*, const CharacterBrainNotice_t& notice) {
  // A hit without a character as its source empties the filter, and SelectTarget then no longer
  // overrides the earlier choices. Brawler and Caster behave the same way.
  if (m_eKind == FILTER_HITMAN) Remember(notice.m_pFirst);
}

void PerceptionFilterMemory_c::OnCastReceived(AIContext*, const CharacterBrainNotice_t& notice) {
  if (m_eKind == FILTER_CASTER) Remember(notice.m_pFirst);
}

void PerceptionFilter_Lua_c::SelectTarget(AIContext* context) {
  if (!context) return;
  // The order matters: the senses must be ready before the function is called, and its answer must
  // be proposed before DropCharacter lets go of it.
  PerceptionLuaPrepare(context);
  Call(context);
  context->SenseSetTarget(m_pResultCharacter);
  // The filter keeps no reference to what it proposed: the context holds it now.
  DropCharacter();
}

// The context is not used, and the weight is not applied to the value returned here.
float PerceptionFilterDialog_c::Evaluate(AIContext*) { return GameClientDialogRunning() ? 1.0f : 0.0f; }
}  // namespace ai
