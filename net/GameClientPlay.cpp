// GameClientPlay.cpp -- the game client's part in play: the frame's update with the replicate
// pass, the auto-save, pausing, the game state word, the actors' brains, the start record and the
// client script hooks.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "core/Clock.h"
#include "core/EventHandler.h"
#include "core/ModuleQrnConfig.h"
#include "core/ScriptSystem.h"
#include "net/ClientReplicate.h"
#include "net/GameClient.h"
#include "net/GameNetBrainsMessage.h"
#include "net/GameNetLobbyMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/NetLink.h"
#include "net/NetPacket.h"
#include "net/ReplicateBrains.h"
#include "net/SharedBlock.h"
#include "scene/LandLighting.h"
#include "scene/SceneCameraState.h"
#include "scene/SceneObject.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneWorld.h"

namespace {
// Frames drawn clean before an auto-save grabs its thumbnail.
constexpr int32_t kAutosaveCleanFrames = 10;
// The link mode of the in-process link, whose updates step at most 1/30 s.
constexpr int32_t kNetworkModeLocal = 1;
constexpr double kLocalUpdateStep = 1.0 / 30.0;
// The floor applies to the party's reported rest time, so with no hook to ask, a rest still lasts
// four hours.
constexpr int32_t kMinRestHours = 4;

// Counts the after-draw calls since the last trigger; file-wide, so one auto-save at a time can be
// waiting for its clean frames.
int32_t g_iAutosaveCalls = 0;
uint8_t g_abThumbnail[kThumbnailSize];

// The class "actor", or null while the world's classes are not registered.
SceneObjectClass_c* ActorClass() {
  // Looked up by name on every call and never cached, so the list below works before and after the
  // classes are registered; empty slots are skipped.
  for (int index = 0; index < ObjectClassRegistrator_c::kMaxClasses; ++index) {
    SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClassByIndex(index);
    if (objectClass && std::strcmp(objectClass->GetName(), "actor") == 0) return objectClass;
  }
  return nullptr;
}

// The actors of the current scene world in their list order, each with a reference held, and their
// client characters; with replicated only those this client owns and replicates.
struct ActorList_t {
  // Entry i of both arrays belongs to the same actor; the reference held in m_Objects covers its
  // character's entry as well.
  GrowArray_T<SceneObject_c*, 32> m_Objects;
  GrowArray_T<ReplicateCharacter_i*, 32> m_Characters;

  // A missing world, class or hook leaves both arrays empty, which callers see as nothing to send.
  explicit ActorList_t(bool replicated) {
    SceneObjectClass_c* actors = ActorClass();
    if (!g_pSceneWorld || !actors || !g_GameClientHooks.m_pfnActorCharacter) return;
    for (QLink_T<0>* link = g_pSceneWorld->m_apClassLists[actors->m_iIndex]; link; link = link->m_pNext) {
      SceneObject_c* object = SceneObjectFromClassLink(link);
      ReplicateCharacter_i* character = g_GameClientHooks.m_pfnActorCharacter(object, replicated);
      // Skipped before the reference is taken, so the arrays stay in step and the destructor
      // releases exactly what was added.
      if (!character) continue;
      object->AddRef();
      m_Objects.Push(object);
      m_Characters.Push(character);
    }
  }
  ~ActorList_t() {
    for (SceneObject_c* object : m_Objects) object->Release();
  }
};
}  // namespace

void GameClient_c::Update(double dt) {
  // Until the link can take a full packet the whole frame is skipped, so the clock, the scripts
  // and the auto-save timer stand still too, and that frame's dt is not made up later.
  if (m_iConnectionState != GAME_CLIENT_LOGGED_IN || !g_pSceneWorld ||
      !(m_iGameState & kGameStateReplicates) || !g_pNetClient || !g_pNetClient->CanSend(kNetMaxPacketSize))
    return;
  // While travelling, a hook that returns true uses up the frame: nothing below runs. It gets dt
  // before the local limit is applied.
  if (m_iGameState == GAME_STATE_TRAVEL && g_GameClientHooks.m_pfnTravelStep &&
      g_GameClientHooks.m_pfnTravelStep(dt))
    return;
  // On the in-process link a 0.1 s frame counts as about 0.033 s for everything below, so a long
  // stall cannot make the clock or the scripts jump.
  if (NetworkGetMode() == kNetworkModeLocal) dt = std::min(dt, kLocalUpdateStep);
  m_Clock.Update(dt);
  // The parameters are copied, given the new hour and set again as a whole, which leaves the other
  // lighting values as they were.
  LandLighting_c lighting = *LandLightingGetParams();
  lighting.m_fHour = m_Clock.GetHourOfDay();
  LandLightingSetParams(&lighting, true);
  if (m_pScripts) m_pScripts->Update(dt);
  m_Start.m_dRemaining = std::max(0.0, m_Start.m_dRemaining - dt);
  // When a condition fails the auto-save timer keeps its value and goes on from there; only
  // switching the setting off clears it.
  if ((m_iGameState & GAME_STATE_PLAYING) && !SceneCameraIsAnyActive() &&
      g_GameClientHooks.m_pfnAutosaveAllowed && g_GameClientHooks.m_pfnAutosaveAllowed())
    m_Autosave.Update(dt);
  SendReplicates();
  // A replicate that counted its tenth error has ended the connection.
  if (g_pNetClient) g_pNetClient->Flush();
}

void GameClient_c::SendReplicates() {
  const double now = TimeGetSeconds();
  // The wait is two thirds of the latency, so 0.15 s gives a pass every 0.1 s; it is worked out
  // afresh on each call and follows the link as it changes.
  m_dReplicateInterval = g_pNetClient->GetLatency(now) * 2.0 / 3.0;
  if (now - m_dLastReplicateTime < m_dReplicateInterval) return;
  // Stored before anything is built, so a pass that finds no changes still waits out the full
  // interval.
  m_dLastReplicateTime = now;
  // One list serves both passes, and its references last until the function returns.
  const ActorList_t actors(true);
  // The volatile fields first, then the remaining changes.
  for (const bool full : {false, true}) {
    ClientReplicateChar_c replicate(full);
    for (ReplicateCharacter_i* character : actors.m_Characters)
      if (character->GetReplicatePriority() > 0) ReplicateAddEntry(&replicate, character);
    if (replicate.Build() > 0) SendReplicate(&replicate);
    // Sending can end the connection, and then the second pass must not run.
    if (m_iConnectionState != GAME_CLIENT_LOGGED_IN) return;
  }
}

void AutosaveManager_c::Update(double dt) {
  // Time gathered so far is dropped, so switching the setting back on starts a full wait.
  if (!g_EngineSettings.m_bClAutoSave) {
    m_dTimer = 0.0;
    return;
  }
  m_dTimer += dt;
  if (m_dTimer < g_EngineSettings.m_fClAutoSaveTime) return;
  Trigger();
  m_dTimer = 0.0;
}

// Only arms the save: the position is copied now because the message goes out some frames later,
// when the party may have moved on.
void AutosaveManager_c::Trigger() {
  std::copy(std::begin(m_afPosition), std::end(m_afPosition), m_afSavePosition);
  m_bPlaceParty = false;
  g_iAutosaveCalls = 0;
  if (g_GameClientHooks.m_pfnSetAfterDrawCallback) g_GameClientHooks.m_pfnSetAfterDrawCallback(AutosaveRun);
}

// Runs after each drawn frame while installed. Calls 1 to 10 return at once and the 11th saves;
// the callback is removed first, so one trigger gives one save.
void AutosaveRun() {
  if (++g_iAutosaveCalls <= kAutosaveCleanFrames) return;
  g_iAutosaveCalls = 0;
  if (g_GameClientHooks.m_pfnSetAfterDrawCallback) g_GameClientHooks.m_pfnSetAfterDrawCallback(nullptr);
  ProfileSaveSend(false);
}

void ProfileSaveSend(bool quickSave) {
  GameClient_c* client = g_pGameClient;
  if (!client) return;
  if (g_GameClientHooks.m_pfnSendClientState) g_GameClientHooks.m_pfnSendClientState();
  const bool thumbnail =
      g_GameClientHooks.m_pfnGrabThumbnail &&
      g_GameClientHooks.m_pfnGrabThumbnail(g_abThumbnail, kThumbnailWidth, kThumbnailHeight);
  // Without a thumbnail the message carries serial 0 and length 0, and its thumbnail flag is
  // false.
  const SharedBlockRef_t block =
      thumbnail ? SharedBlockPublish(SHARED_BLOCK_CLIENT_THUMBNAIL, g_abThumbnail, kThumbnailSize)
                : SharedBlockRef_t{0, 0};
  const AutosaveManager_c& autosave = client->m_Autosave;
  // The position is the one Trigger stored, not the current one; a quick save sends the
  // place-party flag as 0 whatever the manager holds.
  NetMsgProfileAutosave_t message = {
      NET_MSG_PROFILE_AUTOSAVE,
      {autosave.m_afSavePosition[0], autosave.m_afSavePosition[1], autosave.m_afSavePosition[2]},
      static_cast<uint8_t>(quickSave ? 0 : autosave.m_bPlaceParty),
      thumbnail,
      quickSave,
      block.m_iSerial,
      block.m_iLength};
  client->SendMessage(&message);
  // Play waits for the server's answer, which ends this pause.
  if (g_GameClientHooks.m_pfnBeginSavePause) g_GameClientHooks.m_pfnBeginSavePause();
  ++client->m_iPauseCount;
}

// True resumes and false pauses. The count is not held at zero, so each resume must answer an
// earlier pause: two pauses and one resume leave 1.
void GameClient_c::RequestPause(bool resume) {
  if (g_GameClientHooks.m_pfnPauseGame) g_GameClientHooks.m_pfnPauseGame(resume);
  NetMsgFlag_t message = {NET_MSG_GAME_ACTIVATE, resume};
  SendMessage(&message);
  m_iPauseCount += resume ? -1 : 1;
}

void SetClientGameState(int32_t state) {
  GameClient_c* client = g_pGameClient;
  if (!client) return;
  const int32_t old = client->m_iGameState;
  // Both checks look at the state being left, so setting the same state again sends nothing.
  // Leaving loading pauses the server, and leaving the started state lifts that pause.
  if (old == GAME_STATE_LOADING && state != GAME_STATE_LOADING) {
    NetMsgFlag_t pause = {NET_MSG_GAME_PAUSE, true};
    client->SendMessage(&pause);
    if (g_GameClientHooks.m_pfnSetFadeTime) g_GameClientHooks.m_pfnSetFadeTime(0.2);
  }
  if (old == GAME_STATE_STARTED && state != GAME_STATE_STARTED) {
    if (g_GameClientHooks.m_pfnBeginPlay) g_GameClientHooks.m_pfnBeginPlay();
    NetMsgFlag_t resume = {NET_MSG_GAME_PAUSE, false};
    client->SendMessage(&resume);
    if (client->m_pScripts) {
      // The event is named after the map: "harbor" raises "harbor_start".
      String256_c event(g_GameClientHooks.m_pfnCurrentMapName ? g_GameClientHooks.m_pfnCurrentMapName() : "");
      event += "_start";
      client->m_pScripts->HandleEvent(ScriptEventMake(event.Get(), kScriptEventKind), nullptr);
    }
  }
  // Stored last, so the hooks and script handlers above still find the old state in the client.
  client->m_iGameState = state;
}

void SendActorBrains() {
  GameClient_c* client = g_pGameClient;
  if (!client) return;
  // Takes every actor the hook gives a character for, not just those this client replicates.
  const ActorList_t actors(false);
  if (actors.m_Characters.Count() == 0) return;
  ClientReplicateCharBehaviors_c replicate;
  for (ReplicateCharacter_i* character : actors.m_Characters) replicate.AppendEntry(character, 0);
  replicate.Build();
  // Published before the message is made, because the message carries only the serial and length
  // that publishing returns.
  const ReplicateBrainsRef_t brains = ReplicateBrainsPublish(REPLICATE_BRAINS_CLIENT, &replicate);
  NetMsgBrains_t message = {NET_MSG_BRAINS, brains.m_iSerial, brains.m_iLength};
  client->SendMessage(&message);
}

void GameClient_c::SetStartInfo(const char* text, double time) {
  m_Start.m_szText = text ? text : "";
  m_Start.m_dDuration = time;
  // Starts at the full duration; Update counts it down and stops it at 0.
  m_Start.m_dRemaining = time;
  if (g_GameClientHooks.m_pfnPrepareScripts) g_GameClientHooks.m_pfnPrepareScripts(m_pScripts);
}

void GameClient_c::Dig(const char* name) {
  if (name && g_GameClientHooks.m_pfnDigCharacter) g_GameClientHooks.m_pfnDigCharacter(name);
}

void GameClient_c::DigOut(const char* name, const float* position) {
  if (name && position && g_GameClientHooks.m_pfnDigOutCharacter)
    g_GameClientHooks.m_pfnDigOutCharacter(name, position);
}

void GameClient_c::Rest() {
  if (g_GameClientHooks.m_pfnScreenFade) g_GameClientHooks.m_pfnScreenFade(0.5, 2.0, 0.5);
  const double hours = g_GameClientHooks.m_pfnPartyRestTime ? g_GameClientHooks.m_pfnPartyRestTime() : 0.0;
  // A rest time past what the message holds rests as long as it can.
  const double rest =
      std::min(std::ceil(std::max(static_cast<double>(kMinRestHours), hours)), double{INT32_MAX});
  NetMsgRest_t message = {NET_MSG_REST, static_cast<int32_t>(rest), false};
  SendMessage(&message);
}
