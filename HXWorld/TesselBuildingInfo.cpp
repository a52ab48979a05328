// TesselBuildingInfo.cpp -- a building's zones, placement, placement test, roof states and debug
// outline.
#include "HXWorld/TesselBuildingInfo.h"

#include <cstdio>
#include <cstring>

#include "HXRender/rdraw.h"
#include "HXWorld/TesselBuilding_local.h"
#include "HXWorld/WorldBoxOutline.h"
#include "core/MatrixMath.h"
#include "core/Report.h"
#include "scene/ColWorld.h"
#include "scene/Mesh.h"
#include "scene/MeshInstance.h"
#include "scene/SceneMeshObject.h"

namespace {

// Keeps a building's chain of box zones, carries it into the world, tests candidate placements for
// collision and switches or fades its roof parts. Zones and rail segments are pushed at the head
// of linked lists while the building is still in its own frame; Place then multiplies them into
// world space. The point and bounds queries walk that same list through each zone's pair of
// matrices. SetRoofState picks the part mask and may start the shared fader, which UpdateRoofFade
// then steps until the roof is fully shown or taken away.
constexpr uint32_t kDebugColour = 0xFFFF00FFu;
constexpr float kRoofShownAlpha = 0.01f;

// Gives null for a null object as well as for one that is not a static mesh, since dynamic_cast
// passes null through.
MeshInstance_c* InstanceOf(const SceneObject_c* object) {
  const auto* mesh = dynamic_cast<const SceneStaticMesh_c*>(object);
  return mesh ? mesh->GetInstance() : nullptr;
}

}  // namespace

BoxZone_t::BoxZone_t() {
  m_szName[0] = 0;
  D3DXMatrixIdentity(&m_ZoneToWorld);
  D3DXMatrixIdentity(&m_WorldToZone);
}

TesselBuildingInfo_c::TesselBuildingInfo_c(const BoundingBox_t& localBounds)
    : SceneSpotlitObject_c(g_SceneObjectClasses.GetClass("building")), m_LocalBounds(localBounds) {
  // Filling with 0xFF bytes makes each 16-bit entry 0xFFFF, which no waypoint index can equal,
  // whereas 0 would name the first waypoint.
  std::memset(m_auCellStart, 0xFF, sizeof(m_auCellStart));
  std::memset(m_auFlagged, 0xFF, sizeof(m_auFlagged));
  // The object's box is this member itself, so a later change to m_LocalBounds shows through
  // m_pBox at once.
  m_pBox = &m_LocalBounds;
  SetRenderFlags(0);
}

TesselBuildingInfo_c::~TesselBuildingInfo_c() {
  FreeZones();
  if (m_pMainBuilding) m_pMainBuilding->Release();
  m_pMainBuilding = nullptr;
  FreeWaypoints();
}

void TesselBuildingInfo_c::FreeZones() {
  while (BoxZone_t* zone = m_pZones) {
    while (CameraRailSegment_t* segment = zone->m_pRail) {
      zone->m_pRail = segment->m_pNext;
      delete segment;
    }
    m_pZones = zone->m_pNext;
    delete zone;
  }
}

TesselBuildingInfo_c* GetObjectBuilding(const SceneObject_c* object) {
  return object ? dynamic_cast<TesselBuildingInfo_c*>(object->m_pBuilding) : nullptr;
}

// Takes ownership of the zone. Pushing at the head also makes it the zone that the next camera
// rail segments attach to.
void TesselBuildingInfo_c::AddZone(BoxZone_t* zone) {
  if (!zone) return;
  zone->m_pNext = m_pZones;
  m_pZones = zone;
  m_bZoneBoundsValid = 0;
}

void TesselBuildingInfo_c::AddCameraRailSegment(CameraRailSegment_t* segment) {
  if (!segment) return;
  if (!m_pZones) {
    // A rail belongs to a zone; one given before any zone has no owner.
    Warning("TesselBuildingInfo_c::AddCameraRailSegment: no zone for the camera rail");
    delete segment;
    return;
  }
  segment->m_pNext = m_pZones->m_pRail;
  m_pZones->m_pRail = segment;
}

void TesselBuildingInfo_c::SetMainBuilding(SceneObject_c* object) {
  // The new reference is taken before the old one is dropped, so passing the current main building
  // again cannot destroy it in between.
  if (object) object->AddRef();
  if (m_pMainBuilding) m_pMainBuilding->Release();
  m_pMainBuilding = object;
  m_iRoofState = ROOF_FOCUS_OUTSIDE;
  if (object)
    m_uFlags |= SCENE_OBJECT_ALWAYS_UPDATED;
  else
    m_uFlags &= ~uint32_t(SCENE_OBJECT_ALWAYS_UPDATED);
}

// The buffer must hold at least BoxZone_t::kNameSize bytes; it is emptied first, so a building
// without a mesh yields an empty string.
char* TesselBuildingInfo_c::GetMainBuildingMeshName(char* name) const {
  name[0] = 0;
  MeshInstance_c* instance = MainInstance();
  if (instance && instance->GetMesh())
    std::snprintf(name, BoxZone_t::kNameSize, "%s", instance->GetMesh()->GetName());
  return name;
}

MeshInstance_c* TesselBuildingInfo_c::MainInstance() const { return InstanceOf(m_pMainBuilding); }

// Works in place on bounds, zones and rails, so it expects them in the building's frame: a second
// call would stack its matrix on the first. Zones added afterwards are not carried along.
void TesselBuildingInfo_c::Place(const D3DXMATRIX& placement) {
  BoxTransform(&m_LocalBounds, &m_LocalBounds, &placement);
  SetTransform(placement);
  const D3DXMATRIX& transform = GetTransform();
  for (BoxZone_t* zone = m_pZones; zone; zone = zone->m_pNext) {
    D3DXMATRIX moved;
    D3DXMatrixMultiply(&moved, &zone->m_ZoneToWorld, &transform);
    zone->m_ZoneToWorld = moved;
    // FindZoneContaining relies on this inverse, so it has to be renewed whenever m_ZoneToWorld
    // changes.
    MatrixInverse(&zone->m_WorldToZone, &zone->m_ZoneToWorld);
    for (CameraRailSegment_t* segment = zone->m_pRail; segment; segment = segment->m_pNext) {
      segment->m_vFrom = BuildingTransformPoint(segment->m_vFrom, transform);
      segment->m_vTo = BuildingTransformPoint(segment->m_vTo, transform);
    }
  }
}

BoundingBox_t TesselBuildingInfo_c::GetZoneBounds(uint32_t mask) const {
  BoundingBox_t bounds;
  for (const BoxZone_t* zone = m_pZones; zone; zone = zone->m_pNext) {
    // A zone with no flag bits shares none with any mask, so it is skipped even when the mask is
    // all ones.
    if (!(zone->m_uFlags & mask)) continue;
    BoundingBox_t box;
    BoxTransform(&box, &zone->m_LocalBox, &zone->m_ZoneToWorld);
    BoxMerge(&bounds, &box);
  }
  return bounds;
}

const BoundingBox_t& TesselBuildingInfo_c::GetCachedZoneBounds() {
  if (!m_bZoneBoundsValid) {
    m_ZoneBounds = GetZoneBounds(0xFFFFFFFFu);
    m_bZoneBoundsValid = 1;
  }
  return m_ZoneBounds;
}

bool TesselBuildingInfo_c::FindZoneContaining(uint32_t mask, const D3DXVECTOR4& point,
                                              D3DXVECTOR4* centre) const {
  for (const BoxZone_t* zone = m_pZones; zone; zone = zone->m_pNext) {
    if (!(zone->m_uFlags & mask)) continue;
    // The point is taken into the zone's frame, so a rotated zone is tested against its true box
    // and not a larger world-aligned one.
    const D3DXVECTOR4 local = BuildingTransformPoint(point, zone->m_WorldToZone);
    if (PointOutsideBox(&local, &zone->m_LocalBox)) continue;
    if (centre) {
      const BoundingBox_t& box = zone->m_LocalBox;
      // A box from (0, 0, 0) to (4, 2, 6) gives the middle (2, 1, 3), which is then carried into
      // the world. On a miss the output is left untouched.
      const D3DXVECTOR4 middle((box.min.x + box.max.x) * 0.5f, (box.min.y + box.max.y) * 0.5f,
                               (box.min.z + box.max.z) * 0.5f, 1.0f);
      *centre = BuildingTransformPoint(middle, zone->m_ZoneToWorld);
    }
    return true;
  }
  return false;
}

// Meant for a building not yet placed: the zone matrices and local bounds are combined with the
// candidate matrix, and the building itself is not changed.
bool TesselBuildingInfo_c::TestPlacement(const D3DXMATRIX& placement, const ColFilter_t* filter,
                                         const char* name) const {
  char own[BoxZone_t::kNameSize];
  if (!name || !name[0]) name = GetMainBuildingMeshName(own);
  bool sized = false;
  for (const BoxZone_t* zone = m_pZones; zone; zone = zone->m_pNext) {
    if (!(zone->m_uFlags & BOX_ZONE_SIZE_BOX)) continue;
    sized = true;
    D3DXMATRIX matrix;
    D3DXMatrixMultiply(&matrix, &zone->m_ZoneToWorld, &placement);
    BoundingBox_t box;
    BoxTransform(&box, &zone->m_LocalBox, &matrix);
    if (ColTestBox(nullptr, filter, &box, (zone->m_uFlags & BOX_ZONE_NO_NAME_FILTER) ? nullptr : name))
      return true;
  }
  // Once one size-box zone exists, the zones alone decide; the whole local bounds are a fallback
  // for buildings without any.
  if (sized) return false;
  BoundingBox_t box;
  BoxTransform(&box, &m_LocalBounds, &placement);
  return ColTestBox(nullptr, filter, &box, name);
}

template <typename Function_t>
void TesselBuildingInfo_c::ForEachRoofInstance(Function_t&& function) {
  // The main instance is passed on unchecked, so callers return early when MainInstance() is null.
  function(MainInstance());
  for (BoxZone_t* zone = m_pZones; zone; zone = zone->m_pNext) {
    if (!zone->m_pRoofFadeMesh) continue;
    MeshInstance_c* instance = InstanceOf(zone->m_pRoofFadeMesh);
    // Ends the whole walk, so zones further down the list are not visited either.
    if (!instance) return;
    function(instance);
  }
}

void TesselBuildingInfo_c::SetRoofState(int32_t state, bool fade) {
  // Asking for the current state changes nothing, neither the masks nor a running fade.
  if (state == m_iRoofState || !MainInstance()) return;
  const BuildingRoofParts_t& parts = g_BuildingRoofParts;
  uint32_t mask;
  switch (state) {
    case ROOF_FOCUS_INSIDE:
      mask = parts.m_uIndoor | parts.m_uOutdoor | parts.m_uDefault;
      break;
    case ROOF_INACTIVE:
      mask = parts.m_uRoof | parts.m_uOutdoor | parts.m_uDefault;
      break;
    case ROOF_FOCUS_OUTSIDE:
      mask = parts.m_uRoof | parts.m_uIndoor | parts.m_uOutdoor | parts.m_uDefault;
      break;
    default:
      mask = 0xFFFFFFFFu;
      break;
  }
  const int32_t old = m_iRoofState;
  m_iRoofState = state;
  // Only a change to or from the inside state touches the fader. Going from 2 to 0 aims it at 0,
  // from 0 to 1 aims it at 1, and from 1 to 2 just swaps the masks.
  const bool entering = old != ROOF_FOCUS_INSIDE && state == ROOF_FOCUS_INSIDE;
  const bool leaving = old == ROOF_FOCUS_INSIDE && state != ROOF_FOCUS_INSIDE;
  if (entering || leaving) {
    if (fade) FadeValueStart(&m_RoofFader, leaving ? 1.0f : 0.0f, kRoofFadeSeconds);
    // The roof stays drawn while it fades out; the fade's end takes it away.
    if (entering) mask |= parts.m_uRoof;
  }
  ForEachRoofInstance([mask](MeshInstance_c* instance) { instance->SetPartMask(mask); });
}

bool TesselBuildingInfo_c::UpdateRoofFade(double timeStep) {
  if (!MainInstance()) return false;
  const bool moving = FadeValueStep(&m_RoofFader, timeStep);
  // While inside, the fade is cut short once the value drops below 0.01: at 0.008 the roof is
  // hidden at once. Outside, the same 0.008 is the start of a fade in and must go on.
  const bool keep = moving && (m_RoofFader.m_fValue >= kRoofShownAlpha || m_iRoofState != ROOF_FOCUS_INSIDE);
  const float value = m_RoofFader.m_fValue;
  const bool inside = m_iRoofState == ROOF_FOCUS_INSIDE;
  const uint32_t roof = g_BuildingRoofParts.m_uRoof;
  ForEachRoofInstance([&](MeshInstance_c* instance) {
    instance->SetPartAlphaByName("roof", value);
    if (keep) return;
    if (inside) {
      // Only the roof bit is altered here, so the other parts chosen by SetRoofState stay as they
      // are.
      instance->SetPartMask(instance->GetPartMask() & ~roof);
      instance->SetPartAlphaByName("roof", 0.0f);
    } else {
      instance->SetPartMask(instance->GetPartMask() | roof);
      instance->SetPartAlphaByName("roof", 1.0f);
    }
  });
  if (!keep) {
    // Value and target are snapped together with no time left, so the fader agrees with the alpha
    // just applied to the parts.
    m_RoofFader.m_fValue = m_RoofFader.m_fTarget = inside ? 0.0f : 1.0f;
    m_RoofFader.m_dTimeLeft = 0.0;
  }
  // This was read before the snap, so the call that cuts a fade short still returns true.
  return moving;
}

bool TesselBuildingInfo_c::DebugDraw() {
  for (const BoxZone_t* zone = m_pZones; zone; zone = zone->m_pNext) {
    DrawSetTransform(D3DTS_WORLD, &zone->m_ZoneToWorld);
    WorldDrawBoxOutline(&zone->m_LocalBox, kDebugColour);
    // No line list is opened for a zone without a rail; otherwise each segment adds two vertices,
    // so three segments give six.
    if (!zone->m_pRail) continue;
    DrawColor(&kDebugColour);
    DrawPrimBegin(D3DPT_LINELIST);
    for (const CameraRailSegment_t* segment = zone->m_pRail; segment; segment = segment->m_pNext) {
      DrawVertexVec(segment->m_vFrom);
      DrawVertexVec(segment->m_vTo);
    }
    DrawPrimEnd();
  }
  return true;
}
