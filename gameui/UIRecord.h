// UIRecord.h -- what the game's windows were asked to do while they are stand-ins: each call of
// a window that does not exist yet is counted here, so the game and its tests can see it.
//
// Main thread only. The record lives for the process; ResetGameUIRecord empties it.
#pragma once
#include <cstdint>

struct GameUIRecord_t {
  int32_t m_iInventoryRefreshes;  // UIInventoryRefresh
  int32_t m_iDragCancels;         // DragDropCancel
  int32_t m_iFogRebuilds;         // MapWindowRebuildFog
  int32_t m_iGameSoundFades;      // FadeInGameSounds
  int32_t m_iCameraSettings;      // ApplyPlayerCameraSettings
  int32_t m_iMinimapShown;        // MinimapWidgetShow(true) minus MinimapWidgetShow(false)
  int32_t m_iClockShown;          // ClockWidgetShow, likewise
  int32_t m_iPauseToggles;        // GamePauseToggle
  const char* m_pszLastPauseReason;
  int32_t m_iStatsRestarts;         // the stats window's assignment started over
  int32_t m_iSpellBookRefreshes;    // UISpellBookRefresh
  int32_t m_iItemLabelHides;        // UIItemsHideItemLabels
  int32_t m_iDropPackDrops;         // UIDropPackItemDropped
  int32_t m_iDropPackResets;        // UIDropPackReset
  int32_t m_iTradePlayerRefreshes;  // UITradePlayerRefresh
  int32_t m_iTradeMerchantRefreshes;
  bool m_bLastPauseOn;
};

GameUIRecord_t& GetGameUIRecord();
void ResetGameUIRecord();
