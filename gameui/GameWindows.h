// GameWindows.h -- what other layers ask of the game's windows: the inventory's refresh, the end
// of a drag, the map window's fog, the game sounds at the start of play, the ground items'
// labels, and the trading windows with the trade request.
//
// The windows are recorded (UIRecord.h) until their frames exist; the game sounds are faded
// through the mixer. Main thread only.
#pragma once
#include <cstdint>

#include "gameui/DragDrop.h"
#include "gameui/TransferBox.h"

void UIInventoryRefresh();
// Rebuilds the map window's fog texture from the explored bits the server shared.
void MapWindowRebuildFog();
// Sets the volume groups "voice" and "effects_3d" to 0 and fades each back to its volume over
// one second; without a mixer only the record counts it.
void FadeInGameSounds();

// Refreshes the spell book window.
void UISpellBookRefresh();
// Hides every ground item label.
void UIItemsHideItemLabels();

class NPC_c;

// The trading windows: the merchant window shows the partner's side.
struct UITrading_t {
  int32_t m_iPartner = -1;
  bool m_bMerchantShown = false;
  bool m_bPaused = false;  // the trading windows hold a pause and an input block
};
UITrading_t& UITrading();
void UITradePlayerRefresh();
// Refreshes the merchant window when it is shown.
void UITradeMerchantRefresh();
// Sets the merchant window to the partner. The play screen (when it exists) in play, or showing
// the inventory or the journal (which close), opens the trading windows with a pause and enters
// its trading state with the panels anchored (without a living active character it goes back to
// play instead); over any other window nothing more happens; a screen with no state yet enters
// the trading state without showing anything.
void OpenTrading(int32_t partner);
// The trading windows open with their pause (ShowTrading as its reason) while the active
// character lives; false otherwise.
bool ShowTrading();
// Whether the character may take over the trade: it stands within 20 units of the trading
// partner (false without a partner or a character).
bool IsNearTradePartner(NPC_c* character);
// The player's answer to a trade request, for the server.
using UITradeAnswer_t = void (*)(int32_t requester, int32_t target, bool accept);
// Outside the play screen's game state the request is refused at once; otherwise the yes/no box
// asks "Wanna trade?" under "Incoming trade request" and the answer follows the player's choice.
void ShowTradeRequest(int32_t requester, int32_t target, UITradeAnswer_t answer);
