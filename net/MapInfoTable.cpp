// MapInfoTable.cpp -- the records of maps.csv in their 128 slots.
#include "net/MapInfoTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/CallbackAddOnce.h"
#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/Report.h"

namespace {
// Parses the rows of a CSV table into a fixed array and answers lookups by slot, number or name
// from the filled part. The file loader and the memory loader both end in ReadRows, which empties
// the table first and then counts g_iCount up row by row. That count is the only mark of what is
// valid, so every lookup is bounded by it. The file loader also stores its file name, which the
// reload callback compares with the file that changed.
MapInfo_t g_aMaps[kMapInfoSlots];
int32_t g_iCount = 0;
char g_szFile[256] = "";

void Empty() {
  // The picture lists are freed in all 128 slots, not just the counted ones. The other fields keep
  // their old values, which the count 0 puts out of the lookups' reach.
  for (MapInfo_t& map : g_aMaps) map.m_LoadPics.Free();
  g_iCount = 0;
}

bool ReadRows(CsvReader_c& reader) {
  Empty();
  reader.Rewind();
  char key[64];
  for (int32_t row = 0; reader.NextRow(key, sizeof(key)); ++row) {
    // Tested before a slot is taken: row 128, the 129th, is the first one dropped, and the 128
    // records before it stay in use.
    if (g_iCount == kMapInfoSlots) {
      Warning("maps.csv: more than %d maps, row \"%s\" and those after it dropped", kMapInfoSlots, key);
      break;
    }
    MapInfo_t& map = g_aMaps[g_iCount];
    map.m_szName = key;  // cut to 31 characters
    char text[1024] = "";
    reader.GetString("lit_name", text, sizeof(map.m_szLitName));
    map.m_szLitName = text;
    map.m_iIndex = row;
    // The row index is the default, so a row without a number is found by its position: row 5
    // answers to 5 unless an earlier row carries that number.
    map.m_iNumber = row;
    reader.GetInt("number", &map.m_iNumber);
    // The text columns share one buffer. Without this reset, the display name could be read as the
    // flag when the column yields nothing.
    text[0] = 0;
    reader.GetString("town_flag", text, 32);
    // Text that does not begin with a number converts to 0, so "1" marks a town while "0", "yes"
    // and an empty cell do not.
    map.m_bTown = std::atoi(text) != 0;
    map.m_iMapLevel = 0;
    reader.GetInt("map_level", &map.m_iMapLevel);
    map.m_iMinimapType = 0;
    reader.GetInt("minimap_type", &map.m_iMinimapType);
    map.m_iHazard = 0;
    reader.GetInt("hazard", &map.m_iHazard);
    map.m_iMapParty = -1;
    // Sets the default again after a failed read, so -1 holds even if that call wrote to the
    // field.
    if (!reader.GetInt("map_party", &map.m_iMapParty)) map.m_iMapParty = -1;
    text[0] = 0;
    reader.GetString("load_pics", text, sizeof(text));
    SplitBlankSeparatedNames(text, &map.m_LoadPics);
    ++g_iCount;
  }
  return g_iCount > 0;
}

bool ReadFile() {
  CsvReader_c reader;
  if (!reader.Open(g_szFile)) {
    Empty();
    return false;
  }
  return ReadRows(reader);
}

// The reload reads the file again; it never registers anything (a change of the list would end
// the reload pass before the other tables see the file).
void OnReload(const char* file) {
  if (file && g_szFile[0] && std::strcmp(file, g_szFile) == 0) ReadFile();
}
}  // namespace

bool MapInfoTableLoad(const char* fileName) {
  std::snprintf(g_szFile, sizeof(g_szFile), "%s", fileName ? fileName : "");
  // Registered before the read, so a file that cannot be opened now is still picked up by a later
  // reload.
  CallbackAddOnce(g_FileReloadCallbacks, OnReload);
  return ReadFile();
}

bool MapInfoTableLoadMemory(const void* data, uint32_t size) {
  CsvReader_c reader;
  if (!reader.OpenMemory(data, size, 2)) {
    Empty();
    return false;
  }
  return ReadRows(reader);
}

void MapInfoTableFree() {
  g_FileReloadCallbacks.Unregister(OnReload);
  g_szFile[0] = 0;
  Empty();
}

int32_t MapInfoCount() { return g_iCount; }

const MapInfo_t* MapInfoAt(int32_t index) {
  return index >= 0 && index < g_iCount ? &g_aMaps[index] : nullptr;
}

const MapInfo_t* MapInfoByNumber(int32_t number) {
  for (int32_t i = 0; i < g_iCount; ++i)
    if (g_aMaps[i].m_iNumber == number) return &g_aMaps[i];
  return nullptr;
}

const MapInfo_t* FindMapInfo(const char* name) {
  if (!name) return nullptr;
  for (int32_t i = 0; i < g_iCount; ++i)
    if (std::strcmp(g_aMaps[i].m_szName.Get(), name) == 0) return &g_aMaps[i];
  return nullptr;
}

// Splits the text at spaces, tabs, newlines and carriage returns into names cut to 31 characters.
void SplitBlankSeparatedNames(const char* text, GrowArray_T<String_T<32>, 8>* names) {
  names->Empty();
  const char* blanks = " \t\r\n";
  for (const char* p = text; *p;) {
    p += std::strspn(p, blanks);
    const size_t length = std::strcspn(p, blanks);
    // A length of 0 after the skip means only trailing blanks were left; without the break an
    // empty name would be pushed.
    if (length == 0) break;
    char name[32];
    const size_t kept = length < sizeof(name) - 1 ? length : sizeof(name) - 1;
    std::memcpy(name, p, kept);
    name[kept] = 0;
    names->Push(String_T<32>(name));
    // Steps over the whole word, not just the kept part: a word of 40 characters gives one name of
    // 31, and its last 9 do not become another name.
    p += length;
  }
}
