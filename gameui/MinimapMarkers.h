// MinimapMarkers.h -- the minimap's markers of a frame: one for every character of the scene in
// its relation colour (a character whose target is a party member pulsing from light yellow to
// black, a dead party member as kind 3), and one for every marked place of the party's
// characters, the tracked quest's places pulsing cyan.
//
// The markers go into the minimap's per-frame list (at most 512; the rest are dropped). Main thread
// only.
#pragma once
#include <cstdint>

class NPC_c;

enum UIMinimapMarkerKind_t : int32_t {
  MINIMAP_MARKER_PLAIN = 0,      // a character or a place
  MINIMAP_MARKER_DEAD_MEMBER = 3,
};

// (cos 4t + 2) / 3: between 1/3 and 1.
float MinimapMarkerPulse(double seconds);
// The character's colour: its first colour override, else its second; else red when it is hostile
// to the active character, green in the local party, dark blue as a player character, else white.
uint32_t CharacterRelationColor(NPC_c* character);
// The character's marker, or none (false): a living character that shows on the minimap with an
// opacity above 0; a dead party member as kind 3.
bool AddCharacterMarker(NPC_c* character, float pulse);
// The frame's markers: the list emptied, then the scene's characters and the party's marked
// places, the tracked quest's (its quest-name index, -1 none) pulsing.
void CollectMinimapMarkers(int32_t trackedQuest, double seconds);
// The play screen's render hook: the frame's markers (the places only while the minimap is
// switched on), then the minimap drawn turned to the current camera's heading when a camera
// exists. The tracked quest is the interface's current one, the pulse's time the engine clock.
void DrawMinimapMarkers(bool minimapOn);
