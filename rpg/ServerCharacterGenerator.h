// ServerCharacterGenerator.h -- the game server's character generators: monsters of up to five
// kinds of the character table, made one every interval in a number the game and a random spread
// decide, optionally only at certain hours of the game clock, and their dead replaced.
//
// A zone generator is a trigger zone: a party character walking in starts it, its numbers fade
// with the party's distance and with the hour, two script events switch it on and off, and the
// characters it made keep it (their generator link). An event generator is a handler of the game
// server's script events: its event starts it, and it ends itself once its run is made. The map
// creator's NET_MSG_GENERATOR_CREATE_MAP makes both while the world generates. Every generator
// draws on the one "ServerGeneratorsRandom". Main thread only.
#pragma once
#include <cstdint>

#include "core/EventHandler.h"
#include "core/PointerArray.h"
#include "core/String.h"
#include "objects/ServerTrigger.h"

class GameServer_c;
class ServerCharacterGeneratorZone_c;
class ServerWorld_c;
class rpgCharacter_c;
struct NetMsgGeneratorCreateMap_t;

constexpr int32_t kGeneratorMaxKinds = 5;
enum ServerGeneratorState_t : int32_t {
  SERVER_GENERATOR_IDLE = 0,
  SERVER_GENERATOR_SPAWNING = 1,
  SERVER_GENERATOR_DONE = 2,
};

class ServerCharacterGenerator_c {
 public:
  ServerCharacterGenerator_c() = default;
  virtual ~ServerCharacterGenerator_c() = default;
  ServerCharacterGenerator_c(const ServerCharacterGenerator_c&) = delete;
  ServerCharacterGenerator_c& operator=(const ServerCharacterGenerator_c&) = delete;

  // Every living character it made is alerted by the crier, against the target (null none).
  virtual void AlertAll(rpgCharacter_c* crier, rpgCharacter_c* target);
  // While spawning: back to idle when no client plays its world; within its hours one character
  // an interval; done (OnAllSpawned) once the run is made.
  virtual void TickGenerator(double seconds);
  virtual void OnAllSpawned() {}
  // A character it just made, already listed among its living ones.
  virtual void OnSpawned(rpgCharacter_c* character) {}
  // The world it makes its characters in; null when it is in none.
  virtual ServerWorld_c* GeneratorWorld() const = 0;

  // The size of a run: the count per player of the game, the base and a random spread, at least
  // 1, scaled (rounded half away from zero) by the part of its square inside the world unless it
  // does not scale.
  int32_t Count() const;
  // From idle only: a run of Count characters starts, one interval from now.
  void Start();
  // A character it made died or leaves the game: no more among its living ones; one that
  // replaces its dead makes one more, a done generator at the respawn interval.
  void OnCharacterGone(rpgCharacter_c* character);
  // Whether the game clock's hour lies within its hours (both 0: always; a window may cross
  // midnight).
  bool WithinHours(double clockSeconds) const;
  // The generator's settings from the creator's report: the kinds, the texts cut to their
  // fields, the numbers. A kind outside the character
  // table, more than kGeneratorMaxKinds, or a centre, radius, hour or fade that is no finite
  // number refuse the report: its reason, nothing taken; null when taken.
  const char* TakeSettings(const NetMsgGeneratorCreateMap_t& report);
  // Its part of a saved game: the label "ServerCharacterGenerator_c", its settings and its run,
  // then its living characters when `characters` (a zone's: those the stream carried before it;
  // an event generator keeps none, no character is linked to it). Reading refuses a kind count
  // past kGeneratorMaxKinds or a kind outside the character table, a state outside 0..2, a count
  // or number that is no finite one, and a character that is none or another generator's; the
  // characters read are kept in `read` (held by nobody yet). True when the stream has no error.
  bool TransferGeneratorPart(Serializeable_c& stream, bool characters, GrowArray_T<rpgCharacter_c*, 8>* read);

  bool m_bFlagA = false;
  bool m_bSingleKind = false;
  bool m_bNoAreaScale = false;
  int32_t m_aiKinds[kGeneratorMaxKinds] = {};
  int32_t m_iKindCount = 0;
  String_T<32> m_QuestName;
  String_T<64> m_Text64;
  String_T<256> m_Text256;
  int32_t m_iBase = 0;
  int32_t m_iSpread = 0;
  int32_t m_iPerPlayer = 0;
  float m_fCentreX = 0.0f;
  float m_fCentreZ = 0.0f;
  float m_fRadius = 0.0f;
  int32_t m_iValueA = 0;
  int32_t m_iValueB = 0;
  int32_t m_iRespawnRate = 0;
  bool m_bRespawn = false;
  int32_t m_iState = SERVER_GENERATOR_IDLE;
  double m_dFromHour = 0.0;
  double m_dToHour = 0.0;
  float m_fTimer = 0.0f;
  int32_t m_iRemaining = 0;
  int32_t m_iTotal = 0;
  bool m_bQuestVup = false;
  int32_t m_iChosenKind = 0;
  float m_fInterval = 0.1f;
  // The living characters it made, in the order made.
  GrowArray_T<rpgCharacter_c*, 8> m_Spawned;

 protected:
  // The game server of its world; null without one.
  GameServer_c* Server() const;
  // The height its characters are made at.
  virtual float SpawnHeight() const { return 0.0f; }
};

// The zone's handler of its start or stop event: it hands the event's name to the zone.
class EventHandlerGeneratorZone_c : public EventHandler_c {
 public:
  EventHandlerGeneratorZone_c(const char* name, ServerCharacterGeneratorZone_c* zone,
                              EventHandlerGeneratorZone_c** slot);
  // The zone's pointer to it is cleared.
  ~EventHandlerGeneratorZone_c() override;
  bool Run(const ScriptEvent_s& event, const LuaFuncArgs_c* arguments) override;
  // The zone forgets it and it forgets the zone (the zone goes first).
  void Detach();

  // "EventHandlerGeneratorZone_c", among the game server's script events: the event name (reading
  // makes the handler), the zone as a pointer to an object the stream carried before (its world
  // comes first; a zone it did not carry is written as none), which of the zone's events it
  // hears (0 the start, 1 the stop), then the handler's kind. A read handler takes its place in
  // its zone; a zone that is no zone generator, an event it does not have, another name or a
  // place already taken is the stream's error. A handler of no zone stays without one.
  Serializer_c* GetSerializer() override;
  static void Serialize(Serializeable_c& stream, EventHandlerGeneratorZone_c*& handler);

  ServerCharacterGeneratorZone_c* m_pZone;
  EventHandlerGeneratorZone_c** m_ppSlot;
};

class ServerCharacterGeneratorZone_c : public ServerTrigger_c, public ServerCharacterGenerator_c {
 public:
  // The box without a transform; active unless it waits for its start event.
  explicit ServerCharacterGeneratorZone_c(const BoundingBox_t& box);
  ~ServerCharacterGeneratorZone_c() override;

  // A party character walking in starts an active zone.
  void OnEnter(ServerObject_c* character) override;
  // Its characters hold it: the generator link.
  void OnSpawned(rpgCharacter_c* character) override;
  // The start event switches it on, the stop event off; false for any other name.
  bool OnZoneEvent(const char* name);
  // A handler of each of its events it lacks joins its game server's script events (a game saved
  // before the handlers were stored brings none). Only while active: it waits in the trigger
  // queue, measures the party's presence and, while spawning with characters to make, waits in
  // the generator queue.
  void QueueForUpdate(double timeStep) override;
  // The generator queue's run: a run of the desired number, only what was made counted off.
  void RunGenerator(double waited) override;
  // A character it made dies or leaves; a script or a client asks for its characters' alert.
  void CharacterLeaves(ServerObject_c* character) override;
  void Alert(ServerObject_c* character, ServerObject_c* target) override;
  // Its event handlers leave the script events with it.
  void OnRemovedFromWorld() override;
  ServerWorld_c* GeneratorWorld() const override { return m_pWorld; }

  // The share of the square the party covers: 1 with any party character inside when it does not
  // follow a VUP, else the largest overlap of a 20-unit square around a party character with the
  // generator's square over that square's area, at most 1; 0 with none inside.
  float Presence() const;
  // The characters the zone wants now: what remains less the part of the run the hour and the
  // presence fade away, at least 1 for a run of one still to make at half strength or more.
  int32_t DesiredCount(double clockSeconds) const;
  // Registers a handler of each event it has with the game server's script events.
  void RegisterEvents(GameServer_c* server);
  void DropEvents();

  // "ServerCharacterGeneratorZone_c": the local box and the two events (reading makes the zone),
  // the zone's own numbers, the generator part with its characters, then the trigger part; a
  // read zone links its characters to itself. Its handlers come with the script events, which
  // follow the worlds. An event name without its end is the stream's error.
  Serializer_c* GetSerializer() override;
  static void Serialize(Serializeable_c& stream, ServerCharacterGeneratorZone_c*& zone);

  double m_dUnused = 0.0;
  bool m_bActive = true;
  char m_szStartEvent[32] = {};
  char m_szStopEvent[32] = {};
  float m_fPresence = 0.0f;
  int32_t m_iDesired = 0;
  bool m_bHourFade = true;
  float m_fFadeRamp = 1.0f;
  float m_fFadeHold = 3.0f;
  EventHandlerGeneratorZone_c* m_pStartHandler = nullptr;
  EventHandlerGeneratorZone_c* m_pStopHandler = nullptr;

 protected:
  float SpawnHeight() const override;
};

// Starts when its event fires, ticks with the script events and, its run made, leaves them and
// is deleted. It holds a reference to each character it made (none links back to it).
class ServerCharacterGeneratorEvent_c : public EventHandler_c, public ServerCharacterGenerator_c {
 public:
  ServerCharacterGeneratorEvent_c(const char* event, GameServer_c* server, int32_t world);
  ~ServerCharacterGeneratorEvent_c() override;

  bool Run(const ScriptEvent_s& event, const LuaFuncArgs_c* arguments) override;
  // A read generator takes the game server whose scripts it is attached to.
  void Attach(ScriptSystem_c* system) override;
  void Tick(double seconds) override;
  void OnAllSpawned() override;
  void OnSpawned(rpgCharacter_c* character) override;
  // The game server's world of its index, when that is one of the game's own.
  ServerWorld_c* GeneratorWorld() const override;

  // "ServerCharacterGeneratorEvent_c": the event name (reading makes the generator), its world's
  // index, the generator part, then the handler's kind. A read generator finds its world by the
  // index once its game server has read its worlds.
  Serializer_c* GetSerializer() override;
  static void Serialize(Serializeable_c& stream, ServerCharacterGeneratorEvent_c*& generator);

  GameServer_c* m_pServer;
  int32_t m_iWorld;

 private:
  // Without a game server yet: the listed one whose script events hold it.
  void FindServer();
};

// What NET_MSG_GENERATOR_CREATE_MAP makes in the world of the index: a zone generator filed in the
// world, its events registered, or an event generator registered with the script events. Null,
// with the reason in `refused`, for settings that are no numbers or without script events for an
// event generator.
ServerCharacterGenerator_c* ServerGeneratorCreate(GameServer_c* server, ServerWorld_c* world, int32_t index,
                                                  const NetMsgGeneratorCreateMap_t& report,
                                                  const char** refused);
