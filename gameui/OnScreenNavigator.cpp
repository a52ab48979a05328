// OnScreenNavigator.cpp -- the on-screen arrow towards a quest's marked place.
#include "gameui/OnScreenNavigator.h"

#include <cmath>
#include <cstring>

#include "HXWorld/GameCameraControllers.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/ModuleQrnConfig.h"
#include "gameui/HudObjects.h"
#include "objects/PlaceTags.h"
#include "rpg/CharacterMarks.h"
#include "rpg/QuestTables.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "ui/FramePictures.h"

namespace {
// Turns a quest into an arrow on the screen. Each Update asks the held target whether it is still
// valid, takes a direction and an angle from it, and moves and turns the arrow picture with them.
// A quest target goes through the quest's place tags until TryPlace accepts one, then keeps that
// position. Its validity is tested against the hero's marks again each time, so the arrow hides
// when the mark goes and comes back when Refresh finds another place. Init must run first, since
// Update does nothing without the arrow.
constexpr float kTwoPi = 6.28318530718f;

// Looked up on each call and not kept, because the marks belong to the hero's rpg data. Null when
// the hero is not found, has rpg data of another type or has no marks.
CharacterMarks_c* HeroMarks() {
  NPC_c* hero = PartyFindByName(g_EngineSettings.m_szClCharacter);
  auto* rpg = hero ? dynamic_cast<rpgCharacterInfo_c*>(hero->m_pRpgData) : nullptr;
  return rpg ? rpg->m_pMarks.get() : nullptr;
}

float Clamp(float value, float low, float high) { return value < low ? low : (value > high ? high : value); }
}  // namespace

float NavigatorAngle(float cameraX, float cameraZ, float towardsX, float towardsZ) {
  const float cl = std::sqrt(cameraX * cameraX + cameraZ * cameraZ);
  const float dl = std::sqrt(towardsX * towardsX + towardsZ * towardsZ);
  if (!(cl > 1e-6f) || !(dl > 1e-6f)) return 0.0f;
  const float cx = cameraX / cl, cz = cameraZ / cl, dx = towardsX / dl, dz = towardsZ / dl;
  // Rounding can carry the dot product of two unit vectors just past 1, where acos gives NaN; the
  // clamp prevents that.
  const float angle = std::acos(Clamp(cx * dx + cz * dz, -1.0f, 1.0f));
  // acos covers only 0..pi, so the sign of the cross product picks the side. Camera (0, 1) with
  // target (1, 0) gives -1 and pi/2, to the right; target (-1, 0) gives 1 and 3 pi/2, to the left.
  return dz * cx - dx * cz > 0.0f ? kTwoPi - angle : angle;
}

void NavigatorPlace(float width, float height, const float* direction, float k, float* x, float* y) {
  // Half the room the arrow's size leaves on a screen of 0..1. Width 0.1 gives mx 0.45, so
  // direction x 1 with k 0.8 puts x at 0.45 + 0.36 = 0.81. A k above 1 would pass the edge; the
  // clamp stops x at 0.9.
  const float mx = (1.0f - width) * 0.5f, my = (1.0f - height) * 0.5f;
  *x = Clamp(mx + mx * k * direction[0], 0.0f, 2.0f * mx);
  *y = Clamp(my + my * k * direction[1], 0.0f, 2.0f * my);
}

UIOnScreenNavigator_c::NavQuest_c::NavQuest_c(const char* quest) : m_szQuest(quest ? quest : "") {
  if (!Refresh()) m_iState = kStateFailed;
}

bool UIOnScreenNavigator_c::NavQuest_c::TryPlace(const char* place) {
  CharacterMarks_c* marks = HeroMarks();
  if (!marks) return false;
  const QuestRecord_t* record = QuestTableFind(place);
  if (!record || record->m_szName.IsEmpty()) return false;
  D3DXVECTOR4 position;
  if (!PlaceTagGetRandom(place, &position)) return false;
  const CharacterMark_t* mark = CharacterMarksFind(marks, place);
  if (!mark || mark->m_uColour == 0) return false;
  // Written only once all the tests have passed, so a refused place leaves the earlier mark,
  // position and state as they were.
  m_szMark = place;
  m_Position = position;
  m_iState = kStateFound;
  return true;
}

bool UIOnScreenNavigator_c::NavQuest_c::Refresh() {
  const QuestMark_t* marks = QuestMarkFind(m_szQuest.Get());
  if (!marks) return false;
  for (int32_t i = 0; i < marks->m_PlaceTags.Count(); ++i)
    if (TryPlace(marks->m_PlaceTags[i].Get())) return true;
  return false;
}

bool UIOnScreenNavigator_c::NavQuest_c::IsValid() {
  if (m_iState == kStateFailed) return false;
  if (m_Position.x == 0.0f && m_Position.y == 0.0f && m_Position.z == 0.0f && m_Position.w == 0.0f) return false;
  if (m_szMark.IsEmpty()) return true;
  // The mark is looked up again: the hero's records may have gone since.
  CharacterMarks_c* marks = HeroMarks();
  const CharacterMark_t* mark = marks ? CharacterMarksFind(marks, m_szMark.Get()) : nullptr;
  return mark && mark->m_uColour != 0;
}

float UIOnScreenNavigator_c::NavQuest_c::GetAngle() {
  Camera_c* camera = CameraLock("playercamera");
  if (!camera) return 0.0f;
  // Stays 0 without a spectator controller or a target point; GetDirection makes (0, -1) of that,
  // the top of the ellipse. Both cases still reach the unlock below.
  float angle = 0.0f;
  auto* spectator = dynamic_cast<mqCamCtl_Spectator_c*>(camera->GetController());
  float at[4] = {};
  if (spectator && spectator->GetTargetPoint(at)) {
    const D3DXVECTOR4& forward = camera->GetDirection();
    angle = NavigatorAngle(forward.x, forward.z, m_Position.x - at[0], m_Position.z - at[2]);
  }
  CameraUnlock(camera);
  return angle;
}

void UIOnScreenNavigator_c::NavQuest_c::GetDirection(float* out) {
  const float angle = GetAngle();
  out[0] = std::sin(angle);
  out[1] = -std::cos(angle);
}

UIOnScreenNavigator_c::NavQuestWithPreferred_c::NavQuestWithPreferred_c(const char* quest, const char* preferred)
    : m_szPreferred(preferred ? preferred : "") {
  // The base's default constructor does no search, so the quest and the preferred place are both
  // set before this class's Refresh runs.
  m_szQuest = quest ? quest : "";
  if (!Refresh()) m_iState = kStateFailed;
}

bool UIOnScreenNavigator_c::NavQuestWithPreferred_c::Refresh() {
  if (const QuestMark_t* marks = QuestMarkFind(m_szQuest.Get()))
    for (int32_t i = 0; i < marks->m_PlaceTags.Count(); ++i)
      if (std::strcmp(m_szPreferred.Get(), marks->m_PlaceTags[i].Get()) == 0) {
        if (TryPlace(m_szPreferred.Get())) return true;
        break;
      }
  return NavQuest_c::Refresh();
}

void UIOnScreenNavigator_c::Init(Frame_c* frame) {
  m_pArrow = HudFind<FrameMultiPicture_c>(frame, true, "navigator");
  m_pArrow->SetFlag(FRAME_HIDDEN, true);
}

void UIOnScreenNavigator_c::SetTarget(NavTarget_i* target) {
  // The old target goes before the new one is stored, so the caller must not pass the target
  // already held.
  delete m_pTarget;
  m_pTarget = target;
  if (m_pArrow) m_pArrow->SetFlag(FRAME_HIDDEN, true);
}

void UIOnScreenNavigator_c::SetQuestTarget(const char* quest) {
  SetTarget(nullptr);
  SetTarget(new NavQuest_c(quest));
}

void UIOnScreenNavigator_c::SetQuestTargetPreferred(const char* quest, const char* place) {
  SetTarget(nullptr);
  SetTarget(new NavQuestWithPreferred_c(quest, place));
}

void UIOnScreenNavigator_c::Update() {
  if (!m_pArrow) return;
  // A valid target is not refreshed and so keeps its place. A failed one is tried again on each
  // Update, and TryPlace sets its state back to found once a place passes.
  const bool valid = m_pTarget && (m_pTarget->IsValid() || (m_pTarget->Refresh() && m_pTarget->IsValid()));
  if (!valid) {
    m_pArrow->SetFlag(FRAME_HIDDEN, true);
    return;
  }
  float direction[2];
  m_pTarget->GetDirection(direction);
  float x = 0.0f, y = 0.0f;
  NavigatorPlace(m_pArrow->m_fW, m_pArrow->m_fH, direction, g_EngineSettings.m_fClNavigatorCoeff, &x, &y);
  m_pArrow->SetPosition(x, y);
  m_pArrow->SetAngle(m_pTarget->GetAngle());
  if (!m_bUserHidden) m_pArrow->SetFlag(FRAME_HIDDEN, false);
}
