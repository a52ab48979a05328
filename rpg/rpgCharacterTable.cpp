// rpgCharacterTable.cpp -- the records of characters.csv.
#include "rpg/rpgCharacterTable.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "core/CsvReader.h"

namespace {
std::vector<RpgCharacterRecord_t> g_Records;

// The text without leading and trailing blanks, upper-cased, cut to 31 characters.
void TrimUpper(const char* text, char (&out)[32]) {
  out[0] = 0;
  if (!text) return;
  while (*text && std::isspace(static_cast<unsigned char>(*text))) ++text;
  size_t length = std::strlen(text);
  while (length > 0 && std::isspace(static_cast<unsigned char>(text[length - 1]))) --length;
  if (length >= sizeof(out)) length = sizeof(out) - 1;
  for (size_t i = 0; i < length; ++i)
    out[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
  out[length] = 0;
}

bool ReadRows(CsvReader_c& reader) {
  g_Records.clear();
  char key[64];
  while (reader.NextRow(key, sizeof(key))) {
    RpgCharacterRecord_t record = {};
    char name[64] = {};
    if (!reader.GetFirstField(name, sizeof(name))) continue;
    record.m_szTechName = name;
    reader.GetInt("class", &record.m_iClass);
    record.m_iLevel = 1;
    reader.GetInt("level", &record.m_iLevel);
    // Levels run 1..100 (the replicated range); a table's other value is taken at its nearest end.
    record.m_iLevel = std::clamp(record.m_iLevel, 1, 100);
    reader.GetInt("stat_points_min", &record.m_aiStatPoints[0]);
    reader.GetInt("stat_points_max", &record.m_aiStatPoints[1]);
    int32_t noKnockback = 0;
    reader.GetInt("no_knockback", &noKnockback);
    record.m_bNoKnockback = noKnockback != 0 ? 1 : 0;
    char text[64] = "";
    record.m_iGender = RPG_GENDER_UNDEFINED;
    if (reader.GetString("Gender", text, sizeof(text))) RpgStrToGender(text, &record.m_iGender);
    text[0] = 0;
    record.m_iAlignment = RPG_ALIGNMENT_NEUTRAL;
    if (reader.GetString("Alignment", text, sizeof(text))) record.m_iAlignment = RpgStrToAlignment(text);
    g_Records.push_back(record);
  }
  return !g_Records.empty();
}
}  // namespace

bool RpgCharacterTableLoad(const char* fileName) {
  CsvReader_c reader;
  if (!reader.Open(fileName)) {
    g_Records.clear();
    return false;
  }
  return ReadRows(reader);
}

bool RpgCharacterTableLoadMemory(const void* data, uint32_t size) {
  CsvReader_c reader;
  if (!reader.OpenMemory(data, size, 2)) {
    g_Records.clear();
    return false;
  }
  return ReadRows(reader);
}

void RpgCharacterTableFree() { std::vector<RpgCharacterRecord_t>().swap(g_Records); }

const RpgCharacterRecord_t* RpgCharacterRecordAt(int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(g_Records.size()) ? &g_Records[static_cast<size_t>(index)]
                                                                      : nullptr;
}

int32_t RpgCharacterRecordCount() { return static_cast<int32_t>(g_Records.size()); }

int32_t RpgCharacterRecordFind(const char* techName) {
  for (size_t i = 0; i < g_Records.size(); ++i)
    if (std::strcmp(g_Records[i].m_szTechName.Get(), techName) == 0) return static_cast<int32_t>(i);
  return -1;
}

const RpgCharacterRecord_t* CharacterTableFind(const char* techName) {
  const int32_t index = techName ? RpgCharacterRecordFind(techName) : -1;
  return index < 0 ? nullptr : &g_Records[static_cast<size_t>(index)];
}

int32_t RpgStrToAlignment(const char* text) {
  char word[32];
  TrimUpper(text, word);
  static const char* const kNames[] = {"GOOD", "EVIL", "NEUTRAL", "CHATTER"};
  for (int32_t i = 0; i < 4; ++i)
    if (std::strcmp(word, kNames[i]) == 0) return i;
  return RPG_ALIGNMENT_NEUTRAL;
}

bool RpgStrToGender(const char* text, int32_t* gender) {
  char word[32];
  TrimUpper(text, word);
  static const char* const kNames[] = {"MALE", "FEMALE", "UNDEFINED"};
  for (int32_t i = 0; i < 3; ++i) {
    if (std::strcmp(word, kNames[i]) != 0) continue;
    if (gender) *gender = i;
    return true;
  }
  return false;
}

String_T<32> CharacterAppearanceName(int32_t) { return String_T<32>(""); }
