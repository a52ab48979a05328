// AmbienceController.h -- the map's three layers of sound while it is played: the ambient loop of
// the part of the day, the peace music of the part of the day that gives way to the war music
// while the controlled character has a hostile target within 15.0 units, and the water sound whose
// loudness follows the nearness of water.
//
// One controller exists at a time (GetAmbienceController), made and deleted by the game's misc
// module and again by a table reload; each operation does nothing without it. A map's loading
// hands it the map's record (StartMap); it stays silent until play begins (m_bStarted) and stops
// when the map goes. The misc module's update drives it once a frame. The sounds are the mixer's.
// Main thread only.
#pragma once
#include <cstdint>

#include "core/FadeValue.h"
#include "game/MapMusic.h"

class FMSound_c;
class NPC_c;

// No part of the day, no channel sounding.
constexpr int32_t kNoDayPart = 6;

// One layer's slot.
struct AmbienceChannel_t {
  FMSound_c* m_pSound = nullptr;
  SoundInfoTable_c* m_pRecord = nullptr;
  double m_dReleaseTimer = 0.0;  // time left of a fade-out
  double m_dFadeIn = 1.0;
  double m_dFadeOut = 1.0;
  double m_dReleaseDelay = 0.0;  // the release timer at the start of a fade-out
  uint8_t m_bFadingOut = 0;
  float m_fVolume = 1.0f;  // the level held while not fading out
};

// Releases the channel's sound; with a record, a new one starts from silence, fading to the
// channel's volume over at least 0.5 s. A mixer that refuses leaves the channel without a sound.
void AmbienceChannelStart(AmbienceChannel_t* channel);
void AmbienceChannelRelease(AmbienceChannel_t* channel);
// Only when not fading out: the release timer starts and the sound fades to 0.
void AmbienceChannelFadeOut(AmbienceChannel_t* channel);
// Only when fading out: back up to full (a channel without a sound starts again).
void AmbienceChannelResume(AmbienceChannel_t* channel);
// False once a fade-out's timer has run out (the sound released then); a channel not fading out
// holds its volume.
bool AmbienceChannelStep(AmbienceChannel_t* channel, double dt);

class AmbienceController_c {
 public:
  AmbienceController_c() = default;
  AmbienceController_c(const AmbienceController_c&) = delete;
  AmbienceController_c& operator=(const AmbienceController_c&) = delete;
  ~AmbienceController_c() { Stop(); }

  // The map's record (none: silent on this map) and fresh channels; the volume starts at a random
  // level between the map's bounds.
  void StartMap(const char* mapName);
  // Once a frame with dt at most 0.066 s; nothing before play begins or without a record.
  void Update(double dt);
  // Every channel's sound fades out over 0.75 s and is left to the mixer to release.
  void FadeOutAll();
  // Every sound released at once; no channel sounds.
  void Stop();

  int32_t m_iDayPart = kNoDayPart;
  uint8_t m_bFight = 0;
  AmbienceChannel_t m_aAmbient[kDayParts];
  int32_t m_iAmbientCurrent = kNoDayPart;
  AmbienceChannel_t m_aPeace[kDayParts];
  int32_t m_iPeaceCurrent = kNoDayPart;
  uint8_t m_bWarPlaying = 0;
  AmbienceChannel_t m_War;
  uint8_t m_bStarted = 0;
  const MapMusicRecord_t* m_pRecord = nullptr;
  FadeValue m_Volume = {1.0f, 0.0f, 1.0f, 0.0};
  FMSound_c* m_pWaterSound = nullptr;

 private:
  float DrawVolume() const;
  void UpdateAmbient(double dt);
  void UpdateMusic(double dt, float volume);
  void UpdateWater(const NPC_c* character);
};

AmbienceController_c* GetAmbienceController();
// A new controller in place of the one there (deleted first), or none.
AmbienceController_c* AmbienceControllerCreate();
void AmbienceControllerDestroy();

// The controlled character's best hostile target after its targets are refreshed, or null (the
// characters' sense cache; tests put their own).
extern NPC_c* (*g_pfnAmbienceBestHostile)(NPC_c* character);
// The water nearness at a point (0 or less: none; 0.5 and more: full), or a test's.
extern float (*g_pfnAmbienceWaterNearness)(float x, float z);
