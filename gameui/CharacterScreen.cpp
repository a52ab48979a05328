// CharacterScreen.cpp -- screen points and relation colours of characters.
#include "gameui/CharacterScreen.h"

#include <cmath>
#include <cstdio>

#include "HXRender/FXGlobals.h"
#include "HXWorld/ScreenFade.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "collision/BoundingVolumes.h"
#include "gameui/Localize.h"
#include "platform/d3dx/D3DXMath.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/SceneObject.h"

namespace {
// Turns characters and world points into screen fractions, and characters into the colour and bar
// values drawn there. Both id lookups go through ScreenPosOf, which builds a world point over the
// character and returns ProjectToScreen's result unchanged. The coordinates count only with
// SCREEN_POS_ON: other results may leave them untouched, set to -10, or set to a point under the
// cinema bars. The colour, fraction and text helpers keep no state.
constexpr float kBarTopAtMost = 3.0f;

int32_t ScreenPosOf(int32_t id, bool bar, float* x, float* y) {
  const auto* character = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(id)));
  if (!character || (character->m_uFlags & SCENE_OBJECT_REMOVED)) return SCREEN_POS_NO_CHARACTER;
  const D3DXMATRIX& m = character->GetTransform();
  float bottom = 0.0f, top = 2.0f;
  // A missing box, or one whose max.y lies below its min.y, leaves the default height of 2.0.
  if (character->m_pBox && character->m_pBox->max.y >= character->m_pBox->min.y) {
    bottom = character->m_pBox->min.y;
    top = character->m_pBox->max.y;
  }
  if (bar && top > bottom + kBarTopAtMost) top = bottom + kBarTopAtMost;
  // The box's height, not its top, is added to the transform's origin: a box from -0.5 to 4.0
  // gives 4.5, or 3.0 for the bar.
  const float world[3] = {m.m[3][0], m.m[3][1] + (top - bottom), m.m[3][2]};
  return ProjectToScreen(world, x, y);
}
}  // namespace

int32_t ProjectToScreen(const float* world, float* x, float* y) {
  const D3DXMATRIX& m = FXGetViewProjMatrix();
  const float v[4] = {world[0], world[1], world[2], 1.0f};
  float out[4] = {};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out[c] += v[r] * m.m[r][c];
  if (out[3] < 0.0f) {
    *x = *y = -10.0f;
    return SCREEN_POS_OFF;
  }
  // Written as a negation so that a NaN w is refused together with 0; x and y stay as the caller
  // had them.
  if (!(out[3] > 0.0f)) return SCREEN_POS_OFF;
  *x = 0.5f + 0.5f * out[0] / out[3];
  *y = 0.5f - 0.5f * out[1] / out[3];
  if (!std::isfinite(*x) || !std::isfinite(*y)) return SCREEN_POS_OFF;
  const float bars = LetterboxGetHeight();
  // With bars of 0.1, a y of 0.05 or 0.95 is off. The screen's edges are not tested, so an x of
  // 1.3 still counts as on.
  if (bars > 0.0f && (*y < bars || *y > 1.0f - bars)) return SCREEN_POS_OFF;
  return SCREEN_POS_ON;
}

int32_t CharacterScreenPos(int32_t id, float* x, float* y) { return ScreenPosOf(id, false, x, y); }
int32_t CharacterBarScreenPos(int32_t id, float* x, float* y) { return ScreenPosOf(id, true, x, y); }

uint32_t CharacterRelationColor(const NPC_c* character) {
  if (!character) return 0xFFFFFFFFu;
  // An override of 0 means unset. A set one wins over hostility and party colours.
  if (const CharacterRpgData_i* rpg = character->m_pRpgData)
    for (int32_t which = 0; which < 2; ++which)
      if (const uint32_t colour = rpg->GetMarkColourOverride(which)) return colour;
  const NPC_c* active = PartyGetActiveCharacter();
  // The cast gives null for absent or other rpg data, and the hostility test is then skipped.
  const auto* own = dynamic_cast<const rpgCharacterInfo_c*>(character->m_pRpgData);
  const auto* theirs = active ? dynamic_cast<const rpgCharacterInfo_c*>(active->m_pRpgData) : nullptr;
  if (active && active != character && own && theirs && RpgIsEnemy(own, theirs)) return 0xFFE61818u;
  if (PartyIndexOf(const_cast<NPC_c*>(character)) >= 0) return 0xFF007D00u;
  if (dynamic_cast<const Player_c*>(character)) return 0xFF00007Du;
  return 0xFFFFFFFFu;
}

float MiniBarFraction(float health, float maximum) {
  // The negation also sends a NaN maximum to 0.
  if (!(maximum > 0.0001f)) return 0.0f;
  const float fraction = health / maximum;
  return fraction < 0.0f ? 0.0f : (fraction > 1.0f ? 1.0f : fraction);
}

String256_c MiniBarText(int32_t kind, const char* name, float level) {
  String256_c text;
  if (kind == 0 || kind == 1)
    text.Format("%s\n%s %d", name ? name : "", LocalizeUIText("level").Get(), static_cast<int32_t>(level));
  else
    text.Assign(name ? name : "");
  return text;
}
