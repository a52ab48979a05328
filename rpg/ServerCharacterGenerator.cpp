// ServerCharacterGenerator.cpp -- the character generators' runs, the zone and event generators,
// and their making from the map creator's report.
#include "rpg/ServerCharacterGenerator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "core/EventManager.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "core/ScriptSystem.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameServer.h"
#include "net/ServerList.h"
#include "objects/ServerWorld.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterSpawn.h"
#include "rpg/rpgCharacterTable.h"

namespace {
// Length of a day on the game clock, used by HourOf to split seconds into whole days and an hour.
constexpr double kSecondsPerDay = 86400.0;
// Half a side: Presence adds it both ways, so the square around a party character is 40 by 40
// units.
constexpr float kPresenceHalfSide = 20.0f;
// The span the respawn rate is counted over: a rate of 30 replaces one character every 600 / 30 =
// 20 seconds.
constexpr float kRespawnSeconds = 600.0f;

// Keeps only the fraction of the day: 129600 seconds are 1.5 days, which gives hour 12. Taking the
// floor, not a cast, keeps a negative clock within 0 to 24 as well.
double HourOf(double clockSeconds) {
  const double days = clockSeconds / kSecondsPerDay;
  return (days - std::floor(days)) * 24.0;
}

// A text of the report, ended within its field whatever the packet held, cut to the room.
template <int N, size_t M>
void TakeText(String_T<N>& text, const char (&field)[M]) {
  char copy[M];
  std::memcpy(copy, field, M);
  // The last byte is given up for the terminator, so a field filled to its end loses its last
  // character.
  copy[M - 1] = '\0';
  text.Assign(copy);
}

// Cuts a name to the destination less its terminator. The length is bounded by the field too, so a
// field without a terminator is not read past its end.
template <size_t N, size_t M>
void TakeName(char (&name)[N], const char (&field)[M]) {
  const size_t length = strnlen(field, std::min(N - 1, M));
  std::memcpy(name, field, length);
  name[length] = '\0';
}
}  // namespace

// Generator --------------------------------------------------------------------------------------

GameServer_c* ServerCharacterGenerator_c::Server() const {
  const ServerWorld_c* world = GeneratorWorld();
  return world ? world->m_pServer : nullptr;
}

// Works in three steps: the area of the square and of its part inside the world, then the unscaled
// number, then the scaling. With 2 per player, 3 players, a base of 4 and no spread the number is
// 10; a square half outside the world makes that 5. The lower limit of 1 applies before the
// scaling, so a square wholly outside still gives 0.
int32_t ServerCharacterGenerator_c::Count() const {
  const double x0 = m_fCentreX - m_fRadius, x1 = m_fCentreX + m_fRadius;
  const double z0 = m_fCentreZ - m_fRadius, z1 = m_fCentreZ + m_fRadius;
  const double area = std::fabs(z1 - z0) * std::fabs(x1 - x0);
  // Both stay 0 without a world, which leaves no area inside and a count of 0 unless the generator
  // does not scale.
  double width = 0.0, depth = 0.0;
  if (const ServerWorld_c* world = GeneratorWorld()) {
    width = static_cast<double>(world->m_aiGridSize[0]) * world->m_aiTileSize[0];
    depth = static_cast<double>(world->m_aiGridSize[2]) * world->m_aiTileSize[2];
  }
  // The world runs from 0 to its width. A square from -10 to 30 in a world 100 wide keeps 30 of
  // its 40 units; one wholly outside comes out negative and is raised to 0.
  const double clippedX = std::max(0.0, std::min(std::max(x0, x1), width) - std::max(std::min(x0, x1), 0.0));
  const double clippedZ = std::max(0.0, std::min(std::max(z0, z1), depth) - std::max(std::min(z0, z1), 0.0));
  int64_t spread = 0;
  // A spread of 0 must skip the draw, as it would be a remainder by zero. A spread of 3 gives -3
  // to 2: the upper end is left out. The sign of the setting does not matter, and the 64-bit
  // absolute value also holds the smallest 32-bit number.
  if (m_iSpread != 0) {
    const int64_t half = std::abs(static_cast<int64_t>(m_iSpread));
    spread = static_cast<int64_t>(g_ServerGeneratorsRandom.Next() % static_cast<uint64_t>(2 * half)) - half;
  }
  const GameServer_c* server = Server();
  const int64_t players = server ? server->GetPlayerCount() : 0;
  // Summed in 64 bits so that large settings cannot overflow before the clamp brings the number
  // back into 32.
  int64_t n = static_cast<int64_t>(m_iPerPlayer) * players + m_iBase + spread;
  n = std::clamp<int64_t>(n, 1, INT32_MAX);
  // A square of no area has no part inside the world to scale by.
  if (m_bNoAreaScale || !(area > 0.0)) return static_cast<int32_t>(n);
  const double v = static_cast<double>(n) * (clippedX * clippedZ / area);
  return static_cast<int32_t>(v >= 0.0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5));
}

// A generator that is spawning or done ignores the call, so party members walking in one after
// another do not restart a run or draw its size again.
void ServerCharacterGenerator_c::Start() {
  if (m_iState != SERVER_GENERATOR_IDLE) return;
  m_fTimer = m_fInterval;
  m_iRemaining = m_iTotal = Count();
  m_iState = SERVER_GENERATOR_SPAWNING;
  // One draw serves the whole run. Replacements made after the run is done use the same kind,
  // since OnCharacterGone resumes spawning without passing through here.
  if (m_bSingleKind)
    m_iChosenKind = static_cast<int32_t>(
        RandomLcgIndex(g_ServerGeneratorsRandom.State(), static_cast<uint32_t>(m_iKindCount)));
}

// With 22 to 6, hour 23 passes by the first test and hour 3 by the second, while hour 12 fails
// both. With 8 to 18 both tests must hold. Equal hours other than 0 take the second form too, and
// then every hour passes.
bool ServerCharacterGenerator_c::WithinHours(double clockSeconds) const {
  if (m_dFromHour == 0.0 && m_dToHour == 0.0) return true;
  const double hour = HourOf(clockSeconds);
  const bool after = hour >= m_dFromHour, before = hour <= m_dToHour;
  return m_dToHour > m_dFromHour ? after && before : after || before;
}

// Makes at most one character a call, however long the step: the timer is set back to a full
// interval and the overshoot is dropped. With an interval of 0.1, a step of 0.5 seconds still
// makes one.
void ServerCharacterGenerator_c::TickGenerator(double seconds) {
  if (m_iState != SERVER_GENERATOR_SPAWNING) return;
  ServerWorld_c* world = GeneratorWorld();
  GameServer_c* server = world ? world->m_pServer : nullptr;
  // Going idle leaves the characters already made in the list. The next Start draws a new count in
  // place of what remained of this run.
  if (!server || server->PickClientOnWorld(world->m_iWorldId) < 0) {
    m_iState = SERVER_GENERATOR_IDLE;
    return;
  }
  if (m_iRemaining > 0 && WithinHours(server->m_Clock.m_dTime)) {
    // Time counts only within the hours, so the wait for the next character stands still outside
    // them.
    m_fTimer -= static_cast<float>(seconds);
    if (m_fTimer < 0.0f) {
      // Counted off before the character is made: a spawn that fails uses up its turn, so a kind
      // that cannot be made does not keep the run going for ever.
      --m_iRemaining;
      m_fTimer = m_fInterval;
      // No kinds make no character; a row the table lost makes none either.
      if (m_iKindCount > 0) {
        const int32_t pick =
            m_bSingleKind ? m_iChosenKind
                          : static_cast<int32_t>(RandomLcgIndex(g_ServerGeneratorsRandom.State(),
                                                                static_cast<uint32_t>(m_iKindCount)));
        // The kind stores an index into the character table, and the record is looked up anew for
        // each character, so no record pointer is kept between ticks.
        const RpgCharacterRecord_t* record =
            pick >= 0 && pick < m_iKindCount ? RpgCharacterRecordAt(m_aiKinds[pick]) : nullptr;
        const D3DXVECTOR4 position(m_fCentreX, SpawnHeight(), m_fCentreZ, 1.0f);
        rpgCharacter_c* character =
            record ? SpawnServerCharacter(server, world->m_iWorldId, record->m_szTechName.Get(), position,
                                          nullptr, true, m_fRadius, FLT_MAX)
                   : nullptr;
        if (character) {
          m_Spawned.Push(character);
          OnSpawned(character);
        }
      }
    }
  }
  // Tested outside the timer branch, so a run of 0 characters ends at its first tick, whatever the
  // hour. The state is set before OnAllSpawned, because an event generator gives itself up for
  // deletion there.
  if (m_iRemaining <= 0) {
    m_iState = SERVER_GENERATOR_DONE;
    OnAllSpawned();
  }
}

void ServerCharacterGenerator_c::OnCharacterGone(rpgCharacter_c* character) {
  const int index = m_Spawned.Find(character);
  // A character not in the list changes nothing, so reporting the same one twice, as dead and then
  // as leaving, asks for one replacement only.
  if (index < 0) return;
  m_Spawned.RemoveAt(index);
  // The rate must be above 0 because it divides the respawn span below.
  if (!m_bRespawn || m_iRespawnRate <= 0) return;
  ++m_iRemaining;
  // Only a done generator slows down to the respawn pace; a loss during the run is made up at the
  // run's own interval.
  if (m_iState == SERVER_GENERATOR_DONE) m_fInterval = kRespawnSeconds / static_cast<float>(m_iRespawnRate);
  m_iState = SERVER_GENERATOR_SPAWNING;
}

// The call is made on the crier once for each listed character with health left; the crier is not
// left out when it is in the list itself.
void ServerCharacterGenerator_c::AlertAll(rpgCharacter_c* crier, rpgCharacter_c* target) {
  GameServer_c* server = Server();
  if (!server || !crier) return;
  for (rpgCharacter_c* character : m_Spawned)
    if (character->GetHealth() > 0.0f) crier->AlertGenerator(server, character, target);
}

// All checks come before the first assignment, so a refused report leaves the generator as it was.
// The count is checked first because the loop after it indexes the record array by it.
const char* ServerCharacterGenerator_c::TakeSettings(const NetMsgGeneratorCreateMap_t& report) {
  if (report.m_iRecordCount < 0 || report.m_iRecordCount > kGeneratorMaxKinds) return "generator kinds refused";
  for (int32_t i = 0; i < report.m_iRecordCount; ++i)
    if (!RpgCharacterRecordAt(report.m_aiRecords[i])) return "generator kind that is no character refused";
  // These values feed the area, the hour comparisons and the fade, whose results are converted to
  // integers; a NaN or an infinity would make those conversions undefined.
  for (const float value : {report.m_fGeneratorX, report.m_fGeneratorY, report.m_fSettingAfter,
                            report.m_fShortestPeriod, report.m_fLongestPeriod, report.m_afTimeSmoothing[0],
                            report.m_afTimeSmoothing[1]})
    if (!std::isfinite(value)) return "generator with a value that is not finite refused";
  m_bFlagA = report.m_bFirstFlag != 0;
  m_iKindCount = report.m_iRecordCount;
  std::copy(report.m_aiRecords, report.m_aiRecords + m_iKindCount, m_aiKinds);
  TakeText(m_QuestName, report.m_szThirdName);
  TakeText(m_Text64, report.m_szFourthName);
  TakeText(m_Text256, report.m_szFifthName);
  m_bSingleKind = report.m_bAreaFlag != 0;
  m_iValueA = report.m_aiSettings[0];
  m_iValueB = report.m_aiSettings[1];
  m_iBase = report.m_aiSettings[2];
  m_iSpread = report.m_aiSettings[3];
  m_iPerPlayer = report.m_aiSettings[4];
  // The report's field names differ from their use here: its Y is the centre's Z, the "setting
  // after" is the radius, and the shortest and longest period are the first and last hour.
  m_fCentreX = report.m_fGeneratorX;
  m_fCentreZ = report.m_fGeneratorY;
  // A negative radius is taken by its size, so the centre less the radius is the low edge of the
  // square, as Presence assumes.
  m_fRadius = std::fabs(report.m_fSettingAfter);
  m_bNoAreaScale = report.m_bPeriodFlag != 0;
  m_dFromHour = report.m_fShortestPeriod;
  m_dToHour = report.m_fLongestPeriod;
  m_iRespawnRate = report.m_iRespawnCount;
  m_bRespawn = report.m_bRespawnSet != 0;
  m_bQuestVup = false;
  // The quest is looked up only for a generator that scales by area and names one. Otherwise, or
  // when the quest is not found, the flag stays false and Presence gives full strength for any
  // party character inside.
  if (!m_bNoAreaScale && m_QuestName.Get()[0])
    if (const CharacterQuestRecord_t* quest = CharacterQuestFind(m_QuestName.Get())) m_bQuestVup = quest->m_bVup;
  return nullptr;
}

// Zone generator ---------------------------------------------------------------------------------

EventHandlerGeneratorZone_c::EventHandlerGeneratorZone_c(const char* name, ServerCharacterGeneratorZone_c* zone,
                                                         EventHandlerGeneratorZone_c** slot)
    : EventHandler_c(name), m_pZone(zone), m_ppSlot(slot) {
  // The handler files itself in the zone's slot, and RegisterEvents reads that slot to tell
  // whether the event already has its handler.
  if (m_ppSlot) *m_ppSlot = this;
}

EventHandlerGeneratorZone_c::~EventHandlerGeneratorZone_c() { Detach(); }

// Cuts both directions and may be called repeatedly: DropEvents calls it, then the destructor does
// so again. The slot is cleared only while it still points here, so a newer handler in it is left
// alone.
void EventHandlerGeneratorZone_c::Detach() {
  if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
  m_ppSlot = nullptr;
  m_pZone = nullptr;
}

bool EventHandlerGeneratorZone_c::Run(const ScriptEvent_s& event, const LuaFuncArgs_c*) {
  // A detached handler may still be called before it is freed; it then reports the event as not
  // handled.
  return m_pZone && m_pZone->OnZoneEvent(event.m_szName);
}

ServerCharacterGeneratorZone_c::ServerCharacterGeneratorZone_c(const BoundingBox_t& box)
    : ServerTrigger_c(box, nullptr) {}

ServerCharacterGeneratorZone_c::~ServerCharacterGeneratorZone_c() { DropEvents(); }

void ServerCharacterGeneratorZone_c::RegisterEvents(GameServer_c* server) {
  EventManager_c* events = server && server->m_pScripts ? server->m_pScripts->GetEventManager() : nullptr;
  if (!events) return;
  // Only an empty slot gets a handler, so the repeated calls from QueueForUpdate add no second
  // one. A zone without event names registers nothing.
  if (m_szStartEvent[0] && !m_pStartHandler)
    events->AddHandler(new EventHandlerGeneratorZone_c(m_szStartEvent, this, &m_pStartHandler));
  if (m_szStopEvent[0] && !m_pStopHandler)
    events->AddHandler(new EventHandlerGeneratorZone_c(m_szStopEvent, this, &m_pStopHandler));
}

void ServerCharacterGeneratorZone_c::DropEvents() {
  // The list holds copies of the two pointers, which the loop needs because Detach clears the
  // zone's own members on the way.
  for (EventHandlerGeneratorZone_c* handler : {m_pStartHandler, m_pStopHandler}) {
    if (!handler) continue;
    // Forgotten first: a manager in the middle of a walk frees it only after the walk.
    handler->Detach();
    // A handler that has a manager must be freed through it, as the manager still lists it; one
    // without is deleted directly.
    if (EventManager_c* events = handler->GetManager())
      events->DeleteHandler(handler);
    else
      delete handler;
  }
  m_pStartHandler = m_pStopHandler = nullptr;
}

void ServerCharacterGeneratorZone_c::OnRemovedFromWorld() {
  // Done here and not only in the destructor, since the characters' references can keep the zone
  // alive after it has left the world. The destructor's later call finds both slots empty.
  DropEvents();
  ServerTrigger_c::OnRemovedFromWorld();
}

// The start event is tested first, so one name used for both switches the zone on. Neither event
// starts or ends a run: switching on lets the next party character walking in start one, and
// switching off only holds back a run until the zone is on again, because QueueForUpdate stops
// queueing it.
bool ServerCharacterGeneratorZone_c::OnZoneEvent(const char* name) {
  if (!name) return false;
  if (m_szStartEvent[0] && StrEqual(name, m_szStartEvent)) {
    m_bActive = true;
    return true;
  }
  if (m_szStopEvent[0] && StrEqual(name, m_szStopEvent)) {
    m_bActive = false;
    return true;
  }
  return false;
}

void ServerCharacterGeneratorZone_c::OnEnter(ServerObject_c* character) {
  const auto* rules = dynamic_cast<rpgCharacter_c*>(character);
  if (rules && rules->m_bPartyCharacter && m_bActive) Start();
}

void ServerCharacterGeneratorZone_c::OnSpawned(rpgCharacter_c* character) {
  if (character->m_pGenerator) return;  // a character made here is new: it has no generator yet
  character->m_pGenerator = this;
  // This reference goes with the link just set: the character points to the zone, so the zone must
  // stay alive as long as that link does.
  AddRef();
}

void ServerCharacterGeneratorZone_c::CharacterLeaves(ServerObject_c* character) {
  if (auto* rules = dynamic_cast<rpgCharacter_c*>(character)) OnCharacterGone(rules);
}

void ServerCharacterGeneratorZone_c::Alert(ServerObject_c* character, ServerObject_c* target) {
  AlertAll(dynamic_cast<rpgCharacter_c*>(character), dynamic_cast<rpgCharacter_c*>(target));
}

// Halfway up the local box: from -2 to 6 the characters are made at height 2.
float ServerCharacterGeneratorZone_c::SpawnHeight() const {
  return 0.5f * (m_LocalBox.min.y + m_LocalBox.max.y);
}

// With a radius of 40 the generator's square covers 6400 units, and a party character well inside
// it covers 1600 of them, so the presence is 0.25. With a radius of 10 the same character covers
// the whole square and gives 1.
float ServerCharacterGeneratorZone_c::Presence() const {
  const float square[4] = {m_fCentreX - m_fRadius, m_fCentreZ - m_fRadius, m_fCentreX + m_fRadius,
                           m_fCentreZ + m_fRadius};
  const float area = 4.0f * m_fRadius * m_fRadius;
  bool present = false;
  float largest = 0.0f;
  for (const ServerTriggerLink_t* link = m_pLinks; link; link = link->m_pNextOfZone) {
    const auto* character = dynamic_cast<const rpgCharacter_c*>(link->m_pCharacter);
    if (!character || !character->m_bPartyCharacter) continue;
    present = true;
    if (!m_bQuestVup) return 1.0f;
    const float x = character->m_Position.x, z = character->m_Position.z;
    const float around[4] = {x - kPresenceHalfSide, z - kPresenceHalfSide, x + kPresenceHalfSide,
                             z + kPresenceHalfSide};
    // The largest single overlap counts, not the sum, so a party standing together does not raise
    // the strength.
    largest = std::max(largest, ServerRectOverlapArea(around, square));
  }
  if (!present) return 0.0f;
  // A square of no area is covered by any party character inside the zone.
  if (!(area > 0.0f)) return 1.0f;
  return std::min(largest / area, 1.0f);
}

// Holds the number made so far to the faded share of the run. At a fade of 0.25, a run of 10 with
// 10 remaining wants 10 - 7.5, cut to 2; after two are made, 8 - 7.5 is cut to 0 and spawning
// pauses until the fade rises.
int32_t ServerCharacterGeneratorZone_c::DesiredCount(double clockSeconds) const {
  float fade = 1.0f;
  if (m_bHourFade && !(m_dFromHour == 0.0 && m_dToHour == 0.0)) {
    double hour = HourOf(clockSeconds);
    double middle = (m_dFromHour + m_dToHour) * 0.5;
    // For a window across midnight the plain average lies on the wrong side of the day: 20 to 4
    // averages 12, and adding 12 gives 24, which is midnight. The loops then move the hour to
    // within 12 of the middle, so 1 o'clock becomes 25.
    if (m_dFromHour > m_dToHour) middle += 12.0;
    while (hour < middle - 12.0) hour += 24.0;
    while (hour > middle + 12.0) hour -= 24.0;
    // Only the distance from the middle of the window counts, not the window's width. With a
    // middle of 24, a hold of 3 and a ramp setting of 1, hour 9 becomes 33: 9 away, 6 past the
    // hold, over a ramp of 8, which leaves a fade of 0.25.
    const double away = std::fabs(middle - hour) - m_fFadeHold;
    const double ramp = 12.0 - m_fFadeHold - m_fFadeRamp;
    // No room for a ramp: the fade is a step at the hold.
    const double part = ramp > 0.0 ? std::clamp(away / ramp, 0.0, 1.0) : (away > 0.0 ? 1.0 : 0.0);
    fade = static_cast<float>(1.0 - part);
  }
  fade *= m_fPresence;
  const double wanted = std::trunc(static_cast<double>(m_iRemaining) - (1.0 - fade) * m_iTotal);
  // A run of one would be cut to 0 at any fade below 1, since 1 - 0.4 is 0.6. From half strength
  // on it is therefore made whole.
  const int32_t least = m_iTotal == 1 && m_iRemaining > 0 && fade >= 0.5f ? 1 : 0;
  // The lower bound of -1 keeps a large negative number within the integer's range before the
  // cast; the outer maximum then makes the result at least 0.
  return std::max(static_cast<int32_t>(std::max(wanted, -1.0)), least);
}

void ServerCharacterGeneratorZone_c::QueueForUpdate(double timeStep) {
  if (!m_pWorld) return;
  // Tried again at each update, so a zone whose server had no script events at first gets its
  // handlers later. This stands before the active test because an inactive zone needs its start
  // handler to be switched on at all.
  if ((m_szStartEvent[0] && !m_pStartHandler) || (m_szStopEvent[0] && !m_pStopHandler))
    RegisterEvents(m_pWorld->m_pServer);
  if (!m_bActive) return;
  m_pWorld->QueueTrigger(this, timeStep);
  // Must precede the DesiredCount call below, which multiplies the fade by this stored value;
  // RunGenerator later uses the same measurement.
  m_fPresence = Presence();
  const GameServer_c* server = m_pWorld->m_pServer;
  if (m_iState == SERVER_GENERATOR_SPAWNING && server && DesiredCount(server->m_Clock.m_dTime) > 0)
    m_pWorld->QueueGenerator(this, timeStep);
}

// Lends TickGenerator the desired number as its remaining count, so the shared tick stops at the
// faded share. The number is worked out again here because the clock and the count may have
// changed since the zone was queued.
void ServerCharacterGeneratorZone_c::RunGenerator(double waited) {
  const GameServer_c* server = m_pWorld ? m_pWorld->m_pServer : nullptr;
  if (!server) return;
  const int32_t desired = DesiredCount(server->m_Clock.m_dTime);
  m_iDesired = desired;
  if (desired <= 0) return;
  const int32_t before = m_iRemaining;
  m_iRemaining = desired;
  const double from = m_dFromHour, to = m_dToHour;
  // The fade already weighed the hour.
  if (m_bHourFade) m_dFromHour = m_dToHour = 0.0;
  TickGenerator(waited);
  // The hours were lent to the tick as 0 so that WithinHours lets it pass; they must be put back,
  // as DesiredCount needs them for the next fade.
  m_dFromHour = from;
  m_dToHour = to;
  // Gives back what was held out of the tick: with 10 remaining and 4 desired, a tick that makes
  // one leaves 3, and adding 6 gives 9.
  m_iRemaining += before - desired;
  // The tick calls the run done once the lent share is used up. A generator that follows the
  // party's coverage still owes the rest, so it goes back to spawning and makes more when the
  // presence or the hour allows.
  if (m_bQuestVup && m_iState == SERVER_GENERATOR_DONE && m_iRemaining > 0) m_iState = SERVER_GENERATOR_SPAWNING;
}

// Event generator --------------------------------------------------------------------------------

ServerCharacterGeneratorEvent_c::ServerCharacterGeneratorEvent_c(const char* event, GameServer_c* server,
                                                                 int32_t world)
    : EventHandler_c(event), m_pServer(server), m_iWorld(world) {}

// Gives back the references OnSpawned took. The characters themselves live on if others hold them.
ServerCharacterGeneratorEvent_c::~ServerCharacterGeneratorEvent_c() {
  for (rpgCharacter_c* character : m_Spawned) character->Release();
  m_Spawned.Free();
}

ServerWorld_c* ServerCharacterGeneratorEvent_c::GeneratorWorld() const {
  // Found again by index each time: a world the game server no longer has is never touched.
  return m_pServer ? dynamic_cast<ServerWorld_c*>(m_pServer->GetWorld(m_iWorld)) : nullptr;
}

void ServerCharacterGeneratorEvent_c::Attach(ScriptSystem_c*) { FindServer(); }

void ServerCharacterGeneratorEvent_c::FindServer() {
  // A read generator's game server may be listed only once its game is read.
  EventManager_c* events = GetManager();
  for (int32_t id = 0; !m_pServer && events && id < GetGameServerCount(); ++id)
    if (auto* server = dynamic_cast<GameServer_c*>(GetGameServer(id));
        server && server->m_pScripts && server->m_pScripts->GetEventManager() == events)
      m_pServer = server;
}

// The server is looked for on each tick until it is found; after that FindServer's loop ends
// before its first step.
void ServerCharacterGeneratorEvent_c::Tick(double seconds) {
  FindServer();
  TickGenerator(seconds);
}

bool ServerCharacterGeneratorEvent_c::Run(const ScriptEvent_s&, const LuaFuncArgs_c*) {
  // Must come before Start: Count reads the players from the server and the size from its world.
  // Firing the event again during a run changes nothing, since Start acts only from idle.
  FindServer();
  Start();
  return true;
}

// No character links back to an event generator, so this reference is what keeps the listed
// pointers valid until the destructor releases them.
void ServerCharacterGeneratorEvent_c::OnSpawned(rpgCharacter_c* character) { character->AddRef(); }

void ServerCharacterGeneratorEvent_c::OnAllSpawned() {
  // Freed by its manager, after the walk that ticks it.
  if (EventManager_c* events = GetManager()) events->DeleteHandler(this);
}

// Making -----------------------------------------------------------------------------------------

ServerCharacterGenerator_c* ServerGeneratorCreate(GameServer_c* server, ServerWorld_c* world, int32_t index,
                                                  const NetMsgGeneratorCreateMap_t& report,
                                                  const char** refused) {
  const char* reason = nullptr;
  ServerCharacterGenerator_c* made = nullptr;
  if (!server || !world) {
    reason = "generator without a server world refused";
  } else if (report.m_bUseZone && (report.m_afAreaMin[0] > report.m_afAreaMax[0] ||
                                    report.m_afAreaMin[1] > report.m_afAreaMax[1] ||
                                    report.m_afAreaMin[2] > report.m_afAreaMax[2])) {
    reason = "generator with a box turned inside out refused";
  } else if (report.m_bUseZone) {
    auto* zone = new ServerCharacterGeneratorZone_c(ServerObjectBox(report.m_afAreaMin, report.m_afAreaMax));
    reason = zone->TakeSettings(report);
    if (reason) {
      // Released, not deleted, because a zone is reference counted; at this point neither the
      // world nor the script events know of it.
      zone->Release();
    } else {
      TakeName(zone->m_szStartEvent, report.m_szStartEvent);
      TakeName(zone->m_szStopEvent, report.m_szStopEvent);
      // A zone with no start event has nothing to switch it on, so it begins active. The names
      // must be in place here and before RegisterEvents, which reads them.
      zone->m_bActive = zone->m_szStartEvent[0] == '\0';
      zone->m_bHourFade = report.m_bTimeSmoothing != 0;
      zone->m_fFadeRamp = report.m_afTimeSmoothing[0];
      zone->m_fFadeHold = report.m_afTimeSmoothing[1];
      zone->m_iWorld = index;
      world->AddObject(static_cast<GameServerWorldObject_i*>(zone));
      zone->RegisterEvents(server);
      made = zone;
    }
  } else {
    char name[32];
    // An event generator listens to the report's start event only; its stop event and fade
    // settings are not read on this path.
    TakeName(name, report.m_szStartEvent);
    EventManager_c* events = server->m_pScripts ? server->m_pScripts->GetEventManager() : nullptr;
    if (!name[0]) {
      reason = "event generator without an event refused";
    } else if (!events) {
      reason = "event generator without script events refused";
    } else {
      auto* generator = new ServerCharacterGeneratorEvent_c(name, server, index);
      reason = generator->TakeSettings(report);
      if (reason) {
        // Still owned here, as it has not been added to the script events; once added, its manager
        // is the one that frees it.
        delete generator;
      } else {
        events->AddHandler(generator);
        generator->Attach(server->m_pScripts);
        made = generator;
      }
    }
  }
  // Written on success too, as null, so a caller's old reason does not remain.
  if (refused) *refused = reason;
  return made;
}
