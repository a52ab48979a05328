// SpellDescriptionFuzz.cpp -- fuzz target: any text as a spell's description format, scanned into
// its tags and filled in with values of every kind (NaN, infinities and the largest floats too),
// and any text as "spells.csv", each row read into a spell's record and its two formats filled in.
//
// Whatever is read, a description stays within its 4095 characters and its buffer; a row whose
// names are not the tables' ends in the tables' own fatal texts, never elsewhere.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "core/CsvReader.h"
#include "spells/rpgSpellInfo.h"
#include "tests/fuzz/FuzzStreamRead.h"

namespace {
void Install() {
  static const bool installed = [] {
    fuzzstream::g_Expected = {"StrToSpellPage",          "StrToSpellState",     "rpgStrToTarget",
                              "rpgAttachIconFromString", "StrToSpecialization", "StrToItemClass"};
    FuzzStreamReadInstall();
    return true;
  }();
  if (!installed) std::abort();
}

void Check(const rpgSpellInfo_c& info, const char* format, int32_t timeOfDay, float level) {
  static char out[4096 + 64];
  std::memset(out, 0x55, sizeof(out));
  if (info.FormatDescription(out, timeOfDay, level, format) != out) std::abort();
  const void* end = std::memchr(out, 0, sizeof(out));
  if (!end || static_cast<const char*>(end) - out > kSpellDescriptionLength) std::abort();
  for (size_t i = 4096; i < sizeof(out); ++i)
    if (out[i] != 0x55) std::abort();
}

// Every pair of the record the same value.
void FillValues(rpgSpellTable_c* record, float value) {
  const rpgLevelPair_t pair = {value, -value};
  for (rpgLevelPair_t* pairs : {record->m_aPrimary, record->m_aSecondary, record->m_aSecondary2,
                                record->m_aSecondaryItem, record->m_aInstantDamage}) {
    const int count = pairs == record->m_aPrimary ? 6 : pairs == record->m_aInstantDamage ? 7 : 23;
    for (int i = 0; i < count; ++i) pairs[i] = pair;
  }
  record->m_ManaCost = record->m_Delay = record->m_Velocity = record->m_Radius = record->m_Range =
      record->m_Duration = record->m_ChanceActivating = record->m_DelayedDamage =
          record->m_PhysicalDamageItem = pair;
  record->m_Params.Empty();
  for (int i = 0; i < 3; ++i) record->m_Params.Push(pair);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  Install();
  // The bytes as a description format.
  static rpgSpellInfo_c info;
  info.m_Record.Load(nullptr);
  info.m_Record.m_szDescriptionFormat.Assign(std::string(reinterpret_cast<const char*>(data), size).c_str());
  info.m_Record.ScanDescriptionFormat();
  const float values[] = {3.5f, -2.0e9f, std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  for (const float value : values) {
    FillValues(&info.m_Record, value);
    Check(info, info.m_Record.m_szDescriptionFormat.Get(), static_cast<int32_t>(size % 8) - 1, 2.0f);
  }
  // A format the scan did not see takes only the tags it found.
  Check(info, "%mp_cost~ %primary.str! %a~ %b! %c~ %instant_damage.fire_damage~ %efficacy~", 3, 25.0f);

  // The bytes as a spells table.
  static CsvReader_c table;
  if (!table.OpenMemory(data, static_cast<uint32_t>(size), 2)) return 0;
  char key[256];
  for (int row = 0; row < 8 && table.NextRow(key, sizeof(key)); ++row) {
    static rpgSpellInfo_c read;
    const bool whole =
        FuzzStreamReadCaught([&] { read.Setup(SPELL_TYPE_OTHER, 1, 0, 0, "water", key, &table); });
    if (!whole) break;
    Check(read, read.m_Record.m_szDescriptionFormat.Get(), row % 7, 1.0f + static_cast<float>(row) * 4.0f);
    Check(read, read.m_Record.m_szTooltipFormat.Get(), 6, 20.0f);
  }
  return 0;
}
