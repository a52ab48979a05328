// ServerMapObjectStream.cpp -- the rule objects of a map in a saved game: the base part every one
// ends with, and the spawn places, levers and movers.
#include <cmath>
#include <cstring>

#include "core/Serialize.h"
#include "core/Serializer.h"
#include "net/GameServer.h"
#include "objects/ServerMapObjects.h"
#include "objects/ServerWorld.h"

namespace {
// Spawn places, levers and movers are saved and loaded by one function per class that serves both
// directions. Each fills locals from the object or from defaults, passes them through the stream,
// and when reading checks them before it creates or changes the object. Then the box's address is
// registered and the shared base part follows with world, index and transform. The order of the
// transfer calls is the stream's layout, so writing and reading cannot drift apart, but moving a
// call changes the format.
SerializerInstance_c<ServerSpawnplace_c> g_SpawnplaceSerializer("ServerSpawnplace_c", ServerSpawnplace_c::Serialize);
SerializerInstance_c<rpgLever_c> g_LeverSerializer("rpgLever_c", rpgLever_c::Serialize);
SerializerInstance_c<rpgMover_c> g_MoverSerializer("rpgMover_c", rpgMover_c::Serialize);

bool Finite(const float* values, int32_t count) {
  for (int32_t i = 0; i < count; ++i)
    if (!std::isfinite(values[i])) return false;
  return true;
}

// Fills the constructors' corner and position arguments on reading; the box and transform from the
// stream replace the results at once.
const float kNoCorner[3] = {0.0f, 0.0f, 0.0f};
}  // namespace

bool ServerBoxTransfer(Serializeable_c& stream, BoundingBox_t& box) {
  // Only six floats are stored; w is left out and set to 1 on reading.
  float corners[6] = {box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z};
  stream.Transfer(corners, sizeof(corners));
  if (!stream.IsReading() || stream.HasError()) return !stream.HasError();
  // The finite test is needed besides the comparisons: a NaN corner makes every > false and would
  // pass as ordered. Equal corners, a box without thickness, are accepted.
  if (!Finite(corners, 6) || corners[0] > corners[3] || corners[1] > corners[4] || corners[2] > corners[5]) {
    stream.SetError();
    return false;
  }
  box = BoundingBox_t(D3DXVECTOR4(corners[0], corners[1], corners[2], 1.0f),
                      D3DXVECTOR4(corners[3], corners[4], corners[5], 1.0f));
  return true;
}

bool ServerObjectTransferPart(Serializeable_c& stream, ServerObject_c* object) {
  if (stream.HasError() || !stream.TransferLabel("ServerObject_c")) return false;
  const bool reading = stream.IsReading();
  // When writing, a world that SerializerWrittenHolds does not confirm goes out as null, and the
  // index written next is then the only trace of it.
  ServerWorld_c* world = reading || SerializerWrittenHolds(object->m_pWorld) ? object->m_pWorld : nullptr;
  SerializerTransferPointer(stream, world);
  int32_t index = object->m_iWorld;
  stream.TransferValue(index);
  D3DXMATRIX transform = object->GetTransform();
  stream.Transfer(&transform, sizeof(transform));
  // A writer ends here; the object changes only on reading, after all values have passed.
  if (!reading || stream.HasError()) return !stream.HasError();
  if (index < -1 || !Finite(reinterpret_cast<const float*>(&transform), 16)) {
    stream.SetError();
    return false;
  }
  object->m_pWorld = world;
  // A world that was read overrides the stored index: with index 3 and a world whose id is 1 the
  // object gets 1. Without a world the 3 is kept.
  object->m_iWorld = world ? world->m_iWorldId : index;
  object->SetTransform(transform);
  return true;
}

Serializer_c* ServerSpawnplace_c::GetSerializer() { return &g_SpawnplaceSerializer; }

// Writing needs a place. Reading accepts null and makes one, or overwrites the one given; values
// that fail the check leave it untouched.
void ServerSpawnplace_c::Serialize(Serializeable_c& stream, ServerSpawnplace_c*& place) {
  if (!stream.TransferLabel("ServerSpawnplace_c")) return;
  const bool reading = stream.IsReading();
  int32_t number = place ? place->m_iNumber : 0;
  BoundingBox_t box = place ? place->m_Box : BoundingBox_t();
  int32_t flags = place ? place->m_iFlags : 0;
  D3DXMATRIX transform = place ? place->GetTransform() : D3DXMATRIX();
  String256_c name = place ? place->m_szAttached : String256_c();
  stream.TransferValue(number);
  // The result can be ignored because a refused box sets the stream's error, which the check below
  // sees.
  ServerBoxTransfer(stream, box);
  stream.TransferValue(flags);
  stream.Transfer(&transform, sizeof(transform));
  stream.TransferString(name);
  if (reading) {
    if (stream.HasError() || number < 0 || number >= ServerWorld_c::kMaxSpawnplaces ||
        !Finite(reinterpret_cast<const float*>(&transform), 16)) {
      stream.SetError();
      return;
    }
    if (!place) place = new ServerSpawnplace_c(number, kNoCorner, kNoCorner, kNoCorner, 0.0f, flags, name.Get());
    place->m_iNumber = number;
    place->m_iFlags = flags;
    place->m_szAttached = name;
    place->m_Box = box;
    place->SetTransform(transform);
  }
  // This must follow the creation above, since the address registered is that of a member of the
  // finished object.
  SerializerTransferRegistered(stream, &place->m_Box);
  // The base part carries the transform a second time and sets it last, so its copy is the one
  // that stays.
  ServerObjectTransferPart(stream, place);
}

Serializer_c* rpgLever_c::GetSerializer() { return &g_LeverSerializer; }

void rpgLever_c::Serialize(Serializeable_c& stream, rpgLever_c*& lever) {
  if (!stream.TransferLabel("rpgLever_c")) return;
  const bool reading = stream.IsReading();
  uint32_t id = lever ? lever->m_uId : kGameServerNoId;
  BoundingBox_t box = lever ? lever->m_Box : BoundingBox_t();
  GameNetEvent_t event = lever ? lever->m_Event : GameNetEvent_t{{}, -1};
  stream.TransferValue(id);
  ServerBoxTransfer(stream, box);
  stream.Transfer(event.m_szName, sizeof(event.m_szName));
  stream.TransferValue(event.m_iArgument);
  if (reading) {
    // The name travels as a raw fixed-size array, so its last byte must be NUL before anything
    // treats it as a string.
    if (stream.HasError() || event.m_szName[sizeof(event.m_szName) - 1] != '\0') {
      stream.SetError();
      return;
    }
    // The click count and last clicker are not in the stream; a lever made here starts with 0 and
    // -1.
    if (!lever) lever = new rpgLever_c(id, kNoCorner, kNoCorner, event);
    lever->m_uId = id;
    lever->m_Event = event;
    lever->m_Box = box;
  }
  SerializerTransferRegistered(stream, &lever->m_Box);
  ServerObjectTransferPart(stream, lever);
}

Serializer_c* rpgMover_c::GetSerializer() { return &g_MoverSerializer; }

void rpgMover_c::Serialize(Serializeable_c& stream, rpgMover_c*& mover) {
  if (!stream.TransferLabel("rpgMover_c")) return;
  const bool reading = stream.IsReading();
  uint32_t id = mover ? mover->m_uId : kGameServerNoId;
  int32_t state = mover ? mover->m_iState : 0;
  BoundingBox_t box = mover ? mover->m_Box : BoundingBox_t();
  stream.TransferValue(id);
  stream.TransferValue(state);
  ServerBoxTransfer(stream, box);
  if (reading) {
    // The state is assigned directly below, not through SetState, so the same range is enforced
    // here.
    if (stream.HasError() || state < 0 || state >= kMoverMaxStates) {
      stream.SetError();
      return;
    }
    if (!mover) mover = new rpgMover_c(id, kNoCorner, kNoCorner);
    mover->m_uId = id;
    mover->m_iState = state;
    mover->m_Box = box;
  }
  SerializerTransferRegistered(stream, &mover->m_Box);
  ServerObjectTransferPart(stream, mover);
}
