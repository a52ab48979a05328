// ControlsPick.cpp -- what lies under the cursor, once a frame: a free item first, then the nearest
// static mesh, land or interactive object, with the ground point under the cursor; the hover cursor
// and the hover highlight that show it, the object under the cursor marked lit for the next drawing.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "HXWorld/TesselWorld.h"
#include "characters/CharacterHighlight.h"
#include "characters/CharacterLinks.h"
#include "characters/NPC.h"
#include "characters/NavGrid.h"
#include "characters/ObjectClassMasks.h"
#include "characters/Party.h"
#include "characters/SenseCache.h"
#include "characters/KeyBindings.h"
#include "characters/UserInput.h"
#include "core/ModuleQrnConfig.h"
#include "gameui/BackgroundFader.h"
#include "gameui/ControlsInput.h"
#include "gameui/InputBlock.h"
#include "gameui/FloatingText.h"
#include "gameui/GameControls.h"
#include "gameui/ItemLabels.h"
#include "gameui/MiniHealthBar.h"
#include "gameui/PlayScreen.h"
#include "input/ScreenPick.h"
#include "objects/hxContainer.h"
#include "objects/hxDirSign.h"
#include "objects/hxItem.h"
#include "objects/hxLever.h"
#include "objects/hxMover.h"
#include "objects/PlaceTags.h"
#include "rpg/QuestTables.h"
#include "core/Report.h"
#include "scene/CameraInputLinks.h"
#include "scene/ColMesh.h"
#include "scene/ColWorld.h"
#include "scene/SceneDayTime.h"
#include "scripting/DialogManager.h"

namespace {
// Finds what the cursor points at and lets the rest of the controls ask for it by kind. The first
// question runs the ray casts, which leave either an object or a ground point in g_Controls; later
// questions, the pointer choice and the highlight reuse that answer. Before a new pick, the picked
// flag, the typed flags, the picked object and the ground point must be cleared together, because
// a cast that hits nothing overwrites none of them. HoverHighlight stores the hovered character
// before HoverCharacterInfo reads it.
constexpr uint32_t kPickInclude = 0xFFFFE01Fu;
constexpr uint32_t kPickExclude = 0x1800u;
// A selected spell whose flags hold bit 8 reaches objects that only 0x1000 would leave out.
constexpr uint32_t kPickExcludeSpell = 0x800u;
constexpr uint32_t kItemInclude = 0x40u;
// The walkable floors of a building's collision mesh.
constexpr int32_t kFloorParts[] = {3, 4};

// Falls back to the usual exclusion when there is no active member, selected spell or spell table,
// or when the table does not know the spell.
uint32_t PickExclude() {
  NPC_c* active = PartyGetActiveCharacter();
  if (!active || !active->HasSelectedSpell() || !g_CharacterLinks.m_pfnSpellTableGet) return kPickExclude;
  int32_t kind = 0;
  uint32_t flags = 0;
  if (g_CharacterLinks.m_pfnSpellTableGet(active->m_aiSelectedSpell[0], active->m_aiSelectedSpell[1], &kind,
                                          &flags) &&
      (flags & (1u << 8)))
    return kPickExcludeSpell;
  return kPickExclude;
}

bool InFloorPart(const ColHit_t& hit) {
  // A hit without a triangle (0xFFFF), or on something that is no building, cannot be a floor.
  if (!hit.mesh || hit.triangle == 0xFFFF || !hit.owner || !hit.owner->m_pBuilding) return false;
  const ColMeshTriangle_t* triangle = hit.mesh->triangles + hit.triangle;
  for (int32_t part : kFloorParts) {
    const ColMeshPart_t* p = part < kColMeshPartCount ? hit.mesh->parts[part] : nullptr;
    // A part is a run inside the mesh's one triangle array, so membership is an address range: a
    // part starting at triangle 100 with 20 triangles holds 100 to 119.
    if (p && triangle >= p->triangles && triangle < p->triangles + p->triangleCount) return true;
  }
  return false;
}

bool OfClass(SceneObject_c* object, uint32_t mask) {
  return object && object->GetClass() && (object->GetClass()->m_uMask & mask) != 0;
}

// The ground point of a hit on the land: none when the navigation cell under it is blocked.
D3DXVECTOR4 LandGround(const D3DXVECTOR4& point) {
  int32_t x = 0, y = 0;
  // A point outside the grid, or one without a cell, counts as open ground.
  if (NavGridWorldToCell(point.x, point.z, &x, &y)) {
    const uint8_t* cell = NavGridCell(x, y);
    if (cell && *cell != 0) return D3DXVECTOR4(0, 0, 0, 0);
  }
  // The w of 1 keeps a valid point apart from the all-zero "no ground" value, even at the world's
  // origin.
  return D3DXVECTOR4(point.x, point.y, point.z, 1.0f);
}

void Pick() {
  ControlsState_t& c = g_Controls;
  ScreenPickRay_t ray;
  // With the pointer over the interface, or without a ray, nothing is picked and no ground is set.
  if (CameraMouseOverUI() || !GetPickRay(&ray)) return;
  const D3DXVECTOR4& d = ray.m_Direction;
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // Stops a zero, NaN or infinite length before it is divided by.
  if (!(length > 0.0f) || !std::isfinite(length)) return;
  // Makes the ray kControlsPickLength long whatever the direction's length: a direction of length
  // 2 is scaled by half of it.
  const float scale = kControlsPickLength / length;
  const D3DXVECTOR4 start(ray.m_Origin.x, ray.m_Origin.y, ray.m_Origin.z, 1.0f);
  const D3DXVECTOR4 end(start.x + d.x * scale, start.y + d.y * scale, start.z + d.z * scale, 1.0f);
  const ObjectClassMasks_t& masks = ObjectClassMasks();
  ColFilter_t filter;
  QueryFilterInit(&filter);
  filter.includeMask = kPickInclude;
  filter.excludeMask = PickExclude();

  // Items get a cast of their own first, so a free item is taken even when a nearer mesh or
  // character would win the general cast below.
  if (g_pTesselWorld) {
    ColFilter_t items = filter;
    items.classMask = masks.m_uItem;
    items.includeMask |= kItemInclude;
    ColHit_t hit = {};
    if (g_pTesselWorld->RayCastObjects(start, end, &hit, items)) {
      auto* item = dynamic_cast<hxItem_c*>(hit.owner);
      // A negative owner id marks a free item. An owned one falls through to the general cast.
      if (item && item->m_iOwnerId < 0) {
        c.m_pPicked = item;
        return;
      }
    }
  }
  if (!g_pCurrentColWorld) return;
  // Classes left out here do not block this ray.
  filter.classMask = masks.m_uMeshes | masks.m_uLandObject | masks.m_uDirSign | masks.m_uContainer |
                     masks.m_uMover | masks.m_uLever | masks.m_uActor;
  ColHit_t hit = {};
  if (!ColRayCast(static_cast<ColWorld_c*>(g_pCurrentColWorld), &hit, &filter, &start, &end) || !hit.owner)
    return;
  // Land gives only a ground point and no object. A blocked cell gives neither, which the pointer
  // choice later reads as not possible.
  if (OfClass(hit.owner, masks.m_uLandObject)) {
    c.m_vGround = LandGround(hit.point);
    return;
  }
  // A building's floor is ground as well, but without the navigation cell test made for land.
  if (OfClass(hit.owner, masks.m_uMeshes) && InFloorPart(hit)) {
    c.m_vGround = D3DXVECTOR4(hit.point.x, hit.point.y, hit.point.z, 1.0f);
    return;
  }
  // Other hits, walls included, are kept as the object, and the typed questions sort out what can
  // be used.
  c.m_pPicked = hit.owner;
}

// Answers once per kind and remembers it. The flag is separate from the pointer so that "not of
// this kind" is remembered too, and the test is not run again for a null result.
template <typename Test>
SceneObject_c* Typed(ControlsPicked_t kind, Test test) {
  ControlsState_t& c = g_Controls;
  if (!c.m_abTyped[kind]) {
    c.m_abTyped[kind] = 1;
    SceneObject_c* object = PickUnderCursor();
    c.m_apTyped[kind] = object && test(object) ? object : nullptr;
  }
  return c.m_apTyped[kind];
}

bool IsZero(const D3DXVECTOR4& v) { return v.x == 0 && v.y == 0 && v.z == 0 && v.w == 0; }

// The active member's spell is still delaying.
bool SpellDelaying(NPC_c* active) {
  if (!active->HasSelectedSpell()) return false;
  const int32_t page = active->m_aiSelectedSpell[0], index = active->m_aiSelectedSpell[1];
  // A page or index beyond the delay table counts as not delaying and is never used to read it.
  if (page >= kCharacterSpellPages || index >= kCharacterSpellsPerPage) return false;
  return active->m_aafSpellDelays[0][page][index] > 0.0f;
}

int32_t HoverPointer() {
  // A ground item's name label takes the item, whatever lies under it in the world.
  if (UIItems_c* labels = GetItemLabels(); labels && labels->IsCursorOverLabel()) return POINTER_TAKE;
  // Each kind is asked in turn and the first match decides. The tests exclude one another for a
  // single picked object, so a broken container passes them all and ends at not possible.
  if (PickedContainer()) return POINTER_BREAK;
  if (PickedMover() || PickedDirSign()) return POINTER_USE;
  if (PickedItem()) return POINTER_TAKE;
  NPC_c* active = PartyGetActiveCharacter();
  if (NPC_c* character = PickedCharacter()) {
    // Without an active member there is nobody to attack, so even a hostile character keeps the
    // normal pointer.
    if (!active || !CharacterIsHostile(active, character)) return POINTER_NORMAL;
    if (SpellDelaying(active)) return POINTER_NORMAL;
    // A selected spell at index 5 of its page shows the plain attack pointer, as having no spell
    // does.
    if (!active->HasSelectedSpell() || active->m_aiSelectedSpell[1] == 5) return POINTER_ATTACK;
    return POINTER_MAGIC_ATTACK;
  }
  // Something was hit, but none of the kinds above claimed it, for example a wall.
  if (PickUnderCursor()) return POINTER_NOT_POSSIBLE;
  // No object was hit: usable ground gives the normal pointer, while blocked land or an empty ray
  // gives not possible.
  return IsZero(PickedGround()) ? POINTER_NOT_POSSIBLE : POINTER_NORMAL;
}

// The object the pointer rests on draws lit up in the next main pass, whose drawing clears the
// mark again: a free item, an unbroken container, a mover with a use, a lever or a direction sign.
void MarkHoveredObject() {
  // The casts give null for a null or differently typed object, so each line acts only on its own
  // kind.
  if (auto* item = dynamic_cast<hxItem_c*>(PickedItem())) item->m_bItemHighlight = true;
  if (auto* container = dynamic_cast<hxContainer_c*>(PickedContainer())) container->m_bHighlight = true;
  if (auto* mover = dynamic_cast<hxMover_c*>(PickedMover()); mover && !mover->m_szClickEvent.IsEmpty())
    mover->m_bHighlight = true;
  if (auto* lever = dynamic_cast<hxLever_c*>(PickUnderCursor())) lever->m_bHighlight = true;
  if (auto* sign = dynamic_cast<hxDirSign_c*>(PickedDirSign())) sign->m_bHighlight = true;
}
}  // namespace

SceneObject_c* PickUnderCursor() {
  ControlsState_t& c = g_Controls;
  if (!c.m_bPicked) {
    // Set before the casts, so a pick that finds nothing is also not repeated.
    c.m_bPicked = 1;
    Pick();
  }
  return c.m_pPicked;
}

NPC_c* PickedCharacter() {
  // The static cast is sound because the test lets only objects through that are an NPC_c.
  return static_cast<NPC_c*>(
      Typed(PICKED_CHARACTER, [](SceneObject_c* object) { return dynamic_cast<NPC_c*>(object) != nullptr; }));
}

SceneObject_c* PickedItem() {
  return Typed(PICKED_ITEM, [](SceneObject_c* object) {
    auto* item = dynamic_cast<hxItem_c*>(object);
    return item && item->m_iOwnerId < 0;
  });
}

SceneObject_c* PickedMover() {
  return Typed(PICKED_MOVER,
               [](SceneObject_c* object) { return dynamic_cast<hxMover_c*>(object) != nullptr; });
}

SceneObject_c* PickedContainer() {
  return Typed(PICKED_CONTAINER, [](SceneObject_c* object) {
    auto* container = dynamic_cast<hxContainer_c*>(object);
    // Only an intact container counts; in another state it stays the picked object but is no
    // longer a target.
    return container && container->m_iState == CONTAINER_INTACT;
  });
}

SceneObject_c* PickedDirSign() {
  return Typed(PICKED_DIRSIGN,
               [](SceneObject_c* object) { return OfClass(object, ObjectClassMasks().m_uDirSign); });
}

D3DXVECTOR4 PickedGround() {
  // A zero point may mean "not picked yet" or "no ground". Asking again costs little in the second
  // case, as the pick is already remembered.
  if (IsZero(g_Controls.m_vGround)) PickUnderCursor();
  return g_Controls.m_vGround;
}

void HoverCursorUpdate() {
  const UIPlayScreen_c* screen = GetPlayScreen();
  // While a ground move is being given, the pointer set on its press stays; outside the game state
  // of the play screen the pointer is left alone.
  if (g_Controls.m_bGroundMove || (screen && screen->m_iWindowState != PLAYSCREEN_GAME)) return;
  ControlsSetPointer(HoverPointer());
}

void HoverHighlight() {
  // The red grows with the night: a factor of 0.5 gives 16, so the colour becomes 0xFF100000,
  // while a factor of 0 leaves opaque black.
  const float red = 32.0f * SceneDayTimeNightFactor(SceneGetCurrentHour());
  // The clamp comes before the conversion, since a negative float cannot be turned into an
  // unsigned number reliably, and more than 255 would spill into the alpha bits.
  const uint32_t r = static_cast<uint32_t>(std::clamp(red, 0.0f, 255.0f));
  g_uControlsHoverColour = 0xFF000000u | (r << 16);
  // Both globals are written before the calls below; HoverCharacterInfo takes its character from
  // here and does not pick again.
  g_pControlsHoveredCharacter = PickedCharacter();
  g_pControlsHoveredObject = PickUnderCursor();
  MarkHoveredObject();
  UpdateHoverHighlight(g_pControlsHoveredCharacter);
  HoverCharacterInfo();
}

void HoverCharacterInfo() {
  // Information that is switched off, or blocked input, is treated as no character, so the bar is
  // taken down rather than left standing.
  NPC_c* character = g_Controls.m_bHoverInfo && InputBlockCount() == 0 ? g_pControlsHoveredCharacter : nullptr;
  const UIPlayScreen_c* screen = GetPlayScreen();
  const UIBackgroundFader_c* fader = GetBackgroundFader();
  // No character carries a mark that keeps its information hidden, so every one is showable; the
  // dialogue window tells of its speaker itself.
  const bool shown = character && (!screen || screen->m_iWindowState == PLAYSCREEN_GAME) &&
                     (!fader || fader->GetOpacity() <= 200) && *character->GetAlpha() > 0.0f &&
                     !(g_pDialogWindow && g_pDialogWindow->IsShown());
  if (!shown) {
    // The all-ones id stands for no character and clears what was shown.
    ShowMiniHealthBar(0xFFFFFFFFu, false);
    return;
  }
  // The bars for an enemy of the main hero while it is in the party, and for a party member's
  // creature.
  bool bars = false;
  // If the hero is not in the party, or no hostility link is set, this rule leaves the bars off.
  if (const NPC_c* hero = PartyFindByName(g_EngineSettings.m_szClCharacter))
    bars = g_CharacterLinks.m_pfnRpgIsEnemy && g_CharacterLinks.m_pfnRpgIsEnemy(hero->m_iAlignment, character->m_iAlignment);
  // A negative parent id means no parent. This rule can only turn the bars on, so a party member's
  // creature has them whatever the first rule said.
  if (character->m_iParentId >= 0 && PartyFindById(static_cast<uint32_t>(character->m_iParentId))) bars = true;
  ShowMiniHealthBar(character->m_uNetworkId, bars);
}

// True means that the press landed on a sign and is used up, even if its place is unknown; false
// leaves the press to the caller's other actions.
bool DirSignShowPlace() {
  if (!GameActionWasPressed(GA_SELECT, true)) return false;
  const auto* sign = dynamic_cast<const hxDirSign_c*>(PickedDirSign());
  if (!sign) return false;
  const char* tag = sign->m_szPlaceTag.Get();
  const QuestRecord_t* record = QuestRecordFind(tag);
  // An unknown tag is reported and shows no text, but the press still counts as taken.
  if (!record) {
    Warning("Place tag %s isn't found in xls", tag);
    return true;
  }
  const D3DXMATRIX& at = sign->GetTransform();
  FloatingTextRequest_t request;
  FloatingTextInit(&request);
  request.m_iKind = FLOATING_WORLD_POINT;
  request.m_uColour = 0xFF00FFFFu;
  // The fourth row of the transform is the sign's position, where the text floats.
  request.m_afWorldPos[0] = at._41, request.m_afWorldPos[1] = at._42, request.m_afWorldPos[2] = at._43;
  const PlaceTag_t* place = PlaceTagFind(tag, &g_PlaceTags);
  // The distance runs to the first of the place's points; any further ones are not looked at.
  if (place && place->m_Points.Count() > 0) {
    const D3DXVECTOR4& point = place->m_Points[0];
    const float distance = std::sqrt((point.x - at._41) * (point.x - at._41) + (point.y - at._42) * (point.y - at._42) +
                                     (point.z - at._43) * (point.z - at._43));
    // Rounds to whole tens, and the format adds the last zero: 1234 gives 123 and prints "1230 m".
    // The cap keeps a huge distance within the range of the conversion.
    const auto tens = static_cast<unsigned>(std::lround(std::min(distance / 10.0f, 1.0e6f)));
    std::snprintf(request.m_szText, sizeof(request.m_szText), "%s, %u0 m", record->m_szDescription.Get(), tens);
  } else {
    // A place without points shows its description alone, with no distance.
    std::snprintf(request.m_szText, sizeof(request.m_szText), "%s", record->m_szDescription.Get());
  }
  ShowFloatingText(&request);
  return true;
}
