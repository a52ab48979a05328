// CharacterDebugText.h -- the lines of text the debug view draws over a character: its health and
// mana, names and level, alignment and ids, motion, attack timing, colour value, network state and
// the spells laid on it.
#pragma once
#include <cstdint>

class NPC_c;

// Line colours (ARGB).
constexpr uint32_t kDebugTextGreen = 0xFF00FF00u;
constexpr uint32_t kDebugTextRed = 0xFFFF0000u;
constexpr uint32_t kDebugTextWhite = 0xFFFFFFFFu;
constexpr uint32_t kDebugTextOrange = 0xFFFF8000u;
// Screen units between two lines, and the height of the anchor over the character.
constexpr float kDebugTextLineStep = 0.02f;
constexpr float kDebugTextAnchorHeight = 2.0f;

// One line: its colour and its text (256 characters at most, always terminated).
struct CharacterDebugLine_t {
  uint32_t m_uColour;
  char m_szText[257];
};
constexpr int32_t kCharacterDebugLinesMax = 16;

// Fills up to max lines for the character; the number filled.
int32_t CharacterDebugLines(NPC_c* character, CharacterDebugLine_t* lines, int32_t max);
// The alignment's name: "GOOD", "EVIL", "NEUTRAL", "CHATTER", else "UNDEFINED".
const char* DebugAlignmentName(int32_t alignment);
// The movement priority's name for 0-5 ("undefined" .. "nomove"), else "undefined".
const char* DebugPriorityName(int32_t priority);
