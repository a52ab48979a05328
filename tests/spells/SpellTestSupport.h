// SpellTestSupport.h -- what the spell tests share: a spells.csv of one head and rows whose cells
// default to a readable spell, and information objects by place behind the installed getter.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CsvReader.h"
#include "core/Serialize.h"
#include "spells/rpgSpellInfo.h"

namespace test::spells {

// A stream over bytes in memory, both ways: a writer appends to the vector, a reader reads it
// from the start and fails (the error flag) past its end.
class BytesStream_c : public Serializeable_c {
 public:
  // The vector is borrowed, not owned, so it must outlive the stream. To read back what a writer
  // stored, make a second stream over the same vector with reading set; its offset starts at 0.
  BytesStream_c(std::vector<uint8_t>* bytes, bool reading) : Serializeable_c(reading, 1), m_pBytes(bytes) {}
  // Chunks leave no bytes here: the name is dropped and the end does nothing, so the vector holds
  // just the transferred data. A reader therefore can't notice that a chunk was written under
  // another name.
  bool BeginChunk(const char*) override { return true; }
  void EndChunk() override {}
  // The direction is asked of the base on each call. Writing goes to the end of the vector and
  // leaves m_uAt alone.
  bool Transfer(void* buffer, uint32_t n) override {
    if (!IsReading()) {
      const auto* from = static_cast<const uint8_t*>(buffer);
      m_pBytes->insert(m_pBytes->end(), from, from + n);
      return true;
    }
    // The check comes before the copy, so a short read is all or nothing: the buffer and the
    // offset stay as they were. With 6 bytes and the offset at 4, a read of 2 passes (4 + 2 = 6),
    // while a read of 4 sets the error (8 > 6).
    if (m_uAt + n > m_pBytes->size()) {
      SetError();
      return false;
    }
    std::memcpy(buffer, m_pBytes->data() + m_uAt, n);
    m_uAt += n;
    return true;
  }
  const char* GetFileName() override { return "memory"; }
  // The size of the whole vector, not what is left to read; for a writer it grows with each
  // transfer.
  uint32_t GetSize() override { return static_cast<uint32_t>(m_pBytes->size()); }

 private:
  std::vector<uint8_t>* m_pBytes;
  // Offset of the next byte to read; unused when writing.
  size_t m_uAt = 0;
};

// Every column a spell's row is read from, in the order of the file.
inline const std::vector<std::string>& SpellColumns() {
  // Built once, on the first call, and handed out by reference, so callers may hold on to it.
  // SpellTableText takes both its head and its cells from this order.
  static const std::vector<std::string> columns = {"spell_lit_name",
                                                   "spell_description",
                                                   "description_format",
                                                   "tooltip_format",
                                                   "cast_animation",
                                                   "alt_animation",
                                                   "alt_animation_tag",
                                                   "hide_weapon",
                                                   "magic_attack",
                                                   "attach_icon",
                                                   "target",
                                                   "class_have",
                                                   "lvl_access",
                                                   "prerequisites_skills",
                                                   "prerequisites_skills_value",
                                                   "hidden",
                                                   "prerequisites_primary",
                                                   "prerequisites_primary_value",
                                                   "prerequisite_item_type",
                                                   "mp_cost1",
                                                   "mp_cost20",
                                                   "delay1",
                                                   "delay20",
                                                   "velocity1",
                                                   "velocity20",
                                                   "range1",
                                                   "range20",
                                                   "radius1",
                                                   "radius20",
                                                   "duration1",
                                                   "duration20",
                                                   "chance_activating1",
                                                   "chance_activating20",
                                                   "instant_damage",
                                                   "instant_damage_value1",
                                                   "instant_damage_value20",
                                                   "delayed_damage_type",
                                                   "delayed_damage1",
                                                   "delayed_damage20",
                                                   "primary",
                                                   "primary_value1",
                                                   "primary_value20",
                                                   "secondary",
                                                   "secondary_value1",
                                                   "secondary_value20",
                                                   "secondary2",
                                                   "secondary2_value1",
                                                   "secondary2_value20",
                                                   "secondary_item",
                                                   "secondary_item_value1",
                                                   "secondary_item_value20",
                                                   "physical_damage_item_relative1",
                                                   "physical_damage_item_relative20",
                                                   "summon_tech_name",
                                                   "A1",
                                                   "A20",
                                                   "B1",
                                                   "B20",
                                                   "effect_sbor",
                                                   "effect_dop",
                                                   "effect_object",
                                                   "effect_cast",
                                                   "effect_projectile",
                                                   "effect_touch",
                                                   "effect_buff"};
  return columns;
}

using Cells_t = std::map<std::string, std::string>;

// The cell of a readable spell: a target, the booleans and every pair 0.
inline std::string DefaultCell(const std::string& column) {
  // These two names don't end in a digit, so without their own lines they would fall through to
  // the empty cell.
  if (column == "target") return "target_none";
  if (column == "hide_weapon") return "0";
  // Needs a column name that is not empty, since back() has no meaning on an empty string. This
  // holds for extra columns as well.
  const char last = column.back();
  // Goes by the name alone: delay20 ends in a digit and gets 0, while primary_value1 also ends in
  // one but holds "_value" and stays empty.
  if (last >= '0' && last <= '9' && column.find("_value") == std::string::npos) return "0";
  return "";
}

// One line of the table. The key is written first, under @head, and the cells are looked up by
// column name, so a cell whose name is not among the written columns is silently dropped.
struct Row_t {
  std::string m_sKey;
  // An entry with an empty string is not the same as no entry: it writes an empty cell in place of
  // the default.
  Cells_t m_Cells;  // over the defaults
};

// A table of the columns (less the left-out ones, plus extra ones) and the rows.
inline std::string SpellTableText(const std::vector<Row_t>& rows,
                                  const std::vector<std::string>& leftOut = {},
                                  const std::vector<std::string>& extra = {}) {
  std::vector<std::string> columns;
  for (const std::string& column : SpellColumns())
    if (std::find(leftOut.begin(), leftOut.end(), column) == leftOut.end()) columns.push_back(column);
  // Extras skip the left-out filter, so a column named in both lists moves to the end of the table
  // instead of vanishing.
  columns.insert(columns.end(), extra.begin(), extra.end());
  std::string text = "@head";
  for (const std::string& column : columns) text += "," + column;
  text += "\n";
  for (const Row_t& row : rows) {
    // Keys and cells go in raw, without quoting, so a separator or line break inside one would
    // shift the cells after it.
    text += row.m_sKey;
    for (const std::string& column : columns) {
      // With the single entry delay1 = 2, the row gets 2 under delay1 and still the default 0
      // under delay20.
      const auto cell = row.m_Cells.find(column);
      text += "," + (cell != row.m_Cells.end() ? cell->second : DefaultCell(column));
    }
    text += "\n";
  }
  return text;
}

// Returns void because ASSERT_TRUE needs that. A failure leaves this function but not the test
// that called it, which goes on with a table that did not open.
inline void OpenTable(CsvReader_c* table, const std::string& text) {
  ASSERT_TRUE(table->OpenMemory(text.data(), static_cast<uint32_t>(text.size()), 2));
}

// Information objects by place, answered by the installed getter while the set lives.
class InfoSet_c {
 public:
  // The pointer is set before the getter is installed, so the getter can't run without a set. Keep
  // one set alive at a time: a second would take over the pointer, and the end of either removes
  // the getter for both.
  InfoSet_c() {
    s_pSet = this;
    SpellInfoInstallGetter(Get);
  }
  // The reverse order of the constructor, for the same reason. The getter is set to null, not put
  // back to one installed earlier.
  ~InfoSet_c() {
    SpellInfoInstallGetter(nullptr);
    s_pSet = nullptr;
  }
  // The place is read now, so set the page and index before adding; later changes are not
  // followed. A second object at the same place replaces the first. The objects stay the caller's
  // and must outlive their use through the getter.
  void Add(rpgSpellInfo_c* info) { m_Infos[{info->m_iPage, info->m_iIndex}] = info; }

 private:
  // Static so that it can be installed as a plain function, which is why it reaches the set
  // through s_pSet. It uses find, so asking for an unknown place gives null and adds no entry to
  // the map.
  static const rpgSpellInfo_c* Get(int32_t page, int32_t index) {
    const auto found = s_pSet->m_Infos.find({page, index});
    return found == s_pSet->m_Infos.end() ? nullptr : found->second;
  }
  std::map<std::pair<int32_t, int32_t>, rpgSpellInfo_c*> m_Infos;
  static inline InfoSet_c* s_pSet = nullptr;
};

}  // namespace test::spells
