// AIScheduler.cpp -- the four AI queues, their service each frame and the four AI steps.
#include "characters/AIScheduler.h"

#include <cstring>

#include "characters/CharacterBrain.h"
#include "characters/NPC.h"
#include "characters/UnseenCharacters.h"
#include "core/CallbackAddOnce.h"
#include "core/CallbackLists.h"
#include "core/CurrentWorld.h"
#include "core/Profiler.h"

namespace {
// The profiler's sample of the scheduler, in the running section.
constexpr int kSchedulerSample = 9;

struct Queue_t {
  // One more than the places: the entry that overflows is dropped after its insertion.
  NPC_c* m_apEntries[51];
  int32_t m_iCount;
};
constinit Queue_t g_aQueues[AI_QUEUES] = {};

using Step_t = void (*)(NPC_c*, double);
constexpr Step_t kSteps[AI_QUEUES] = {AISenseStep, AIMoveStep, AIRunStep, AIThinkStep};

bool IsNetworkManaged(NPC_c* character) { return !character->IsOwner(); }

// The guard of the sense, run and think steps.
bool MayRunAI(NPC_c* character) {
  if (IsNetworkManaged(character) || !character->HasActiveBrain()) return false;
  return CharacterHealth(character) > 0.0f || character->m_bHasDyingBrain || character->m_bHasTimeoutBrain;
}
}  // namespace

void AIQueueAdd(AIQueue_t which, NPC_c* character, double dt) {
  if (!character || which < 0 || which >= AI_QUEUES) return;
  Queue_t& queue = g_aQueues[which];
  const double wait = character->m_aAIWait[which] += dt;
  character->AddRef();
  // Bisection over the waits, largest first; an equal wait ends the search.
  int32_t low = 0, high = queue.m_iCount;
  while (low < high) {
    const int32_t middle = (low + high) / 2;
    const double queued = queue.m_apEntries[middle]->m_aAIWait[which];
    if (queued > wait) {
      low = middle + 1;
    } else if (queued < wait) {
      high = middle;
    } else {
      low = high = middle;
    }
  }
  for (int32_t i = queue.m_iCount; i > low; --i) queue.m_apEntries[i] = queue.m_apEntries[i - 1];
  queue.m_apEntries[low] = character;
  ++queue.m_iCount;
  if (queue.m_iCount > kAIQueuePlaces[which]) {
    // The shortest waiter leaves; its wait stays and ranks it higher next frame.
    NPC_c* dropped = queue.m_apEntries[--queue.m_iCount];
    queue.m_apEntries[queue.m_iCount] = nullptr;
    dropped->Release();
  }
}

void AIQueueSenseAdd(NPC_c* character, double dt) { AIQueueAdd(AI_QUEUE_SENSE, character, dt); }
void AIQueueMoveAdd(NPC_c* character, double dt) { AIQueueAdd(AI_QUEUE_MOVE, character, dt); }
void AIQueueBrainAdd(NPC_c* character, double dt) { AIQueueAdd(AI_QUEUE_BRAIN, character, dt); }
void AIQueueThinkAdd(NPC_c* character, double dt) { AIQueueAdd(AI_QUEUE_THINK, character, dt); }

int32_t AIQueueCount(AIQueue_t queue) {
  return queue >= 0 && queue < AI_QUEUES ? g_aQueues[queue].m_iCount : 0;
}

NPC_c* AIQueueEntry(AIQueue_t queue, int32_t index) {
  if (index < 0 || index >= AIQueueCount(queue)) return nullptr;
  return g_aQueues[queue].m_apEntries[index];
}

void AISchedulerRun() {
  ProfileBegin(PROFILER_CURRENT_SECTION, kSchedulerSample);
  for (int32_t which = 0; which < AI_QUEUES; ++which) {
    Queue_t& queue = g_aQueues[which];
    // A step may add to the queue it is served from (an alert makes others sense now, not
    // queue): the count is taken as the entries are served, and the queue ends empty.
    for (int32_t i = 0; i < queue.m_iCount; ++i) {
      NPC_c* character = queue.m_apEntries[i];
      queue.m_apEntries[i] = nullptr;
      const double dt = character->m_aAIWait[which];
      character->m_aAIWait[which] = 0.0;
      kSteps[which](character, dt);
      character->Release();
    }
    queue.m_iCount = 0;
  }
  ProfileEnd(PROFILER_CURRENT_SECTION);
}

void AISchedulerClear() {
  for (Queue_t& queue : g_aQueues) {
    for (int32_t i = 0; i < queue.m_iCount; ++i) {
      NPC_c* character = queue.m_apEntries[i];
      queue.m_apEntries[i] = nullptr;
      character->Release();
    }
    queue.m_iCount = 0;
  }
}

void AISchedulerRegister() {
  CallbackAddOnce(g_FrameCallbacks, AISchedulerRun);
  CallbackAddOnce(g_ScenePostUpdateCallbacks, UpdateUnseenCharacters);
  NpcRegisterNetDirectionField();
}

namespace {
// Counts a brain step of the character for as long as it lives.
class BrainStepScope_c {
 public:
  explicit BrainStepScope_c(NPC_c* character) : m_pCharacter(character) { ++m_pCharacter->m_iBrainSteps; }
  ~BrainStepScope_c() { --m_pCharacter->m_iBrainSteps; }
  BrainStepScope_c(const BrainStepScope_c&) = delete;
  BrainStepScope_c& operator=(const BrainStepScope_c&) = delete;

 private:
  NPC_c* m_pCharacter;
};
}  // namespace

void AISenseStep(NPC_c* character, double) {
  if (!character || !MayRunAI(character)) return;
  AIContext* context = &character->m_AIContext;
  context->SenseReset();
  const BrainStepScope_c step(character);
  if (character->m_pActiveBrain->WantsTargets()) context->SenseFindTargets();
  character->m_pActiveBrain->Sense(context);
}

void AIMoveStep(NPC_c* character, double dt) {
  if (character && CharacterHealth(character) > 0.0f) character->ReplanMovement(dt);
}

void AIRunStep(NPC_c* character, double dt) {
  if (!character || !MayRunAI(character)) return;
  if (character->m_bBrainRestart) {
    character->m_bBrainRestart = 0;
    AISenseStep(character, 0.0);
    AIThinkStep(character, 0.0);
    if (!MayRunAI(character)) return;
  }
  CharacterBrain_i* brain = character->m_pActiveBrain;
  bool finished = false;
  {
    const BrainStepScope_c step(character);
    finished = brain->Run(dt, &character->m_AIContext);
  }
  if (!finished) return;
  const bool expired = std::strcmp(brain->GetBrainName(), "timeout") == 0 && character->m_pRpgData &&
                       !(character->m_pRpgData->GetLifeTime() > 0.0f);
  character->PopBrains(1);
  if (expired) WorldDeleteObject(character);
}

void AIThinkStep(NPC_c* character, double dt) {
  if (!character || !MayRunAI(character)) return;
  if (character->m_bBrainRestart) {
    character->m_bBrainRestart = 0;
    AISenseStep(character, 0.0);
    if (!MayRunAI(character)) return;
  }
  const BrainStepScope_c step(character);
  character->m_pActiveBrain->Think(dt, &character->m_AIContext);
}
