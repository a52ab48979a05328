// ServerTriggerStream.cpp -- trigger zones and event zones in a saved game.
#include <cmath>

#include "core/Serialize.h"
#include "core/Serializer.h"
#include "net/GameServer.h"
#include "objects/ServerTrigger.h"
#include "objects/ServerWorld.h"

namespace {
// The name and the transfer function are tied together here, and GetSerializer hands out this one
// instance for event zones. The same name is the label that Serialize writes first and expects
// when reading.
SerializerInstance_c<ServerEventTrigger_c> g_EventTriggerSerializer("ServerEventTrigger_c",
                                                                    ServerEventTrigger_c::Serialize);

// The name travels as its whole fixed array, so its last byte shows whether it ends inside it. A
// stored name without an end is refused here, before the constructor would quietly cut it.
bool TransferEvent(Serializeable_c& stream, GameNetEvent_t& event) {
  stream.Transfer(event.m_szName, sizeof(event.m_szName));
  stream.TransferValue(event.m_iArgument);
  if (stream.IsReading() && !stream.HasError() && event.m_szName[sizeof(event.m_szName) - 1] != '\0')
    stream.SetError();
  return !stream.HasError();
}
}  // namespace

bool ServerTrigger_c::TransferTriggerPart(Serializeable_c& stream) {
  if (stream.HasError() || !stream.TransferLabel("ServerTrigger_c")) return false;
  // Read into a copy, so that a refused box leaves m_Box as it was. What is registered below is
  // the address of the member, since the copy is gone on return.
  BoundingBox_t box = m_Box;
  if (!ServerBoxTransfer(stream, box)) return false;
  m_Box = box;
  SerializerTransferRegistered(stream, &m_Box);
  return ServerObjectTransferPart(stream, this);
}

Serializer_c* ServerEventTrigger_c::GetSerializer() { return &g_EventTriggerSerializer; }

// One body writes and reads, so the order of the transfers is the stored format. When reading,
// zone comes in null and the locals hold placeholders until the stream fills them.
void ServerEventTrigger_c::Serialize(Serializeable_c& stream, ServerEventTrigger_c*& zone) {
  if (!stream.TransferLabel("ServerEventTrigger_c")) return;
  const bool reading = stream.IsReading();
  BoundingBox_t box = zone ? zone->m_LocalBox : BoundingBox_t();
  GameNetEvent_t enter = zone ? zone->m_EnterEvent : GameNetEvent_t{{}, -1};
  GameNetEvent_t leave = zone ? zone->m_LeaveEvent : GameNetEvent_t{{}, -1};
  uint8_t group = zone && zone->m_bGroup ? 1 : 0;
  D3DXMATRIX transform = zone ? zone->GetTransform() : D3DXMATRIX();
  ServerBoxTransfer(stream, box);
  TransferEvent(stream, enter);
  TransferEvent(stream, leave);
  stream.TransferValue(group);
  stream.Transfer(&transform, sizeof(transform));
  if (reading) {
    const float* values = reinterpret_cast<const float*>(&transform);
    bool finite = true;
    // One NaN or infinity in the matrix would spread into the world box and the inverse that the
    // constructor derives from it, so it is refused before a zone is made.
    for (int32_t i = 0; i < 16; ++i) finite = finite && std::isfinite(values[i]);
    if (stream.HasError() || !finite || group > 1) {
      stream.SetError();
      return;
    }
    if (zone) {
      stream.SetError();  // a zone is made from its stored form, never read into
      return;
    }
    // The constructor works out the inverse and the world box from the transform. The trigger part
    // at the end then replaces that world box with the stored one.
    zone = new ServerEventTrigger_c(box, &transform, enter, leave, group != 0);
  }
  uint32_t count = static_cast<uint32_t>(zone->m_Fired.Count());
  stream.TransferValue(count);
  if (!reading) {
    // First and Next take no position, the table keeps it itself, so nothing inside this loop may
    // start another walk of m_Fired.
    for (auto* entry = zone->m_Fired.First(); entry; entry = zone->m_Fired.Next()) {
      uint32_t id = entry->m_Key;
      stream.TransferValue(id);
    }
  } else {
    zone->m_Fired.Clear();
    // The count comes from the stream, so it is checked against the table's 256 slots and against
    // the stream at 4 bytes per id before any id is read.
    if (count > static_cast<uint32_t>(kFiredSlots) || !stream.CheckCount(count, 4)) {
      stream.SetError();
      return;
    }
    for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
      const uint32_t id = stream.ReadU32();
      if (stream.HasError()) return;
      // An id that stands for no character, or one that is already in the table, makes the stream
      // fail, so the loaded table holds as many ids as the count said.
      if (id == kGameServerNoId || zone->m_Fired.Insert(id, 1) != HASH_INSERTED) {
        stream.SetError();
        return;
      }
    }
  }
  zone->TransferTriggerPart(stream);
}
