// NPCLife.cpp -- what a character does when the server damages, kills, raises or times it out.
#include <algorithm>
#include <iterator>

#include "characters/AIScheduler.h"
#include "characters/CharacterFootprint.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/CurrentWorld.h"
#include "core/ModuleQrnConfig.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "scene/SceneFrame.h"

namespace {
// The character of the network id in the client's object table, unless it is being removed.
NPC_c* FindLiveCharacter(int32_t id) {
  if (id == -1 || !g_CharacterBrainLinks.m_pfnFindCharacter) return nullptr;
  NPC_c* found = g_CharacterBrainLinks.m_pfnFindCharacter(id);
  if (!found || (found->m_uFlags & SCENE_OBJECT_REMOVED) || found->m_bRemoved) return nullptr;
  return found;
}
}  // namespace

void NPC_c::TakeDamage(const CharacterDamage_t& damage, NPC_c* attacker) {
  // The handlers may take this character or the attacker from the world: both are held.
  AddRef();
  if (attacker) attacker->AddRef();
  float total = 0.0f;
  bool knockDown = false;
  for (const CharacterDamagePart_t& part : damage.m_aParts) {
    total += part.m_fAmount;
    if (part.m_uFlags & 1u) knockDown = true;
  }
  ++m_iDamageTaken;
  m_fLastDamage = total;
  m_iLastAttacker = attacker ? IdOf(attacker) : -1;
  if (total > 0.0f) {
    const float maxHealth = m_pRpgData ? m_pRpgData->GetMaxHealth() : 0.0f;
    const float draw = RandomLcgFloatRange(g_CharacterRandom.State(), 0.0f, 1.0f);
    // Without a maximum health there is no share of it to weigh: any damage reacts.
    const bool react =
        !(maxHealth > 0.0f) || total * g_EngineSettings.m_fClPlayAnimDamageMult / maxHealth >= draw;
    if (react) RequestHitReaction(knockDown);
  }

  AISenseStep(this, 0.0);
  m_AIContext.SenseGatherActors();
  NPC_c* neighbours[kSenseActors];
  const int32_t count = m_AIContext.m_iActorCount;
  for (int32_t i = 0; i < count; ++i) (neighbours[i] = m_AIContext.m_apActors[i])->AddRef();
  for (int32_t i = 0; i < count; ++i) neighbours[i]->OnNeighbourDamaged(this, attacker);
  for (int32_t i = 0; i < count; ++i) neighbours[i]->Release();

  if (attacker && PartyIndexOf(this) >= 0) {
    for (int32_t i = 0; i < PartyCount(); ++i)
      if (NPC_c* member = PartyMember(i)) member->OnDamageInterrupt(total, attacker);
  }

  CharacterBrainNotice_t notice;
  notice.m_pFirst = attacker;
  notice.m_afValues[0] = total;
  NotifyRunningBrain(BRAIN_EVENT_DAMAGE, notice);
  PlayVoice(false);
  AccumulateDamage(damage);
  if (m_pEvents) m_pEvents->OnDamage(damage);
  if (attacker) attacker->Release();
  Release();
}

void NPC_c::OnNeighbourDamaged(NPC_c* victim, NPC_c* attacker) {
  ++m_iNeighbourDamages;
  CharacterBrainNotice_t notice;
  notice.m_pFirst = victim;
  notice.m_pSecond = attacker;
  NotifyRunningBrain(BRAIN_EVENT_NEIGHBOUR_DAMAGED, notice);
}

void NPC_c::MarkOnGrid() { NavGridMarkCharacter(this, 1); }

void NPC_c::OnDialogBegin(const char* dialog) {
  CharacterBrainNotice_t notice;
  notice.m_pszText = dialog;
  NotifyRunningBrain(BRAIN_EVENT_DIALOG_BEGIN, notice);
  if (m_pEvents) m_pEvents->OnDialogBegin(dialog);
}

void NPC_c::OnDialogEnd(const char* dialog) {
  CharacterBrainNotice_t notice;
  notice.m_pszText = dialog;
  NotifyRunningBrain(BRAIN_EVENT_DIALOG_END, notice);
  if (m_pEvents) m_pEvents->OnDialogEnd(dialog);
}

void NPC_c::Die(NPC_c* killer) {
  AddRef();
  if (killer) killer->AddRef();
  m_bDead = 1;
  m_iKillerId = killer ? IdOf(killer) : -1;
  m_iAnimationState = NPC_ANIMATION_DEAD;
  if (NPC_c* summoner = FindLiveCharacter(m_iParentId); summoner && summoner != this)
    summoner->OnSummonDied(this);
  CharacterBrainNotice_t notice;
  notice.m_pFirst = killer;
  NotifyRunningBrain(BRAIN_EVENT_DEATH, notice);
  RestartBrain();
  // A character this client simulates and that the scene marked plays its death where it stands.
  if (!(IsOwner() && (m_uFlags & SCENE_OBJECT_NOTIFY_NOW))) OnDeath();
  if (killer) killer->OnKilledCharacter(this);
  ClearFootprint();
  if (killer) killer->Release();
  Release();
}

void NPC_c::OnSummonDied(NPC_c* summoned) {
  OnSummonDied();
  if (summoned) summoned->m_iParentId = -1;
}

void NPC_c::OnSummonAdded(NPC_c*) { OnSummonAdded(); }

void NPC_c::Resurrect(NPC_c* resurrector) {
  m_bDead = 0;
  m_iResurrectorId = resurrector ? IdOf(resurrector) : -1;
  m_iAnimationState = NPC_ANIMATION_WALK;
  m_uMoveStateFlags &= ~1u;
  if (m_pRpgData) m_pRpgData->SetRaised(true);
  m_bBrainRestart = 1;
  ReleaseCorpseBlocks();
  if (resurrector && resurrector != this) {
    m_iParentId = IdOf(resurrector);
    resurrector->OnSummonAdded(this);
  }
}

void NPC_c::ClearActivity() {
  m_uMoveStateFlags &= ~1u;
  RestartBrain();
  ClearFootprint();
  if (m_pRpgData)
    m_pRpgData->SetReplicatedPlace(D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f), D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f));
}

void NPC_c::OnTimeout() {
  m_bTimedOut = 1;
  m_iAnimationState = NPC_ANIMATION_TIMEOUT;
  if (!m_bHasTimeoutBrain || !FindBrain("timeout")) {
    RemoveFromWorldDeferred();
    return;
  }
  if (m_pRpgData) {
    m_pRpgData->SetLifeTime(0.0f);
    m_pRpgData->Reset();
  }
  RestartBrain();
  PushBrainByName("timeout");
}

void NPC_c::RemoveFromWorldDeferred() {
  m_bLeftWorld = 1;
  if (!IsInWorld()) return;
  // The world's reference may be the last: this one goes with the scene's deferred release.
  AddRef();
  HideAttachments(true);
  WorldDeleteObject(this);
  SceneDeferRelease(this);
}

void NPC_c::HoldCorpseBlocks() {
  if (m_bCorpseBlocks) return;
  // Whatever held the counters, a corpse ends with each at one; a pers without legs never gets to
  // move, so the counters are set rather than released until moving is allowed.
  for (int32_t& counter : m_aBlockCounters) counter = 1;
  m_bCorpseBlocks = 1;
}

void NPC_c::ReleaseCorpseBlocks() {
  if (!m_bCorpseBlocks) return;
  for (int32_t& counter : m_aBlockCounters) counter = std::max(0, counter - 1);
  m_bCorpseBlocks = 0;
}
