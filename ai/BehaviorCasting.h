// BehaviorCasting.h -- what the fighting and casting behaviours share: the counted character they
// hold, the target they choose, the turn toward it at the character's own rate, the aim points,
// the spell book's levels, the rules' can-cast test and the selection of the spell a character
// casts.
//
// A spell is always checked against the client's spell table before it is selected or cast: a
// place outside it is no spell. Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class AIContext;
class NPC_c;
class hxSpell_c;
class rpgSpellInfo_c;
struct CharacterBrainNotice_t;

namespace ai {
// The weapon page of the spell table: every blow of a weapon is a spell of it.
constexpr int32_t kWeaponSpellPage = 5;
// The turn kind of a behaviour's turn toward its target.
constexpr int32_t kBehaviorTurnKind = 1;

// The field takes a reference of the character (or none) and lets the old one go.
void HoldCharacter(NPC_c*& field, NPC_c* character);
// The fixed character when there is one, else the selected one, else the nearest enemy.
NPC_c* FixedSelectedOrEnemy(AIContext* context, NPC_c* fixed);

// Seconds of a whole turn: 1 / the turns per second of the character's pers; 0 (a turn at once)
// without a pers or for a speed that is no positive finite number.
float FullTurnTime(NPC_c* character);
// Turns the character toward the target at its own rate; true when it faces it (at once for
// itself or no target).
bool FaceCharacter(NPC_c* character, NPC_c* target);
// One unit straight ahead of the character along its facing.
D3DXVECTOR4 AimAhead(NPC_c* character);
// The character's position raised by the height.
D3DXVECTOR4 Raised(NPC_c* character, float height);

// The spell of the table at the place, null outside it.
hxSpell_c* TableSpell(int32_t page, int32_t index);
// The character's selected spell when the table holds it; null otherwise.
hxSpell_c* SelectedSpell(NPC_c* character);
// The spell index of the character's weapon, -1 without one.
int32_t WeaponSpellIndex(NPC_c* character);
// The book level of the spell (0 without a spell book or spell); whether it is above 0.
float SpellLevel(NPC_c* character, const hxSpell_c* spell);
bool SpellInBook(NPC_c* character, const hxSpell_c* spell);
// The rules let the character cast the spell now (false for no spell or no role-playing data).
bool CanCastNow(const hxSpell_c* spell, NPC_c* character);
// The spell becomes the character's selected one (the server hears of it); a place outside the
// table selects nothing and answers false.
bool SelectCharacterSpell(NPC_c* character, int32_t page, int32_t index);
bool SelectCharacterSpell(NPC_c* character, const hxSpell_c* spell);
// Whether the spell use the notice reports is of this spell; a notice naming no spell is of none.
bool NoticeIsOf(const CharacterBrainNotice_t& notice, const hxSpell_c* spell);
// Whether nothing holds the character (a character that cannot be held is never held).
bool IsNotHeld(NPC_c* character);
// The approach forgotten and the followed character let go, the walk under way kept.
void ForgetApproachKeepMoving(NPC_c* character);
}  // namespace ai
