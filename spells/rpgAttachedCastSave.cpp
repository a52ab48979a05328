// rpgAttachedCastSave.cpp -- the saved forms of the server's attached effects: each class's label,
// its own fields, then the base's body.
#include <cmath>

#include "core/Serialize.h"
#include "core/Serializer.h"
#include "objects/ServerWorld.h"
#include "spells/rpgAttachedCast.h"
#include "spells/SavedFormChecks.h"
#include "spells/rpgCast.h"

// Attached effects -------------------------------------------------------------------------------

bool rpgAttachedCast_c::TransferBody(Serializeable_c& stream) {
  // Runs both ways, after a subclass has handled its own label and fields. The order of the
  // transfers is the saved format. On reading, the sphere and the remaining time go into locals
  // first and reach the effect only after the checks.
  const bool reading = stream.IsReading();
  if (!stream.TransferLabel("rpgAttachedCast_c")) return false;
  ServerWorld_c* world = m_pHome;
  if (!SavedTransferWorld(stream, world)) return false;
  rpgCast_c* cast = m_pCast;
  SerializerTransferObject(stream, cast);
  if (reading) {
    // The cast that was read is kept without an AddRef, and a different one held before is
    // released. This happens before the error checks, so the effect already holds the new cast if
    // the read fails later.
    if (m_pCast && m_pCast != cast) m_pCast->Release();
    m_pCast = cast;
  }
  float centre[3] = {m_Sphere.centre.x, m_Sphere.centre.y, m_Sphere.centre.z};
  float radius = m_Sphere.radius;
  double remaining = m_dRemaining;
  stream.TransferValue(m_iNetworkId);
  stream.Transfer(centre, sizeof(centre));
  stream.TransferValue(radius);
  stream.TransferValue(remaining);
  if (stream.HasError()) return false;
  if (!reading) return true;
  // The radius test is written as a negation so that NaN fails it as well as a negative value.
  if (!SavedFloatsFinite(centre, 3) || !(radius >= 0.0f) || !std::isfinite(radius) || std::isnan(remaining)) {
    stream.SetError();
    return false;
  }
  if (world) {
    MoveHome(world);
    // An effect made by EffectFor has no world and so no server; it gets the server here from the
    // world that was read. One that already has a server keeps it.
    if (!m_pServer) m_pServer = world->m_pServer;
  }
  // The centre is not stored directly: placing the effect moves it, and OnTransformChanged makes
  // the sphere follow. The radius is set separately.
  PlaceAt(D3DXVECTOR4(centre[0], centre[1], centre[2], 1.0f));
  m_Sphere.radius = radius;
  m_dRemaining = remaining;
  return true;
}

namespace {
template <typename T>
T* EffectFor(Serializeable_c& stream, T*& object) {
  // Creates the effect only when reading, and without a world, which TransferBody supplies later.
  // When writing a null object the result is null and the callers skip the body.
  if (!object && stream.IsReading()) object = new T(nullptr);
  return object;
}

void EffectBody(Serializeable_c& stream, rpgAttachedCast_c*& object) {
  if (EffectFor(stream, object)) object->rpgAttachedCast_c::TransferBody(stream);
}

// A periodic kind keeps nothing of its own: it comes back with its timing afresh.
template <typename T>
void PeriodicBody(Serializeable_c& stream, T*& object, const char* label) {
  if (!stream.TransferLabel(label) || !EffectFor(stream, object)) return;
  // A new object has m_dLastTime 0, so its first OnTick records the loaded remaining time and the
  // next action is a whole period away.
  object->rpgAttachedCast_c::TransferBody(stream);
}

template <typename T>
void DOTBody(Serializeable_c& stream, T*& object, const char* label) {
  if (!stream.TransferLabel(label) || !EffectFor(stream, object)) return;
  // Saving the last tick keeps the rhythm over a load: with 5.4 recorded and 5.0 left, the next
  // hit comes at 4.4, not at 4.0.
  double last = object->m_dLastTime;
  if (!stream.TransferValue(last)) return;
  if (stream.IsReading()) {
    // With NaN here, the one-second test in OnTick would be false and a hit would follow at once.
    if (std::isnan(last)) {
      stream.SetError();
      return;
    }
    object->m_dLastTime = last;
  }
  object->rpgAttachedCast_c::TransferBody(stream);
}

// The wrappers bind a class and its label to the shared template, giving each serializer instance
// a function of its own.
void StoneRainBody(Serializeable_c& stream, rpgAC_Earth_StoneRain_c*& object) {
  PeriodicBody(stream, object, "rpgAC_Earth_StoneRain_c");
}
void QuakeBody(Serializeable_c& stream, rpgAC_Earth_Quake_c*& object) {
  PeriodicBody(stream, object, "rpgAC_Earth_Quake_c");
}
void StormBody(Serializeable_c& stream, rpgAC_Victor_StormOfVengeance_c*& object) {
  PeriodicBody(stream, object, "rpgAC_Victor_StormOfVengeance_c");
}
// Shares its name with the template above; the number of arguments tells the two apart.
void DOTBody(Serializeable_c& stream, rpgAC_DOT_c*& object) { DOTBody(stream, object, "rpgAC_DOT_c"); }
void UnofficialDOTBody(Serializeable_c& stream, rpgAC_Unofficial_DOT_c*& object) {
  DOTBody(stream, object, "rpgAC_Unofficial_DOT_c");
}
void KillBody(Serializeable_c& stream, rpgAC_Unofficial_Kill_c*& object) {
  DOTBody(stream, object, "rpgAC_Unofficial_Kill_c");
}
void TosserBody(Serializeable_c& stream, rpgAC_Tosser_c*& object) {
  if (!stream.TransferLabel("rpgAC_Tosser_c") || !EffectFor(stream, object)) return;
  if (!stream.TransferValue(object->m_bTossPending)) return;
  // Any nonzero byte becomes 1. A toss already made stays made after a load.
  if (stream.IsReading()) object->m_bTossPending = object->m_bTossPending ? 1 : 0;
  object->rpgAttachedCast_c::TransferBody(stream);
}

// Each instance is registered under the same label that its body transfers first. For the base
// that label comes from TransferBody itself; a subclass's form has its own label first and the
// base's after its fields.
SerializerInstance_c<rpgAttachedCast_c> g_EffectSerializer("rpgAttachedCast_c", EffectBody);
SerializerInstance_c<rpgAC_Earth_StoneRain_c> g_StoneRainSerializer("rpgAC_Earth_StoneRain_c", StoneRainBody);
SerializerInstance_c<rpgAC_Earth_Quake_c> g_QuakeSerializer("rpgAC_Earth_Quake_c", QuakeBody);
SerializerInstance_c<rpgAC_Victor_StormOfVengeance_c> g_StormSerializer("rpgAC_Victor_StormOfVengeance_c",
                                                                        StormBody);
SerializerInstance_c<rpgAC_DOT_c> g_DOTSerializer("rpgAC_DOT_c", DOTBody);
SerializerInstance_c<rpgAC_Unofficial_DOT_c> g_UnofficialDOTSerializer("rpgAC_Unofficial_DOT_c",
                                                                       UnofficialDOTBody);
SerializerInstance_c<rpgAC_Unofficial_Kill_c> g_KillSerializer("rpgAC_Unofficial_Kill_c", KillBody);
SerializerInstance_c<rpgAC_Tosser_c> g_TosserSerializer("rpgAC_Tosser_c", TosserBody);
}  // namespace

// Each kind returns its own serializer. A new subclass without this override would be saved in its
// parent's form and come back as the parent's class.
Serializer_c* rpgAttachedCast_c::GetSerializer() { return &g_EffectSerializer; }
Serializer_c* rpgAC_Earth_StoneRain_c::GetSerializer() { return &g_StoneRainSerializer; }
Serializer_c* rpgAC_Earth_Quake_c::GetSerializer() { return &g_QuakeSerializer; }
Serializer_c* rpgAC_Victor_StormOfVengeance_c::GetSerializer() { return &g_StormSerializer; }
Serializer_c* rpgAC_DOT_c::GetSerializer() { return &g_DOTSerializer; }
Serializer_c* rpgAC_Unofficial_DOT_c::GetSerializer() { return &g_UnofficialDOTSerializer; }
Serializer_c* rpgAC_Unofficial_Kill_c::GetSerializer() { return &g_KillSerializer; }
Serializer_c* rpgAC_Tosser_c::GetSerializer() { return &g_TosserSerializer; }
Serializer_c* rpgAttachedCastSerializer() { return &g_EffectSerializer; }
