// ItemBarRefreshBench.cpp -- the item bar's Refresh over a character carrying 200 items against
// one sort of those items in the bar's order.
//
// The bar is a window of 6 rows of 3 slots on a small layout of its own, following the active
// character, whose 200 inventory entries hold items of varied classes, subclass names and prices.
// Each iteration refreshes the bar (its 18 slots from the sorted list), then sorts the 200 items
// once as the bar orders them. The reported time is the refresh's; "ratio" is the refresh's time
// over the single sort's (the aim: about 1, one sort a refresh, not one a slot).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchNullDevice.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "gameui/ItemBar.h"
#include "objects/hxItem.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneObjectClass.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"

namespace {
using Clock = std::chrono::steady_clock;

constexpr uint32_t kHeroId = 7;
constexpr int32_t kClasses = 24;

std::string Object(const char* kind, const std::string& name) {
  return "frame_object_begin " + std::string(kind) + "\nframe_object_name " + name +
         "\nframe_object_position 0 0 0.1 0.1\nframe_object_end\n";
}

// The slider, the five filters with their switches and 18 slots.
std::string BarLayout() {
  std::string layout = "frame_begin\n" + Object("slider", "slider") + Object("tiled_picture", "inventory_slots");
  for (int i = 0; i < 5; ++i)
    layout += Object("button", "btn_filt_" + std::to_string(i)) +
              Object("picture", "btn_filt_" + std::to_string(i) + "_switch");
  for (int k = 0; k < 18; ++k) {
    const std::string n = std::to_string(k);
    layout += Object("picture", "back_slot_" + n) + Object("picture", "coin_" + n) + Object("mesh", "mesh_" + n) +
              Object("mesh", "mesh_magic_" + n) + Object("simple_text", "quantity_slot_" + n) +
              Object("simple_text", "price_slot_" + n);
  }
  return layout + "frame_end\n";
}

class BenchBar_c : public UIItemBar_c {
 public:
  BenchBar_c() : UIItemBar_c("bench_itembar.ui") { InitSlots(6); }
};

// The hero with its 200 items, the bar shown on it; made once.
struct BarScene_t {
  ItemSubclassRecord_t m_aSubclasses[kClasses];
  rpgItemClass_t m_aRecords[kClasses];
  std::string m_aNames[kClasses];
  Player_c* m_pHero = nullptr;
  BenchBar_c* m_pBar = nullptr;
};

BarScene_t* Scene() {
  static BarScene_t* scene = []() -> BarScene_t* {
    const std::string folder = "/tmp/morquist-bench-itembar";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    FILE* file = std::fopen((folder + "/bench_itembar.ui").c_str(), "wb");
    if (!file) return nullptr;
    const std::string layout = BarLayout();
    std::fwrite(layout.data(), 1, layout.size(), file);
    std::fclose(file);
    if (!BenchStartNullDevice(1024, 768)) return nullptr;
    FileAddSearchPath(folder.c_str(), true, false);
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    FramesSetScreenSize(1024, 768);
    if (!g_SceneObjectClasses.FindClass("hx_item")) new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
    auto* s = new BarScene_t;
    // Weapons, armour, potions and stuff, in names and prices that differ from their order.
    constexpr uint32_t kItemClasses[] = {0x1, 0x2, 0x20000000, IC_LIFE, IC_MANA, 0x400};
    uint32_t seed = 86;
    for (int32_t c = 0; c < kClasses; ++c) {
      seed = seed * 1664525u + 1013904223u;
      s->m_aNames[c] = "subclass_" + std::to_string((seed >> 16) % 97);
      s->m_aSubclasses[c].m_szName = s->m_aNames[c].c_str();
      s->m_aSubclasses[c].m_bPack = c % 4 == 0;
      s->m_aRecords[c].m_uClass = kItemClasses[c % 6];
      s->m_aRecords[c].m_pSubclass = &s->m_aSubclasses[c];
      s->m_aRecords[c].m_iPrice = static_cast<int32_t>((seed >> 8) % 500);
    }
    s->m_pHero = new Player_c(kHeroId, "hero");
    ObjectIdRegister(OBJECT_IDS_CHARACTERS, kHeroId, s->m_pHero);
    PartyAdd(s->m_pHero);
    PartySetActive(s->m_pHero);
    for (int32_t i = 0; i < kCharacterInventory; ++i) {
      seed = seed * 1664525u + 1013904223u;
      auto* item = new hxItem_c(nullptr);
      item->m_iNetworkId = 1000 + i;
      item->m_pClass = &s->m_aRecords[(seed >> 16) % kClasses];
      item->m_iCount = 1 + i % 5;
      s->m_pHero->m_aInventory[i] = {-1, item};
    }
    s->m_pBar = new BenchBar_c;
    s->m_pBar->Show(true, false);
    return s;
  }();
  return scene;
}

void BM_ItemBarRefreshVsOneSort(benchmark::State& state) {
  BarScene_t* scene = Scene();
  if (!scene) {
    state.SkipWithError("the bar's scene did not start");
    return;
  }
  std::vector<const hxItem_c*> items;
  for (const CharacterInventoryEntry_t& entry : scene->m_pHero->m_aInventory)
    items.push_back(dynamic_cast<const hxItem_c*>(entry.m_pItem));
  std::vector<const hxItem_c*> sorted(items.size());
  double refreshSeconds = 0, sortSeconds = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    scene->m_pBar->Refresh();
    benchmark::DoNotOptimize(scene->m_pBar->m_aSlots[0].m_iIndex);
    auto middle = Clock::now();
    std::copy(items.begin(), items.end(), sorted.begin());
    std::sort(sorted.begin(), sorted.end(),
              [](const hxItem_c* a, const hxItem_c* b) { return CompareBarItems(a, b) < 0; });
    benchmark::DoNotOptimize(sorted.data());
    auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    refreshSeconds += t;
    sortSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  state.counters["ratio"] = sortSeconds > 0 ? refreshSeconds / sortSeconds : 0;
}
}  // namespace

BENCHMARK(BM_ItemBarRefreshVsOneSort)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
