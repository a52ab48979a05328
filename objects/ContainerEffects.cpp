// ContainerEffects.cpp -- the records of container_effects.csv.
#include "objects/ContainerEffects.h"

#include <cstring>

#include "core/CallbackAddOnce.h"
#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/RecordTable.h"

namespace {
// Both the path that is opened and the name a reload report must equal exactly, so the two stay in
// step.
constexpr const char* kFile = "container_effects.csv";
RecordTable_T<ContainerEffect_t> g_Effects;

bool ReadRows(CsvReader_c& reader) {
  // Retiring comes before reading, so a row the new file no longer has cannot be found after a
  // reload.
  g_Effects.Retire();
  reader.Rewind();
  bool any = false;
  char key[64];
  for (int32_t row = 0; reader.NextRow(key, sizeof(key)); ++row) {
    ContainerEffect_t* effect = g_Effects.Make();
    effect->m_iRow = row;
    effect->m_szName = key;
    effect->m_szName.ToLower();
    char text[256] = {};
    reader.GetString("GameEffectName", text, 64);
    effect->m_szGameEffect = text;
    // Both columns share the buffer; emptied here, it cannot pass the effect name on as the sound
    // if the second read writes nothing.
    text[0] = 0;
    reader.GetString("SoundTechName", text, sizeof(text));
    effect->m_szSound = text;
    g_Effects.Insert(effect, effect->m_szName.Get(), kFile);
    any = true;
  }
  return any;
}
}  // namespace

bool ContainerEffectsLoad(const char* fileName) {
  CsvReader_c reader;
  if (!reader.Open(fileName)) {
    g_Effects.Retire();
    return false;
  }
  return ReadRows(reader);
}

bool ContainerEffectsLoadMemory(const void* data, uint32_t size) {
  CsvReader_c reader;
  if (!reader.OpenMemory(data, size, 2)) {
    g_Effects.Retire();
    return false;
  }
  return ReadRows(reader);
}

void ContainerEffectLoad() { ContainerEffectsLoad(kFile); }

void ContainerEffectsRegisterReload() {
  ContainerEffectLoad();
  CallbackAddOnce(g_FileReloadCallbacks, ContainerEffectReload);
}

void ContainerEffectReload(const char* fileName) {
  if (fileName && std::strcmp(fileName, kFile) == 0) ContainerEffectLoad();
}

void ContainerEffectsFree() {
  // The handler goes first, so that no reload report can fill the table again after the free.
  g_FileReloadCallbacks.Unregister(ContainerEffectReload);
  g_Effects.Free();
}

const ContainerEffect_t* ContainerEffectFind(const char* name) {
  // The same cut and lower case as the stored names get, so "Barrel" finds a row "BARREL"; null is
  // looked up as an empty name.
  String_T<64> key(name ? name : "");
  key.ToLower();
  return g_Effects.Find(key.Get());
}
