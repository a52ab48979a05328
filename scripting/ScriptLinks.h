// ScriptLinks.h -- what the client's "Show" words call in the layers above them: the level's game
// camera that plays a track (made, given its look-at name and its pause and bars flags), and the
// game's timed control switch and watch of a character. The game's start fills the links; until
// then no track camera is made and the switch and the watch do nothing.
#pragma once
#include <cstdint>

class NPC_c;
class SceneCameraTrack_c;

struct ScriptLinks_t {
  // A new game camera of the name playing the track in the sequence mode (0 single .. 3 leading),
  // not yet in any world; null when none can be made.
  SceneCameraTrack_c* (*m_pfnCameraTrackCreate)(const char* name, const char* track, int32_t mode);
  // The camera's look-at name (cut to 255 characters).
  void (*m_pfnCameraTrackSetLookAt)(SceneCameraTrack_c* camera, const char* name);
  // The first flag pauses the game while the camera plays, the second shows the cinema bars.
  void (*m_pfnCameraTrackSetFlags)(SceneCameraTrack_c* camera, bool pause, bool bars);
  // The control switch set after the delay: on takes the controls from the player.
  void (*m_pfnControlSwitch)(bool on, double delay);
  // The watch of the character begins (on) or ends after the delay.
  void (*m_pfnWatchCharacter)(NPC_c* character, bool on, double delay);
};
extern ScriptLinks_t g_ScriptLinks;
