// AIScheduler.h -- the four AI queues of the characters this client simulates (sense, movement
// re-plan, brain run, think), each served a fixed number of places per frame, longest waiters
// first, each with the whole time it waited.
//
// A queue is a fixed array of character references kept sorted by waiting time, largest first;
// each entry holds a reference. A character's waits (NPC_c::m_aAIWait) keep growing while it is
// not served, so one dropped from a full queue ranks higher the next frame. The characters'
// update fills the queues and one callback on the frame callback list serves and empties them in
// the same frame. Main thread only.
#pragma once
#include <cstdint>

class NPC_c;

enum AIQueue_t : int32_t {
  AI_QUEUE_SENSE,
  AI_QUEUE_MOVE,
  AI_QUEUE_BRAIN,
  AI_QUEUE_THINK,
  AI_QUEUES,
};

// The places served per frame of each queue.
constexpr int32_t kAIQueuePlaces[AI_QUEUES] = {50, 5, 16, 5};

// The frame's dt joins the character's wait of the queue and it takes its place (a reference
// held); the shortest waiter beyond the places is dropped, its wait kept.
void AIQueueSenseAdd(NPC_c* character, double dt);
void AIQueueMoveAdd(NPC_c* character, double dt);
void AIQueueBrainAdd(NPC_c* character, double dt);
void AIQueueThinkAdd(NPC_c* character, double dt);
void AIQueueAdd(AIQueue_t queue, NPC_c* character, double dt);
// The entries of a queue now (for the tests of the scheduling).
int32_t AIQueueCount(AIQueue_t queue);
NPC_c* AIQueueEntry(AIQueue_t queue, int32_t index);

// Serves the four queues in order: each entry's wait becomes the step's dt and 0, the step runs,
// the reference is released; every queue ends empty.
void AISchedulerRun();
// Releases every queued reference without running a step (at shutdown).
void AISchedulerClear();
// Once from the client module's start: the scheduler joins the frame callbacks, the update of the
// characters the scene did not see joins the scene's post-update callbacks, and the replicated
// facing of characters joins their field table.
void AISchedulerRegister();

// The steps, also run at once with dt 0 to make a character sense or think now. None runs for a
// network-managed character, one without a running brain, or a dead one without a "dying" or
// "timeout" brain; the movement re-plan runs while the health is above 0.
void AISenseStep(NPC_c* character, double dt);
void AIMoveStep(NPC_c* character, double dt);
void AIRunStep(NPC_c* character, double dt);
void AIThinkStep(NPC_c* character, double dt);
