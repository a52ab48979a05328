// RecalcCharacteristicsBench.cpp -- a server character's recompute step over 200 characters, each
// with 20 learned passive spells, 4 attached effects and 6 equipped items whose hooks all run,
// against the derivation of the characteristics from the stats alone for the same characters.
//
// The reported time is the recompute's; "ratio" is the recompute's time over the derivation's
// (what the passes, the bounds, the movement and the statistics cost beyond the formulas).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "rpg/RpgCharacteristics.h"
#include "rpg/RpgSpellLinks.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterStatsInfo.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgServerItem.h"
#include "spells/CharacterPasses.h"
#include "spells/ServerSpellTable.h"
#include "spells/rpgAttachedCast.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kCharacters = 200;
// Build gives each character slots 0 to 19 at value 1.0, and as the hooks below only add, the work
// per character grows in step with this count.
constexpr int kPassiveSpells = 20;
constexpr int kEffects = 4;
constexpr int kItems = 6;

// A passive spell whose attribute and characteristic hooks, and whose effects' hooks, each touch
// the accumulators they are given.
class BenchSpell_c : public rpgSpell_c {
 public:
  // The flag is set through m_pInfo, so the base constructor must have taken the new info record
  // first.
  BenchSpell_c() : rpgSpell_c(new rpgSpellInfo_c) { m_pInfo->m_uFlags = kSpellInfoPassive; }
  // The cast drops the fraction, so a level of 1.0 adds 1 to strength and 1.9 would also add 1.
  bool PassiveAttributes(float level, int32_t, const int32_t*, int32_t* added) override {
    added[RPG_STAT_STR] += static_cast<int32_t>(level);
    return true;
  }
  // Writes to both accumulators, a flat amount that follows the level and a percentage that
  // doesn't, so neither path is left idle.
  bool PassiveCharacteristics(float level, int32_t, const float*, float* flat, int32_t* percent) override {
    flat[RPG_MAX_HP] += level;
    percent[RPG_ACCURACY] += 1;
    return true;
  }
  bool AttachedAttributes(rpgCast_c*, const int32_t*, int32_t* added) override {
    added[RPG_STAT_DEX] += 1;
    return true;
  }
  bool AttachedCharacteristics(rpgCast_c*, const float*, float* flat, int32_t*) override {
    flat[RPG_EVASION] += 1.0f;
    return true;
  }
  bool AttachedMovement(rpgCast_c*, float* term) override {
    *term += 0.01f;
    return true;
  }
};

// Owns what the characters point at. Members are destroyed in reverse order, so the items go
// before the ring class they refer to, but also before the characters; TearDown therefore has to
// run first.
struct Bench_t {
  BenchSpell_c m_Spell;
  rpgItemClass_t m_Ring;
  std::vector<std::unique_ptr<rpgCharacter_c>> m_Characters;
  std::vector<std::unique_ptr<rpgServerItem_c>> m_Items;
  std::vector<rpgCastIntersect_t> m_Bindings;
  std::vector<rpgAttachedCast_c*> m_Effects;
  rpgCast_c m_Cast{nullptr, true};
};

void Build(Bench_t& bench) {
  // The first cell of the row, under "@head", is the name that CharacterTableFind is given below.
  // The rest follow in order: Class HERO, Level 10, Strength1 10, Strength99 50, and so on to a
  // capacity of 200.
  const std::string table =
      "@head;Class;Level;Strength1;Strength99;Intellect1;Intellect99;Constitution1;Constitution99;Dexterity1;"
      "Dexterity99;Life1;Life99;Speed1;Speed99;Carring Capacity\n"
      "fighter;HERO;10;10;50;5;30;10;40;8;40;100;1000;5;10;200\n";
  RpgCharacterTableLoadMemory(table.data(), static_cast<uint32_t>(table.size()));
  ServerSpellTableFill(&bench.m_Spell);
  g_RpgSpellLinks.m_pfnCharacterPass = CharacterRecalcPass;
  g_RpgSpellLinks.m_pfnAttackDamageRange = CharacterAttackDamageRange;
  bench.m_Ring.m_szName = "ring";
  bench.m_Ring.m_fWeight = 0.5f;
  for (int32_t stat = 0; stat < kRpgStats; ++stat) bench.m_Ring.m_aiStatBonus[stat] = 1;
  bench.m_Ring.m_afCharacteristicBonus[RPG_PHYSICAL_DEFENSE] = 3.0f;
  // Sized once, to 800 entries, before any address is taken: the characters' lists link straight
  // into this vector, and a later growth would leave them dangling.
  bench.m_Bindings.resize(static_cast<size_t>(kCharacters * kEffects));
  // The four effects are shared by all characters and all point at the one cast; only the bindings
  // are per character.
  for (int i = 0; i < kEffects; ++i) {
    auto* effect = new rpgAttachedCast_c(nullptr);
    effect->m_pCast = &bench.m_Cast;
    bench.m_Effects.push_back(effect);
  }
  bench.m_Cast.m_pSpell = &bench.m_Spell;
  for (int c = 0; c < kCharacters; ++c) {
    auto character = std::make_unique<rpgCharacter_c>(static_cast<uint32_t>(c), "fighter");
    character->m_pCharacterRecord = CharacterTableFind("fighter");
    character->m_fLevel = 10.0f;
    character->m_bPartyCharacter = 1;
    character->m_pStatistics = new rpgCharacterStatsInfo_c;
    character->CreateSpellBook();
    for (int32_t index = 0; index < kPassiveSpells; ++index) character->m_SpellBook.Change(12, index, 1.0f);
    for (int i = 0; i < kEffects; ++i) {
      // Each character has its own run of four entries: character 3, effect 2 uses entry 14.
      rpgCastIntersect_t& binding = bench.m_Bindings[static_cast<size_t>(c * kEffects + i)];
      binding = rpgCastIntersect_t{};
      binding.m_pCharacter = character.get();
      binding.m_pAttached = bench.m_Effects[static_cast<size_t>(i)];
      // Pushes at the head of the character's list, so the effects end up linked in the order 3,
      // 2, 1, 0.
      binding.m_pNextCharacter = character->m_pCastIntersects;
      character->m_pCastIntersects = &binding;
    }
    for (int i = 0; i < kItems; ++i) {
      // Ids don't repeat across characters: character 2, slot 3 gets 15. The inventory keeps a
      // plain pointer to the item, which stays valid when m_Items grows because only the owning
      // pointers move.
      bench.m_Items.push_back(
          std::make_unique<rpgServerItem_c>(static_cast<uint32_t>(c * kItems + i), &bench.m_Ring));
      character->m_apInventory[i] = bench.m_Items.back().get();
      character->m_auEquipBits[i] = static_cast<uint16_t>(kRpgEquipRing);
      character->m_aiPlace[i] = static_cast<int8_t>(i);
    }
    bench.m_Characters.push_back(std::move(character));
  }
}

// Unlinks the bindings and items, which belong to the bench, before the characters are destroyed.
// The characters go before the table their records came from is freed, and the global spell table
// and links are cleared while the bench's spell still exists.
void TearDown(Bench_t& bench) {
  for (auto& character : bench.m_Characters) {
    character->m_pCastIntersects = nullptr;
    for (rpgServerItem_c*& item : character->m_apInventory) item = nullptr;
  }
  bench.m_Characters.clear();
  // The effects are the bench's own, never in a world: their records go with the process.
  bench.m_Cast.m_pSpell = nullptr;
  ServerSpellTableFill(nullptr);
  RpgSpellLinksReset();
  RpgCharacterTableFree();
}

void BM_RecalcCharacteristicsVsDerivation(benchmark::State& state) {
  Bench_t bench;
  Build(bench);
  double recompute = 0.0, derivation = 0.0;
  float out[kRpgInfoCharacteristics];
  for (auto _ : state) {
    const auto start = Clock::now();
    for (auto& character : bench.m_Characters) character->RecalcCharacteristics();
    const auto middle = Clock::now();
    // Runs on the same characters straight after their recompute, reading the stats as they then
    // stand. Results go to a scratch array, so the characters are not changed by the baseline.
    for (auto& character : bench.m_Characters) {
      RpgComputeCharacteristics(character.get(), character->m_aiStats, out);
      benchmark::DoNotOptimize(out);
    }
    const auto end = Clock::now();
    const double t = std::chrono::duration<double>(middle - start).count();
    recompute += t;
    derivation += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(t);
  }
  // Ratio of the summed times: 300 us against 60 us gives 5. A zero baseline reports 0 rather than
  // dividing by it.
  state.counters["ratio"] = derivation > 0.0 ? recompute / derivation : 0.0;
  TearDown(bench);
}
}  // namespace

// Manual time makes the library use the value passed to SetIterationTime; otherwise the baseline
// loop would count in the reported time too.
BENCHMARK(BM_RecalcCharacteristicsVsDerivation)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
