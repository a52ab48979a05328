// ModuleUI.h -- the user-interface module: it reads the frames table, owns the mouse pointer
// (g_pUIMousePointer) from its start to its stop, shows the cursor and answers the main window's
// cursor requests through it, and builds the interface's frames (the frames module deletes them):
// the menu frame set through g_pfnCreateMenuFrames, which the game fills, the two message boxes,
// the in-game menu through g_pfnCreateInGameMenu, which the game fills too, then the dialogue
// window. The windows it builds leave their pictures unloaded until the resource pass of their
// type in the frames table: the common ones at the end of its start, the others as the game
// enters the menus or loads a map.
#pragma once
#include "core/Module.h"

class ModuleUI_c : public Module_c {
 public:
  constexpr ModuleUI_c() : Module_c("ModuleUI_c") {}
  bool Init() override;
  void Shutdown() override;
  Module_c** GetDependencies() override;
  // The game controls' frame (ControlsUpdate), the pause's hold, the notifier, the HUD, the
  // floating texts and the common tooltip.
  void Update(double seconds) override;
};

ModuleUI_c* GetModuleUI();

// The loading screen's progress while a game starts: the step of each report, then one report
// (the screen drawn again). The game's start fills them.
struct UIStartLinks_s {
  void (*m_pfnSetProgressStep)(float step);
  void (*m_pfnProgressReport)();
};
extern UIStartLinks_s g_UIStartLinks;

// A game has started: every sound not loaded yet is loaded, then the mesh of every item record is
// locked (ItemMeshPreload.h), each pass reporting its step of 1 / its count after each one; from
// now on the pause tells the server (NET_MSG_GAME_PAUSE).
void UIOnGameStarted();

// The quest the interface follows (its "quest_names.csv" index, -1 none): the journal's
// selected open quest or the one a quest point of the map picked; the minimap's places of that
// quest pulse. It is the client's tracked quest, which its state sent to the game server keeps
// and a loaded game gives back.
int32_t UICurrentQuest();
void UISetCurrentQuest(int32_t quest);
// The quest of the index becomes the followed one and the navigator points at it; a quest no row
// of "quest_names.csv" has follows none, points nowhere and is false.
bool UITrackQuest(int32_t quest);

// A party member's journal gained a quest since the journal was last shown (the journal button's
// highlight); the journal's showing clears it.
bool UIJournalChanged();
void UISetJournalChanged(bool changed);

// Makes the game's menu frame set; null: the module starts without menus.
extern void (*g_pfnCreateMenuFrames)();
// Loads the newest quick save of the profile (the "quickload" key); the game fills it.
extern void (*g_pfnQuickLoad)();
// Makes the in-game menu (the window of the play screen's panel state 1); the game fills it.
extern void (*g_pfnCreateInGameMenu)();
