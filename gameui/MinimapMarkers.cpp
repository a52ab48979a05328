// MinimapMarkers.cpp -- the minimap's markers of characters and marked places.
#include "gameui/MinimapMarkers.h"

#include <cmath>
#include <cstring>

#include "HXWorld/Minimap.h"
#include "characters/CharacterLinks.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/Clock.h"
#include "gameui/ModuleUI.h"
#include "objects/PlaceTags.h"
#include "rpg/CharacterMarks.h"
#include "rpg/QuestTables.h"
#include "rpg/rpgCharacterInfo.h"
#include "scene/Camera.h"
#include "scene/CameraRegistry.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneWorld.h"

namespace {
// Rebuilds the minimap's icon list from two sources, the scene's actors and the places marked by
// the party's characters. Each entry point empties the list, computes one pulse value and hands it
// to the collectors, so everything that pulses in a frame stays in step. Characters go in before
// places and so have first claim on the limited list. Colours are packed as alpha, red, green,
// blue from the high byte down.
constexpr uint32_t kEnemyColour = 0xFFE61818u;
constexpr uint32_t kPartyColour = 0xFF007D00u;
constexpr uint32_t kPlayerColour = 0xFF00007Du;
constexpr uint32_t kOtherColour = 0xFFFFFFFFu;
constexpr uint32_t kTargetingColour = 0xFFFFFF20u;  // light yellow
constexpr uint32_t kBlack = 0xFF000000u;

uint32_t ColourOverride(NPC_c* character) {
  const CharacterRpgData_i* data = character->m_pRpgData;
  if (!data) return 0;
  // Zero stands for no override, so the second slot is asked only when the first is zero.
  if (uint32_t first = data->GetMarkColourOverride(0)) return first;
  return data->GetMarkColourOverride(1);
}

bool TargetsPartyMember(const NPC_c* character) {
  // Tested before the cast below: a target of -1 would turn into 0xFFFFFFFF and be compared as if
  // it were a network id.
  if (character->m_iTargetId < 0) return false;
  for (int32_t i = 0; i < PartyCount(); ++i)
    if (PartyMember(i)->m_uNetworkId == static_cast<uint32_t>(character->m_iTargetId)) return true;
  return false;
}

// The tracked quest's places pulse cyan: green and blue scaled by the pulse.
uint32_t TrackedPlaceColour(float pulse) {
  // A pulse of 1/3 gives 85 and the colour 0xFF005555; a pulse of 1 gives 255 and 0xFF00FFFF. The
  // pulse must not exceed 1, or the value would spill into the next colour byte.
  const uint32_t c = static_cast<uint32_t>(std::lround(255.0f * pulse));
  return 0xFF000000u | (c << 8) | c;
}

bool IsTrackedPlace(const QuestMark_t* tracked, const char* place) {
  if (!tracked) return false;
  for (const String_T<32>& tag : tracked->m_PlaceTags)
    if (std::strcmp(tag.Get(), place) == 0) return true;
  return false;
}
}  // namespace

// The cosine repeats every pi/2 seconds, about 1.57, starting at the peak of 1 for time 0.
float MinimapMarkerPulse(double seconds) { return static_cast<float>((std::cos(4.0 * seconds) + 2.0) / 3.0); }

uint32_t CharacterRelationColor(NPC_c* character) {
  // The order of the tests sets the priority: an override beats hostility, hostility beats party
  // membership, and the party is tested before m_bPlayer so that a player character in it stays
  // green.
  if (uint32_t colour = ColourOverride(character)) return colour;
  NPC_c* active = PartyGetActiveCharacter();
  // Without an active character or the hook nobody is coloured as an enemy.
  if (active && g_CharacterLinks.m_pfnRpgIsEnemy &&
      g_CharacterLinks.m_pfnRpgIsEnemy(active->m_iAlignment, character->m_iAlignment))
    return kEnemyColour;
  if (PartyIndexOf(character) >= 0) return kPartyColour;
  if (character->m_bPlayer) return kPlayerColour;
  return kOtherColour;
}

bool AddCharacterMarker(NPC_c* character, float pulse) {
  const bool member = PartyIndexOf(character) >= 0;
  const D3DXVECTOR4& at = *character->GetPosition();
  // Decided before the minimap flag and the opacity are looked at, so neither hides a dead party
  // member. A dead character outside the party adds nothing.
  if (!character->IsLiving())
    return member && MinimapAddIcon(MINIMAP_MARKER_DEAD_MEMBER, CharacterRelationColor(character), false, at);
  if (!character->m_bOnMinimap || character->m_fOpacity <= 0.0f) return false;
  const uint32_t colour = TargetsPartyMember(character) ? ColorLerp(kTargetingColour, kBlack, pulse)
                                                        : CharacterRelationColor(character);
  // Party members and characters with a colour override are passed as not bound to the fog, just
  // as the places are.
  const bool fogBound = !member && ColourOverride(character) == 0;
  return MinimapAddIcon(MINIMAP_MARKER_PLAIN, colour, fogBound, at);
}

namespace {
void CollectPlaceMarkers(int32_t trackedQuest, float pulse) {
  // With no tracked quest, or one that has no row or mark, tracked stays null and the places keep
  // their own colours.
  const QuestName_t* quest = trackedQuest >= 0 ? QuestNameFindByIndex(trackedQuest) : nullptr;
  const QuestMark_t* tracked = quest ? QuestMarkFind(quest->m_szName.Get()) : nullptr;
  for (int32_t i = 0; i < PartyCount(); ++i) {
    const auto* rpg = dynamic_cast<const rpgCharacterInfo_c*>(PartyMember(i)->m_pRpgData);
    if (!rpg || !rpg->m_pMarks) continue;
    // Places are not compared between members, so one marked by two of them is submitted twice.
    for (const PlaceMark_t* mark : rpg->m_pMarks->m_Places) {
      D3DXVECTOR4 at;
      if (!mark->m_uColour || !PlaceTagGetRandom(mark->m_szName, &at)) continue;
      // Tested before the black check, so a black mark still pulses when it belongs to the tracked
      // quest; a colour of zero has already been skipped.
      if (IsTrackedPlace(tracked, mark->m_szName))
        MinimapAddIcon(MINIMAP_MARKER_PLAIN, TrackedPlaceColour(pulse), false, at);
      else if (mark->m_uColour != kBlack)  // opaque black marks no place
        MinimapAddIcon(MINIMAP_MARKER_PLAIN, mark->m_uColour, false, at);
    }
  }
}

void CollectCharacterMarkers(float pulse) {
  const SceneObjectClass_c* actors = g_SceneObjectClasses.FindClass("actor");
  if (!g_pSceneWorld || !actors) return;
  QLink_T<0>* first = g_pSceneWorld->m_apClassLists[actors->m_iIndex];
  SceneObject_c* object = first ? SceneObjectFromClassLink(first) : nullptr;
  if (object) object->AddRef();
  while (object) {
    SceneObject_c* next = object->m_pNext ? SceneObjectFromClassLink(object->m_pNext) : nullptr;
    // The next object is referenced before the current one is released, since that release may
    // destroy the current object and its link with it.
    if (next) next->AddRef();
    // An "actor" object need not be a character.
    if (auto* character = dynamic_cast<NPC_c*>(object)) AddCharacterMarker(character, pulse);
    object->Release();
    object = next;
  }
}
}  // namespace

void CollectMinimapMarkers(int32_t trackedQuest, double seconds) {
  MinimapIconsReset();
  const float pulse = MinimapMarkerPulse(seconds);
  CollectCharacterMarkers(pulse);
  CollectPlaceMarkers(trackedQuest, pulse);
}

void DrawMinimapMarkers(bool minimapOn) {
  MinimapIconsReset();
  const float pulse = MinimapMarkerPulse(TimeGetSeconds());
  CollectCharacterMarkers(pulse);
  if (minimapOn) CollectPlaceMarkers(UICurrentQuest(), pulse);
  // Without a camera the list is still filled but nothing is drawn. Characters are collected even
  // with the minimap off, and MinimapDraw receives the switch.
  if (const Camera_c* camera = CameraGetCurrent()) MinimapDraw(minimapOn, camera->GetDirection());
}
