// ClientStateHandlers.h -- the client's presentation state that the server keeps with the game
// (the player camera's view, the tracked quest and the flag the party members share; the portrait
// order is the play screen's row), its sending before a save, and what the server's scripts open on the
// client: windows, the yes/no box, tips and floating texts.
//
// The camera view is that of the "playercamera"'s spectator controller: its target point, its yaw
// and pitch (the two view values) and its distance (the blend value); without that camera the
// view is only kept here. The play screen's windows and marks and the quest tracking belong to
// the game's interface: their hooks fill them, and without one the state is only kept here. Main
// thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

struct ClientViewState_t {
  float m_afCameraTarget[3];
  float m_fCameraFirst;
  float m_fCameraSecond;
  float m_fCameraBlend;
  int32_t m_iTrackedQuest;  // -1 none
  uint8_t m_bSharedUiFlag;  // the third interface flag, one for the whole party
  // The yes/no box's answer event and whether its pause holds.
  String_T<32> m_szAnswerEvent;
  bool m_bBoxPaused;
  // The tip shown, and the window opened last.
  String256_c m_szTipText;
  String256_c m_szTipName;
  float m_fTipDuration;
  bool m_bTipShown;
  String_T<32> m_szOpenedWindow;
};

struct ClientStateHooks_t {
  // The play screen tracks the quest; false when it cannot.
  bool (*m_pfnTrackQuest)(int32_t quest);
  // The play screen's object of the name gets its state 2; false when it has none.
  bool (*m_pfnSetObjectState)(const char* object, bool state);
};
extern ClientStateHooks_t g_ClientStateHooks;

ClientViewState_t& ClientViewState();
// No camera view, no quest, no box or tip.
void ClientViewStateReset();
// NET_MSG_CLIENT_UI_STATE, one NET_MSG_CLIENT_VARIABLES per client variable and one
// NET_MSG_PLAYER_UI_STATE per party member.
void SendClientState();
// The yes/no box's answer (1 yes, 0 no): the kept event with the answer, then the pause released.
void UIMessageBoxAnswer(int32_t answer);
// A localised format with one "%s" that takes the text; "%%" is a percent sign and every other
// "%" stands for itself, so a format from a packet reads no argument.
String_T<1024> FormatWithText(const char* format, const char* text);
