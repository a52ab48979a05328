// GameSoundTablesFuzz.cpp -- fuzz target: any "map_music.csv", "sounds_item_subclasses.csv" and
// "sounds_scatters.csv" (the input's bytes cut at its first two NUL bytes) read into the game's
// three sound tables over a small item subclass table, reloaded, played by an ambience controller
// without a mixer, and freed.
//
// Every record found is its table's; item sound lists hold at most four sounds and the array's
// rows are in order; the volumes and rates are finite; each reload handler is listed once while
// loaded and gone after the free.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/CallbackAddOnce.h"
#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/FileTable.h"
#include "game/AmbienceController.h"
#include "game/MapMusic.h"
#include "level/ScatterSounds.h"
#include "rpg/ItemSounds.h"
#include "rpg/rpgItemTable.h"
#include "tests/fuzz/FuzzInputFile.h"

namespace {
constexpr char kClasses[] = "@head,class_lit_name,inventory_orientation\nWC_SWORD_1H,Sword,vertical\n";
constexpr char kSubclasses[] =
    "@head,subclass_lit_name,item_class\nshort_sword,Short sword,WC_SWORD_1H\naxe,Axe,WC_SWORD_1H\n";

struct Media_t {
  FuzzMediaFile_c m_MapMusic{"map_music.csv"};
  FuzzMediaFile_c m_ItemSounds{"sounds_item_subclasses.csv"};
  FuzzMediaFile_c m_ScatterSounds{"sounds_scatters.csv"};

  Media_t() {
    for (File_c* file : {static_cast<File_c*>(&m_MapMusic), static_cast<File_c*>(&m_ItemSounds),
                         static_cast<File_c*>(&m_ScatterSounds)})
      if (!FileHashInsert(file)) std::abort();
    for (const char* text : {kClasses, kSubclasses}) {
      CsvReader_c reader;
      if (!reader.OpenMemory(text, static_cast<uint32_t>(std::strlen(text)), 2)) std::abort();
      if (!(text == kClasses ? ItemClassTableRead(reader) : ItemSubclassTableRead(reader))) std::abort();
    }
  }
};

Media_t& Media() {
  static Media_t media;
  return media;
}

// The part of the input up to the next NUL byte; the rest follows it.
const uint8_t* Cut(const uint8_t* data, size_t size, size_t* part) {
  const auto* split = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  *part = split ? static_cast<size_t>(split - data) : size;
  return split ? split + 1 : data + size;
}

void CheckMap(const char* name) {
  const MapMusicRecord_t* record = MapMusicFind(name);
  if (!record) return;
  if (!(record->m_fMinVolume >= 0.0f && record->m_fMinVolume <= 1.0f) ||
      !(record->m_fMaxVolume >= 0.0f && record->m_fMaxVolume <= 1.0f) ||
      !std::isfinite(record->m_fChangeTime))
    std::abort();
  if (!std::memchr(record->m_szMapName.Get(), 0, 256)) std::abort();
  AmbienceController_c* ambience = GetAmbienceController();
  ambience->StartMap(name);
  ambience->m_bStarted = 1;
  for (int32_t part : {0, 3, 5, 6, 9, 3, 2}) {
    ambience->m_iDayPart = part;
    ambience->Update(0.066);
  }
  ambience->FadeOutAll();
  ambience->Stop();
  if (!(ambience->m_Volume.m_fValue >= 0.0f && ambience->m_Volume.m_fValue <= 1.0f)) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > UINT32_MAX) return 0;
  Media_t& media = Media();
  size_t first = 0, second = 0, third = 0;
  const uint8_t* rest = Cut(data, size, &first);
  media.m_MapMusic.Set(data, first);
  const uint8_t* last = Cut(rest, size - static_cast<size_t>(rest - data), &second);
  media.m_ItemSounds.Set(rest, second);
  third = size - static_cast<size_t>(last - data);
  media.m_ScatterSounds.Set(last, third);

  const int handlers = g_FileReloadCallbacks.Count();
  MapMusicLoad();
  AmbienceControllerCreate();
  ItemSoundsLoad();
  ScatterSoundsLoad();
  for (const char* name : {"map_music.csv", "sounds_item_subclasses.csv", "sounds_scatters.csv"})
    g_FileReloadCallbacks.Run(name);
  if (g_FileReloadCallbacks.Count() > handlers + 3) std::abort();

  for (const char* map : {"vale", "loc01heightmap", "a", ""}) CheckMap(map);
  for (int32_t i = 0; i < ItemSoundsCount(); ++i) {
    const ItemSoundRecord_t* record = ItemSoundsAt(i);
    if (!record || record->m_iRow != i || ItemSoundsFind(record->m_szSubclass.Get()) != record) std::abort();
    if (record->m_iSounds < 0 || record->m_iSounds > kItemSoundsPerList || record->m_iDropSounds < 0 ||
        record->m_iDropSounds > kItemSoundsPerList)
      std::abort();
  }
  if (ItemSoundsCount() > 2 || ScatterSoundsCount() < 0 || ScatterSoundsCount() > 4096) std::abort();
  if (const ScatterSoundRecord_t* record = ScatterSoundFind("bush"))
    if (!std::memchr(record->m_szName.Get(), 0, 64) || record->m_iRow < 0) std::abort();

  if (AmbienceController_c* ambience = GetAmbienceController()) ambience->Stop();
  AmbienceControllerDestroy();
  MapMusicFree();
  ItemSoundsFree();
  ScatterSoundsFree();
  if (g_FileReloadCallbacks.Count() != handlers) std::abort();
  return 0;
}
