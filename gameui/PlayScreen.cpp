// PlayScreen.cpp -- the play screen's state, notifier and windows.
#include "gameui/PlayScreen.h"

#include <cstdio>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/Clock.h"
#include "core/Report.h"
#include "gameui/NotifyerWindow.h"
#include "gameui/FloatingText.h"
#include "gameui/GameMap.h"
#include "gameui/GameWindows.h"
#include "gameui/InputBlock.h"
#include "gameui/InventoryWindow.h"
#include "gameui/JournalWindow.h"
#include "gameui/PlayerQuickSlots.h"
#include "gameui/PlayScreenHud.h"
#include "gameui/RestWindow.h"
#include "gameui/SpellBook.h"
#include "gameui/StatsWindow.h"
#include "gameui/TradingWindows.h"
#include "gameui/UIRecord.h"
#include "net/GameClient.h"
#include "ui/UIMousePointer.h"

namespace {
// Holds the one play screen and ties together its timed notes, its windows with their pauses, the
// party portraits and the camera sequences. Notes enter through ShowScreenMessage, wait in the
// notifier's queue and reach the notifier window, with Update retiring the front one. A window
// that pauses the game records this in m_abPaused, and HideWindow gives the pause back by that
// flag. The party code reaches the portraits through hooks that PlayScreenCreate sets and
// PlayScreenDestroy clears.
UIPlayScreen_c* g_pPlayScreen = nullptr;

// This and the other hook functions use g_pPlayScreen without a test, so they may run only while a
// screen exists.
void ShowPortrait(NPC_c* character) { g_pPlayScreen->m_PlayersIcons.AddPlayer(character); }
void HidePortrait(NPC_c* character) { g_pPlayScreen->m_PlayersIcons.RemovePlayer(character); }
// A member shown by no portrait (dug in, or not added yet) has no state to show.
void PortraitState(NPC_c* character, int32_t state) {
  if (g_pPlayScreen->m_PlayersIcons.PlaceOf(character) >= 0) g_pPlayScreen->m_PlayersIcons.SetIconState(character, state);
}
NPC_c* PortraitAt(int32_t place) { return g_pPlayScreen->m_PlayersIcons.At(place); }
int32_t PortraitCount() { return g_pPlayScreen->m_PlayersIcons.Count(); }
// While trading, only a member near the partner may take the trade over.
bool TradeRefuses(NPC_c* character) {
  // Outside trading no member is refused.
  return g_pPlayScreen->m_iWindowState == PLAYSCREEN_TRADING && !IsNearTradePartner(character);
}
}  // namespace

void UINotifyer_c::Add(const char* text, int32_t flag, float endTime) {
  UINotifyerMessage_t message = {String1024_c(text ? text : ""), endTime, flag};
  const bool permanent = endTime == kNotifyerNoEnd;
  // A permanent message replaces those of its kind (the pause text gives way to an automatic
  // pause's reason); permanent messages stay behind the timed ones.
  if (permanent) RemoveNotes(true, flag);
  if (m_Messages.Count() >= kMostNotes) {
    // Permanent notes stand at the back, so one at the front means that all are permanent and none
    // may give way. Otherwise the front timed note is dropped for the new one.
    if (m_Messages[0].m_fEndTime == kNotifyerNoEnd) {
      Warning("The screen holds %d notes that stay: [%s] is not shown", kMostNotes, message.m_szText.Get());
      return;
    }
    m_Messages.RemoveAt(0);
  }
  int32_t at = m_Messages.Count();
  if (!permanent)
    while (at > 0 && m_Messages[at - 1].m_fEndTime == kNotifyerNoEnd) --at;
  // The push only makes room; the loop then shifts the later notes back by one. With timed A and
  // permanent P held, a timed B goes in at 1 and the queue reads A, B, P.
  m_Messages.Push(message);
  for (int32_t i = m_Messages.Count() - 1; i > at; --i) m_Messages[i] = m_Messages[i - 1];
  m_Messages[at] = message;
  m_bVisible = true;
  NotifyerWindowPresent(m_Messages[0].m_szText.Get());
}

// Does not present the next note: if any are left, the window keeps its text until the next Add or
// Update.
void UINotifyer_c::Remove(int32_t index) {
  if (index < 0 || index >= m_Messages.Count()) return;
  m_Messages.RemoveAt(index);
  if (m_Messages.Count() == 0) {
    m_bVisible = false;
    NotifyerWindowPresent(nullptr);
  }
}

void UINotifyer_c::RemoveNotes(bool onlyPermanent, int32_t kind) {
  // Without onlyPermanent just the front note goes, whatever its kind.
  if (!onlyPermanent) {
    Remove(0);
    return;
  }
  // Runs backwards so that a removal does not shift notes still to be tested.
  for (int32_t i = m_Messages.Count() - 1; i >= 0; --i)
    if (m_Messages[i].m_fEndTime == kNotifyerNoEnd && (kind == 2 || m_Messages[i].m_iFlag == kind)) Remove(i);
}

void UINotifyer_c::Clear() {
  while (m_Messages.Count() > 0) Remove(0);
  m_bVisible = false;
  NotifyerWindowPresent(nullptr);
}

void UINotifyer_c::Update(double now) {
  // The first call, or a clock that has gone back, counts as no time passed, so waiting notes
  // never lose time.
  const double dt = m_dLastUpdate < 0.0 || now < m_dLastUpdate ? 0.0 : now - m_dLastUpdate;
  // Stored before the return for an empty queue; otherwise a long empty spell would be added to
  // the end times of notes that arrive later.
  m_dLastUpdate = now;
  if (m_Messages.Count() == 0) {
    m_bVisible = false;
    NotifyerWindowPresent(nullptr);
    return;
  }
  // Only the note shown counts down: the waiting timed notes keep the time they have left.
  for (int32_t i = 1; i < m_Messages.Count(); ++i)
    if (m_Messages[i].m_fEndTime != kNotifyerNoEnd) m_Messages[i].m_fEndTime += static_cast<float>(dt);
  // Say that at 10 two notes are added, ending at 12 and 13. By 12 the second has been moved on by
  // 2 to 15, so it still shows for its full 3 seconds.
  if (m_Messages[0].m_fEndTime != kNotifyerNoEnd && m_Messages[0].m_fEndTime <= now) Remove(0);
  if (m_Messages.Count() > 0) NotifyerWindowPresent(m_Messages[0].m_szText.Get());
}

void UIPlayScreen_c::ShowScreenMessage(const char* text, int32_t flag, float time) {
  // The end is a point on the TimeGetSeconds clock, so Update must be given the same clock. The
  // no-end value is stored unchanged because the notifier tests it with ==.
  const float end = time >= kNotifyerNoEnd ? kNotifyerNoEnd : static_cast<float>(TimeGetSeconds() + time);
  m_Notifyer.Add(text, flag, end);
}

void ShowNoteByPriority(const char* text, int32_t priority) {
  if (priority < 0 || priority > 2) FatalError("Unknown note priority: %d", priority);
  // Priorities 0, 1 and 2 show for 3, 4 and 5 seconds.
  if (UIPlayScreen_c* screen = GetPlayScreen()) ShowScreenMessage(text, screen, 2, 3.0 + priority);
}

void ShowScreenMessage(const char* text, UIPlayScreen_c* screen, int32_t kind, double time) {
  if (!screen) return;
  // Text past 1023 characters is cut, and null becomes an empty note.
  char copy[1024] = "";
  if (text) std::snprintf(copy, sizeof(copy), "%s", text);
  // A time of 0 keeps the message until it is withdrawn.
  screen->ShowScreenMessage(copy, kind, time > 0.0 ? static_cast<float>(time) : kNotifyerNoEnd);
}

bool UIPlayScreen_c::CaptureThumbnail() {
  // Overwritten on each call, so a failed grab or an unset hook also withdraws an earlier
  // thumbnail.
  m_bThumbnail = g_GameClientHooks.m_pfnGrabThumbnail &&
                 g_GameClientHooks.m_pfnGrabThumbnail(m_abThumbnail, kThumbnailWidth, kThumbnailHeight);
  return m_bThumbnail;
}

void UIPlayScreen_c::HideOpenWindow() { HideWindow(m_iOpenWindow); }

void UIPlayScreen_c::CloseOpenWindow() {
  // Only the outermost sequence closes windows. The depth has to be read before
  // FloatingTextsSequenceBegin below, or the first sequence would already look nested.
  if (FloatingTextsSequenceDepth() == 0) {
    if (UIStats_c* stats = GetStatsWindow(); stats && stats->IsVisible()) stats->Show(false, false);
    if (g_pfnPlayScreenClosePanel)
      g_pfnPlayScreenClosePanel();
    else
      HideOpenWindow();
  }
  m_bVisible = false;
  // The messages of the sequence still show; the pointer does not.
  if (Frame_c* messages = FloatingTextFrame("message_frame")) messages->Show(true, false);
  if (g_pUIMousePointer) g_pUIMousePointer->ShowCursor(false);
  FloatingTextsSequenceBegin();
}

void UIPlayScreen_c::HideWindow(int32_t window) {
  // With no window open HideOpenWindow passes the "none" value, which ends here without a count.
  if (window <= PLAYSCREEN_WINDOW_NONE || window >= PLAYSCREEN_WINDOW_COUNT) return;
  ++m_aiClosed[window];
  UITrading_t& trading = UITrading();
  if (window == PLAYSCREEN_WINDOW_TRADING && trading.m_bPaused) {
    // Refused during an automatic pause's hold, the release is owed and runs after it.
    GamePauseRelease("HideTrading", true);
    // Cleared even when the release is only owed, so hiding the window again does not release a
    // second time.
    trading.m_bPaused = false;
  }
  if (window == PLAYSCREEN_WINDOW_TRADING) {
    trading.m_bMerchantShown = false;
    TradingWindowsHide();
  }
  // The in-game menu's, the journal's, the rest window's and the map's own pauses; refused during an automatic
  // pause's hold, each release is owed and runs after it.
  static constexpr struct {
    int32_t m_iWindow;
    const char* m_szHide;
  } kPausedWindows[] = {
      {PLAYSCREEN_WINDOW_EXIT_GAME, "HideExitGame"},
      {PLAYSCREEN_WINDOW_JOURNAL, "HideJournal"},
      {PLAYSCREEN_WINDOW_REST, "HideRest"},
      {PLAYSCREEN_WINDOW_MAP, "HideMap"},
  };
  for (const auto& paused : kPausedWindows)
    if (paused.m_iWindow == window && m_abPaused[window]) {
      GamePauseRelease(paused.m_szHide, true);
      m_abPaused[window] = false;
    }
  if (window == PLAYSCREEN_WINDOW_JOURNAL) m_Journal.Hide();
  if (window == PLAYSCREEN_WINDOW_REST)
    if (UIRestWindow_c* rest = GetRestWindow()) rest->Open(false);
  if (window == PLAYSCREEN_WINDOW_MAP)
    if (UIGameMap_c* map = GetMapWindow(); map && map->IsVisible()) map->Show(false, false);
  if (window == PLAYSCREEN_WINDOW_BOOK) HideBook();
  if (window == PLAYSCREEN_WINDOW_INVENTORY) HideInventory();
  // Hiding a window other than the open one leaves the open one recorded. m_iWindowState is not
  // touched here; PlayScreenHome sets it.
  if (m_iOpenWindow == window) m_iOpenWindow = PLAYSCREEN_WINDOW_NONE;
  m_bHudVisible = true;
}

void UIPlayScreen_c::LeaveMenuPause(const char* reason) {
  if (!m_abPaused[PLAYSCREEN_WINDOW_EXIT_GAME]) return;
  // The flag falls only if the toggle succeeds, so after a refusal a later call can try again.
  if (GamePauseToggle(reason, false)) m_abPaused[PLAYSCREEN_WINDOW_EXIT_GAME] = false;
}

void UIPlayScreen_c::DropMenuPause() {
  if (!m_abPaused[PLAYSCREEN_WINDOW_EXIT_GAME]) return;
  // Unlike LeaveMenuPause this releases no pause: it forgets the menu's hold and lifts the input
  // block. HideWindow then finds no flag and releases nothing for the menu either.
  m_abPaused[PLAYSCREEN_WINDOW_EXIT_GAME] = false;
  SetInputBlock(false);
}

void UIPlayScreen_c::PauseForWindow(int32_t window, const char* reason) {
  if (window <= PLAYSCREEN_WINDOW_NONE || window >= PLAYSCREEN_WINDOW_COUNT || m_abPaused[window]) return;
  // Keeps the toggle's result, so HideWindow releases only a pause that was really taken. A window
  // already holding one returned above, which limits each window to a single hold.
  m_abPaused[window] = GamePauseToggle(reason, true);
}

void PlayScreenHome(UIPlayScreen_c* screen, int32_t state) {
  screen->m_iWindowState = state;
  screen->AnchorHudPanels(false);
  screen->m_bMapChange = false;
  // These calls add to counters, so running this function twice counts the minimap and the clock
  // as shown twice.
  MinimapWidgetShow(true);
  ClockWidgetShow(true);
}

bool PlayScreenShowJournal() {
  UIPlayScreen_c* screen = GetPlayScreen();
  // Only the plain game state may open the journal; during trading, or with the journal already
  // open, nothing changes and the result is false.
  if (!screen || screen->m_iWindowState != PLAYSCREEN_GAME) return false;
  screen->m_Journal.Show(true);
  screen->m_iWindowState = PLAYSCREEN_JOURNAL;
  screen->m_iOpenWindow = PLAYSCREEN_WINDOW_JOURNAL;
  screen->PauseForWindow(PLAYSCREEN_WINDOW_JOURNAL, "ShowJournal");
  PlayScreenClearMark("btn_journal");
  return true;
}

bool PlayScreenPauseButton(const char* reason) {
  UIPlayScreen_c* screen = GetPlayScreen();
  if (!screen || screen->m_iWindowState != PLAYSCREEN_GAME || InputBlockCount() > 0) return true;
  // Toggles by the count: at 0 it asks for a pause, at 1 or more for a release. The result is true
  // even when nothing was done.
  GamePause(GamePauseCount() == 0, reason);
  return true;
}

UIPlayScreen_c* GetPlayScreen() { return g_pPlayScreen; }

UIPlayScreen_c* PlayScreenCreate() {
  PlayScreenDestroy();
  g_pPlayScreen = new UIPlayScreen_c;
  g_pPlayScreen->m_PlayersIcons.Attach(GetPlayScreenHud());
  for (int32_t i = 0; i < PartyCount(); ++i)
    if (!PartyMember(i)->m_bDugIn) g_pPlayScreen->m_PlayersIcons.AddPlayer(PartyMember(i));
  // Set last, as the hooks need the finished screen. PlayScreenDestroy clears them before the
  // delete for the same reason.
  g_PartyPortraitHooks = {ShowPortrait, HidePortrait, PortraitState};
  g_PartyScreenHooks = {PortraitAt, PortraitCount, TradeRefuses};
  return g_pPlayScreen;
}

void PlayScreenDestroy() {
  g_PartyPortraitHooks = {};
  g_PartyScreenHooks = {};
  delete g_pPlayScreen;
  g_pPlayScreen = nullptr;
}

void PlayScreenCameraSequenceBegin() {
  if (g_pPlayScreen) {
    g_pPlayScreen->CloseOpenWindow();
    // CloseOpenWindow has already begun the sequence; going on would count it twice.
    return;
  }
  // Without a screen the sequence still counts; its messages show, the pointer does not.
  if (Frame_c* messages = FloatingTextFrame("message_frame")) messages->Show(true, false);
  if (g_pUIMousePointer) g_pUIMousePointer->ShowCursor(false);
  FloatingTextsSequenceBegin();
}

void PlayScreenCameraSequenceEnd() {
  // While this returns false the screen and the pointer stay hidden. Windows closed at the
  // beginning are not opened again.
  if (!FloatingTextsSequenceEnd()) return;
  if (g_pPlayScreen) g_pPlayScreen->m_bVisible = true;
  if (g_pUIMousePointer) g_pUIMousePointer->ShowCursor(true);
}

int32_t PlayScreenCameraSequenceDepth() { return FloatingTextsSequenceDepth(); }

void MinimapWidgetShow(bool on) {
  // The record counts even without a HUD. The call below is the overload that takes the widget,
  // not a recursion.
  GetGameUIRecord().m_iMinimapShown += on ? 1 : -1;
  if (UIPlayScreenHud_c* hud = GetPlayScreenHud()) MinimapWidgetShow(&hud->m_Minimap, on);
}

void ClockWidgetShow(bool on) {
  GetGameUIRecord().m_iClockShown += on ? 1 : -1;
  if (UIPlayScreenHud_c* hud = GetPlayScreenHud()) ClockWidgetShow(&hud->m_Clock, on);
}
void ApplyPlayerCameraSettings() { ++GetGameUIRecord().m_iCameraSettings; }

void UIPlayScreen_c::UpdateSpellCombo(NPC_c* character, int32_t page, int32_t index) {
  // Recorded for any character, before the test for a player.
  m_iSpellCombo = index, ++m_iSpellComboUpdates;
  auto* player = dynamic_cast<Player_c*>(character);
  if (!player) return;
  // The belt is updated only for the active character, with a time step of 0.
  if (UIPlayScreenHud_c* hud = GetPlayScreenHud(); hud && player == PartyGetActiveCharacter())
    BeltUpdate(&hud->m_Belt, 0.0, player);
  const int32_t slot = player->m_iCurrentSpellSlot;
  if (slot < 0 || slot >= kQuickSlots) return;
  const QuickSlot_t current = QuickSlotGet(player, slot);
  // The portrait's spell is refreshed only when the changed spell is the one in the player's
  // current slot; a change to another slot leaves it alone.
  if (current.m_iPage == page && current.m_iIndex == index) m_PlayersIcons.RefreshSpellOf(player);
}
