// ClientHandlersTestSupport.h -- the client's handlers registered, a logged-in game client on the
// in-process link whose sends the test reads at the link's server end, the client's log lines
// collected, and records packed and dispatched as the server would send them.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/ObjectIdTables.h"
#include "net/GameClient.h"
#include "net/ModuleGameNet.h"
#include "net/NetLink.h"
#include "net/NetLog.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "tests/net/handlers/ClientDispatchSupport.h"

class ClientHandlersTest : public testing::Test {
 protected:
  using Bytes = std::vector<uint8_t>;

  void SetUp() override {
    Lines().clear();
    NetLogSetSink([](int32_t, const char* line, int32_t length) { Lines().emplace_back(line, length); });
    NetLogSetLevel(3);
    NetLogOpenChannel(NET_LOG_CLIENT, true);
    ASSERT_TRUE(test::StartLoggedInClient());
  }
  // The handlers go with the module, and with them the characters the client made.
  void TearDown() override {
    test::StopLoggedInClient();
    ResetObjectIdTables();
    NetLogOpenChannel(NET_LOG_CLIENT, false);
    NetLogSetSink(nullptr);
    NetLogSetLevel(0);
  }

  template <typename R>
  static void Dispatch(const R& record) {
    ASSERT_TRUE(test::DispatchToClient(&record));
  }
  // The packet of a record as the client sends it.
  template <typename R>
  static Bytes Packed(const R& record) {
    Bytes packet = test::PackedMessage(&record);
    EXPECT_FALSE(packet.empty());
    return packet;
  }
  // The packets the client sent since the last call.
  static std::vector<Bytes> Sent() {
    std::vector<Bytes> packets;
    uint8_t buffer[12000];
    for (int32_t n; (n = g_pNetServer->Receive(0, buffer, sizeof(buffer))) > 0;)
      packets.emplace_back(buffer, buffer + n);
    return packets;
  }
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  static bool Logged(const std::string& line) {
    NetLogDrainAll();
    for (const std::string& each : Lines())
      if (each == line) return true;
    return false;
  }
};
