// CharacterBrain.cpp -- a character's brain list and stack, their stream forms, and the events
// that reach its brains.
#include "characters/CharacterBrain.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "characters/AIScheduler.h"
#include "characters/NPC.h"
#include "core/LinkList.h"
#include "core/Report.h"
#include "core/CurrentWorld.h"
#include "core/Serialize.h"
#include "net/GameReplicate.h"
#include "net/NetLog.h"

// The pointers start null. ReadBrains tests m_pfnFindPrototype before the call and treats a null
// one like an id without a prototype.
CharacterBrainLinks_t g_CharacterBrainLinks = {};

namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_CharacterBrainLinks.m_pfnFindPrototype),
    LINK_ENTRY(g_CharacterBrainLinks.m_pfnFindCharacter),
    LINK_ENTRY(g_CharacterBrainLinks.m_pfnItemOwnerId),
};

// A null brain matches no name; the comparison is exact, case included.
bool NameIs(const CharacterBrain_i* brain, const char* name) {
  return brain && std::strcmp(brain->GetBrainName(), name) == 0;
}

void LogBrain(const CharacterBrain_i* brain) {
  NetLogPrintf(NET_LOG_CLIENT, 3, "\t-- [%d] %s", brain->GetBrainId(), brain->GetBrainName());
}
}  // namespace

// Without a character or a running brain the answer is the text "0", not a null pointer.
const char* ActiveBrainName(const NPC_c* character) {
  return character && character->m_pActiveBrain ? character->m_pActiveBrain->GetBrainName() : "0";
}

// The first brain of that name in list order is returned, and it stays owned by the character.
CharacterBrain_i* NPC_c::FindBrain(const char* name) const {
  if (!name) return nullptr;
  for (int32_t i = 0; i < m_iBrainCount; ++i)
    if (NameIs(m_apBrains[i], name)) return m_apBrains[i];
  return nullptr;
}

// The character owns its brains. The running one is stopped while it still exists, and the pointer
// to it is cleared before the list is deleted.
void NPC_c::ClearBrains() {
  StopActiveBrain();
  m_pActiveBrain = nullptr;
  for (int32_t i = 0; i < m_iBrainCount; ++i) {
    delete m_apBrains[i];
    m_apBrains[i] = nullptr;
  }
  m_iBrainCount = 0;
  m_iBrainDepth = 0;
  // A zeroed stack at depth 0 names list place 0, so the first brain added afterwards becomes the
  // base brain.
  std::fill(std::begin(m_aBrainStack), std::end(m_aBrainStack), 0);
  std::fill(std::begin(m_aBrainLevelState), std::end(m_aBrainLevelState), 0u);
  m_bHasDyingBrain = 0;
  m_bHasTimeoutBrain = 0;
}

void NPC_c::ReleaseBrainsAndSenses() {
  ClearBrains();
  m_AIContext.SenseReset();
}

// The prototypes are cloned and stay the caller's. The stack stores list places, so a merged brain
// takes over the place of its namesake and the stack still points at the right entry.
void NPC_c::SetBrains(CharacterBrain_i* const* prototypes, int32_t count, bool replace, bool merge) {
  if (m_iBrainCount > 0 && replace) ClearBrains();
  bool mergedOverRunning = false;
  for (int32_t i = 0; prototypes && i < count; ++i) {
    if (!prototypes[i]) continue;
    // The place equal to the count means append. With "a" and "b" in the list, merging "b" gives
    // place 1 and the count stays 2; merging "c" gives place 2 and the count becomes 3.
    int32_t place = m_iBrainCount;
    if (merge) {
      for (int32_t j = 0; j < m_iBrainCount; ++j)
        if (NameIs(m_apBrains[j], prototypes[i]->GetBrainName())) place = j;
    }
    // Only an append needs room; a merge over a namesake still works when the list is full.
    if (place == m_iBrainCount && m_iBrainCount >= kCharacterBrains) {
      Warning("character %s: a brain set holds more than %d brains, \"%s\" ignored", m_szName.Get(),
              kCharacterBrains, prototypes[i]->GetBrainName());
      continue;
    }
    // The clone is made before the old brain is deleted, so a failed clone leaves the old one in
    // its place.
    CharacterBrain_i* clone = prototypes[i]->Clone();
    if (!clone) continue;
    if (place < m_iBrainCount) {
      // The running brain is stopped and let go of before it is deleted.
      if (m_apBrains[place] == m_pActiveBrain) {
        StopActiveBrain();
        m_pActiveBrain = nullptr;
        // The restart waits until the whole list is in place and bound, as the new brain's start
        // may need the others.
        mergedOverRunning = true;
      }
      delete m_apBrains[place];
    } else {
      ++m_iBrainCount;
    }
    m_apBrains[place] = clone;
  }
  // The flags are worked out anew from the whole list, since brains may have been added or
  // replaced. The scheduler reads them to let a character with no health left go on running its
  // AI.
  m_bHasDyingBrain = 0;
  m_bHasTimeoutBrain = 0;
  for (int32_t i = 0; i < m_iBrainCount; ++i) {
    m_apBrains[i]->Bind(this);
    if (NameIs(m_apBrains[i], "dying")) m_bHasDyingBrain = 1;
    if (NameIs(m_apBrains[i], "timeout")) m_bHasTimeoutBrain = 1;
  }
  // A replaced list runs its top brain wherever the character is simulated, also when it had no
  // brains before: a set given at the initialisation to a character without brains would else
  // wait for something else to start it, and nothing does.
  if ((replace && IsOwner()) || mergedOverRunning) ActivateTopBrain();
}

bool NPC_c::PushBrain(const char* name) {
  if (!name) return false;
  int32_t index = -1;
  for (int32_t i = 0; i < m_iBrainCount; ++i)
    if (NameIs(m_apBrains[i], name)) index = i;
  // Levels count from 0, so the deepest allowed is kCharacterBrainLevels - 1 and a push from there
  // is refused.
  if (index < 0 || m_iBrainDepth >= kCharacterBrainLevels - 1) return false;
  // A brain may stand on the stack only once, the running one included; pushing it again changes
  // nothing and answers false.
  for (int32_t level = 0; level <= m_iBrainDepth; ++level)
    if (m_aBrainStack[level] == index) return false;
  // The old brain is stopped while it is still the running one; ActivateTopBrain then only
  // replaces the pointer and starts the new top.
  StopActiveBrain();
  ++m_iBrainDepth;
  m_aBrainStack[m_iBrainDepth] = index;
  m_aBrainLevelState[m_iBrainDepth] = 0;
  ActivateTopBrain();
  return true;
}

void NPC_c::PushBrainByName(const char* name) {
  CharacterBrainNotice_t notice;
  notice.m_pszText = name;
  // The behaviour running now is told before the push, since afterwards the event would reach the
  // new brain. It is told even when the push is then refused.
  TellRunningBehavior(BEHAVIOR_EVENT_BRAIN_PUSHED, notice);
  PushBrain(name);
}

void NPC_c::PopBrains(int32_t n) {
  // A positive n is a number of levels, 0 goes down to the base, and a negative n goes further. At
  // depth 3, n = 0 makes 3 pops, and n = -1 makes 4, the last restarting the base brain. The
  // 64-bit sum keeps the negation of INT_MIN from overflowing.
  const int64_t wanted = n > 0 ? int64_t(n) : int64_t(m_iBrainDepth) - int64_t(n);
  // Popping at level 0 restarts the base brain, so more than depth + 1 pops would only restart
  // it again (and a count near INT_MIN would loop for ever).
  const int64_t pops = std::min<int64_t>(wanted, int64_t(m_iBrainDepth) + 1);
  for (int64_t i = 0; i < pops; ++i) {
    // The target is forgotten and the brain reset before PopBrainLevel stops it. Each pass does
    // this for the brain running at that moment, so the levels passed on the way down are reset
    // too.
    m_AIContext.SenseClearTarget();
    if (m_pActiveBrain) m_pActiveBrain->Reset(&m_AIContext);
    PopBrainLevel();
  }
}

// A brain already on the stack is returned to by popping what lies above it: found at level 1 of
// depth 3, it takes two pops. Already on top, it is left running undisturbed; only a brain not on
// the stack is pushed.
void NPC_c::SwitchToBrain(const char* name) {
  if (!name) return;
  for (int32_t level = 0; level <= m_iBrainDepth; ++level) {
    const int32_t index = m_aBrainStack[level];
    // A stack read from a stream was checked for negative places only, so the upper bound is
    // tested wherever a place is used.
    if (index >= 0 && index < m_iBrainCount && NameIs(m_apBrains[index], name)) {
      if (level < m_iBrainDepth) PopBrains(m_iBrainDepth - level);
      return;
    }
  }
  PushBrainByName(name);
}

void NPC_c::PopBrainLevel() {
  StopActiveBrain();
  // The base level is never removed; popping it starts the base brain again.
  if (m_iBrainDepth <= 0) {
    ActivateTopBrain();
    return;
  }
  --m_iBrainDepth;
  const int32_t index = m_aBrainStack[m_iBrainDepth];
  // The brain below resumes where it was: it is made the running one without a call to Start,
  // unlike in ActivateTopBrain.
  m_pActiveBrain = index >= 0 && index < m_iBrainCount ? m_apBrains[index] : nullptr;
  // Set after StopActiveBrain, which clears it. The next run step then senses and thinks before it
  // runs the resumed brain.
  m_bBrainRestart = 1;
}

// Does not stop a brain that is running, so callers do that first. A depth or place out of range
// leaves the character with no running brain.
void NPC_c::ActivateTopBrain() {
  m_pActiveBrain = nullptr;
  if (m_iBrainDepth < 0 || m_iBrainDepth >= kCharacterBrainLevels) return;
  const int32_t index = m_aBrainStack[m_iBrainDepth];
  if (index < 0 || index >= m_iBrainCount) return;
  m_pActiveBrain = m_apBrains[index];
  m_pActiveBrain->Start(&m_AIContext);
  m_bBrainRestart = 1;
}

// The pointer stays set after the stop; the caller clears or replaces it, and must do so before
// that brain is deleted.
void NPC_c::StopActiveBrain() {
  if (!m_pActiveBrain) return;
  m_pActiveBrain->Stop(&m_AIContext);
  m_bBrainRestart = 0;
}

// Walks the stack from the base up, not the list, so a brain that is on no level is not called.
void NPC_c::PassBrainLevelStates(int32_t value) {
  for (int32_t level = 0; level <= m_iBrainDepth && level < kCharacterBrainLevels; ++level) {
    const int32_t index = m_aBrainStack[level];
    if (index >= 0 && index < m_iBrainCount)
      m_apBrains[index]->PassLevelState(m_aBrainLevelState[level], value);
  }
}

// Neither Stop nor Start is called: the running brain stays, its senses are emptied, and the flag
// makes the next run or think step sense again first.
void NPC_c::RestartBrain() {
  m_bBrainRestart = 1;
  m_AIContext.SenseReset();
}

// The stream holds the depth and, only above 0, depth + 1 places followed by depth + 1 level
// states of 4 bytes each. Depth 2 thus carries 3 places and 3 states, 12 bytes apiece; depth 0
// carries nothing more.
bool NPC_c::TransferBrainStack(Serializeable_c* stream) {
  int32_t depth = m_iBrainDepth;
  if (!stream->TransferValue(depth)) return false;
  if (stream->IsReading()) {
    if (depth < 0 || depth >= kCharacterBrainLevels) {
      // A depth the stack can not hold: the stream is damaged and the stack stays at its base.
      stream->SetError();
      m_iBrainDepth = 0;
      return false;
    }
    // Read into local arrays first, so a stream that breaks off does not leave a half-filled
    // stack. At depth 0 their zeros are copied, which names the first brain as the base.
    int32_t stack[kCharacterBrainLevels] = {};
    uint32_t states[kCharacterBrainLevels] = {};
    if (depth > 0) {
      const uint32_t words = static_cast<uint32_t>(depth + 1) * 4u;
      if (!stream->Transfer(stack, words) || !stream->Transfer(states, words)) {
        m_iBrainDepth = 0;
        return false;
      }
      for (int32_t level = 0; level <= depth; ++level) {
        if (stack[level] < 0) {
          stream->SetError();
          m_iBrainDepth = 0;
          return false;
        }
      }
    }
    std::copy(std::begin(stack), std::end(stack), std::begin(m_aBrainStack));
    std::copy(std::begin(states), std::end(states), std::begin(m_aBrainLevelState));
    m_iBrainDepth = depth;
    return true;
  }
  if (depth <= 0) return true;
  const uint32_t words = static_cast<uint32_t>(depth + 1) * 4u;
  return stream->Transfer(m_aBrainStack, words) && stream->Transfer(m_aBrainLevelState, words);
}

// Writes the count, then each brain's id and its own data. The list order matters, because the
// stack sent after it refers to places in this list.
bool NPC_c::WriteBrains(Serializeable_c* stream) {
  int32_t count = m_iBrainCount;
  if (!stream->TransferValue(count)) return false;
  for (int32_t i = 0; i < m_iBrainCount; ++i) {
    int32_t id = m_apBrains[i]->GetBrainId();
    if (!stream->TransferValue(id) || !m_apBrains[i]->Transfer(stream)) return false;
    LogBrain(m_apBrains[i]);
  }
  return !stream->HasError();
}

bool NPC_c::ReadBrains(Serializeable_c* stream) {
  int32_t count = 0;
  if (!stream->TransferValue(count)) return false;
  // An empty list in the stream leaves the present brains as they are.
  if (count <= 0) return !stream->HasError();
  // Refused before ClearBrains, so a count too large does not cost the character the brains it
  // has.
  if (count > kCharacterBrains) {
    stream->SetError();
    return false;
  }
  // The running brain is stopped and let go of before its brain is deleted.
  ClearBrains();
  for (int32_t i = 0; i < count; ++i) {
    int32_t id = 0;
    if (!stream->TransferValue(id)) break;
    bool mayInstance = false;
    CharacterBrain_i* prototype = g_CharacterBrainLinks.m_pfnFindPrototype
                                      ? g_CharacterBrainLinks.m_pfnFindPrototype(id, &mayInstance)
                                      : nullptr;
    // No length is written with a brain's data, so an unknown one cannot be skipped and reading
    // ends here. The brains read before it stay, and the first of them is started.
    if (!prototype || !mayInstance) {
      NetLogPrintf(NET_LOG_CLIENT, 1, "\tno brain prototype of id %d", id);
      ActivateTopBrain();
      return false;
    }
    CharacterBrain_i* clone = prototype->Clone();
    if (!clone) break;
    // The clone joins the list before its data is read, so the character owns it and will delete
    // it even if the transfer fails.
    m_apBrains[m_iBrainCount++] = clone;
    clone->Bind(this);
    if (!clone->Transfer(stream)) break;
    LogBrain(clone);
    if (NameIs(clone, "dying")) m_bHasDyingBrain = 1;
    if (NameIs(clone, "timeout")) m_bHasTimeoutBrain = 1;
  }
  // Each brain was bound as it arrived, before the brains after it: bound again now that all are
  // here, a behaviour finds its parent in a brain that came later too.
  for (int32_t i = 0; i < m_iBrainCount; ++i) m_apBrains[i]->Bind(this);
  // ClearBrains set the depth to 0, so this starts the first brain of the list; a deeper stack is
  // applied later by ReplicateBrains.
  ActivateTopBrain();
  return !stream->HasError();
}

void NPC_c::NotifyRunningBrain(CharacterBrainEvent_t event, const CharacterBrainNotice_t& notice) {
  if (m_pActiveBrain) m_pActiveBrain->Notify(event, &m_AIContext, notice);
}

// Reaches brains that are not running as well, for news that must not be missed by one that may
// run later.
void NPC_c::NotifyEveryBrain(CharacterBrainEvent_t event, const CharacterBrainNotice_t& notice) {
  for (int32_t i = 0; i < m_iBrainCount; ++i) m_apBrains[i]->Notify(event, &m_AIContext, notice);
}

void NPC_c::TellRunningBehavior(CharacterBehaviorEvent_t hook, const CharacterBrainNotice_t& notice) {
  if (m_pActiveBrain) m_pActiveBrain->TellBehavior(hook, &m_AIContext, notice);
}

void NPC_c::OnCharacterRemoved(NPC_c* character) {
  if (!character) return;
  if (m_pApproachTarget == character) m_pApproachTarget = nullptr;
  CharacterBrainNotice_t notice;
  notice.m_pFirst = character;
  // Every brain is told, as one waiting lower on the stack may remember the character too.
  NotifyEveryBrain(BRAIN_EVENT_FORGET_CHARACTER, notice);
}

void NPC_c::OnInputBlock(bool blocked) {
  CharacterBrainNotice_t notice;
  notice.m_aiValues[0] = blocked ? 1 : 0;
  NotifyEveryBrain(BRAIN_EVENT_INPUT_BLOCK, notice);
}

void NPC_c::OnDamageInterrupt(float damage, NPC_c* attacker) {
  CharacterBrainNotice_t notice;
  notice.m_pFirst = attacker;
  notice.m_afValues[0] = damage;
  NotifyRunningBrain(BRAIN_EVENT_DAMAGE_INTERRUPT, notice);
}

void NPC_c::OnCameraShake(float first, float second) {
  CharacterBrainNotice_t notice;
  notice.m_afValues[0] = first;
  notice.m_afValues[1] = second;
  NotifyRunningBrain(BRAIN_EVENT_CAMERA_SHAKE, notice);
}

// The answer stays false unless the running brain sets it, so a character without one refuses to
// listen.
bool NPC_c::RequestListen(NPC_c* speaker) {
  bool accepted = false;
  if (m_pActiveBrain) m_pActiveBrain->OnTalkRequest(&m_AIContext, speaker, &accepted);
  return accepted;
}

void NPC_c::EndTalk(NPC_c* other) {
  CharacterBrainNotice_t notice;
  notice.m_pFirst = other;
  TellRunningBehavior(BEHAVIOR_EVENT_LISTEN_DIALOG_A, notice);
}

void NPC_c::AlertCry(NPC_c* target) {
  ++m_iCries;
  m_iLastCryTarget = target ? IdOf(target) : -1;
  // The listeners hear while the crier holds itself and each of them (a brain that hears may
  // take a character from the world).
  AddRef();
  // Sensing at once, outside the queue, brings the context up to date before the actors are
  // gathered.
  AISenseStep(this, 0.0);
  m_AIContext.SenseGatherActors();
  NPC_c* listeners[kSenseActors];
  // The actors are copied out with a reference each, because a listener's reaction may make this
  // character sense again and change the context's own list.
  const int32_t count = m_AIContext.m_iActorCount;
  for (int32_t i = 0; i < count; ++i) (listeners[i] = m_AIContext.m_apActors[i])->AddRef();
  for (int32_t i = 0; i < count; ++i) listeners[i]->OnAlertCryHeard(this, target);
  CharacterBrainNotice_t notice;
  notice.m_pFirst = target;
  // The crier's own behaviour hears last, while the listeners are still held.
  TellRunningBehavior(BEHAVIOR_EVENT_ALERT_CRY, notice);
  for (int32_t i = 0; i < count; ++i) listeners[i]->Release();
  Release();
}

namespace {
// The character senses now and every actor it gathers hears of the object, each held meanwhile
// (a brain that hears may take a character from the world).
void TellListeners(NPC_c* user, CharacterBrainEvent_t event, SceneObject_c* object) {
  // The same order as in AlertCry: hold, sense, gather, copy, tell, release. Here the user's own
  // behaviour is not told.
  user->AddRef();
  AISenseStep(user, 0.0);
  AIContext& context = user->m_AIContext;
  context.SenseGatherActors();
  NPC_c* listeners[kSenseActors];
  const int32_t count = context.m_iActorCount;
  for (int32_t i = 0; i < count; ++i) (listeners[i] = context.m_apActors[i])->AddRef();
  for (int32_t i = 0; i < count; ++i) listeners[i]->OnObjectNoticeHeard(event, user, object);
  for (int32_t i = 0; i < count; ++i) listeners[i]->Release();
  user->Release();
}
}  // namespace

void NPC_c::OnContainerBroken(SceneObject_c* container) {
  ++m_iContainersBroken;
  TellListeners(this, BRAIN_EVENT_CONTAINER_DESTROYED, container);
}

void NPC_c::OnLeverUsed(SceneObject_c* lever) { TellListeners(this, BRAIN_EVENT_LEVER_USED, lever); }

void NPC_c::OnObjectNoticeHeard(CharacterBrainEvent_t event, NPC_c* user, SceneObject_c* object) {
  CharacterBrainNotice_t notice;
  notice.m_pFirst = user;
  notice.m_pSecond = object;
  NotifyRunningBrain(event, notice);
}

void NPC_c::OnAlertCryHeard(NPC_c* crier, NPC_c* target) {
  CharacterBrainNotice_t notice;
  notice.m_pFirst = crier;
  notice.m_pSecond = target;
  NotifyRunningBrain(BRAIN_EVENT_ALERT_CRY, notice);
}

void NPC_c::OnAnimationDone() {
  // Its removal may give up the world's reference, the last one: the character holds its own
  // until it is done.
  AddRef();
  // A finished animation of a character without health removes it from the world. A living one, or
  // one already out of the world, passes the event to its running behaviour instead.
  if (!(CharacterHealth(this) > 0.0f) && IsInWorld()) {
    HideAttachments(true);
    WorldDeleteObject(this);
  } else {
    TellRunningBehavior(BEHAVIOR_EVENT_ANIMATION_DONE, {});
  }
  Release();
}

bool NPC_c::ReplicateBrains(GameReplicate_c* replicate) {
  const char* name = m_szCustomName.Get()[0] ? m_szCustomName.Get() : m_szName.Get();
  if (replicate->IsReading()) {
    NetLogPrintf(NET_LOG_CLIENT, 3, "character %i (%s) applying brains replicate", IdOf(this), name);
    if (!ReadBrains(replicate)) {
      NetLogPrintf(NET_LOG_CLIENT, 3, "\tbrains re-creation failed");
      return false;
    }
    NetLogPrintf(NET_LOG_CLIENT, 3, "\tbrains re-created");
  } else {
    NetLogPrintf(NET_LOG_CLIENT, 3, "character %i (%s) creating brains replicate", IdOf(this), name);
    if (!WriteBrains(replicate)) {
      NetLogPrintf(NET_LOG_CLIENT, 3, "\tbrains replicate creation failed");
      return false;
    }
    NetLogPrintf(NET_LOG_CLIENT, 3, "\tbrains replicate created");
  }
  // The stack follows the brains in both directions, since its places mean nothing until the list
  // is there.
  const bool stacked = TransferBrainStack(replicate);
  // ReadBrains has already started the first brain, before the depth was known, so that one is
  // stopped first. After a failed stack transfer the depth is 0 and the base brain is started
  // again.
  if (replicate->IsReading()) {
    // The brain of the stack's top (checked against the list) runs from now on.
    StopActiveBrain();
    ActivateTopBrain();
  }
  return stacked && !replicate->HasError();
}
