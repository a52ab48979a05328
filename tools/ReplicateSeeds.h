// ReplicateSeeds.h -- what the replication fuzz targets share with the generator of their seeds: a
// record with a field of every kind, a world of known characters and items on both sides, and the
// seeds themselves, made by the replicate writers, the send cycle and Writeable_c.
//
// ReplicateDelta:  [channel byte, modulo 5], then one object delta of the record.
// ReplicateApply:  [path byte, modulo 5: client characters, client behaviours, client items, server
//                  characters, server behaviours], then a replicate body.
// StateStream:     a stream file (version word, then the record's copy in its stream form).
// ServerKeys:      a "server.keys" file.
// The crypto module must have started before the key seeds are made.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "net/GameNetDataStateObject.h"
#include "tools/NetPackets.h"

class CharacterBrain_i;
class NPC_c;
class ServerWorld_c;
class rpgCharacter_c;
class rpgItemInfo_c;
class ReplicateClientObjects_i;

// A field of every kind: booleans, integers of one element (the whole range and a small one) and
// of several (narrow and wide marks), floats of one element, quantised arrays and raw arrays; with
// every direction and the volatile flag.
struct ReplicateFuzzRecord_t {
  ReplicateFuzzRecord_t();
  uint8_t m_bFlag = 0;
  int32_t m_iWhole = 0;
  int32_t m_iSmall = 0;
  int32_t m_aiFive[5] = {};
  int32_t m_aiWide[130] = {};
  float m_fScalar = 0.0f;
  float m_afQuantised[4] = {};
  float m_afRaw[3] = {};
  uint8_t m_bClientFlag = 0;
  GameNetDataStateObject_T<ReplicateFuzzRecord_t> m_Copy;
};

enum ReplicateFuzzPath_t : uint8_t {
  REPLICATE_FUZZ_CLIENT_CHARACTERS,
  REPLICATE_FUZZ_CLIENT_BEHAVIORS,
  REPLICATE_FUZZ_CLIENT_ITEMS,
  REPLICATE_FUZZ_SERVER_CHARACTERS,
  REPLICATE_FUZZ_SERVER_BEHAVIORS,
  REPLICATE_FUZZ_PATHS,
};

// The network ids the fuzz world knows: characters 1 to 3, items 10 to 12.
constexpr uint32_t kReplicateFuzzCharacters = 3;
constexpr uint32_t kReplicateFuzzFirstItem = 10;

// Characters and items on both sides, made once; the client's are the replicate readers' tables.
struct ReplicateFuzzWorld_t {
  NPC_c* m_apNpcs[kReplicateFuzzCharacters];
  rpgCharacter_c* m_apCharacters[kReplicateFuzzCharacters];
  rpgItemInfo_c* m_apClientItems[kReplicateFuzzCharacters];
  rpgItemInfo_c* m_apServerItems[kReplicateFuzzCharacters];
  ServerWorld_c* m_pWorld;
  ReplicateClientObjects_i* m_pClientObjects;
  // The brain prototypes the characters' brains are made from: a fuzzy "guard", a one-by-one
  // "dying" and a scripted "guard_init".
  CharacterBrain_i* m_apBrainPrototypes[3];
  int32_t m_iBrainPrototypes;
  // A fuzzy "fighter" holding one behaviour of every fighting and casting class, given to the
  // first character alone.
  CharacterBrain_i* m_pFighterPrototype;
};
ReplicateFuzzWorld_t& ReplicateFuzzWorld();
// Applies the body by the path to the fuzz world.
bool ReplicateFuzzApply(uint8_t path, const uint8_t* body, int32_t size);

// The stream version of the state stream seeds.
constexpr uint32_t kReplicateFuzzStreamVersion = 0x00010000;

// The seeds of ReplicateDelta, ReplicateApply and ServerKeys.
std::vector<NetSeed_t> MakeReplicateSeeds();
// Writes those and the StateStream seeds (through Writeable_c) under the folder, one subfolder per
// corpus; false on failure.
bool WriteReplicateSeeds(const std::string& folder);
