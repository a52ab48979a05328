// rpgCharacter.h -- a character of the game server: its role-playing data, network id, name,
// replicate priority, party flag, the behaviour state its client sent, and what the game server
// asks of it (owner, world, place, health, rest).
#pragma once
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core/Memory.h"
#include "core/String.h"
#include "net/GameServerWorld.h"
#include "net/ReplicateObjects.h"
#include "rpg/rpgCharacterInfo.h"

class rpgCharacter_c : public rpgCharacterInfo_c, public GameServerCharacter_i {
 public:
  rpgCharacter_c(uint32_t networkId, const char* name) : m_uNetworkId(networkId), m_szName(name) {}

  uint32_t GetNetworkId() override { return m_uNetworkId; }
  const char* GetReplicateName() override { return m_szName.Get(); }
  int32_t GetReplicatePriority() override { return m_iReplicatePriority; }
  bool IsPartyCharacter() override { return m_bPartyCharacter != 0; }
  // The server's "server" chunk: the same parts as the client's.
  bool ReplicateRpgInfo(GameReplicate_c* replicate) override {
    return rpgCharacterInfo_c::ReplicateRpgInfo(replicate);
  }
  ReplicateBehaviorStore_t* GetBehaviorStore() override { return &m_BehaviorStore; }

  void SetNetworkId(uint32_t id) override { m_uNetworkId = id; }
  int32_t GetOwner() override { return m_iOwner; }
  void SetOwner(int32_t slot) override { m_iOwner = slot; }
  bool MayBeOwnedByAnyClient() override { return true; }
  int32_t GetWorld() override { return m_iWorld; }
  void SetWorld(int32_t world) override { m_iWorld = world; }
  bool HasSceneObject() override { return m_iWorld >= 0; }
  D3DXVECTOR4 GetPosition() override { return m_Position; }
  void SetPosition(const D3DXVECTOR4& position) override { m_Position = position; }
  // A man-sized box standing on the position.
  BoundingBox_t GetBox() override {
    return BoundingBox_t(D3DXVECTOR4(m_Position.x - 0.5f, m_Position.y, m_Position.z - 0.5f, 1.0f),
                         D3DXVECTOR4(m_Position.x + 0.5f, m_Position.y + 2.0f, m_Position.z + 0.5f, 1.0f));
  }
  float GetHealth() override { return m_fHealth; }
  float GetMaximumHealth() override { return m_fMaxHealth; }
  bool IsFlaggedDead() override { return m_bLiving == 0; }
  bool IsDugIn() override { return m_bDugIn != 0; }
  void SetLifetime(float seconds) override { m_fLifetime = seconds; }
  void Rest(float seconds) override {
    for (auto& set : m_SpellDelays.m_afDelays) std::fill(std::begin(set), std::end(set), 0.0f);
    m_fHealth = std::min(m_fMaxHealth, m_fHealth + m_fHealthRegeneration * seconds);
    m_fMana = std::min(m_fMaxMana, m_fMana + m_fManaRegeneration * seconds);
  }
  void Resurrect(float health) override {
    m_fHealth = health;
    m_bLiving = 1;
  }
  void Release() override { delete this; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  uint32_t m_uNetworkId;
  String_T<32> m_szName;
  int32_t m_iReplicatePriority = 0;
  uint8_t m_bPartyCharacter = 0;
  ReplicateBehaviorStore_t m_BehaviorStore;  // the client's "clientcharacter" chunk body, raw
  int32_t m_iOwner = -1;
  int32_t m_iWorld = -1;
  D3DXVECTOR4 m_Position = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 1.0f);
  uint8_t m_bDugIn = 0;
  float m_fLifetime = 3.4028235e38f;
  float m_fHealthRegeneration = 0.1f;  // per second
  float m_fManaRegeneration = 0.1f;
};
