// hxContainerStore.cpp -- the stored form of the client's containers.
#include <cmath>
#include <cstdio>

#include "core/Serializer.h"
#include "objects/hxContainer.h"

// Stores and restores a container with one routine for both directions, where a Transfer call
// writes its argument or fills it, depending on the stream. The label and name come first, because
// reading needs the name to spawn a container before the rest has anywhere to go. The container's
// values pass through locals and reach the object only once checked, and the animated-mesh part
// follows.
extern SerializerInstance_c<hxContainer_c> g_hxContainerSerializer;

Serializer_c* hxContainer_c::GetSerializer() { return &g_hxContainerSerializer; }

void hxContainer_c::Serialize(Serializeable_c& stream, hxContainer_c*& object) {
  const bool reading = stream.IsReading();
  if (!stream.TransferLabel("hxContainer_c")) return;
  char name[256] = {};
  if (!reading && object) std::snprintf(name, sizeof(name), "%s", object->m_Name.Get());
  if (!stream.TransferString(name, sizeof(name))) return;
  if (reading && !object) {
    object = hxContainer::Spawn(name, false);
    // A mesh that cannot be had leaves nothing to read the rest into.
    if (!object) {
      stream.SetError();
      return;
    }
  }
  if (!object) return;
  hxContainer_c& c = *object;
  int32_t id = c.m_iId, state = c.m_iState;
  // This order is the stored order, and times[0] to times[4] are put back by the same positions
  // further down, so both lists must change together.
  double times[5] = {c.m_dFadeTime, c.m_dStayTime, c.m_dStayLeft, c.m_dEffectDelay, c.m_dEffectTimer};
  float fps = c.m_fAnimFps;
  char effect[64] = {};
  if (!reading) std::snprintf(effect, sizeof(effect), "%s", c.m_EffectName.Get());
  uint8_t highlight = c.m_bHighlight ? 1 : 0;
  stream.TransferValue(id);
  stream.TransferValue(state);
  for (double& time : times) stream.TransferValue(time);
  stream.TransferValue(fps);
  stream.Transfer(effect, sizeof(effect));
  stream.TransferValue(highlight);
  if (stream.HasError()) return;
  if (reading) {
    bool finite = std::isfinite(fps);
    for (double time : times) finite = finite && std::isfinite(time);
    // An id of -1 is accepted, -2 is not. A single infinite or NaN time turns finite false for
    // good, and the record is refused before a field of c is written.
    if (id < -1 || state < CONTAINER_INTACT || state > CONTAINER_GONE || !finite) {
      stream.SetError();
      return;
    }
    c.m_iId = id;
    c.m_iState = state;
    c.m_dFadeTime = times[0];
    c.m_dStayTime = times[1];
    c.m_dStayLeft = times[2];
    c.m_dEffectDelay = times[3];
    c.m_dEffectTimer = times[4];
    // The 64 bytes are transferred raw and may come without a terminator, so one is forced before
    // they are used as a string.
    effect[sizeof(effect) - 1] = '\0';
    c.SetEffectName(effect);
    c.m_bHighlight = highlight != 0;
  }
  SceneAnimMesh_c* animated = object;
  SceneAnimMesh_c::Serialize(stream, animated, false);
  // The speed is the animation's too, the one the part brought or the spawn's.
  if (reading && !stream.HasError()) c.SetAnimationFps(fps);
}
