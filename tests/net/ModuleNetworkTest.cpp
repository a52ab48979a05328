// ModuleNetworkTest.cpp -- the network module: its dependencies, the "socket_" commands it owns,
// the log drained by its update and the socket system's ids expired by it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ConsoleCommand.h"
#include "core/Module.h"
#include "net/ModuleNetwork.h"
#include "net/NetLog.h"
#include "net/NetThreadSockSystem.h"
#include "platform/win32/Win32Time.h"

namespace {
std::vector<std::string> g_lines;
void Collect(int32_t, const char* line, int32_t length) {
  g_lines.emplace_back(line, static_cast<size_t>(length));
}

ULONGLONG g_clock = 0;
ULONGLONG Clock() { return g_clock; }

const char* const kCommands[] = {"socket_send_fake_lag", "socket_recv_fake_lag", "socket_send_fake_loss",
                                 "socket_recv_fake_loss"};
}  // namespace

TEST(ModuleNetworkTest, OwnsTheSocketCommandsDrainsTheLogAndExpiresIdsOfItsSocketSystem) {
  Win32SetClockHook(Clock);
  g_clock = 1000000000ull;
  NetLogSetSink(Collect);
  NetLogOpenChannel(NET_LOG_GENERAL, true);
  // A socket system handed to the TCP/IP module is taken by the network module.
  auto* system = new NetThreadSockSystem_c(winsock::INVALID_SOCKET, 1);
  GetModuleTcpIpSocket()->SetSocketSystem(system);

  AddModule(GetModuleNetwork());
  ASSERT_TRUE(StartAllModules());
  EXPECT_TRUE(GetModuleTcpIpSocket()->IsStarted());
  EXPECT_LT(GetModuleTcpIpSocket()->GetStartIndex(), GetModuleNetwork()->GetStartIndex());
  EXPECT_EQ(GetModuleNetwork()->GetSocketSystem(), system);

  for (const char* name : kCommands) ASSERT_NE(ConsoleFindCommand(name), nullptr) << name;
  EXPECT_STREQ(ConsoleFindCommand("socket_send_fake_loss")->GetHelp(),
               "[0..100] // Percents of sending packets to be fake-lost");
  EXPECT_TRUE(ConsoleExecuteLine("socket_recv_fake_lag 0.25 1.5"));
  EXPECT_TRUE(ConsoleExecuteLine("socket_send_fake_loss 12"));
  EXPECT_FALSE(ConsoleExecuteLine("socket_send_fake_lag 1"));
  EXPECT_FLOAT_EQ(NetGetFakeSettings().m_fRecvLagMin, 0.25f);
  EXPECT_FLOAT_EQ(NetGetFakeSettings().m_fRecvLagMax, 1.5f);
  EXPECT_FLOAT_EQ(NetGetFakeSettings().m_fSendLoss, 12.0f);

  g_lines.clear();
  NetLogPrintf(NET_LOG_GENERAL, 0, "a waiting line");
  system->ReadClock();
  ASSERT_TRUE(system->RememberId(7, nullptr));
  ASSERT_TRUE(system->RememberId(8, nullptr));
  EXPECT_EQ(system->GetIdCount(), 2);
  GetModuleNetwork()->Update(0.03);
  EXPECT_EQ(g_lines, std::vector<std::string>{"a waiting line"});
  EXPECT_EQ(system->GetIdCount(), 2);
  g_clock += static_cast<ULONGLONG>(NetThreadSockSystem_c::kIdLifetime * 1e9);
  GetModuleNetwork()->Update(0.03);
  EXPECT_EQ(system->GetIdCount(), 0);

  StopAllModules();
  for (const char* name : kCommands) EXPECT_EQ(ConsoleFindCommand(name), nullptr) << name;
  EXPECT_EQ(GetModuleTcpIpSocket()->GetSocketSystem(), nullptr);
  NetLogOpenChannel(NET_LOG_GENERAL, false);
  NetLogSetSink(nullptr);
  Win32SetClockHook(nullptr);
}

TEST(ModuleNetworkTest, ExpiryKeepsLaterIdsOnTheSameProbePathFindable) {
  // Fill the table with ids remembered a second apart; expiring the first half leaves each of the
  // others findable, including those whose probe path passed a now-deleted entry.
  NetThreadSockSystem_c system(winsock::INVALID_SOCKET, 1);
  Win32SetClockHook(Clock);
  g_clock = 0;
  auto* marker = reinterpret_cast<NetThreadSocket_c*>(&system);
  for (uint32_t id = 1; id <= 1000; ++id) {
    g_clock = id * 1000000ull;
    system.ReadClock();
    ASSERT_TRUE(system.RememberId(id * 2654435761u, marker)) << id;
  }
  g_clock = 500 * 1000000ull + static_cast<ULONGLONG>(NetThreadSockSystem_c::kIdLifetime * 1e9);
  system.ReadClock();
  system.ExpireIds();
  EXPECT_EQ(system.GetIdCount(), 500);
  for (uint32_t id = 1; id <= 1000; ++id)
    EXPECT_EQ(system.FindId(id * 2654435761u), id > 500 ? marker : nullptr) << id;
  Win32SetClockHook(nullptr);
}
