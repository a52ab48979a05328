// rpgGameEffect.cpp -- the game server's game effects and their saved form.
#include "objects/rpgGameEffect.h"

#include <cstring>

#include "core/Serialize.h"
#include "core/Serializer.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerWorld.h"

rpgGameEffect_c::rpgGameEffect_c(ServerWorld_c* world) : ServerObject_c(SERVER_CLASS_GAMEEFFECT) {
  // Only the world's index is kept, or -1 for a null world. With m_pWorld null, a Finish at this
  // point just sets the flag and returns.
  m_pWorld = nullptr;
  m_iWorld = world ? world->m_iWorldId : -1;
}

rpgGameEffect_c::rpgGameEffect_c(int32_t id, const char* effectName, const char* tagName, int32_t world)
    : ServerObject_c(SERVER_CLASS_GAMEEFFECT), m_iId(id), m_szEffectName(effectName), m_szTagName(tagName) {
  m_iWorld = world;
}

void rpgGameEffect_c::Finish() {
  m_bFinished = 1;
  if (!m_pWorld) return;
  // Held over the removal: the world's reference may be the last but the caller's.
  AddRef();
  // The pointer is used only before the removal, and nothing of the object is touched after
  // Release, which may destroy it.
  m_pWorld->RemoveServerObject(this);
  Release();
}

namespace {
// A text of the stream's fixed width: reading refuses one without its end.
bool TransferName(Serializeable_c& stream, String256_c& name) {
  char buffer[256] = {};
  // The buffer starts zeroed and the end is not copied, so a name of 5 characters goes out as 5
  // bytes and 251 zeros.
  if (!stream.IsReading()) std::memcpy(buffer, name.Get(), std::strlen(name.Get()));
  if (!stream.Transfer(buffer, sizeof(buffer))) return false;
  if (!stream.IsReading()) return true;
  if (!std::memchr(buffer, 0, sizeof(buffer))) {
    stream.SetError();
    return false;
  }
  name = buffer;
  return true;
}
}  // namespace

bool rpgGameEffect_c::TransferBody(Serializeable_c& stream) {
  // Reading fills this local pointer alone: m_pWorld stays as it was, and only the index is taken
  // from the world read. Putting the effect into its world is left to others, and m_bFinished is
  // not saved.
  ServerWorld_c* world = m_pWorld;
  SerializerTransferPointer(stream, world);
  stream.TransferValue(m_iId);
  TransferName(stream, m_szEffectName);
  TransferName(stream, m_szTagName);
  if (stream.HasError()) return false;
  if (stream.IsReading()) m_iWorld = world ? world->m_iWorldId : -1;
  return true;
}

namespace {
void GameEffectBody(Serializeable_c& stream, rpgGameEffect_c*& effect) {
  if (!stream.TransferLabel("rpgGameEffect_c")) return;
  // A null effect is made only when reading; writing a null one leaves just the label.
  if (!effect && stream.IsReading()) effect = new rpgGameEffect_c(nullptr);
  if (effect) effect->TransferBody(stream);
}
SerializerInstance_c<rpgGameEffect_c> g_GameEffectSerializer("rpgGameEffect_c", GameEffectBody);
}  // namespace

Serializer_c* rpgGameEffect_c::GetSerializer() { return &g_GameEffectSerializer; }
Serializer_c* rpgGameEffectSerializer() { return &g_GameEffectSerializer; }
