// CharacterHighlight.h -- the colours a character under the mouse cursor is drawn with: the game
// controls' current hover colour and the highlight the controls give the character under the cursor.
//
// Three colours are kept apart: the mark colour of the walking character (who it is to the party),
// the hover colour copied from the controls onto an enemy, and the hover highlight here (ARGB,
// 0 for none), which the actor class draws for one frame. Main thread only.
#pragma once
#include <cstdint>

class NPC_c;
class SceneObject_c;

// The controls' current hover colour (ARGB); the controls write it each frame.
extern uint32_t g_uControlsHoverColour;
// The character and the object under the cursor in this frame, as the controls found them (no
// references; null for none).
extern NPC_c* g_pControlsHoveredCharacter;
extern SceneObject_c* g_pControlsHoveredObject;

// The highlights of the character under the cursor.
constexpr uint32_t kHoverHighlightHostile = 0xFF500800u;  // hostile to the active party member
constexpr uint32_t kHoverHighlightOther = 0xFF101040u;
constexpr uint32_t kHoverHighlightDead = 0xFF000040u;

// The highlight of the character under the cursor: 0 while it is not fully opaque or, living,
// while no party member is active; else by whether it lives and is hostile to the active member.
uint32_t HoverHighlightColour(NPC_c* character);
// Gives the character under the cursor (none: nothing) its highlight.
void UpdateHoverHighlight(NPC_c* character);
