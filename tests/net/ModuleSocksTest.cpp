// ModuleSocksTest.cpp -- the SOCKS5 negotiation against a scripted proxy link that hands out its
// reply bytes in chosen pieces, the settings' commands, "socks.ini" and the leak report.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ConsoleCommand.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "net/ModuleSocks.h"
#include "net/NetLog.h"
#include "net/NetThreadSocket.h"
#include "tests/TestSupport.h"

namespace {
// Drives SocksHandle_c through its SOCKS5 negotiation one DoWork call at a time, while
// ScriptedLink_c records each request and holds the reply bytes a test has queued with Arrive.
// General log lines reach g_lines through Collect; Lines and Logged drain the log and empty that
// list, so each sees only what was logged since the last drain. Settings are global, so they are
// reset before Init, which may run "socks.ini", and again at the end. Remaining handles are
// deleted before Shutdown, which would report them as leaks.
std::vector<std::string> g_lines;
void Collect(int32_t, const char* line, int32_t length) {
  g_lines.emplace_back(line, static_cast<size_t>(length));
}

using Bytes = std::vector<uint8_t>;

// The proxy's end as the handle sees it: what was sent, and reply bytes made available by the
// test between turns.
class ScriptedLink_c : public SocksTcpLink_c {
 public:
  State_e GetState() override { return m_eState; }
  // Each call becomes one entry in m_Requests, so the tests' request counts are counts of sends.
  // The whole length is accepted at once; a failing send records nothing.
  int32_t Send(const void* data, int32_t length) override {
    if (m_bFailSend) return -1;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_Requests.emplace_back(bytes, bytes + length);
    return length;
  }
  // Gives at most capacity bytes and removes them, so what stays in m_Available shows how far the
  // handle has read. With nothing waiting it returns 0, which means "not yet", while -1 means the
  // link has failed.
  int32_t Receive(void* buffer, int32_t capacity) override {
    if (m_bFailReceive) return -1;
    const int32_t n = std::min<int32_t>(capacity, static_cast<int32_t>(m_Available.size()));
    std::copy(m_Available.begin(), m_Available.begin() + n, static_cast<uint8_t*>(buffer));
    m_Available.erase(m_Available.begin(), m_Available.begin() + n);
    return n;
  }
  uint32_t GetLocalAddress() override { return winsock::htonl(0xC0A80107u); }  // 192.168.1.7
  // Appends behind bytes not yet read, so a reply can be delivered in several pieces.
  void Arrive(const Bytes& bytes) { m_Available.insert(m_Available.end(), bytes.begin(), bytes.end()); }

  State_e m_eState = STATE_CONNECTED;
  std::vector<Bytes> m_Requests;
  Bytes m_Available;
  bool m_bFailSend = false;
  bool m_bFailReceive = false;
};

// 4660 in decimal, as the log lines print it. Its two bytes differ, so a request with the port
// bytes swapped would not match.
constexpr uint16_t kLocalPort = 0x1234;

// Builds the reply layout shared by ASSOCIATE and BIND: version, reply code, a zero, address type,
// address, then the port with its high byte first. The defaults give ten bytes ending in 0x0B,
// 0xB8, which is port 3000. The address length is not checked against atyp.
Bytes AssociateReply(uint8_t rep = 0, uint8_t atyp = 1, Bytes address = {10, 1, 2, 3},
                     uint16_t port = 0x0BB8) {
  Bytes reply = {5, rep, 0, atyp};
  reply.insert(reply.end(), address.begin(), address.end());
  reply.push_back(static_cast<uint8_t>(port >> 8));
  reply.push_back(static_cast<uint8_t>(port));
  return reply;
}

class ModuleSocksTest : public testing::Test {
 protected:
  void SetUp() override {
    g_lines.clear();
    NetLogSetSink(Collect);
    NetLogOpenChannel(NET_LOG_GENERAL, true);
    NetLogSetLevel(3);
    SocksResetSettings();
    ConsoleRegisterCoreCommands();
    FileSystemClear();
    ASSERT_TRUE(GetModuleSocks()->Init());
  }
  // Deleting a handle takes it off the module's list, which is what ends the loop. The log is
  // drained while Collect is still the sink.
  void TearDown() override {
    while (SocksHandle_c* handle = GetModuleSocks()->GetHandles()) delete handle;
    GetModuleSocks()->Shutdown();
    SocksResetSettings();
    NetLogDrainAll();
    NetLogOpenChannel(NET_LOG_GENERAL, false);
    NetLogSetSink(nullptr);
    NetLogSetLevel(0);
    FileSystemClear();
  }
  // A handle for a socket at the address (host order) and kLocalPort.
  SocksHandle_c* Handle(uint32_t address, bool alsoBind = false) {
    // The test may delete the handle itself; one that it leaves is deleted by TearDown.
    SocksHandle_c* handle = new SocksHandle_c(NetMakeAddress(address, kLocalPort), &m_Link, alsoBind);
    return handle;
  }
  std::vector<std::string> Lines() {
    NetLogDrainAll();
    return std::exchange(g_lines, {});
  }
  // Takes all waiting lines, matching or not, so a second call cannot find a line logged before
  // the first. The whole line has to be equal.
  bool Logged(const std::string& text) {
    for (const std::string& line : Lines())
      if (line == text) return true;
    return false;
  }
  // Runs the handle to the ASSOCIATE reply without authentication.
  void ToAssociate(SocksHandle_c* handle) {
    // The first turn sends the greeting; the reply 5, 0 picks no authentication, so the second
    // turn sends the ASSOCIATE request. m_Requests must be empty on entry for the count of 2 to
    // hold.
    handle->DoWork();
    m_Link.Arrive({5, 0});
    handle->DoWork();
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(m_Link.m_Requests.size(), 2u);
  }

  // Shared by the handles of one test, so requests and unread bytes carry over from one handle to
  // the next unless the test clears them. As a fixture member it still exists when TearDown
  // deletes the handles.
  ScriptedLink_c m_Link;
};
}  // namespace

TEST_F(ModuleSocksTest, WithoutAUserTheGreetingOffersNoAuthAndAssociateCompletesFromPieces) {
  SocksHandle_c* handle = Handle(0);  // 0.0.0.0 asks for 127.0.0.1
  handle->DoWork();
  ASSERT_EQ(m_Link.m_Requests.size(), 1u);
  // Version 5, a count of one method, and method 0, which is no authentication.
  EXPECT_EQ(m_Link.m_Requests[0], (Bytes{5, 1, 0}));
  handle->DoWork();  // nothing has arrived
  EXPECT_EQ(m_Link.m_Requests.size(), 1u);
  // The method reply is two bytes long. A valid version byte alone must neither fail nor advance
  // the handle; the second byte completes the reply and the ASSOCIATE request goes out in that
  // same turn.
  m_Link.Arrive({5});
  handle->DoWork();
  m_Link.Arrive({0});
  handle->DoWork();
  ASSERT_EQ(m_Link.m_Requests.size(), 2u);
  // Address type 1 is followed by the four IPv4 bytes and the port, high byte first.
  EXPECT_EQ(m_Link.m_Requests[1], (Bytes{5, 3, 4, 1, 127, 0, 0, 1, 0x12, 0x34}));
  EXPECT_TRUE(Logged("SOCKS: Requesting UDP proxy for 127.0.0.1:4660"));

  const Bytes reply = AssociateReply();
  m_Link.Arrive(Bytes(reply.begin(), reply.begin() + 3));
  handle->DoWork();
  // Progress counts the reply bytes taken so far in this step: three of ten. The next turn must
  // continue from there and not start the reply again.
  EXPECT_EQ(handle->GetProgress(SocksHandle_c::STEP_ASSOCIATE), 3);
  EXPECT_FALSE(handle->IsComplete());
  m_Link.Arrive(Bytes(reply.begin() + 3, reply.end()));
  handle->DoWork();
  EXPECT_TRUE(handle->IsComplete());
  EXPECT_STREQ(NetAddressText(handle->GetRelay()), "10.1.2.3:3000");
  EXPECT_TRUE(Logged("SOCKS: UDP ASSOCIATE address = 10.1.2.3:3000"));
  // Done: nothing more is sent or read.
  m_Link.Arrive({9, 9});
  handle->DoWork();
  EXPECT_EQ(m_Link.m_Requests.size(), 2u);
  EXPECT_EQ(m_Link.m_Available.size(), 2u);
  // The link is kept after success because a SOCKS5 UDP association ends when its TCP connection
  // closes.
  EXPECT_TRUE(handle->HasLink());
}

TEST_F(ModuleSocksTest, AUserAuthenticatesAndAnAuthAnswerToANoAuthGreetingAuthenticatesToo) {
  struct Case {
    const char* user;
    const char* password;
    uint8_t method;
    Bytes auth;
  };
  // The first row sends version 1, then each text behind its length: 4 for "mira", 6 for "secret".
  // In the second the greeting offers only method 0, yet the proxy answers 2, and the handle sends
  // two zero lengths instead of failing.
  const Case cases[] = {
      {"mira", "secret", 2, {1, 4, 'm', 'i', 'r', 'a', 6, 's', 'e', 'c', 'r', 'e', 't'}},
      {"", "", 0, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    m_Link.m_Requests.clear();
    ASSERT_TRUE(ConsoleCommandCall("socks_user_pass", c.user, c.password));
    SocksHandle_c* handle = Handle(0x7F000001u);
    handle->DoWork();
    EXPECT_EQ(m_Link.m_Requests[0], (Bytes{5, 1, c.method}));
    m_Link.Arrive({5, 2});
    handle->DoWork();
    ASSERT_EQ(m_Link.m_Requests.size(), 2u);
    EXPECT_EQ(m_Link.m_Requests[1], c.auth);
    m_Link.Arrive({1, 0});
    handle->DoWork();
    ASSERT_EQ(m_Link.m_Requests.size(), 3u);
    // The second byte is the command; 3 shows that ASSOCIATE follows directly on the accepted
    // authentication.
    EXPECT_EQ(m_Link.m_Requests[2][1], 3);
    delete handle;
  }
  // The log has not been drained until here, so this covers the lines of both cases.
  for (const std::string& line : Lines()) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

TEST_F(ModuleSocksTest, EveryRefusedReplyLogsItsLineReleasesTheLinkAndReadsNoFurther) {
  struct Case {
    const char* what;
    bool user;
    Bytes method;
    Bytes auth;
    Bytes associate;
    const char* line;
    // The IPv6 row queues 18 bytes and leaves 8: the handle took 10, the length of an IPv4 reply,
    // before it refused the type. The domain name row queues only 4 bytes, so its refusal cannot
    // depend on the rest.
    size_t left;  // reply bytes never read
  };
  const Case cases[] = {
      {"method version, first byte alone",
       false,
       {4},
       {},
       {},
       "SOCKS: Unknown protocol version in reply VER=0x04",
       0},
      {"no acceptable method", false, {5, 0xFF}, {}, {}, "SOCKS: No acceptable auth methods", 0},
      {"an unknown method", false, {5, 7}, {}, {}, "SOCKS: Unknown auth method 0x07", 0},
      {"auth version", true, {5, 2}, {2, 0}, {}, "SOCKS: Unknown auth version in reply VER=0x02", 0},
      {"auth refused", true, {5, 2}, {1, 1}, {}, "SOCKS: Authorization failure STATUS=0x01", 0},
      {"associate version",
       false,
       {5, 0},
       {},
       {4, 0},
       "SOCKS: Unknown protocol version in reply VER=0x04",
       0},
      {"associate refused",
       false,
       {5, 0},
       {},
       AssociateReply(2),
       "SOCKS: UDP ASSOCIATE reply = \"Connection not allowed by ruleset\"",
       0},
      {"a domain name reply, refused before its body",
       false,
       {5, 0},
       {},
       {5, 0, 0, 3},
       "SOCKS: Not IP V4 bind address in reply ATYP=0x03",
       0},
      {"an IPv6 reply",
       false,
       {5, 0},
       {},
       {5, 0, 0, 4, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
       "SOCKS: Not IP V4 bind address in reply ATYP=0x04",
       8},
      {"address 0.0.0.0",
       false,
       {5, 0},
       {},
       AssociateReply(0, 1, {0, 0, 0, 0}),
       "SOCKS: Invalid IP address in reply \"0.0.0.0\"",
       0},
      {"address 255.255.255.255",
       false,
       {5, 0},
       {},
       AssociateReply(0, 1, {255, 255, 255, 255}),
       "SOCKS: Invalid IP address in reply \"255.255.255.255\"",
       0},
      {"port 0",
       false,
       {5, 0},
       {},
       AssociateReply(0, 1, {10, 0, 0, 1}, 0),
       "SOCKS: Invalid IP port in reply \"0\"",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedLink_c link;
    link.AddRef();  // the test's own reference outlives the handle's
    ASSERT_TRUE(ConsoleCommandCall("socks_user_pass", c.user ? "mira" : "", "pw"));
    // Drops what has been logged so far, so that Logged below sees only this handle's lines.
    Lines();
    SocksHandle_c* handle = new SocksHandle_c(NetMakeAddress(0x7F000001u, kLocalPort), &link, false);
    // Each reply is queued before the turn that may read it, the method reply even before the
    // greeting has been sent. An empty entry only gives the handle a turn with nothing new to
    // read.
    for (const Bytes* reply : {&c.method, &c.auth, &c.associate}) {
      link.Arrive(*reply);
      handle->DoWork();
    }
    EXPECT_FALSE(handle->HasLink());
    EXPECT_FALSE(handle->IsComplete());
    // The link starts with one reference, the test adds a second and the handle a third. A count
    // of 2 shows that the handle gave up its own on failure, without waiting to be deleted.
    EXPECT_EQ(link.GetRefCount(), 2u);
    EXPECT_EQ(link.m_Available.size(), c.left);
    EXPECT_TRUE(Logged(c.line));
    const size_t requests = link.m_Requests.size();
    // Even a well-formed success reply must not bring a failed handle back to life.
    link.Arrive(AssociateReply());
    handle->DoWork();
    EXPECT_EQ(link.m_Requests.size(), requests);
    delete handle;
    // Still 2: deleting the handle must not release the link a second time.
    EXPECT_EQ(link.GetRefCount(), 2u);
  }
}

TEST_F(ModuleSocksTest, ReplyCodesHaveTheirTexts) {
  const char* const texts[] = {"Request succeeded",
                               "General SOCKS server failure",
                               "Connection not allowed by ruleset",
                               "Network unreachable",
                               "Host unreachable",
                               "Connection refused",
                               "TTL expired",
                               "Command not supported",
                               "Address type not supported",
                               "Unknown failure code 0x09"};
  // Codes 0 to 8 have fixed texts; 9 is the first to get the general text with its value in hex.
  for (uint8_t code = 0; code < 10; ++code) EXPECT_STREQ(SocksReplyText(code), texts[code]);
  EXPECT_STREQ(SocksReplyText(0xC2), "Unknown failure code 0xC2");
}

TEST_F(ModuleSocksTest, BindAsksForTheSettingByAddressOrNameAndWantsTheLocalPortBack) {
  struct Case {
    const char* setting;
    int port;
    Bytes request;
    const char* line;
  };
  const Case cases[] = {
      {"10.0.0.5",
       0,
       {5, 0xC2, 4, 1, 10, 0, 0, 5, 0x12, 0x34},
       "SOCKS: Requesting UDP BIND for 10.0.0.5:4660"},
      {"", 0, {5, 0xC2, 4, 1, 192, 168, 1, 7, 0x12, 0x34}, "SOCKS: Requesting UDP BIND for 192.168.1.7:4660"},
      {"proxy.example",
       7000,
       {5, 0xC2, 4, 3, 13, 'p', 'r', 'o', 'x', 'y', '.', 'e', 'x', 'a', 'm', 'p', 'l', 'e', 0x1B, 0x58},
       "SOCKS: Requesting UDP BIND for \"proxy.example\":7000"},
      {"1.2.3",
       0,
       {5, 0xC2, 4, 3, 5, '1', '.', '2', '.', '3', 0x12, 0x34},
       "SOCKS: Requesting UDP BIND for \"1.2.3\":4660"},
      {"256.1.1.1",
       0,
       {5, 0xC2, 4, 3, 9, '2', '5', '6', '.', '1', '.', '1', '.', '1', 0x12, 0x34},
       "SOCKS: Requesting UDP BIND for \"256.1.1.1\":4660"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    m_Link.m_Requests.clear();
    ASSERT_TRUE(ConsoleCommandCall("socks_binding", c.setting, static_cast<double>(c.port)));
    SocksHandle_c* handle = Handle(0x7F000001u, true);
    ToAssociate(handle);
    m_Link.Arrive(AssociateReply());
    handle->DoWork();
    // With alsoBind set, the ASSOCIATE reply does not finish the negotiation; the same turn sends
    // the BIND request as the third one.
    EXPECT_FALSE(handle->IsComplete());
    ASSERT_EQ(m_Link.m_Requests.size(), 3u);
    EXPECT_EQ(m_Link.m_Requests[2], c.request);
    EXPECT_TRUE(Logged(c.line));
    m_Link.Arrive(AssociateReply(0, 1, {10, 9, 9, 9}, kLocalPort));
    handle->DoWork();
    EXPECT_TRUE(handle->IsComplete());
    EXPECT_STREQ(NetAddressText(handle->GetRelay()), "10.1.2.3:3000");
    delete handle;
  }
  // A bound port other than the local one fails.
  m_Link.m_Requests.clear();
  SocksHandle_c* handle = Handle(0x7F000001u, true);
  ToAssociate(handle);
  m_Link.Arrive(AssociateReply());
  handle->DoWork();
  // 0x1235 where 0x1234 was asked for. The reply is well formed otherwise, so only the port
  // comparison can refuse it.
  m_Link.Arrive(AssociateReply(0, 1, {10, 9, 9, 9}, kLocalPort + 1));
  handle->DoWork();
  EXPECT_FALSE(handle->IsComplete());
  EXPECT_FALSE(handle->HasLink());
  EXPECT_TRUE(Logged("SOCKS: Invalid port number in UDP BIND reply"));
}

TEST_F(ModuleSocksTest, NothingHappensUntilTheLinkIsConnectedAndLinkErrorsEndIt) {
  SocksHandle_c* handle = Handle(0x7F000001u);
  // A link that is still connecting is no error: the handle sends nothing and keeps the link for a
  // later turn.
  m_Link.m_eState = SocksTcpLink_c::STATE_CONNECTING;
  handle->DoWork();
  EXPECT_TRUE(m_Link.m_Requests.empty());
  m_Link.m_eState = SocksTcpLink_c::STATE_CONNECTED;
  m_Link.m_bFailSend = true;
  handle->DoWork();
  EXPECT_FALSE(handle->HasLink());
  delete handle;
  m_Link.m_bFailSend = false;
  handle = Handle(0x7F000001u);
  m_Link.m_bFailReceive = true;
  // One turn is enough, since the handle goes on to read right after sending its greeting, and the
  // failing read ends it.
  handle->DoWork();
  EXPECT_FALSE(handle->HasLink());
  // The module's idle turn works every handle.
  delete handle;
  m_Link.m_bFailReceive = false;
  // The handle before this one did send its greeting, which would spoil the count of 1 below.
  m_Link.m_Requests.clear();
  handle = Handle(0x7F000001u);
  GetModuleSocks()->Idle();
  EXPECT_EQ(m_Link.m_Requests.size(), 1u);
}

TEST_F(ModuleSocksTest, CommandsCheckTheirTextsAndPortsAndHideThePassword) {
  // One character over the limit; 255 is the longest text accepted.
  const std::string longText(256, 'a');
  const std::string longest(255, 'b');
  // Port 0 selects 1080, the usual SOCKS port.
  ASSERT_TRUE(ConsoleCommandCall("socks_address_port", "proxy.local", 0.0));
  EXPECT_TRUE(Logged("SOCKS: Using proxy server \"proxy.local\":1080"));
  ASSERT_TRUE(ConsoleCommandCall("socks_address_port", "proxy.local", 1081.0));
  // Above 65535, so the command reports it and the earlier 1081 stays.
  ASSERT_TRUE(ConsoleCommandCall("socks_address_port", "proxy.local", 70000.0));
  EXPECT_EQ(SocksGetSettings().m_iProxyPort, 1081);
  EXPECT_TRUE(Logged("Command \"socks_address_port\": Invalid port number 70000"));
  ASSERT_TRUE(ConsoleCommandCall("socks_address_port", longText.c_str(), 1082.0));
  EXPECT_STREQ(SocksGetSettings().m_sProxyAddress, "proxy.local");
  EXPECT_TRUE(Logged("Command \"socks_address_port\": Too long server address \"" + longText + "\""));
  ASSERT_TRUE(ConsoleCommandCall("socks_address_port", longest.c_str(), 1082.0));
  EXPECT_EQ(std::string(SocksGetSettings().m_sProxyAddress), longest);

  Lines();
  const std::string longPassword(300, 'p');
  // User and password are checked separately: this call stores "mira" and refuses the password,
  // the next refuses the user and stores "pw". The refused password is logged as "<hidden>", the
  // refused user in full.
  ASSERT_TRUE(ConsoleCommandCall("socks_user_pass", "mira", longPassword.c_str()));
  ASSERT_TRUE(ConsoleCommandCall("socks_user_pass", longText.c_str(), "pw"));
  std::vector<std::string> lines = Lines();
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Command \"socks_user_pass\": Too long password \"<hidden>\"",
                       "Command \"socks_user_pass\": Too long username \"" + longText + "\""}));
  EXPECT_STREQ(SocksGetSettings().m_sUser, "mira");
  EXPECT_STREQ(SocksGetSettings().m_sPassword, "pw");
  // Empty texts are accepted and clear both settings.
  ASSERT_TRUE(ConsoleCommandCall("socks_user_pass", "", ""));
  EXPECT_STREQ(SocksGetSettings().m_sUser, "");
  EXPECT_STREQ(SocksGetSettings().m_sPassword, "");

  // Both arguments are wrong, and both are reported, the address first; a bad address does not
  // stop the port check.
  ASSERT_TRUE(ConsoleCommandCall("socks_binding", longText.c_str(), 99999.0));
  EXPECT_EQ(Lines(),
            (std::vector<std::string>{"Command \"socks_binding\": Too long address/name \"" + longText + "\"",
                                      "Command \"socks_binding\": Invalid port number 99999"}));
  EXPECT_STREQ(ConsoleFindCommand("socks_binding")->GetHelp(),
               "[string int] // Address and port for SOCKS UDP binding");
}

TEST_F(ModuleSocksTest, InitRunsSocksIniAndShutdownReportsAndReleasesLeakedHandles) {
  // SetUp has already run Init, so the module is shut down first and started again once
  // "socks.ini" can be found.
  GetModuleSocks()->Shutdown();
  const std::string root = test::ScratchDir() + "/socks";
  ASSERT_TRUE(test::WriteFile(root + "/socks.ini",
                              "socks_address_port \"10.0.0.1\" 1090\nsocks_binding \"relay\" 5\n"));
  ASSERT_TRUE(FileAddSearchPath(root.c_str(), false, false));
  ASSERT_TRUE(GetModuleSocks()->Init());
  EXPECT_STREQ(SocksGetSettings().m_sProxyAddress, "10.0.0.1");
  EXPECT_EQ(SocksGetSettings().m_iProxyPort, 1090);
  EXPECT_STREQ(SocksGetSettings().m_sBindAddress, "relay");
  EXPECT_EQ(SocksGetSettings().m_iBindPort, 5);

  ScriptedLink_c link;
  link.AddRef();
  auto* first = new SocksHandle_c(NetMakeAddress(0x7F000001u, 1), &link, false);
  // This raises the count of the handle, not of the link, so the link's count below is 4: its
  // first reference, the test's and one for each handle.
  first->AddRef();  // a count above one is released all the same
  // No pointer is kept. The module's list is the only way to this handle, and Shutdown has to
  // release it from there.
  new SocksHandle_c(NetMakeAddress(0x7F000001u, 2), &link, false);
  EXPECT_EQ(link.GetRefCount(), 4u);
  Lines();
  GetModuleSocks()->Shutdown();
  EXPECT_EQ(GetModuleSocks()->GetHandles(), nullptr);
  EXPECT_EQ(link.GetRefCount(), 2u);
  EXPECT_EQ(Lines(),
            (std::vector<std::string>(2, "ModuleSocks_c::Shutdown: Detected leak of SocksHandle_c")));
  // Started again so that TearDown's Shutdown has an Init to match.
  ASSERT_TRUE(GetModuleSocks()->Init());
}
