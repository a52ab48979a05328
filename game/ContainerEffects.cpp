// ContainerEffects.cpp -- the records of container_effects.csv.
#include "game/ContainerEffects.h"

#include <strings.h>

#include <vector>

#include "core/CsvReader.h"

namespace {
std::vector<ContainerEffect_t> g_Effects;

bool ReadRows(CsvReader_c& reader) {
  g_Effects.clear();
  char key[64];
  while (reader.NextRow(key, sizeof(key))) {
    char name[64] = {};
    char sound[64] = {};
    if (!reader.GetFirstField(name, sizeof(name))) continue;
    reader.GetString("sound", sound, sizeof(sound));
    ContainerEffect_t effect;
    effect.m_szName = name;
    effect.m_szSound = sound;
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

const ContainerEffect_t* ContainerEffectFind(const char* name) {
  for (const ContainerEffect_t& effect : g_Effects)
    if (strcasecmp(effect.m_szName.Get(), name) == 0) return &effect;
  return nullptr;
}
