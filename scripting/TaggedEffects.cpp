// TaggedEffects.cpp -- the effects of tagged objects.
#include "scripting/TaggedEffects.h"

#include <cstring>

#include "HXParticles/SceneFx.h"
#include "HXParticles/SceneFxTemplate.h"
#include "core/PointerArray.h"
#include "net/GameClient.h"
#include "net/GameNetSpellMessages.h"
#include "scene/SceneLightWorld.h"

namespace {
// Starts and stops effects on the objects filed under a tag in the current world, and tells the
// server of each effect that gets an id. Both directions share the objects' stop flag: stopping
// sets it, and playing clears it before attaching.
SceneTagNode_t* FirstTagged(const char* tag) {
  auto* world = dynamic_cast<SceneLightWorld_c*>(g_pSceneWorld);
  return tag && tag[0] && world ? world->FindTagged(tag) : nullptr;
}

// The text into the message's field, cut and terminated.
template <size_t N>
void CopyField(char (&field)[N], const char* text) {
  // Zeroing the whole field keeps the last byte as terminator, since strncpy adds none to a text
  // that is too long: a field of 4 holds "abc" of "abcd".
  std::memset(field, 0, N);
  if (text) std::strncpy(field, text, N - 1);
}
}  // namespace

bool PlayEffectOnTagged(const char* tag, const char* effect) {
  if (!effect || !effect[0]) return false;
  GrowArray_T<SceneObject_c*, 8> tagged;
  // Collected first, so attaching effects cannot disturb the walk.
  for (SceneTagNode_t* node = FirstTagged(tag); node; node = node->Next()) tagged.Push(node->m_pObject);
  int made = 0;
  for (int i = 0; i < tagged.Count(); ++i) {
    SceneObject_c* object = tagged.Data()[i];
    // A flag left by an earlier stop would otherwise end the new effect.
    object->m_uFlags &= ~SCENE_OBJECT_STOPPED;
    SceneFx_c* spawned = SceneFxNewAttached(effect, object, 0.0, nullptr, 0);
    if (!spawned) continue;
    ReportTaggedEffect(spawned, tag);
    ++made;
  }
  return made > 0;
}

void ReportTaggedEffect(SceneFx_c* effect, const char* tag) {
  if (!effect || !g_pGameClient) return;
  const int32_t id = RegisterClientEffect(effect);
  // Without an id the effect still plays here, but the server is not told.
  if (id == -1) return;
  NetMsgGameEffectCreate_t message = {};
  message.m_uId = NET_MSG_GAME_EFFECT_CREATE;
  message.m_iEffect = id;
  CopyField(message.m_szEffectName, effect->GetTemplate() ? effect->GetTemplate()->m_sName.Get() : "");
  CopyField(message.m_szTagName, tag);
  message.m_fOwn = static_cast<float>(effect->m_dStartDelayLeft);
  g_pGameClient->SendMessage(&message);
}

bool StopEffectOnTagged(const char* tag) {
  SceneTagNode_t* node = FirstTagged(tag);
  if (!node) return false;
  for (; node; node = node->Next()) node->m_pObject->m_uFlags |= SCENE_OBJECT_STOPPED;
  return true;
}
