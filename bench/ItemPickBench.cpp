// ItemPickBench.cpp -- a trader's list (ItemPickList) over an items table of 5,000 rows, against a
// plain filter of the same records by the same level window, kind and colour.
//
// The table has twenty classes of item spread over levels 1..50, in white, blue, green and other
// colours, a few unique and quest items among them. Each iteration lists the records of one class
// around a level, at most five, for each of the twenty classes. The reported time is the list's;
// "ratio" is its time over the plain filter's (the cost of the class lookup, the colour draws and
// the removals over a bare pass over the array).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "core/CsvReader.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomGenerator.h"
#include "rpg/rpgItemTable.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kRows = 5000;
constexpr int kClasses = 20;
const char* const kClassNames[kClasses] = {"WC_DAGGER",   "WC_SWORD_1H",    "WC_SWORD_2H",    "WC_AXE_1H",
                                           "WC_AXE_2H",   "WC_BLUNT_1H",    "WC_BLUNT_2H",    "WC_STAFF_1H",
                                           "WC_STAFF_2H", "WC_BOW",         "WC_CROSSBOW",    "WC_ARROW",
                                           "WC_BOLT",     "AC_HELM",        "AC_GLOVES",      "AC_BOOTS",
                                           "AC_SHIELD",   "AC_ARMOR_LIGHT", "AC_ARMOR_HEAVY", "IC_RING"};
const char* const kColors[] = {"WHITE", "ITEM_BLUE", "ITEM_GREEN", "YELLOW", "WHITE", "WHITE", "ITEM_BLUE"};

void Read(bool (*read)(CsvReader_c&), const std::string& text) {
  CsvReader_c reader;
  reader.OpenMemory(text.data(), static_cast<uint32_t>(text.size()), 2);
  read(reader);
}

void MakeTables() {
  std::string classes = "@head,inventory_orientation\n", subclasses = "@head,item_class\n";
  for (int i = 0; i < kClasses; ++i) {
    classes += std::string(kClassNames[i]) + ",vertical\n";
    subclasses += "sub_" + std::to_string(i) + "," + kClassNames[i] + "\n";
  }
  std::string items = "@head,item_subclass,available_from_level,Color,unique,quest_item\n";
  for (int row = 0; row < kRows; ++row)
    items += "item_" + std::to_string(row) + ",sub_" + std::to_string(row % kClasses) + "," +
             std::to_string(1 + row * 7 % 50) + "," + kColors[row % 7] + "," + (row % 97 == 0 ? "1" : "0") +
             "," + (row % 89 == 0 ? "1" : "0") + "\n";
  Read(ItemClassTableRead, classes);
  Read(ItemSubclassTableRead, subclasses);
  Read(ItemTableRead, items);
}

// The same records by a bare pass: class, window, not unique or quest, white or blue.
size_t PlainFilter(const ItemClassRecord_t* itemClass, int32_t level, int32_t range, size_t maximum) {
  size_t listed = 0;
  for (int32_t i = 0; i < rpgItemClassCount(); ++i) {
    const rpgItemClass_t* item = rpgItemClassAt(i);
    if (!item->m_pSubclass || item->m_pSubclass->m_pClass != itemClass || item->m_bUnique || item->m_bQuest)
      continue;
    if (item->m_iAvailableFromLevel > level || level > item->m_iAvailableFromLevel + range) continue;
    if (item->m_uColor == kItemColorWhite || item->m_uColor == kItemColorBlue) ++listed;
  }
  return listed < maximum ? listed : maximum;
}

void BM_ItemPickListAgainstPlainFilter(benchmark::State& state) {
  MakeTables();
  g_ItemTableRandom.SetSeed(5);
  GrowArray_T<const rpgItemClass_t*, 16> list;
  double listSeconds = 0, plainSeconds = 0;
  int32_t level = 10;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (const char* name : kClassNames) {
      ItemPickList(name, level, ITEM_PICK_BY_CLASS, 8, 5, &list);
      benchmark::DoNotOptimize(list.Count());
    }
    const auto middle = Clock::now();
    for (const char* name : kClassNames)
      benchmark::DoNotOptimize(PlainFilter(ItemClassFind(name), level, 8, 5));
    const auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    listSeconds += t;
    plainSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
    level = level % 40 + 3;
  }
  state.counters["ratio"] = plainSeconds > 0 ? listSeconds / plainSeconds : 0;
  ItemTablesFree();
}
}  // namespace

BENCHMARK(BM_ItemPickListAgainstPlainFilter)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
