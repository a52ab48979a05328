// NamedRandomGenerators.h -- the program's named random generators, one per drawing system.
//
// All are constructed in the random group of the static initialisation, in this order, so the
// generator list runs from "ServerRandom" back to "Common random". Those marked "time" start
// from RandomSeedFromTime, the others from 0.
#pragma once
#include "core/RandomGenerator.h"

extern RandomGenerator_c g_CommonRandom;                 // "Common random": shared game code
extern RandomGenerator_c g_LandRandom;                   // "LandRandom": level building
extern RandomGenerator_c g_LandRpgRandom;                // "LandRpgRandom": level building
extern RandomGenerator_c g_ServerMapsSeeds;              // "ServerMapsSeeds" (time): game server
extern RandomGenerator_c g_PathRand;                     // "PathRand": path finding
extern RandomGenerator_c g_GameSpellRandom;              // "GameSpellRandom": spells
extern RandomGenerator_c g_ProjectileRandom;             // "ProjectileRandom": spells
extern RandomGenerator_c g_PerceptionRandom;             // "PerceptionRandom": AI
extern RandomGenerator_c g_BrainRandom;                  // "BrainRandom": AI
extern RandomGenerator_c g_CharacterRandom;              // "CharacterRandom" (time): rules
extern RandomGenerator_c g_ItemTableRandom;              // "ItemTableRandom" (time): rules
extern RandomGenerator_c g_DropTableRandom;              // "DropTableRandom" (time): rules
extern RandomGenerator_c g_FindCharacterRandomPos;       // "FindCharacterRandomPos": game server
extern RandomGenerator_c g_ClientRandomNumberGenerator;  // "ClientRandomNumberGenerator": client
extern RandomGenerator_c g_RpgRandom;                    // "RpgRandom": rules
extern RandomGenerator_c g_ServerWorldRandom;            // "ServerWorldRandom" (time): server world
extern RandomGenerator_c g_ServerRandomNumberGenerator;  // "ServerRandomNumberGenerator" (time)
extern RandomGenerator_c g_BehaviorRandom;               // "BehaviorRandom": AI
extern RandomGenerator_c g_PerceptionFilterRandom;       // "PerceptionFilterRandom": AI
extern RandomGenerator_c g_ServerGeneratorsRandom;       // "ServerGeneratorsRandom" (time)
extern RandomGenerator_c g_ItemGenerateRandom;           // "ItemGenerateRandom" (time): items
extern RandomGenerator_c g_ServerSpellRandom;            // "ServerSpellRandom" (time): spells
extern RandomGenerator_c g_ServerRandom;                 // "ServerRandom" (time): game server

// Every generator marked "time" takes the seed (a run that must draw the same on every start).
void RandomSeedTimedGenerators(uint32_t seed);
