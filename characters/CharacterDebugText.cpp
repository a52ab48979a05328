// CharacterDebugText.cpp -- the debug view's lines over a character, and their drawing.
#include "characters/CharacterDebugText.h"
#include "characters/Player.h"
#include "characters/PlayerCerebellum.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "characters/NPC.h"
#include "ui/FontText.h"

namespace {
// A float shown as a whole number: NaN as 0, beyond the range of int clamped to it.
int AsInt(float value) {
  // NaN is the only value unequal to itself. It would pass both range checks below and reach the
  // cast, which is undefined for it.
  if (!(value == value)) return 0;
  // 2147483520 is the largest float below 2 to the 31st, so whatever passes both checks fits an
  // int.
  if (value >= 2147483520.0f) return 2147483647;
  if (value <= -2147483648.0f) return -2147483647 - 1;
  return static_cast<int>(value);
}

// The attribute lets the compiler check the arguments from the sixth on against the format, which
// is the fifth.
void Line(CharacterDebugLine_t* lines, int32_t max, int32_t* count, uint32_t colour, const char* format, ...)
    __attribute__((format(printf, 5, 6)));
void Line(CharacterDebugLine_t* lines, int32_t max, int32_t* count, uint32_t colour, const char* format,
          ...) {
  // Once max lines are filled, further ones are dropped without notice and the count stays at max.
  if (*count >= max) return;
  CharacterDebugLine_t& line = lines[(*count)++];
  line.m_uColour = colour;
  va_list arguments;
  va_start(arguments, format);
  // vsnprintf cuts longer text to 256 characters and still terminates it.
  std::vsnprintf(line.m_szText, sizeof line.m_szText, format, arguments);
  va_end(arguments);
}

float Length(const D3DXVECTOR4& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
}  // namespace

const char* DebugAlignmentName(int32_t alignment) {
  static const char* const kNames[] = {"GOOD", "EVIL", "NEUTRAL", "CHATTER"};
  return alignment >= 0 && alignment < 4 ? kNames[alignment] : "UNDEFINED";
}

const char* DebugPriorityName(int32_t priority) {
  static const char* const kNames[] = {"undefined", "skippable", "normal", "player", "vip", "nomove"};
  return priority >= 0 && priority < 6 ? kNames[priority] : "undefined";
}

// Lines are appended in drawing order, and those for gravity, spell, network and order machine
// only when they apply, so a line's index has no fixed meaning. At most eight are written, within
// kCharacterDebugLinesMax. A character without role-playing data shows zeros for its mana, level
// and scariness.
int32_t CharacterDebugLines(NPC_c* character, CharacterDebugLine_t* lines, int32_t max) {
  int32_t count = 0;
  if (!character || !lines) return 0;
  const CharacterRpgData_i* data = character->m_pRpgData;
  Line(lines, max, &count, kDebugTextGreen, "%i/%i", AsInt(character->GetHealth()),
       AsInt(data ? data->GetMana() : 0.0f));
  if (!character->m_bGravity) Line(lines, max, &count, kDebugTextRed, "gravity disabled");
  Line(lines, max, &count, kDebugTextWhite, "%s %s Lvl:%1.0f", character->MarksName(),
       character->GetPersName(), data ? data->GetLevel() : 0.0f);
  Line(lines, max, &count, kDebugTextWhite, "%s, id=%i parent_id=%i group=%i scary=%.2f",
       DebugAlignmentName(character->m_iAlignment), NPC_c::IdOf(character), character->m_iParentId,
       character->m_iGroup, data ? data->GetScariness() : 0.0f);
  // The move figure is the product of both speed factors: 1.5 and 1.2 show as "x1.80". Without
  // role-playing data the second counts as 1.
  Line(lines, max, &count, kDebugTextWhite, "Vel: %.2f, Move: x%.2f, Run: %i, Pr: %s",
       Length(character->m_vMotion), character->m_fSpeedMultiplier * (data ? data->GetSpeedFactor() : 1.0f),
       int(character->m_bRunning), DebugPriorityName(character->m_MoveCtl.m_iPriority));
  if (character->HasSelectedSpell()) {
    const int32_t page = character->m_aiSelectedSpell[0], index = character->m_aiSelectedSpell[1];
    const bool inTable = page < kCharacterSpellPages && index < kCharacterSpellsPerPage;
    // A selection past the table's pages or spells shows a delay of 0.00 instead of reading beyond
    // the array.
    Line(lines, max, &count, kDebugTextWhite, "Atk. delay: %.2f, anim boost: %.2f",
         inTable ? character->m_aafSpellDelays[0][page][index] : 0.0f, 1.0f);
  }
  if (character->m_bNetworkManaged) Line(lines, max, &count, kDebugTextRed, "MANAGED BY NETWORK");
  // A party member's order machine tells its state.
  if (auto* player = dynamic_cast<Player_c*>(character); player && player->m_pCerebellum)
    Line(lines, max, &count, kDebugTextOrange, "Cerebellum: %s", player->m_pCerebellum->GetStateName().Get());
  return count;
}

void NPC_c::DrawDebugText(const D3DXMATRIX& viewProjection, float* lineOffset) {
  const D3DXVECTOR4 at = GetScenePosition();
  const D3DXVECTOR4 anchor(at.x, at.y + kDebugTextAnchorHeight, at.z, 1.0f);
  D3DXVECTOR4 clip;
  D3DXVec4Transform(&clip, &anchor, &viewProjection);
  // Drops points behind the camera and prevents a division by zero below; written as a negation,
  // it drops a NaN too.
  if (!(clip.w > 0.0f)) return;
  // Maps clip space to screen fractions with y growing downwards: x 2, y 1 and w 4 give 0.75 and
  // 0.375.
  const float x = 0.5f + 0.5f * clip.x / clip.w, y = 0.5f - 0.5f * clip.y / clip.w, z = clip.z / clip.w;
  // Only the anchor is tested. When it is off the screen nothing is drawn and the caller's offset
  // stays unchanged.
  if (x < 0.0f || x > 1.0f || y < 0.0f || y > 1.0f || !(z > 0.0f && z < 1.0f)) return;
  CharacterDebugLine_t lines[kCharacterDebugLinesMax];
  const int32_t count = CharacterDebugLines(this, lines, kCharacterDebugLinesMax);
  for (int32_t i = 0; i < count; ++i) {
    // The offset belongs to the caller and is never reset here: three lines move it by 0.06, and
    // the next call with it starts from there.
    FontDrawText(x, y + *lineOffset, lines[i].m_uColour, lines[i].m_szText, 0, 0.0f, 1.0f);
    *lineOffset += kDebugTextLineStep;
  }
}
