// CharacterStreamFuzz.cpp -- fuzz target: stored client characters on any bytes.
//
// The input is a stream as tools/CharacterFixtures.h writes it: after the header and the registry
// transfer, one owning pointer to a character, read into a walker made first (a stream naming
// another class of the family makes one). Whatever was read is then updated for a few frames,
// its spell reselected, damaged, its looks chosen, its events object told of its creation and of
// a collapse, a walker stepped through the states it was read
// in and held, and released. Every path must end in the
// stream's error or in a fatal error the readers are meant to give, and leave nothing behind.
#include <cstdint>

#include "characters/CharacterClasses.h"
#include "core/Serializer.h"
#include "scene/SceneObject.h"
#include "scene/TesselAnimStorage.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzStreamRead.h"
#include "tools/CharacterFixtures.h"

namespace {

bool Setup() {
  FuzzStreamReadInstall();
  CharacterFixturesStart();
  return true;
}

void Exercise(SceneObject_c* object) {
  auto* character = dynamic_cast<NPC_c*>(object);
  if (!character) return;
  for (int i = 0; i < 4; ++i) character->Update(0.05);
  character->SetSpell(character->m_aiSelectedSpell[0], character->m_aiSelectedSpell[1], true);
  CharacterDamage_t damage;
  damage.m_aParts[0] = {3.0f, 1u};
  character->AccumulateDamage(damage);
  character->OnSummonDied();
  character->ChooseMeshVariations();
  character->Update(0.05);
  character->CanMove(true);
  // Its events object, whatever was read, hears of its creation and of a collapse begun and ended.
  character->OnCreated();
  character->OnAnimStateChanged(0, AnimStateFromString("die1"));
  character->Update(0.05);
  character->OnAnimStateChanged(AnimStateFromString("die1"), 0);
  // A walker runs the states it was read in.
  if (auto* walker = dynamic_cast<NPC_Walker_c*>(character)) {
    for (int i = 0; i < 4; ++i) walker->MotionStep(0.05);
    walker->Hold(true, true);
    walker->Hold(false, false);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  NPC_c* character = new NPC_Walker_c(1, "reader");
  // Heap objects only between the jump's two ends, so nothing needs a destructor run.
  auto* file = new FuzzInputFile_c("fuzz.bin", data, size);
  auto* stream = new Readable_c(file, kCharacterFixtureVersion);
  // A wrong label is the stream's error here, so the objects of a read cut short go with it and
  // the runs leave nothing held; the fatal form of a wrong label is the stream tests'. The other
  // fatal errors of the readers are still caught.
  stream->SetRefusesDamage();
  SceneObject_c* object = character;
  bool failed = true;
  SceneObjectLoadBegin();
  const bool whole = FuzzStreamReadCaught([&] {
    if (stream->Open()) {
      SerializerTransferRegistry(*stream, false);
      SerializerTransferObject(*stream, object);
      failed = stream->HasError();
    }
    g_bFuzzStreamArmed = false;
    SceneObjectLoadEnd();
  });
  if (!whole) object = nullptr;
  delete stream;
  delete file;
  SerializerReset();
  if (!failed) Exercise(object);
  if (object && object != character) object->Release();
  character->Release();
  return 0;
}
