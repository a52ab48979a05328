// TesselBuildingStream.cpp -- the stored form of a building: its bounds, zone bounds and roof
// fader, its main building, and the chain of zones with their camera rails.
//
// The zones and rail segments are chains of binary pointers whose bodies nest: each body holds
// the pointer to the next, so the end labels of a chain come together after its last body. They
// are walked in a loop, not by recursion, so a long chain never deepens the call stack. The
// building owns every zone and segment: a stored pointer that names one the stream carried before
// (a cycle, a zone shared with another building, or an object of the other kind) is the stream's
// error, and each one read is linked into the building at once, so a building cut short is
// destroyed whole.
#include <cstring>

#include "HXWorld/TesselBuildingInfo.h"
#include "core/Serializer.h"
#include "scene/SceneObject.h"

extern SerializerInstance_c<TesselBuildingInfo_c> g_TesselBuildingInfoSerializer;

namespace {

constexpr uint32_t kZoneNameSize = BoxZone_t::kNameSize;

// The fader as it is stored: 24 bytes, four of them padding.
struct StoredFader_t {
  float m_fValue;
  float m_fRate;
  float m_fTarget;
  uint32_t m_uPadding;
  double m_dTimeLeft;
};
static_assert(sizeof(StoredFader_t) == 24);

void TransferBox(Serializeable_c& stream, BoundingBox_t& box) {
  stream.Transfer(&box.min, 16);
  stream.Transfer(&box.max, 16);
}

void RailFields(Serializeable_c& stream, CameraRailSegment_t* segment) {
  stream.TransferLabel("building camera rail");
  stream.Transfer(&segment->m_vFrom, 16);
  stream.Transfer(&segment->m_vTo, 16);
}

void ZoneFields(Serializeable_c& stream, BoxZone_t* zone) {
  stream.TransferLabel("BoxZone_t");
  stream.TransferValue(zone->m_fAngle);
  stream.TransferValue(zone->m_fPreferredDistance);
  stream.TransferValue(zone->m_uFlags);
  TransferBox(stream, zone->m_LocalBox);
  stream.Transfer(&zone->m_ZoneToWorld, sizeof(D3DXMATRIX));
  stream.Transfer(&zone->m_WorldToZone, sizeof(D3DXMATRIX));
  stream.TransferString(zone->m_szName, kZoneNameSize);
}

// Writes a chain: each node's id and body, the body's own fields first and the next pointer
// after them, then the end label of every body.
template <typename Node_t, typename Fields_t>
void WriteChain(Serializeable_c& stream, Node_t* node, Fields_t&& fields) {
  int open = 0;
  for (; node; node = node->m_pNext) {
    uint32_t id = kSerializerNullId;
    if (!SerializerPointerId(node, id)) {
      // A node written already: the chain ends with a reference to it.
      stream.Transfer(&id, 4);
      stream.TransferLabel("just a binary pointer");
      break;
    }
    stream.Transfer(&id, 4);
    stream.TransferLabel("non-poly object begin");
    fields(node);
    ++open;
  }
  if (!node) {
    uint32_t none = kSerializerNullId;
    stream.Transfer(&none, 4);
    stream.TransferLabel("just a binary pointer");
  }
  for (; open > 0; --open) stream.TransferLabel("non-poly object end");
}

// Reads a chain into *head, each node linked in as soon as it is made.
template <typename Node_t, typename Fields_t>
void ReadChain(Serializeable_c& stream, Node_t** head, Fields_t&& fields) {
  Node_t** tail = head;
  int open = 0;
  while (!stream.HasError()) {
    uint32_t id = kSerializerNullId;
    if (!stream.Transfer(&id, 4)) break;
    if (id == kSerializerNullId) {
      stream.TransferLabel("just a binary pointer");
      break;
    }
    if (id >= kSerializerTableSize || SerializerIdIsSet(id)) {
      stream.SetError();
      break;
    }
    if (!stream.TransferLabel("non-poly object begin")) break;
    Node_t* node = new Node_t;
    SerializerIdSet(id, node, &kSerializerClassOf<Node_t>);
    *tail = node;
    tail = &node->m_pNext;
    ++open;
    fields(node);
  }
  if (stream.HasError()) return;
  for (; open > 0; --open) stream.TransferLabel("non-poly object end");
}

void TransferRail(Serializeable_c& stream, BoxZone_t* zone) {
  if (stream.IsReading())
    ReadChain(stream, &zone->m_pRail, [&stream](CameraRailSegment_t* s) { RailFields(stream, s); });
  else
    WriteChain(stream, zone->m_pRail, [&stream](CameraRailSegment_t* s) { RailFields(stream, s); });
}

void TransferZones(Serializeable_c& stream, TesselBuildingInfo_c* building) {
  auto fields = [&stream](BoxZone_t* zone) {
    ZoneFields(stream, zone);
    TransferRail(stream, zone);
  };
  if (stream.IsReading())
    ReadChain(stream, &building->m_pZones, fields);
  else
    WriteChain(stream, building->m_pZones, fields);
}

void TransferMainBuilding(Serializeable_c& stream, TesselBuildingInfo_c* building) {
  if (!stream.IsReading()) {
    SceneObject_c* stored = building->m_pMainBuilding && building->m_pMainBuilding->GetSerializer()
                                ? building->m_pMainBuilding
                                : nullptr;
    SerializerTransferObject(stream, stored);
    return;
  }
  SceneObject_c* read = nullptr;
  const bool made = SerializerTransferObject(stream, read);
  if (building->m_pMainBuilding) building->m_pMainBuilding->Release();
  building->m_pMainBuilding = nullptr;
  if (dynamic_cast<TesselBuildingInfo_c*>(read)) {
    // The main building is a mesh of the building, never a building: one held by another could
    // hold it back, and neither would ever go.
    stream.SetError();
    if (made) read->Release();
    return;
  }
  SceneObjectHoldLoaded(read, made);
  building->m_pMainBuilding = read;
}

}  // namespace

Serializer_c* TesselBuildingInfo_c::GetSerializer() { return &g_TesselBuildingInfoSerializer; }

void TesselBuildingInfo_c::Serialize(Serializeable_c& stream, TesselBuildingInfo_c*& building) {
  const bool reading = stream.IsReading();
  stream.TransferLabel("TesselBuildingInfo_c");
  BoundingBox_t bounds = building ? building->m_LocalBounds : BoundingBox_t();
  TransferBox(stream, bounds);
  if (reading) {
    if (stream.HasError()) return;
    if (!building)
      building = new TesselBuildingInfo_c(bounds);
    else
      building->m_LocalBounds = bounds;
  }
  SerializerTransferRegistered(stream, building);
  stream.TransferValue(building->m_bZoneBoundsValid);
  TransferBox(stream, building->m_ZoneBounds);
  StoredFader_t fader{building->m_RoofFader.m_fValue, building->m_RoofFader.m_fRate,
                      building->m_RoofFader.m_fTarget, 0, building->m_RoofFader.m_dTimeLeft};
  stream.TransferValue(fader);
  if (reading)
    building->m_RoofFader = FadeValue{fader.m_fValue, fader.m_fRate, fader.m_fTarget, fader.m_dTimeLeft};
  SerializerTransferRegistered(stream, &building->m_LocalBounds);
  if (stream.HasError()) return;
  TransferMainBuilding(stream, building);
  if (stream.HasError()) return;
  if (reading) building->FreeZones();  // the stored zones replace any it has
  TransferZones(stream, building);
  if (stream.HasError()) return;
  SceneSpotlitObject_c::Serialize(stream, building);
  if (reading) {
    // The box reference is the building's own bounds, and a building has no sphere.
    if (building->m_pBox != &building->m_LocalBounds || building->m_pSphere) stream.SetError();
    building->m_pBox = &building->m_LocalBounds;
    building->m_pSphere = nullptr;
  }
}
