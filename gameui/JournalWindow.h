// JournalWindow.h -- the journal's window ("mqjournal.ui"): the play screen's journal shown in
// frames. The tabs "btn_open", "btn_done" and "btn_local" switch the journal's tab; "names" lists
// the tab's quests in their colours, "description" the selected quest's lines; the marker
// "cur_quest" stands beside the selected line while it is in view; "btn_close" and "btn_cancel"
// close the play screen's open window. A click on empty space of "names" keeps the selection.
//
// Every object of the layout is required (a missing one is fatal). The window follows the
// party's active character and hides at once when there is none. It shows the journal's lines
// again whenever the journal has rebuilt them. Main thread only.
#pragma once
#include <cstdint>

#include "gameui/UIPlayerUse.h"
#include "ui/FrameTextList.h"

class FramePicture_c;
class UIJournal_c;

class UIJournalWindow_c : public mq::UIPlayerUse_t<UIFrame_i> {
 public:
  explicit UIJournalWindow_c(const char* layout);
  ~UIJournalWindow_c() override;

  bool OnCommand(const char* objectName) override;
  void Update(double dt) override;
  void OnShow() override;
  void OnHide() override;

  // The journal's lines, selection, description and tab into the window's objects.
  void Present();

  FrameTextList_c* m_pNames = nullptr;
  FrameTextList_c* m_pDescription = nullptr;
  FramePicture_c* m_pMarker = nullptr;
  FramePicture_c* m_apTabHighlights[3] = {};
  FrameListScroller_t m_NamesScroller;
  FrameListScroller_t m_DescriptionScroller;
  int32_t m_iSeen = -1;       // the row of "names" selected at the last update
  int32_t m_iPresented = -1;  // the journal's rebuild shown
};

// The window, or null before the interface's start and on media without its layout.
UIJournalWindow_c* GetJournalWindow();
void JournalWindowCreate();

// What the window closes with: the play screen's open panel closed and its game state back.
// The game's start fills it.
extern void (*g_pfnPlayScreenClosePanel)();
