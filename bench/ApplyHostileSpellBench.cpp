// ApplyHostileSpellBench.cpp -- a hostile spell's hit on a server character through the whole road
// (the range rolled, defence, resistances, every modifier pass of caster and target, the miss test,
// the direct damage), against the direct damage alone of the records that road produced.
//
// Caster and target each have 20 learned passive spells and 8 attached effects (of 8 spells) whose
// hooks all run. The reported time is the road's; "ratio" is the direct damage's time over the
// road's (what the road costs beyond taking the health).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "net/GameServer.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "spells/ServerSpellTable.h"
#include "spells/rpgAttachedCast.h"
#include "spells/rpgCast.h"
#include "spells/rpgSpell.h"
#include "spells/rpgSpellInfo.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kPassiveSpells = 20;
constexpr int kEffects = 8;
constexpr float kHealth = 1.0e30f;

// A fire spell of a fixed range whose passive hooks each touch the accumulators they are given.
class BenchSpell_c : public rpgSpell_c {
 public:
  BenchSpell_c() : rpgSpell_c(new rpgSpellInfo_c) {
    m_pInfo->m_uFlags = kSpellInfoHostile | kSpellInfoCastable | kSpellInfoPassive;
  }
  bool ComputeDamage(rpgCharacter_c*, int32_t, float, rpgDamageRange_t& range) override {
    range.m_pMin->m_aChannels[RPG_FIRE_DAMAGE].m_fValue += 10.0f;
    range.m_pMax->m_aChannels[RPG_FIRE_DAMAGE].m_fValue += 20.0f;
    return true;
  }
  bool PassiveAttackBonus(float level, int32_t, rpgAttackBonus_t& bonus) override {
    bonus.m_pBonusMax->m_aChannels[RPG_FIRE_DAMAGE].m_fValue += level * 0.01f;
    return true;
  }
  bool PassiveDefenceAdds(float level, rpgDefenceAdds_t& adds) override {
    adds.m_pfMax[RPG_FIRE_DAMAGE] += level * 0.01f;
    return true;
  }
  bool PassiveVulnerability(float level, rpgCharacter_c*, float* vulnerability, rpgCast_c*) override {
    vulnerability[RPG_FIRE_DAMAGE] += level * 0.01f;
    return true;
  }
  bool PassiveAbsorb(float level, rpgCharacter_c*, float* absorbed) override {
    absorbed[RPG_FIRE_DAMAGE] += level * 0.001f;
    return true;
  }
};

// The spell of an attached effect, whose effect hooks each touch the accumulators they are given.
class BenchEffectSpell_c : public rpgSpell_c {
 public:
  explicit BenchEffectSpell_c(int32_t index) : rpgSpell_c(new rpgSpellInfo_c) {
    m_pInfo->m_iPage = 2;
    m_pInfo->m_iIndex = index;
  }
  bool AttachedAttackBonus(rpgCast_c*, rpgAttackBonus_t& bonus) override {
    bonus.m_pBonusMax->m_aChannels[RPG_FIRE_DAMAGE].m_fValue += 0.01f;
    return true;
  }
  bool BoostCastDamage(rpgCast_c*, rpgDamageRange_t& range) override {
    range.m_pMax->m_aChannels[RPG_FIRE_DAMAGE].m_fValue += 0.01f;
    return true;
  }
  bool AttachedDefenceAdds(rpgCast_c*, rpgDefenceAdds_t& adds) override {
    adds.m_pfMax[RPG_FIRE_DAMAGE] += 0.01f;
    return true;
  }
  bool AttachedVulnerability(rpgCast_c*, rpgCharacter_c*, float* vulnerability, rpgCast_c*) override {
    vulnerability[RPG_FIRE_DAMAGE] += 0.01f;
    return true;
  }
  bool AttachedAbsorb(rpgCast_c*, rpgCharacter_c*, float* absorbed) override {
    absorbed[RPG_FIRE_DAMAGE] += 0.001f;
    return true;
  }
  bool AttachedDamageDealt(rpgCast_c*, rpgCast_c*, rpgCharacter_c*, rpgDamageRecord_t&) override {
    return true;
  }
};

rpgCharacter_c* MakeCharacter(GameServer_c* server, int32_t alignment) {
  auto* character = new rpgCharacter_c(0xFFFFFFFFu, "bench");
  character->m_pServer = server;
  server->AssignCharacterId(character);
  character->m_iAlignment = alignment;
  character->m_afCharacteristics[RPG_MAX_HP] = kHealth;
  character->m_fHealth = kHealth;
  character->CreateSpellBook();
  for (int32_t index = 0; index < kPassiveSpells; ++index) character->m_SpellBook.Change(12, index, 1.0f);
  return character;
}

void BM_ApplyHostileSpellVsDamageDirect(benchmark::State& state) {
  auto server = std::make_unique<GameServerSingle_c>("bench", -1);
  server->m_iGameState = GAME_RUNNING;
  BenchSpell_c spell;
  ServerSpellTableFill(&spell);
  rpgCharacter_c* caster = MakeCharacter(server.get(), RPG_ALIGNMENT_GOOD);
  rpgCharacter_c* target = MakeCharacter(server.get(), RPG_ALIGNMENT_EVIL);
  rpgCast_c cast(nullptr, true);
  cast.Setup(2, &spell, caster);
  cast.m_fLevel = 5.0f;
  // Eight effects of eight spells on each side, bound through the world's records.
  auto* world = new ServerWorld_c();
  std::vector<std::unique_ptr<BenchEffectSpell_c>> effectSpells;
  std::vector<rpgAttachedCast_c*> effects;
  for (int32_t i = 0; i < kEffects; ++i) effectSpells.push_back(std::make_unique<BenchEffectSpell_c>(i));
  for (rpgCharacter_c* side : {caster, target})
    for (int32_t i = 0; i < kEffects; ++i) {
      auto* effectCast = new rpgCast_c(world, false);
      effectCast->Setup(2, effectSpells[i].get(), side);
      auto* effect = new rpgAttachedCast_c(world);
      effect->Begin(effectCast);
      effectCast->Release();
      effect->Bind(side);
      effects.push_back(effect);
    }
  // The records the road hands to the direct damage, taken from one pass of it.
  rpgDamageRecord_t record;
  record.m_aChannels[RPG_FIRE_DAMAGE].m_fValue = 15.0f;
  double road = 0.0, direct = 0.0;
  for (auto _ : state) {
    target->m_fHealth = kHealth;
    const auto start = Clock::now();
    benchmark::DoNotOptimize(target->ApplyHostileSpell(&cast));
    const auto middle = Clock::now();
    benchmark::DoNotOptimize(target->DamageDirect(record, caster, true));
    const auto end = Clock::now();
    road += std::chrono::duration<double>(middle - start).count();
    direct += std::chrono::duration<double>(end - middle).count();
  }
  state.counters["ratio"] = road > 0.0 ? direct / road : 0.0;
  for (rpgAttachedCast_c* effect : effects) {
    effect->Destroy();
    effect->Release();
  }
  delete world;
  ServerSpellTableFill(nullptr);
  server.reset();
}
BENCHMARK(BM_ApplyHostileSpellVsDamageDirect);
}  // namespace

BENCHMARK_MAIN();
