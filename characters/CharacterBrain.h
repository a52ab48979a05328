// CharacterBrain.h -- what a character asks of one of its AI brains, and the links through which
// it reaches the AI's registries.
//
// The brains themselves (behaviours, perceptions, the choice of behaviour) belong to the AI layer
// above this one, which implements CharacterBrain_i and installs g_CharacterBrainLinks at the
// game's start. A character owns clones of brain prototypes; each operation gets the character's
// AI context, which names the character. Main thread only.
#pragma once
#include <cstdint>

class AIContext;
class NPC_c;
class SceneObject_c;
class Serializeable_c;

// The notices a brain hears of, each with the AI context and the notice's arguments.
enum CharacterBrainEvent_t : int32_t {
  BRAIN_EVENT_DAMAGE,
  BRAIN_EVENT_DEATH,
  BRAIN_EVENT_ITEM,
  BRAIN_EVENT_INPUT_BLOCK,
  BRAIN_EVENT_DAMAGE_INTERRUPT,
  BRAIN_EVENT_OWN_CAST_HIT,
  BRAIN_EVENT_42,
  BRAIN_EVENT_CLICK,
  BRAIN_EVENT_CAST_RECEIVED,
  BRAIN_EVENT_ALERT_CRY,
  BRAIN_EVENT_NEIGHBOUR_DAMAGED,
  BRAIN_EVENT_ALERT_GENERATOR,
  BRAIN_EVENT_CONTAINER_DESTROYED,
  BRAIN_EVENT_LEVER_USED,
  BRAIN_EVENT_TALK,
  BRAIN_EVENT_TALK_DIALOG,
  BRAIN_EVENT_FILLING_DIALOG,
  BRAIN_EVENT_EFFECT,
  BRAIN_EVENT_CAMERA_SHAKE,
  BRAIN_EVENT_DIALOG_BEGIN,
  BRAIN_EVENT_DIALOG_END,
  BRAIN_EVENT_FORGET_CHARACTER,
  BRAIN_EVENTS,
};

// The behaviour event hooks a character raises on the running brain's current behaviour (and the
// object attached to it).
enum CharacterBehaviorEvent_t : int32_t {
  BEHAVIOR_EVENT_MOVE_FINISHED = 7,
  BEHAVIOR_EVENT_ALERT_CRY = 13,
  BEHAVIOR_EVENT_CUSTOM_ANIMATION_STARTED = 18,
  BEHAVIOR_EVENT_CUSTOM_ANIMATION_FINISHED = 19,
  BEHAVIOR_EVENT_ACTION_ANIMATION_OVER = 20,
  BEHAVIOR_EVENT_LISTEN_DIALOG_B = 21,
  BEHAVIOR_EVENT_LISTEN_DIALOG_A = 22,
  BEHAVIOR_EVENT_BRAIN_PUSHED = 23,
  BEHAVIOR_EVENT_DISSOLVE = 25,
  BEHAVIOR_EVENT_ANIMATION_DONE = 28,
};

// A notice's arguments: up to two objects, two whole numbers, two floats, a text and a record of
// the notice's own kind (a cast, a dialogue, a place); unused ones are null or 0.
struct CharacterBrainNotice_t {
  SceneObject_c* m_pFirst = nullptr;
  SceneObject_c* m_pSecond = nullptr;
  int32_t m_aiValues[2] = {};
  float m_afValues[2] = {};
  const char* m_pszText = nullptr;
  const void* m_pRecord = nullptr;
};

class CharacterBrain_i {
 public:
  virtual ~CharacterBrain_i() = default;

  // Its name (up to 31 characters) and the id of its prototype.
  virtual const char* GetBrainName() const = 0;
  virtual int32_t GetBrainId() const = 0;
  // A new instance of the same kind and state; the caller owns it.
  virtual CharacterBrain_i* Clone() const = 0;
  // It now belongs to the character (its behaviours find their inherited ones there).
  virtual void Bind(NPC_c* character) = 0;
  // It becomes the running brain, or stops being it.
  virtual void Start(AIContext* context) = 0;
  virtual void Stop(AIContext* context) = 0;
  // Stops its current behaviour.
  virtual void Reset(AIContext* context) = 0;
  // One run for dt seconds with its switch handling; true when the brain has finished.
  virtual bool Run(double dt, AIContext* context) = 0;
  // Chooses its behaviour; true when it switched.
  virtual bool Think(double dt, AIContext* context) = 0;
  virtual void Sense(AIContext* context) = 0;
  // The state word of its level on the stack, handed on with the value.
  virtual void PassLevelState(uint32_t state, int32_t value) = 0;
  // Its own state, written or read; false when the stream failed.
  virtual bool Transfer(Serializeable_c* stream) = 0;
  // It wants the best targets computed before it senses.
  virtual bool WantsTargets() const = 0;
  // The brain hears of the event.
  virtual void Notify(CharacterBrainEvent_t event, AIContext* context,
                      const CharacterBrainNotice_t& notice) = 0;
  // Its current behaviour (and the object attached to it) hears through the behaviour event hook.
  virtual void TellBehavior(CharacterBehaviorEvent_t hook, AIContext* context,
                            const CharacterBrainNotice_t& notice) = 0;
  // A place record for its behaviours; true when it took it.
  virtual bool SetPlace(AIContext* context, const void* place) = 0;
  // A speaker asks the character to listen: a behaviour that agrees sets *accepted.
  virtual void OnTalkRequest(AIContext*, NPC_c*, bool*) {}
  // The name of the behaviour it runs now; null while none runs.
  virtual const char* GetCurrentBehaviorName() const { return nullptr; }
};

// What characters' brains and senses ask of the layers above: the AI's prototype registry
// (installed by the AI), the client's characters by id and the owner of an item (installed by the
// game's start).
struct CharacterBrainLinks_t {
  // The brain prototype of the id, with whether it may be instanced; null when no prototype has it.
  CharacterBrain_i* (*m_pfnFindPrototype)(int32_t id, bool* mayInstance);
  // The client's character of the network id, or null.
  NPC_c* (*m_pfnFindCharacter)(int32_t id);
  // The network id of the character holding the item; -1 for an item lying free.
  int32_t (*m_pfnItemOwnerId)(SceneObject_c* item);
};

extern CharacterBrainLinks_t g_CharacterBrainLinks;

// The most brains a character holds, and the levels of its brain stack.
constexpr int32_t kCharacterBrains = 32;
constexpr int32_t kCharacterBrainLevels = 16;

// The running brain's name, or "0" when none runs (or for no character).
const char* ActiveBrainName(const NPC_c* character);
