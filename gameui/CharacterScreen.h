// CharacterScreen.h -- where the world shows on the screen and how a character is coloured there:
// the projection of a world point through the current view, a character's screen point above
// its head (or above its bar, at most 3.0 over its feet), its relation colour, and the mini
// health bar's fraction and text. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

class NPC_c;

enum ScreenPosResult_t : int32_t {
  SCREEN_POS_ON = 0,
  SCREEN_POS_NO_CHARACTER = 1,
  SCREEN_POS_OFF = 2,  // behind the eye, or under the cinema bars
};

// The point through the last frame's view and projection, in screen fractions (y down). Behind the
// eye: SCREEN_POS_OFF, and a negative w puts the point at (-10, -10) without a division.
int32_t ProjectToScreen(const float* world, float* x, float* y);
// Above the character's box (its bar: at most 3.0 above the box's bottom); SCREEN_POS_NO_CHARACTER
// when no character holds the id or it is being removed.
int32_t CharacterScreenPos(int32_t id, float* x, float* y);
int32_t CharacterBarScreenPos(int32_t id, float* x, float* y);
// The first set mark colour override, else the second; red for one hostile to the active
// member, green for the party, dark blue for a player's character, else white.
uint32_t CharacterRelationColor(const NPC_c* character);
// Health over its maximum within 0..1; 0 for a maximum of 0.0001 or less.
float MiniBarFraction(float health, float maximum);
// "name\nlevel N" for kinds 0 and 1, the name alone for the others.
String256_c MiniBarText(int32_t kind, const char* name, float level);
