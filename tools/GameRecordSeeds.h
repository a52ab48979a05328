// GameRecordSeeds.h -- the seed inputs of the game-record readers' fuzz target: streams of the
// client's object-id tables and the game's record, as the game writes them.
//
// A seed holds the serializer registry, kGameRecordObjects objects bound as objects outside the
// file (GameRecordsBind, which the target runs in the same order), the eight "ObjectId_c" records
// and a "Game_c" record.
#pragma once
#include <string>
#include <vector>

#include "tools/NetPackets.h"

class Serializeable_c;

// The objects a stream binds, as the fuzz target's id tables take them.
struct GameRecordObject_t {
  alignas(16) int m_iValue = 0;
};
constexpr int kGameRecordObjects = 4;
void GameRecordsBind(Serializeable_c& stream, GameRecordObject_t (&objects)[kGameRecordObjects]);
// The id tables' kinds all take GameRecordObject_t objects but the character kind (NPC_c) and the
// scene-effect kind (SceneFx_c), which the target keeps as they are.
void GameRecordsInstallCasts();

std::vector<NetSeed_t> MakeGameRecordSeeds();
bool WriteGameRecordSeeds(const std::string& folder);
