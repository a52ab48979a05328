// ContainerEffects.cpp -- the records of container_effects.csv.
#include "game/ContainerEffects.h"

#include <cstring>
#include <vector>

#include "core/CsvReader.h"

namespace {
// Keeps the table's records in file order in one shared vector, which both loaders refill through
// ReadRows and ContainerEffectFind scans from the front.
std::vector<ContainerEffect_t> g_Effects;

bool ReadRows(CsvReader_c& reader) {
  g_Effects.clear();
  char key[64];
  for (int32_t row = 0; reader.NextRow(key, sizeof(key)); ++row) {
    // The lookup sees the rows stored so far, so the first of equal keys stays; row still
    // advances, so keys a, a, b give m_iRow 0 and 2.
    if (ContainerEffectFind(key)) continue;
    ContainerEffect_t effect;
    effect.m_iRow = row;
    effect.m_szName = key;
    char text[256] = {};
    if (reader.GetString("GameEffectName", text, 64)) effect.m_szGameEffect = text;
    text[0] = 0;
    if (reader.GetString("SoundTechName", text, sizeof(text))) effect.m_szSound = text;
    g_Effects.push_back(effect);
  }
  return !g_Effects.empty();
}
}  // namespace

bool ContainerEffectsLoad(const char* fileName) {
  CsvReader_c reader;
  if (!reader.Open(fileName)) {
    g_Effects.clear();
    return false;
  }
  return ReadRows(reader);
}

bool ContainerEffectsLoadMemory(const void* data, uint32_t size) {
  CsvReader_c reader;
  if (!reader.OpenMemory(data, size, 2)) {
    g_Effects.clear();
    return false;
  }
  return ReadRows(reader);
}

void ContainerEffectsFree() { std::vector<ContainerEffect_t>().swap(g_Effects); }

// The pointer aims into g_Effects, so the next load or free invalidates it. Only the asked name is
// lowered here: stored keys must already be lower case to match.
const ContainerEffect_t* ContainerEffectFind(const char* name) {
  String_T<64> key(name ? name : "");
  key.ToLower();
  for (const ContainerEffect_t& effect : g_Effects)
    if (std::strcmp(effect.m_szName.Get(), key.Get()) == 0) return &effect;
  return nullptr;
}
