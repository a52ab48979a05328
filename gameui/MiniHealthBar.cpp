// MiniHealthBar.cpp -- the small bar over the character under the pointer.
#include "gameui/MiniHealthBar.h"

#include <algorithm>

#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "characters/Player.h"
#include "core/FileSystem.h"
#include "gameui/CharacterScreen.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/SceneObject.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextWidgets.h"

namespace {
// Shows one floating plate with a character's name, level and health. ShowMiniHealthBar takes an
// id, fills in the texts, colour and bar width and stores the id; Update then only moves the
// objects to that character's current screen point. The constructor turns the layout's positions
// into offsets from one anchor, so the drawn arrangement is kept wherever the plate goes. An id of
// 0xFFFFFFFF means nobody is followed.
UIMiniHealthBar_c* g_pBar = nullptr;

// The plate's margins around the name, in screen fractions.
constexpr float kPlateMarginX = 5.0f / 1024.0f, kPlateMarginY = 2.0f / 1024.0f, kPlateExtraWidth = 0.002f;

template <typename T>
T* Required(Frame_c* frame, const char* name) {
  return dynamic_cast<T*>(frame->FindObject(name, true));
}

NPC_c* CharacterOf(uint32_t id) {
  auto* character = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, id));
  // A character already flagged for removal can still be found by id, so it is treated as gone
  // here.
  return character && !(character->m_uFlags & SCENE_OBJECT_REMOVED) ? character : nullptr;
}

void PlaceAt(FrameObject_c* object, float x, float y) { object->SetPositionDirect(x, y); }
}  // namespace

UIMiniHealthBar_c::UIMiniHealthBar_c() : Frame_c(kLayout, true) {
  SetPassUnhandledKeys(true);
  m_pBack = Required<FramePicture_c>(this, "picture_back");
  m_pFront = Required<FramePicture_c>(this, "picture_front");
  m_pName = Required<FrameText_c>(this, "text_name");
  m_pNameHighlight = Required<FrameText_c>(this, "text_name_hl");
  m_pTextBack = Required<FrameFilledRect_c>(this, "text_back");
  // The anchor: the bar's bottom centre over the two pictures and the name.
  const FrameObject_c* parts[] = {m_pBack, m_pFront, m_pName};
  // Example: pictures at x 0.40, y 0.50, sized 0.20 by 0.02, and a name box inside that width
  // above them give left 0.40, width 0.20 and bottom 0.52. The anchor is then (0.50, 0.52) and the
  // back picture's offset (-0.10, -0.02).
  float left = parts[0]->m_fX0, width = 0.0f, bottom = 0.0f;
  for (const FrameObject_c* part : parts) {
    left = std::min(left, part->m_fX0);
    width = std::max(width, part->m_fW);
    bottom = std::max(bottom, part->m_fY0 + part->m_fH);
  }
  const float ax = left + width * 0.5f, ay = bottom;
  m_Name = {m_pName->m_fX0 - ax, m_pName->m_fY0 - ay};
  m_Front = {m_pFront->m_fX0 - ax, m_pFront->m_fY0 - ay};
  m_BackOffset = {m_pBack->m_fX0 - ax, m_pBack->m_fY0 - ay};
  // Fill shrinks the front picture, so the full width is kept apart; scaling the current width
  // would compound from one call to the next.
  m_fFrontWidth = m_pFront->m_fW;
}

UIMiniHealthBar_c::~UIMiniHealthBar_c() {
  if (g_pBar == this) g_pBar = nullptr;
}

void UIMiniHealthBar_c::Fill(const NPC_c* character, bool bars) {
  const auto* rules = dynamic_cast<const rpgCharacterInfo_c*>(character->m_pRpgData);
  const float fraction = rules ? MiniBarFraction(rules->GetHealth(), rules->GetMaxHealth()) : 0.0f;
  // Only the size changes and Update places the top-left corner, so the bar empties towards its
  // left edge. A full width of 0.08 at fraction 0.25 becomes 0.02.
  m_pFront->SetSize(m_fFrontWidth * fraction, m_pFront->m_fH);
  m_pBack->SetFlag(FRAME_HIDDEN, !bars);
  m_pFront->SetFlag(FRAME_HIDDEN, !bars);
  const char* record = rules ? rules->GetDisplayName() : nullptr;
  // An empty display name counts as none and falls back to the character's own name.
  const char* name = record && record[0] ? record : character->m_szName.Get();
  // Player and non-player characters tell their level.
  const int32_t kind = dynamic_cast<const Player_c*>(character) ? 0 : 1;
  const String256_c text = MiniBarText(kind, name, rules ? rules->GetLevel() : 0.0f);
  m_pName->SetText(text.Get());
  m_pNameHighlight->SetText(text.Get());
  m_pName->SetColor(CharacterRelationColor(character));
}

void UIMiniHealthBar_c::Update(double dt) {
  Frame_c::Update(dt);
  if (m_uCharacter == 0xFFFFFFFFu || !IsVisible()) return;
  float x = 0.0f, y = 0.0f;
  // Hiding here keeps m_uCharacter, but the visibility test above then stops the tracking until
  // ShowMiniHealthBar shows the bar again.
  if (CharacterBarScreenPos(static_cast<int32_t>(m_uCharacter), &x, &y) != SCREEN_POS_ON) {
    Show(false, false);
    return;
  }
  PlaceAt(m_pBack, x + m_BackOffset.x, y + m_BackOffset.y);
  PlaceAt(m_pFront, x + m_Front.x, y + m_Front.y);
  PlaceAt(m_pName, x + m_Name.x, y + m_Name.y);
  PlaceAt(m_pNameHighlight, x + m_Name.x, y + m_Name.y);
  // The plate fits the name's measured text around the name box's centre.
  float w = 0.0f, h = 0.0f;
  m_pName->MeasureText(&w, &h, false);
  // Read after the name has been placed, because the plate is centred on the name box's current
  // rectangle.
  const float cx = m_pName->m_fX0 + m_pName->m_fW * 0.5f, cy = m_pName->m_fY0 + m_pName->m_fH * 0.5f;
  PlaceAt(m_pTextBack, cx - w * 0.5f - kPlateMarginX, cy - h * 0.5f - kPlateMarginY);
  // The extra width falls wholly on the right, as the left edge does not allow for it: text 0.1
  // wide gives a plate of about 0.1118.
  m_pTextBack->SetSize(w + 2.0f * kPlateMarginX + kPlateExtraWidth, h + 2.0f * kPlateMarginY);
}

UIMiniHealthBar_c* GetMiniHealthBar() { return g_pBar; }

UIMiniHealthBar_c* MiniHealthBarCreate() {
  if (g_pBar || !FileExists(UIMiniHealthBar_c::kLayout)) return g_pBar;
  g_pBar = new UIMiniHealthBar_c;
  g_pBar->Show(false, false);
  return g_pBar;
}

void ShowMiniHealthBar(uint32_t id, bool bars) {
  if (!g_pBar) return;
  // A pointer over an interface frame is handled like a missing character, so both hide the bar
  // and forget the id.
  NPC_c* character = FramesIsMouseOver() ? nullptr : CharacterOf(id);
  if (!character) {
    if (g_pBar->IsVisible()) g_pBar->Show(false, false);
    g_pBar->m_uCharacter = 0xFFFFFFFFu;
    return;
  }
  if (!g_pBar->IsVisible()) g_pBar->Show(true, false);
  // Refilled on every call, even when the bar is already visible, because Update does not refresh
  // health, name or colour.
  g_pBar->Fill(character, bars);
  g_pBar->m_uCharacter = id;
}
