// ModuleUI.cpp -- the user-interface module's start and stop: the mouse pointer, the cursor hook of
// the main window and the interface's windows.
#include "gameui/ModuleUI.h"
#include "gameui/EquipmentDoll.h"
#include "gameui/InventoryWindow.h"
#include "gameui/PerkMenu.h"
#include "gameui/SpellBook.h"
#include "gameui/StatsWindow.h"

#include "characters/CharacterLinks.h"
#include "core/Clock.h"
#include "core/LinkList.h"
#include "core/WinEntry.h"
#include "gameui/BackgroundFader.h"
#include "gameui/Credits.h"
#include "gameui/DialogWindow.h"
#include "gameui/GameControls.h"
#include "gameui/GameMap.h"
#include "gameui/ItemLabels.h"
#include "gameui/GamePause.h"
#include "gameui/FloatingText.h"
#include "gameui/JournalWindow.h"
#include "gameui/MessageBox.h"
#include "gameui/MiniHealthBar.h"
#include "gameui/NotifyerWindow.h"
#include "gameui/PlayScreen.h"
#include "gameui/PlayScreenHud.h"
#include "gameui/RestWindow.h"
#include "gameui/Tooltip.h"
#include "gameui/TransferBox.h"
#include "gameui/TradingWindows.h"
#include "gameui/TutorialTip.h"
#include "gameui/UIFrame.h"
#include "gameui/UITables.h"
#include "gameui/UIUserInput.h"
#include "rpg/ItemMeshPreload.h"
#include "rpg/QuestTables.h"
#include "rpg/rpgItemTable.h"
#include "sound/SoundPreload.h"
#include "ui/FrameEngine.h"
#include "ui/ModuleFrames.h"
#include "ui/UIMousePointer.h"

void (*g_pfnCreateMenuFrames)() = nullptr;
void (*g_pfnQuickLoad)() = nullptr;
void (*g_pfnCreateInGameMenu)() = nullptr;
UIStartLinks_s g_UIStartLinks = {};

namespace {
ModuleUI_c g_ModuleUI;
bool g_bJournalChanged = false;
int32_t g_iCurrentQuest = -1;
const Link_c kLinks[] = {LINK_ENTRY(g_pfnCreateMenuFrames), LINK_ENTRY(g_pfnQuickLoad),
                         LINK_ENTRY(g_pfnCreateInGameMenu), LINK_ENTRY(g_UIStartLinks.m_pfnSetProgressStep),
                         LINK_ENTRY(g_UIStartLinks.m_pfnProgressReport), LINK_ENTRY(g_UICreditsLinks.m_pfnPlayMusic),
                         LINK_ENTRY(g_UICreditsLinks.m_pfnEnterMenuMode), LINK_ENTRY(g_pfnPlayScreenClosePanel),
                         LINK_ENTRY(g_pfnBackgroundFadeLater), LINK_ENTRY(g_PlayScreenLinks.m_pfnShowExitGame),
                         LINK_ENTRY(g_PlayScreenLinks.m_pfnHideExitGame), LINK_ENTRY(g_PlayScreenLinks.m_pfnOpenFromMenu),
                         LINK_ENTRY(g_PlayScreenLinks.m_pfnCloseLoadList), LINK_ENTRY(g_PlayScreenLinks.m_pfnGameOverShow)};
}  // namespace

ModuleUI_c* GetModuleUI() { return &g_ModuleUI; }

int32_t UICurrentQuest() { return g_iCurrentQuest; }
void UISetCurrentQuest(int32_t quest) { g_iCurrentQuest = quest < 0 ? -1 : quest; }

bool UIJournalChanged() { return g_bJournalChanged; }
void UISetJournalChanged(bool changed) { g_bJournalChanged = changed; }

bool UITrackQuest(int32_t quest) {
  const QuestName_t* name = quest >= 0 ? QuestNameFindByIndex(quest) : nullptr;
  UIPlayScreenHud_c* hud = GetPlayScreenHud();
  UISetCurrentQuest(name ? quest : -1);
  if (hud) {
    if (name)
      hud->m_Navigator.SetQuestTarget(name->m_szName.Get());
    else
      hud->m_Navigator.SetTarget(nullptr);
  }
  return name != nullptr;
}

Module_c** ModuleUI_c::GetDependencies() {
  static Module_c* dependencies[] = {GetModuleFrames(), nullptr};
  return dependencies;
}

bool ModuleUI_c::Init() {
  FramesTableInit();
  // Replaces the AI module's plain object with the one that caches the mouse per frame.
  CreateUserInput();
  UILocalizationTableInit();
  UITooltipTableInit();
  UIFontTableInit();
  FloatingTextsCreate();
  g_pUIMousePointer = new UIMousePointer_t("mqcursor");
  // The windows built now leave their pictures unloaded until the resource pass of their type.
  FramesSetDeferLoading(true);
  BackgroundFaderCreate();
  // The play screen lives from the start to the stop, as the menus do: the windows of a game
  // reach it from the first game on.
  if (!GetPlayScreen()) PlayScreenCreate();
  PlayScreenHudCreate();
  if (g_pfnCreateMenuFrames) g_pfnCreateMenuFrames();
  MessageBoxesCreate();
  TooltipsCreate();
  DropPackBoxCreate();
  SpellBookCreate();
  PerkMenuCreate();
  StatsWindowCreate();
  EquipmentDollCreate();
  InventoryWindowCreate();
  TradingWindowsCreate();
  CreditsWindowCreate();
  TutorialTipCreate();
  NotifyerWindowCreate();
  MiniHealthBarCreate();
  JournalWindowCreate();
  RestWindowCreate();
  MapWindowCreate();
  ItemLabelsCreate();
  if (g_pfnCreateInGameMenu) g_pfnCreateInGameMenu();
  g_pUIMousePointer->ShowCursor(true);
  g_pfnCursorHandler = UIMousePointerCursorHook;
  UIDialogCreate();
  UIFramesLoadResources(UI_FRAME_COMMON);
  FramesSetDeferLoading(false);
  // The key bindings reset the controls as they load and unload.
  g_CharacterLinks.m_pfnControlsReset = ControlsReset;
  return Module_c::Init();
}

void ModuleUI_c::Update(double seconds) {
  ControlsUpdate(seconds);
  GamePauseUpdate(seconds);
  if (UIPlayScreen_c* screen = GetPlayScreen()) screen->m_Notifyer.Update(TimeGetSeconds());
  PlayScreenHudSync();
  FloatingTextsUpdate(seconds < 0.033 ? seconds : 0.033);
  CommonToolTipUpdate();
}

void UIOnGameStarted() {
  SoundPreloadAll(
      [](int32_t count) {
        if (count > 0 && g_UIStartLinks.m_pfnSetProgressStep)
          g_UIStartLinks.m_pfnSetProgressStep(1.0f / count);
      },
      [] {
        if (g_UIStartLinks.m_pfnProgressReport) g_UIStartLinks.m_pfnProgressReport();
      });
  // The item meshes next, one report each, so that no item reads its mesh file in play.
  if (rpgItemClassCount() > 0 && g_UIStartLinks.m_pfnSetProgressStep)
    g_UIStartLinks.m_pfnSetProgressStep(1.0f / static_cast<float>(rpgItemClassCount()));
  PreloadItemTableMeshes([] {
    if (g_UIStartLinks.m_pfnProgressReport) g_UIStartLinks.m_pfnProgressReport();
  });
  SetGameStarted(true);
}

void ModuleUI_c::Shutdown() {
  if (g_pfnCursorHandler == UIMousePointerCursorHook) g_pfnCursorHandler = nullptr;
  // The frames module deletes the window with the other frames.
  g_pDialogWindow = nullptr;
  FloatingTextsDestroy();
  delete g_pUIMousePointer;
  g_pUIMousePointer = nullptr;
  FramesTableClear();
  UILocalizationTableClear();
  UITooltipTableClear();
  UIFontTableClear();
  if (UIBackgroundFader_c* fader = GetBackgroundFader()) fader->Reset();
  PlayScreenDestroy();
  Module_c::Shutdown();
}
