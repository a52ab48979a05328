// BehaviorClientSupport.h -- the behaviour families' fixture with a logged-in game client on the
// in-process link, whose requests the test reads at the link's server end, and characters with
// role-playing data facing a given way.
#pragma once
#include <vector>

#include "characters/NPC.h"
#include "net/GameClient.h"
#include "net/NetLink.h"
#include "rpg/rpgCharacterInfo.h"
#include "tests/ai/BehaviorTestSupport.h"
#include "tests/net/handlers/ClientDispatchSupport.h"

namespace behaviortest {
class BehaviorClientTest : public BehaviorTest {
 protected:
  using Bytes = std::vector<uint8_t>;

  void SetUp() override {
    BehaviorTest::SetUp();
    ASSERT_TRUE(test::StartLoggedInClient());
  }
  void TearDown() override {
    test::StopLoggedInClient();
    BehaviorTest::TearDown();
  }

  // A character with role-playing data at the point, facing along the direction.
  NPC_c* Person(uint32_t id, const D3DXVECTOR4& at, const D3DXVECTOR4& facing = D3DXVECTOR4(1, 0, 0, 0)) {
    NPC_c* character = Character(id, at);
    character->m_pRpgData = new rpgCharacterInfo_c;
    character->SetDirection(facing);
    return character;
  }
  // The packets the client sent since the last call.
  static std::vector<Bytes> Sent() {
    std::vector<Bytes> packets;
    uint8_t buffer[12000];
    for (int32_t n; (n = g_pNetServer->Receive(0, buffer, sizeof(buffer))) > 0;)
      packets.emplace_back(buffer, buffer + n);
    return packets;
  }
  // The packet of a record as the client sends it.
  template <typename R>
  static Bytes Packed(const R& record) {
    return test::PackedMessage(&record);
  }
};
}  // namespace behaviortest
