// GameLinks.cpp -- the game's modules named to the layers below that depend on them.
#include "game/GameLinks.h"

#include "HXParticles/SceneFxTemplate.h"
#include "ai/AILinks.h"
#include "ai/Behavior.h"
#include "characters/AIScheduler.h"
#include "characters/CharacterBrain.h"
#include "game/Game.h"
#include "game/InGameMenu.h"
#include "game/Application.h"
#include "game/ModuleGameTimeTrackers.h"
#include "game/LoadingScreen.h"
#include "game/AppPhase.h"
#include "game/MenuChoices.h"
#include "game/MenuFrameSet.h"
#include "game/ModuleRpg.h"
#include "game/OptionsScreens.h"
#include "game/PlayScreenPanels.h"
#include "gameui/Credits.h"
#include "gameui/GameControls.h"
#include "gameui/GamePause.h"
#include "gameui/JournalWindow.h"
#include "gameui/GameProcess.h"
#include "gameui/InputBlock.h"
#include "gameui/ItemLabels.h"
#include "gameui/ModuleUI.h"
#include "gameui/PlayScreen.h"
#include "gameui/RestWindow.h"
#include "gameui/ServerMessage.h"
#include "game/AppSession.h"
#include "level/LandRoute.h"
#include "level/LevelBuild.h"
#include "level/LevelLinks.h"
#include "characters/ObjectIdTables.h"
#include "objects/ObjectLinks.h"
#include "objects/hxItem.h"
#include "scripting/ClientScriptSystem.h"
#include "net/GameClient.h"
#include "net/ModuleClient.h"
#include "net/ModuleServer.h"
#include "scene/SceneModuleLinks.h"
#include "spells/ModuleRpgServer.h"
#include "spells/hxSpell.h"
#include "ui/ModuleFont.h"

void GameLinksInstall() {
  // The client module starts after the rules: a client's first message may name a rules table.
  g_pfnClientRulesModule = [] { return static_cast<Module_c*>(GetModuleRpg()); };
  // The server module starts after the server's rules: its worlds cast through the spell table.
  g_pfnServerRulesModule = [] { return static_cast<Module_c*>(GetModuleRpgServer()); };
  // The debug drawing writes its labels with the interface's font.
  g_SceneModuleLinks.m_pfnFontModule = [] { return static_cast<Module_c*>(GetModuleFont()); };
  // The characters' AI: the queues served each frame, the brain prototypes by id, the characters
  // by id and the owners of items their senses look for.
  g_pfnClientRegisterAIScheduler = AISchedulerRegister;
  AIInstallCharacterLinks();
  g_CharacterBrainLinks.m_pfnFindCharacter = [](int32_t id) {
    return id == -1 ? nullptr
                    : static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(id)));
  };
  g_CharacterBrainLinks.m_pfnItemOwnerId = [](SceneObject_c* item) {
    const hxItem_c* held = dynamic_cast<const hxItem_c*>(item);
    return held ? held->m_iOwnerId : -1;
  };
  CharacterLinksInstall();
  // The lit or pointed-at items the scene draws on the ground get their names over them.
  g_ObjectLinks.m_pfnShowItemLabel = ItemLabelsItemDrawn;
  // The Mullog turns to the middle of the land the level script built.
  g_ObjectLinks.m_pfnLandSize = LandSize;
  // The interface's module makes the menus and the in-game windows as it starts.
  g_pfnCreateMenuFrames = [] { MenuFrameSetCreate(); };
  g_pfnCreateInGameMenu = InGameWindowsCreate;
  // The game windows' close buttons close the play screen's open panel.
  g_pfnPlayScreenClosePanel = CloseOpenPanel;
  PlayScreenLinksInstall();
  // The screen fades back after a rest through the time trackers.
  g_pfnBackgroundFadeLater = AddBackgroundFade;
  // An automatic pause's notice is worded as the game options name its reason.
  g_pfnAutoPauseText = OptionsGameAutoPauseText;
  g_pfnServerMessageEndGame = [] { AppEndSession(false); };
  g_GamePauseLinks.m_pfnTimedBlocksIdle = TimeTrackerBlocksIdle;
  // The sounds loaded as a game starts report in the loading screen's last pass.
  g_UIStartLinks.m_pfnSetProgressStep = [](float step) { LoadingProgressSetStep(kLoadingPasses - 1, step); };
  g_UIStartLinks.m_pfnProgressReport = [] { UIMenu_c::LoadingRender(kLoadingPasses - 1); };
  // The credits play the interface's music and lead back into the menus.
  g_UICreditsLinks.m_pfnPlayMusic = PlayMenuMusic;
  g_UICreditsLinks.m_pfnEnterMenuMode = EnterMenuMode;
  g_GamePauseLinks.m_pfnGameOver = [] { return GetApplication() && GetApplication()->IsGameOver(); };
  // Each effect of a level's generation is a step of the loading screen's first pass.
  g_LevelLinks.m_pfnLoadingSetStep = LoadingProgressSetStep;
  g_LevelLinks.m_pfnLoadingRender = UIMenu_c::LoadingRender;
  // The level's camera sequences take the controls and the play screen and give them back.
  g_LevelLinks.m_pfnGamePause = GamePause;
  g_LevelLinks.m_pfnSetInputBlock = [](bool raise) { SetInputBlock(raise); };
  g_LevelLinks.m_pfnInputBlockCount = InputBlockCount;
  g_LevelLinks.m_pfnSetControlsSequence = [](bool on) { g_Controls.m_bCameraSequence = on ? 1 : 0; };
  g_LevelLinks.m_pfnPlayScreenSequenceBegin = PlayScreenCameraSequenceBegin;
  g_LevelLinks.m_pfnPlayScreenSequenceEnd = PlayScreenCameraSequenceEnd;
  g_LevelLinks.m_pfnSetPortalInfo = [](const char* name, const D3DXVECTOR4& minimum,
                                       const D3DXVECTOR4& maximum, SceneStaticMesh_c* lock) {
    if (Game_c* game = GetGame()) game->SetPortalInfo(name, minimum, maximum, lock);
  };
  // The brains walk the routes the level's script laid out.
  g_AILinks.m_pfnRouteFind = LandRouteFind;
  g_AILinks.m_pfnRouteNearestNode = LandRouteNearestCell;
  g_AILinks.m_pfnRouteNodeCount = LandRoutePointCount;
  g_AILinks.m_pfnRouteNode = LandRoutePointAt;
  g_AILinks.m_pfnRouteRingNode = RouteRingNode;
  // The brain scripts' words define brains in the client script system's record.
  g_AILinks.m_pfnDefinitionState = ClientScriptDefinitionState;
  // The scripted brains ask the client's script system for their next states.
  g_AILinks.m_pfnClientScripts = [] { return g_pGameClient ? g_pGameClient->m_pScripts : nullptr; };
  // A brain's script events go up to the server through the client's script system.
  g_AILinks.m_pfnGenerateEvent = [](const char* name, const LuaFuncArgs_c* arguments) {
    auto* scripts = dynamic_cast<ClientScriptSystem_c*>(g_pGameClient ? g_pGameClient->m_pScripts : nullptr);
    return scripts && scripts->GenerateEvent(name, arguments);
  };
  // The untagged effects prepared as the game starts are the steps of its third pass.
  FxSetProgressCallbacks(
      [](int count) { LoadingProgressSetStep(2, count > 0 ? 1.0f / static_cast<float>(count) : 0.0f); },
      [] { UIMenu_c::LoadingRender(2); });
  // The role-playing data reads the spells' information through the spell table.
  RpgSpellLinksInstall();
}

void PlayScreenLinksInstall() {
  g_PlayScreenLinks.m_pfnShowExitGame = ShowExitGame;
  g_PlayScreenLinks.m_pfnHideExitGame = HideExitGame;
  g_PlayScreenLinks.m_pfnOpenFromMenu = InGameMenuOpen;
  g_PlayScreenLinks.m_pfnCloseLoadList = CloseLoadListAndMenu;
  g_PlayScreenLinks.m_pfnGameOverShow = GameOverWindowShow;
}
