// SceneFxNet.cpp -- the client's side of the effects that the server announces: the effect-id
// table, their creation, and the message that tells the server one has ended.
#include "HXParticles/SceneFx.h"

#include <cstdint>

#include "core/LinkList.h"

namespace {
EffectIdTable_t g_EffectIds;
}  // namespace

void (*g_pfnGameClientSendMessage)(int32_t messageId, const void* fields, int32_t size) = nullptr;

// The link in the one list of links, which the game's start is checked against.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_pfnGameClientSendMessage),
};
}  // namespace

EffectIdTable_t& EffectIdTableGet() { return g_EffectIds; }

void EffectIdTableRemove(SceneFx_c* effect) {
  if (!effect || effect->m_iNetworkId == -1) return;
  EffectIdTable_t::Entry_t* entry = g_EffectIds.Lookup(effect->m_iNetworkId);
  // Only the effect's own entry: a second effect under the same id is not in the table.
  if (entry && entry->m_Value == effect) g_EffectIds.Remove(effect->m_iNetworkId);
  effect->m_iNetworkId = -1;
}

int32_t RegisterClientEffect(SceneFx_c* effect) {
  constexpr int32_t kFirstClientId = 0x40000000;
  static int32_t s_iNext = kFirstClientId;
  if (!effect) return -1;
  // At most one round of the table: every id held means it is full.
  for (int tries = 0; tries <= EffectIdTable_t::Size(); ++tries) {
    const int32_t id = s_iNext;
    s_iNext = s_iNext == INT32_MAX ? kFirstClientId : s_iNext + 1;
    const int result = g_EffectIds.Insert(id, effect);
    if (result == HASH_KEY_PRESENT) continue;
    if (result != HASH_INSERTED) return -1;
    effect->m_iNetworkId = id;
    return id;
  }
  return -1;
}

int SceneFxCreateAnnounced(int32_t id, const char* name, SceneObject_c* const* tagged, int count) {
  int made = 0;
  for (int i = 0; i < count; ++i) {
    SceneObject_c* object = tagged[i];
    if (!object) continue;
    object->m_uFlags &= ~SCENE_OBJECT_STOPPED;
    SceneFx_c* effect = SceneFxNewAttached(name, object, 0.0, nullptr, 0);
    if (!effect) continue;
    if (id != -1) {
      g_EffectIds.Insert(id, effect);
      effect->m_iNetworkId = id;
    }
    ++made;
  }
  return made;
}
