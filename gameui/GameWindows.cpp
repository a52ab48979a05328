// GameWindows.cpp -- the game windows' calls of other layers.
#include "gameui/GameWindows.h"

#include <initializer_list>

#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "gameui/GameMap.h"
#include "gameui/InventoryWindow.h"
#include "gameui/ItemLabels.h"
#include "gameui/MessageBox.h"
#include "gameui/PlayScreen.h"
#include "gameui/SpellBook.h"
#include "gameui/TradingWindows.h"
#include "gameui/UIRecord.h"
#include "level/LevelSounds.h"
#include "sound/SoundMixer.h"

void UIInventoryRefresh() {
  ++GetGameUIRecord().m_iInventoryRefreshes;
  // A hidden inventory refreshes the doll and the trading windows that show.
  if (UIInventory_c* inventory = GetInventoryWindow()) inventory->Refresh();
}
void MapWindowRebuildFog() {
  ++GetGameUIRecord().m_iFogRebuilds;
  if (UIGameMap_c* map = GetMapWindow()) map->UpdateFogTexture();
}

void FadeInGameSounds() {
  ++GetGameUIRecord().m_iGameSoundFades;
  // The level's own emitters start with play.
  PlayLevelSounds();
  SoundMixer_c* mixer = GetSoundMixer();
  if (!mixer) return;
  for (const char* group : {"voice", "effects_3d"}) {
    const float volume = mixer->GetSlotVolume(group);
    mixer->SetSlotVolume(group, 0.0f, 0.0);
    mixer->SetSlotVolume(group, volume, 1.0);
  }
}

void UISpellBookRefresh() {
  ++GetGameUIRecord().m_iSpellBookRefreshes;
  UIBook_c* book = GetSpellBook();
  if (SpellPage_c* page = book && book->IsVisible() ? book->CurrentPage() : nullptr) page->RefreshSlots(true);
}
void UIItemsHideItemLabels() {
  ++GetGameUIRecord().m_iItemLabelHides;
  if (UIItems_c* labels = GetItemLabels()) labels->HideItemLabels();
}

namespace {
UITrading_t g_Trading;
// How far from the trading partner a member may take over the trade.
constexpr float kTradeReach = 20.0f;

// The request the yes/no box asks about.
struct TradeRequest_t {
  int32_t m_iRequester, m_iTarget;
  UITradeAnswer_t m_pfnAnswer;
} g_Request = {-1, -1, nullptr};

void ShowTradingWindows(UIPlayScreen_c* screen) {
  screen->m_iOpenWindow = PLAYSCREEN_WINDOW_TRADING;
  g_Trading.m_bMerchantShown = true;
  // The pause is the trading windows' own: HideWindow gives it back.
  if (!g_Trading.m_bPaused) g_Trading.m_bPaused = GamePauseToggle("ShowTrading", true);
  TradingWindowsShow();
}

void AnswerTradeRequest(int32_t answer) {
  if (g_Request.m_pfnAnswer) g_Request.m_pfnAnswer(g_Request.m_iRequester, g_Request.m_iTarget, answer == 1);
}
}  // namespace

UITrading_t& UITrading() { return g_Trading; }
void UITradePlayerRefresh() {
  ++GetGameUIRecord().m_iTradePlayerRefreshes;
  if (UITradePlayer_c* player = GetTradePlayerWindow()) player->Refresh();
}

void UITradeMerchantRefresh() {
  if (g_Trading.m_bMerchantShown) ++GetGameUIRecord().m_iTradeMerchantRefreshes;
  if (UITradeMerchant_c* merchant = GetTradeMerchantWindow()) merchant->Refresh();
}

void OpenTrading(int32_t partner) {
  g_Trading.m_iPartner = partner;
  TradingWindowsBind(partner);
  UIPlayScreen_c* screen = GetPlayScreen();
  if (!screen) return;
  const int32_t state = screen->m_iWindowState;
  // Over another window (the exit box, the options, the book, trading already, game over, the
  // save and load lists, rest, a map loading, the map) nothing more happens; a screen that has
  // no state yet enters trading without showing it.
  const bool shows = state == PLAYSCREEN_GAME || state == PLAYSCREEN_INVENTORY || state == PLAYSCREEN_JOURNAL;
  if (!shows && state >= PLAYSCREEN_GAME && state <= PLAYSCREEN_MAP) return;
  if (state == PLAYSCREEN_INVENTORY) screen->HideWindow(PLAYSCREEN_WINDOW_INVENTORY);
  if (state == PLAYSCREEN_JOURNAL) screen->HideWindow(PLAYSCREEN_WINDOW_JOURNAL);
  if (screen->m_iOpenWindow == PLAYSCREEN_WINDOW_INVENTORY ||
      screen->m_iOpenWindow == PLAYSCREEN_WINDOW_JOURNAL)
    screen->HideOpenWindow();
  screen->AnchorHudPanels(true);
  screen->m_bMapChange = false;
  MinimapWidgetShow(true);
  ClockWidgetShow(true);
  if (!shows) {
    screen->m_iWindowState = PLAYSCREEN_TRADING;
    return;
  }
  // A dead or missing active character trades nothing: a window closed for the trade leaves the
  // screen in play.
  screen->m_iWindowState = ShowTrading() ? PLAYSCREEN_TRADING : PLAYSCREEN_GAME;
}

bool ShowTrading() {
  NPC_c* active = PartyGetActiveCharacter();
  if (!active || active->GetHealth() <= 0.0f) return false;
  if (UIPlayScreen_c* screen = GetPlayScreen())
    ShowTradingWindows(screen);
  else
    TradingWindowsShow();
  return true;
}

bool IsNearTradePartner(NPC_c* character) {
  if (!character || g_Trading.m_iPartner < 0) return false;
  auto* partner =
      static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(g_Trading.m_iPartner)));
  if (!partner) return false;
  const D3DXVECTOR4& a = *character->GetPosition();
  const D3DXVECTOR4& b = *partner->GetPosition();
  const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz <= kTradeReach * kTradeReach;
}

void ShowTradeRequest(int32_t requester, int32_t target, UITradeAnswer_t answer) {
  UIPlayScreen_c* screen = GetPlayScreen();
  if (!screen || screen->m_iWindowState != PLAYSCREEN_GAME) {
    if (answer) answer(requester, target, false);
    return;
  }
  g_Request = {requester, target, answer};
  GetCommonMessageBox()->Show("Incoming trade request", "Wanna trade?", AnswerTradeRequest);
}
