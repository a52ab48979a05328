// MenuConnecting.h -- the connecting window of the front end: shown by a menu choice, it starts
// the local session and, once the client is logged in, asks the lobby for the game.
//
// An empty window of the menu frame set; the frame engine runs its update while it is shown. Main
// thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "gameui/UIFrame.h"

enum ConnectingMode_t : int32_t {
  CONNECTING_NEW_GAME = 0,
  CONNECTING_CONTINUE = 1,
  CONNECTING_LOAD = 2,
  CONNECTING_QUICK_LOAD = 3,
  CONNECTING_IDLE = 4,
};

class UIMenuSingleConnecting_c : public UIFrame_i {
 public:
  // Linked at the head of the frame list, hidden.
  UIMenuSingleConnecting_c();

  // The busy cursor, then the application's local session.
  void OnShow() override;
  // The normal cursor.
  void OnHide() override;
  // After the countdown and once the client is logged in: the local player name becomes the
  // current profile's, the client prepares a new game, the window hides and the request of its
  // mode goes to the lobby (the map of the pending game path, the save, or the newest quick save).
  void Update(double dt) override;

  String256_c m_szSaveName;
  int32_t m_iMode = CONNECTING_IDLE;
  double m_dCountdown = 0.0;
};
