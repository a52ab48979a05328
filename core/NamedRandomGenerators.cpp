// NamedRandomGenerators.cpp -- construction of the named generators, in the program's order.
#include "core/NamedRandomGenerators.h"

#include "core/StaticInit.h"

// clang-format off
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_CommonRandom(0, "Common random");
// These definitions share one priority value, so within this file they are constructed from top to
// bottom. Moving a line changes the order of the generator list.
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_LandRandom(0, "LandRandom");
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_LandRpgRandom(0, "LandRpgRandom");
// The seed expression runs when this object is constructed, once for each generator that uses it.
// A definition seeded this way belongs in the array of RandomSeedTimedGenerators too, or a
// fixed-seed run would leave it on its time seed.
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_ServerMapsSeeds(RandomSeedFromTime(), "ServerMapsSeeds");
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_PathRand(0, "PathRand");
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_GameSpellRandom(0, "GameSpellRandom");
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_ProjectileRandom(0, "ProjectileRandom");
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_PerceptionRandom(0, "PerceptionRandom");
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_BrainRandom(0, "BrainRandom");
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_CharacterRandom(RandomSeedFromTime(), "CharacterRandom");
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_ItemTableRandom(RandomSeedFromTime(), "ItemTableRandom");
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_DropTableRandom(RandomSeedFromTime(), "DropTableRandom");
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_FindCharacterRandomPos(0, "FindCharacterRandomPos");
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_ClientRandomNumberGenerator(0, "ClientRandomNumberGenerator");
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_RpgRandom(0, "RpgRandom");
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_ServerWorldRandom(RandomSeedFromTime(), "ServerWorldRandom");
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_ServerRandomNumberGenerator(RandomSeedFromTime(), "ServerRandomNumberGenerator");
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_BehaviorRandom(0, "BehaviorRandom");
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_PerceptionFilterRandom(0, "PerceptionFilterRandom");
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_ServerGeneratorsRandom(RandomSeedFromTime(), "ServerGeneratorsRandom");
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_ItemGenerateRandom(RandomSeedFromTime(), "ItemGenerateRandom");
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_ServerSpellRandom(RandomSeedFromTime(), "ServerSpellRandom");
// A definition added below this one would take its place at the front of the generator list.
STATIC_INIT(STATIC_INIT_RANDOM + 1) RandomGenerator_c g_ServerRandom(RandomSeedFromTime(), "ServerRandom");
// clang-format on

void RandomSeedTimedGenerators(uint32_t seed) {
  // Kept by hand to match the ten definitions above that call RandomSeedFromTime; those seeded
  // with 0 stay out because they already start alike on every run.
  RandomGenerator_c* const timed[] = {&g_ServerMapsSeeds,          &g_CharacterRandom,   &g_ItemTableRandom,
                                      &g_DropTableRandom,          &g_ServerWorldRandom, &g_ServerRandomNumberGenerator,
                                      &g_ServerGeneratorsRandom,   &g_ItemGenerateRandom, &g_ServerSpellRandom,
                                      &g_ServerRandom};
  // One value goes to all ten, replacing the seed from construction. The generators seeded with 0
  // are not rewound, so a repeatable run needs this call before any of the generators has drawn.
  for (RandomGenerator_c* generator : timed) generator->SetSeed(seed);
}
