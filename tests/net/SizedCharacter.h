// SizedCharacter.h -- a client character for replicate tests whose record has a chosen size.
#pragma once
#include <cstdint>
#include <vector>

#include "net/GameReplicate.h"
#include "net/ReplicateObjects.h"

// Its "client" chunk holds the given number of bytes, each its id.
class SizedCharacter_c : public ReplicateCharacter_i {
 public:
  SizedCharacter_c(uint32_t id, int32_t stateBytes, int32_t priority = 0)
      : m_uId(id), m_iStateBytes(stateBytes), m_iPriority(priority) {}
  uint32_t GetNetworkId() override { return m_uId; }
  const char* GetReplicateName() override { return "sized"; }
  SceneObject_c* GetReplicateObject() override { return nullptr; }
  int32_t GetReplicatePriority() override { return m_iPriority; }
  bool ReplicateState(GameReplicate_c* replicate) override {
    std::vector<uint8_t> bytes(static_cast<size_t>(m_iStateBytes), static_cast<uint8_t>(m_uId));
    return replicate->Transfer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }
  bool ReplicateRpgInfo(GameReplicate_c*) override { return true; }
  bool ReplicateBrains(GameReplicate_c*) override { return true; }
  uint32_t m_uId;
  int32_t m_iStateBytes;
  int32_t m_iPriority;
};

// The record of a sized character: id, "client" chunk, empty "server" chunk.
constexpr int32_t kSizedRecordExtra = 4 + 4 + 4;
