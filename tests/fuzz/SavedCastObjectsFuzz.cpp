// SavedCastObjectsFuzz.cpp -- fuzz target: saved projectiles, stunts, attached effects, game
// effects and a world's pool of binding records on any bytes.
//
// The input is a stream as tools/SavedCastObjects.h writes it: a stand-in world bound first, the
// objects, the pool. What was read is then run: each effect is updated, bound and ended, the pool
// reset; then everything is released. Every path must end in the stream's error or in a fatal error the
// readers are meant to give, and leave nothing behind.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/Serializer.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "spells/rpgAttachedCast.h"
#include "spells/rpgCast.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzStreamRead.h"
#include "tools/SavedCastObjects.h"

namespace {
bool Setup() {
  FuzzStreamReadInstall();
  if (!SavedCastObjectsStart()) std::abort();
  return true;
}

void Exercise(ServerWorld_c* world, const std::vector<ServerObject_c*>& objects) {
  rpgCharacter_c* character = nullptr;
  for (ServerObject_c* object : objects)
    if (!character) character = dynamic_cast<rpgCharacter_c*>(object);
  for (ServerObject_c* object : objects) {
    if (auto* effect = dynamic_cast<rpgAttachedCast_c*>(object)) {
      effect->Update(0.5);
      if (character) effect->Bind(character);
      effect->Update(1.5);
      effect->Destroy();
    }
  }
  world->m_CastIntersects.Reset();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  auto* world = new ServerWorld_c();
  std::vector<ServerObject_c*> objects;
  objects.reserve(kSavedCastObjectObjects + 1);
  // Heap objects only between the jump's two ends, so nothing needs a destructor run.
  auto* file = new FuzzInputFile_c("fuzz.bin", data, size);
  auto* stream = new Readable_c(file, kSavedCastObjectVersion);
  stream->SetRefusesDamage();
  bool read = false;
  const bool whole = FuzzStreamReadCaught([&] {
    if (stream->Open()) read = SavedCastObjectsTransfer(*stream, world, objects);
    g_bFuzzStreamArmed = false;
  });
  delete stream;
  delete file;
  SerializerReset();
  if (!whole) {
    // What the cut-short read made is noted and stays; the world lets its records go.
    objects.clear();
    world->m_CastIntersects.ReleaseAll();
    delete world;
    return 0;
  }
  if (read) Exercise(world, objects);
  for (ServerObject_c* object : objects) object->Release();
  world->m_CastIntersects.ReleaseAll();
  delete world;
  return 0;
}
