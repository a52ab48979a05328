// ClientLinks.cpp -- the game client's hooks into the game.
#include "game/ClientLinks.h"

#include <cstdio>

#include "HXRender/rmode_capture.h"
#include "ai/Behavior.h"
#include "ai/ClientVariables.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/ScriptSystem.h"
#include "core/Serializer.h"
#include "game/AfterDrawing.h"
#include "game/AppPhase.h"
#include "game/Application.h"
#include "game/Game.h"
#include "game/MapLoading.h"
#include "game/AmbienceController.h"
#include "game/ModuleGameTimeTrackers.h"
#include "game/MenuChoices.h"
#include "game/LoadingScreen.h"
#include "game/MenuFrameSet.h"
#include "characters/ObjectIdTables.h"
#include "gameui/BackgroundFader.h"
#include "level/GameCamera.h"
#include "gameui/FloatingText.h"
#include "gameui/GameWindows.h"
#include "gameui/InputBlock.h"
#include "gameui/Localize.h"
#include "gameui/MessageBox.h"
#include "gameui/PlayScreen.h"
#include "gameui/ServerMessage.h"
#include "net/GameClient.h"
#include "net/GameNetTypes.h"
#include "net/ReplicateObjects.h"
#include "objects/hxContainer.h"
#include "objects/hxItem.h"
#include "objects/hxMover.h"
#include "rpg/rpgClientItem.h"
#include "scene/SceneMeshObject.h"
#include "scripting/ClientScriptSystem.h"
#include "scripting/ScriptLinks.h"
#include "spells/hxSpell.h"
#include "ui/UIMousePointer.h"

namespace {
// The cursor of a wait.
constexpr int32_t kCursorWait = 11;
// The loading music fades out as play begins.
constexpr double kLoadingMusicFade = 0.4;

void ShowDisconnected() {
  GetCommonMessageBox()->Show("Server", LocalizeUIText("net_disconnect").Get(), [](int32_t) {
    // Back to the main menu.
    if (GetApplication()) GetApplication()->LeaveGame();
    EnterMenuMode(true);
  });
}

void ShowLogoutReason(int32_t reason) {
  // The server logged the client out already: the box alone.
  ShowServerMessageBox(reason);
}

bool TravelStep(double dt) { return GetGame() && GetGame()->TravelStep(dt); }

bool AutosaveAllowed() {
  const Game_c* game = GetGame();
  const MenuFrameSet_c* menus = GetMenuFrameSet();
  return game && GamePauseCount() == 0 && GetPlayScreen() && !game->IsGameOverCountdownRunning() &&
         TimeTrackerBlocksIdle() && !(menus && menus->m_bFadeFrameShown);
}

void PauseGame(bool resume) {
  const bool changed = GetGame() && GetGame()->Pause(resume);
  if (changed || !resume) SetInputBlock(!resume);
  if (!resume) DragDropCancel();
}

void BeginSavePause() {
  if (Game_c* game = GetGame()) {
    game->Pause(false);
    ++game->m_iSavePauses;
  }
  SetInputBlock(true);
  if (g_GameClientHooks.m_pfnSelectCursor) g_GameClientHooks.m_pfnSelectCursor(kCursorWait);
  DragDropCancel();
  if (GetMenuFrameSet()) GetMenuFrameSet()->m_bSavingShown = true;
}

// Lowers only what a save raised: a pause of the window's activation stays.
void EndSavePause() {
  Game_c* game = GetGame();
  if (!game || game->m_iSavePauses <= 0) return;
  --game->m_iSavePauses;
  game->Pause(true);
}

// The game left its loading state: the loading screen becomes ready after its countdown.
void LoadingDone(double fadeTime) {
  AppSetFadeTime(fadeTime);
  if (MenuFrameSet_c* menus = GetMenuFrameSet())
    if (menus->m_pLoading) menus->m_pLoading->SetReady(true);
}

void BeginPlay() {
  if (MenuFrameSet_c* menus = GetMenuFrameSet())
    if (menus->m_pLoading) menus->m_pLoading->ShowLoading(false);
  AppEnterGamePhase();
  MenuMusicFadeOut(kLoadingMusicFade);
  FadeInGameSounds();
  // The map's music and ambience begin with play.
  if (AmbienceController_c* ambience = GetAmbienceController()) ambience->m_bStarted = 1;
  if (UIPlayScreen_c* screen = GetPlayScreen()) {
    screen->m_bVisible = true;
    screen->SetHudVisible(true);
    screen->HideOpenWindow();
    const int32_t state = screen->m_iWindowState;
    if (state != PLAYSCREEN_GAME && state != 2 && state != PLAYSCREEN_MENU) {
      screen->m_iWindowState = PLAYSCREEN_GAME;
      screen->AnchorHudPanels(true);
      MinimapWidgetShow(true);
      ClockWidgetShow(true);
    }
  }
  FloatingTextsShow(true);
  ApplyPlayerCameraSettings();
  // The fade frame covers the first moments of play, opaque at once.
  if (UIBackgroundFader_c* fader = GetBackgroundFader()) fader->FadeTo(255, 0.0);
  if (MenuFrameSet_c* menus = GetMenuFrameSet()) {
    menus->m_bFadeFrameShown = true;
    menus->m_fFadeOpacity = 1.0f;
  }
  // The background fader fades out over 2 s, 3 s into play.
  AddBackgroundFade(0, 2.0, 3.0, false);
}

// The dialogues' floating text: its colour and the three values of its float.
void ShowDialogText(const char* text) {
  FloatingTextRequest_t request;
  FloatingTextInit(&request);
  std::snprintf(request.m_szText, sizeof(request.m_szText), "%s", text);
  // A line of the chat, nobody's.
  request.m_iKind = FLOATING_CHAT;
  request.m_iOwnerId = -1;
  request.m_uColour = 0xFF55AAFFu;
  request.m_fFadeIn = 0.3f;
  request.m_fFadeOut = 0.5f;
  request.m_fDisplayTime = 10.0f;
  ShowFloatingText(&request);
}

// A script's log text: where the dialogues' text floats, in the floating text's own colour.
void ShowLogText(const char* text) {
  FloatingTextRequest_t request;
  FloatingTextInit(&request);
  std::snprintf(request.m_szText, sizeof(request.m_szText), "%s", text);
  request.m_iKind = FLOATING_CHAT;
  request.m_iOwnerId = -1;
  request.m_fFadeIn = 0.3f;
  request.m_fFadeOut = 0.5f;
  request.m_fDisplayTime = 10.0f;
  ShowFloatingText(&request);
}

// Every dialogue of the client's scripts goes.
void ClearDialogs() {
  auto* scripts = g_pGameClient ? dynamic_cast<ClientScriptSystem_c*>(g_pGameClient->m_pScripts) : nullptr;
  if (scripts) scripts->m_Dialogs.Clear();
}

const char* CurrentMapName() { return GetGame() ? GetGame()->m_szMapName.Get() : ""; }

bool GrabThumbnail(uint8_t* pixels, int32_t width, int32_t height) {
  return RenderCopyBackBuffer(pixels, width, height);
}

// A game starts: the brain sets and client variables of the last game go, and the client scripts
// of the list run in the client's script system.
void PrepareScripts(ScriptSystem_c* scripts) {
  BrainSetsClear();
  ClientVariablesClear();
  if (scripts) scripts->RunFileList("scriptlist_client.csv");
}

// The replicate readers find characters in the client's character table, which holds NPC_c
// objects, and items in its item table, whose items carry their role-playing data when the items
// table made them.
class ClientObjects_c : public ReplicateClientObjects_i {
 public:
  ReplicateCharacter_i* FindCharacter(uint32_t id) override {
    return static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, id));
  }
  ReplicateItem_i* FindItem(uint32_t id) override {
    return dynamic_cast<rpgClientItem_c*>(static_cast<hxItem_c*>(ObjectIdFind(OBJECT_IDS_ITEMS, id)));
  }
};

ClientObjects_c g_ClientObjects;

// An object a saved game's id table names, as the class its kind holds.
template <typename T>
void* ObjectIdCastAs(void* object, const SerializerClass_t* objectClass) {
  return SerializerAs<T>(object, objectClass);
}

ReplicateCharacter_i* ActorCharacter(SceneObject_c* actor, bool replicated) {
  NPC_c* character = dynamic_cast<NPC_c*>(actor);
  if (!character || (replicated && (!character->IsOwner() || character->m_bExcluded))) return nullptr;
  return character;
}
}  // namespace

void GameShowLinksInstall() {
  g_ScriptLinks.m_pfnCameraTrackCreate = [](const char* name, const char* track,
                                            int32_t mode) -> SceneCameraTrack_c* {
    return new hxCameraTrack_c(name, track, mode);
  };
  g_ScriptLinks.m_pfnCameraTrackSetLookAt = [](SceneCameraTrack_c* camera, const char* name) {
    if (auto* track = dynamic_cast<hxCameraTrack_c*>(camera))
      std::snprintf(track->m_szLookAt, sizeof(track->m_szLookAt), "%s", name ? name : "");
  };
  g_ScriptLinks.m_pfnCameraTrackSetFlags = [](SceneCameraTrack_c* camera, bool pause, bool bars) {
    if (auto* track = dynamic_cast<hxCameraTrack_c*>(camera)) {
      track->m_bPauseGame = pause;
      track->m_bCinemaBars = bars;
    }
  };
  g_ScriptLinks.m_pfnControlSwitch = AddControlSwitch;
  g_ScriptLinks.m_pfnWatchCharacter = AddWatch;
}

void GameClientLinksInstall() {
  ClientVariablesInit();
  GameClientHooks_t& hooks = g_GameClientHooks;
  hooks.m_pfnShowDisconnected = ShowDisconnected;
  hooks.m_pfnShowServerMessage = ShowLogoutReason;
  hooks.m_pfnRefreshInventory = UIInventoryRefresh;
  hooks.m_pfnTravelStep = TravelStep;
  hooks.m_pfnAutosaveAllowed = AutosaveAllowed;
  hooks.m_pfnPauseGame = PauseGame;
  hooks.m_pfnBeginSavePause = BeginSavePause;
  hooks.m_pfnEndSavePause = EndSavePause;
  hooks.m_pfnSetFadeTime = LoadingDone;
  hooks.m_pfnBeginPlay = BeginPlay;
  hooks.m_pfnCurrentMapName = CurrentMapName;
  hooks.m_pfnScreenFade = AddScreenFade;
  hooks.m_pfnActorCharacter = ActorCharacter;
  hooks.m_pfnGrabThumbnail = GrabThumbnail;
  hooks.m_pfnSetAfterDrawCallback = AppSetAfterDrawCallback;
  hooks.m_pfnCreateScriptSystem = ClientScriptSystemCreate;
  hooks.m_pfnPrepareScripts = PrepareScripts;
  hooks.m_pfnTransferObjectIds = SerializeObjectIdTables;
  hooks.m_pfnPartyRestTime = PartyRestTime;
  g_pfnClientScriptMapChange = SendBeforeNavigate;
  g_apfnObjectIdCasts[OBJECT_IDS_ITEMS] = ObjectIdCastAs<hxItem_c>;
  g_apfnObjectIdCasts[OBJECT_IDS_PROJECTILES] = ObjectIdCastAs<hxProjectile_c>;
  g_apfnObjectIdCasts[OBJECT_IDS_ATTACHED_CASTS] = ObjectIdCastAs<hxAttachedCast_c>;
  g_apfnObjectIdCasts[OBJECT_IDS_CONTAINERS] = ObjectIdCastAs<hxContainer_c>;
  // Levers have no class of their own yet: the scene meshes of the class "hx_lever".
  g_apfnObjectIdCasts[OBJECT_IDS_LEVERS] = ObjectIdCastAs<SceneStaticMesh_c>;
  g_apfnObjectIdCasts[OBJECT_IDS_MOVERS] = ObjectIdCastAs<hxMover_c>;
  hooks.m_pfnSelectCursor = MouseCursorSelect;
  hooks.m_pfnShowText = ShowDialogText;
  hooks.m_pfnShowLogText = ShowLogText;
  hooks.m_pfnClearDialogs = ClearDialogs;
  ReplicateSetClientObjects(&g_ClientObjects);
  GameShowLinksInstall();
}
