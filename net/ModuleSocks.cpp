// ModuleSocks.cpp -- the SOCKS5 negotiation of a handle, the proxy settings' commands and the
// module that runs the handles each idle turn.
#include "net/ModuleSocks.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/ConsoleCommand.h"
#include "core/FileSystem.h"
#include "core/ModuleConsole.h"
#include "core/Report.h"
#include "net/ModuleNetwork.h"
#include "net/NetLog.h"
#include "platform/tomcrypt/TomCrypt.h"

namespace {
// Holds the head of the handle list, which the constructor and destructor of SocksHandle_c edit
// directly.
ModuleSocks_c g_ModuleSocks;
SocksSettings_t g_Settings = {};

// The limit also keeps each length within the one length byte and the 255-byte text fields of the
// requests.
constexpr int32_t kTextLimit = 256;  // a text of this many characters is too long
// Used only for the log line, when the port setting is below 1; the setting itself keeps its
// value.
constexpr int32_t kDefaultProxyPort = 1080;
constexpr uint8_t kVersion = 5;
constexpr uint8_t kMethodNone = 0x00;
constexpr uint8_t kMethodUserPass = 0x02;
constexpr uint8_t kMethodRefused = 0xFF;
constexpr uint8_t kAuthVersion = 1;
constexpr uint8_t kCommandAssociate = 0x03;
constexpr uint8_t kCommandBind = 0xC2;
constexpr uint8_t kAddressIPv4 = 0x01;
constexpr uint8_t kAddressName = 0x03;
// The third byte of the UDP requests, as the proxies this module was made for expect it.
constexpr uint8_t kRequestFlags = 0x04;

void Log(int32_t level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Log(int32_t level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  NetLogPrintV(NET_LOG_GENERAL, level, format, args);
  va_end(args);
}

// Takes the most significant byte first: 127, 0, 0, 1 gives 0x7F000001. Each byte is widened
// before its shift, so a first byte of 128 or more does not run into the sign bit of an int.
uint32_t HostAddress(const uint8_t* bytes) {
  return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
}

bool IsAnyOrBroadcast(uint32_t hostAddress) { return hostAddress == 0 || hostAddress == 0xFFFFFFFFu; }

// ---- the commands ----

class ConCmd_socks_address_port_c : public ConsoleCommand_c {
 public:
  ConCmd_socks_address_port_c() : ConsoleCommand_c("socks_address_port", "sn") {
    m_pHelp = "[string int] // Address and port of SOCKS proxy server";
  }
  // Address and port are judged separately: with a good address and port 70000 the address is
  // stored and the old port stays. The closing log line shows what is in force afterwards, not
  // what was typed.
  void Execute(const ConArgs_c& args, bool&) override {
    const char* address = args.GetString(0);
    const int32_t port = args.GetInt(1);
    if (std::strlen(address) >= kTextLimit)
      Log(0, "Command \"%s\": Too long server address \"%s\"", GetName(), address);
    else
      g_Settings.m_sProxyAddress = address;
    if (port > 65535)
      Log(0, "Command \"%s\": Invalid port number %d", GetName(), port);
    else
      g_Settings.m_iProxyPort = port;
    if (g_Settings.m_sProxyAddress[0])
      Log(1, "SOCKS: Using proxy server \"%s\":%d", static_cast<const char*>(g_Settings.m_sProxyAddress),
          g_Settings.m_iProxyPort < 1 ? kDefaultProxyPort : g_Settings.m_iProxyPort);
  }
};

class ConCmd_socks_user_pass_c : public ConsoleCommand_c {
 public:
  ConCmd_socks_user_pass_c() : ConsoleCommand_c("socks_user_pass", "ss") {
    m_pHelp = "[string string] // Username and password for SOCKS authentication";
  }
  void Execute(const ConArgs_c& args, bool&) override {
    const char* user = args.GetString(0);
    const char* password = args.GetString(1);
    if (std::strlen(user) >= kTextLimit)
      Log(0, "Command \"%s\": Too long username \"%s\"", GetName(), user);
    else
      g_Settings.m_sUser = user;
    // The password itself never reaches a log line.
    if (std::strlen(password) >= kTextLimit) {
      Log(0, "Command \"%s\": Too long password \"%s\"", GetName(), "<hidden>");
    } else {
      // The whole buffer is wiped first, as a shorter new password would otherwise leave the tail
      // of the old one in memory.
      zeromem(&g_Settings.m_sPassword, sizeof(g_Settings.m_sPassword));
      g_Settings.m_sPassword = password;
    }
  }
};

class ConCmd_socks_binding_c : public ConsoleCommand_c {
 public:
  ConCmd_socks_binding_c() : ConsoleCommand_c("socks_binding", "sn") {
    m_pHelp = "[string int] // Address and port for SOCKS UDP binding";
  }
  // As with the proxy address, a refused value leaves its old setting in place while the other one
  // is still stored.
  void Execute(const ConArgs_c& args, bool&) override {
    const char* address = args.GetString(0);
    const int32_t port = args.GetInt(1);
    if (std::strlen(address) >= kTextLimit)
      Log(0, "Command \"%s\": Too long address/name \"%s\"", GetName(), address);
    else
      g_Settings.m_sBindAddress = address;
    if (port > 65535)
      Log(0, "Command \"%s\": Invalid port number %d", GetName(), port);
    else
      g_Settings.m_iBindPort = port;
  }
};

ConCmd_socks_address_port_c g_ConCmdAddressPort;
ConCmd_socks_user_pass_c g_ConCmdUserPass;
ConCmd_socks_binding_c g_ConCmdBinding;
}  // namespace

ModuleSocks_c* GetModuleSocks() { return &g_ModuleSocks; }
const SocksSettings_t& SocksGetSettings() { return g_Settings; }

void SocksResetSettings() {
  // The wipe covers the full text buffers, including bytes behind a terminator; the assignment
  // then puts the members into their regular default state.
  zeromem(&g_Settings, sizeof(g_Settings));
  g_Settings = SocksSettings_t{};
}

String64_c SocksReplyText(uint8_t code) {
  static const char* const kTexts[] = {"Request succeeded",
                                       "General SOCKS server failure",
                                       "Connection not allowed by ruleset",
                                       "Network unreachable",
                                       "Host unreachable",
                                       "Connection refused",
                                       "TTL expired",
                                       "Command not supported",
                                       "Address type not supported"};
  String64_c text;
  // Codes 0 to 8 index the table directly, so the order of the texts is part of the protocol. Code
  // 9 gives "Unknown failure code 0x09".
  if (code < sizeof(kTexts) / sizeof(kTexts[0]))
    text = kTexts[code];
  else
    text.Format("Unknown failure code 0x%02X", code);
  return text;
}

// Writes the result only on success. StepBind uses a false return to tell a host name from an
// address, so anything not strictly dotted is sent to the proxy as a name.
bool SocksParseDotted(const char* text, uint32_t* outAddress) {
  uint32_t address = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0 && *text++ != '.') return false;
    int digits = 0;
    uint32_t value = 0;
    const char* start = text;
    // Up to four digits are taken so that a fourth can be seen and refused below, while value
    // stays at 9999 or less and cannot overflow.
    while (*text >= '0' && *text <= '9' && digits < 4) {
      value = value * 10 + static_cast<uint32_t>(*text++ - '0');
      ++digits;
    }
    // A lone "0" passes but "01" does not, and neither do an empty part or 256.
    if (digits == 0 || digits > 3 || value > 255 || (digits > 1 && *start == '0')) return false;
    address = address << 8 | value;
  }
  // Text left after the fourth part, such as a fifth part or a space, makes the address invalid.
  if (*text) return false;
  *outAddress = winsock::htonl(address);
  return true;
}

// ---- the handle ----

SocksHandle_c::SocksHandle_c(const winsock::sockaddr_in& local, SocksTcpLink_c* link, bool alsoBind)
    : m_Local(local), m_pLink(link), m_bAlsoBind(alsoBind) {
  // A null link is accepted; DoWork then returns at once.
  if (m_pLink) m_pLink->AddRef();
  // New handles go in at the head, so Idle runs the newest first.
  m_pNext = g_ModuleSocks.m_pHandles;
  g_ModuleSocks.m_pHandles = this;
}

SocksHandle_c::~SocksHandle_c() {
  // Walking the pointers to the handles lets the head and a later entry be unlinked in the same
  // way. A handle no longer in the list, as when Shutdown has moved the head past it, is simply
  // not found.
  for (SocksHandle_c** at = &g_ModuleSocks.m_pHandles; *at; at = &(*at)->m_pNext) {
    if (*at == this) {
      *at = m_pNext;
      break;
    }
  }
  if (m_pLink) m_pLink->Release();
}

// Clearing the link makes a failure final: DoWork does nothing without one. The steps must return
// right after calling this, since m_pLink is null from then on.
void SocksHandle_c::Fail(const char* format, ...) {
  va_list args;
  va_start(args, format);
  NetLogPrintV(NET_LOG_GENERAL, 0, format, args);
  va_end(args);
  if (m_pLink) m_pLink->Release();
  m_pLink = nullptr;
}

bool SocksHandle_c::SendRequest(uint8_t* request, int32_t length) {
  const int32_t sent = m_pLink->Send(request, length);
  // Wiped before the result is looked at, so a failed send leaves no request behind either.
  zeromem(request, static_cast<size_t>(length));
  // A partial send also counts as a failure; the rest is never sent later.
  if (sent != length) {
    Fail("SOCKS: Can't send request to proxy server");
    return false;
  }
  return true;
}

// The step's progress counts the reply bytes held so far. With 4 of 10 bytes in, it asks for 6
// more at buffer + 4. When nothing waits, it returns true with progress unchanged, so callers must
// test progress before they use a byte.
bool SocksHandle_c::ReadReply(int step, uint8_t* buffer, int32_t size) {
  int16_t& progress = m_aiProgress[step];
  const int32_t read = m_pLink->Receive(buffer + progress, size - progress);
  if (read < 0) {
    Fail("SOCKS: Can't receive reply from proxy server");
    return false;
  }
  if (step == STEP_BIND && progress + read > size)
    FatalError("SocksHandle_c::DoWork(): Should not be reached");
  // Progress is held at size, so the steps' tests for a full reply stay exact.
  progress = static_cast<int16_t>(progress + (read > size - progress ? size - progress : read));
  return true;
}

// Called after each read, possibly with a partial reply, so each byte is tested only once received
// covers it. A refusal in the second byte therefore fails the handle without waiting for the other
// eight.
bool SocksHandle_c::CheckReply(const uint8_t* reply, int16_t received, const char* command) {
  if (received >= 1 && reply[0] != kVersion) {
    Fail("SOCKS: Unknown protocol version in reply VER=0x%02X", reply[0]);
    return false;
  }
  if (received >= 2 && reply[1] != 0) {
    // The temporary text lives until the end of this statement, so the pointer stays valid
    // throughout Fail.
    Fail("SOCKS: %s reply = \"%s\"", command, static_cast<const char*>(SocksReplyText(reply[1])));
    return false;
  }
  if (received >= 4 && reply[3] != kAddressIPv4) {
    Fail("SOCKS: Not IP V4 bind address in reply ATYP=0x%02X", reply[3]);
    return false;
  }
  return true;
}

// Each step returns true when it is done and the next one may run in the same turn.
bool SocksHandle_c::StepMethod() {
  int16_t& progress = m_aiProgress[STEP_METHOD];
  // Progress is -1 until the request has gone out, then 0 to 2 for the reply bytes held. This
  // keeps later turns from sending the request again; the other steps work the same way.
  if (progress < 0) {
    // Just one method is offered, chosen by whether a user name is set: the bytes are 5, 1 and
    // then 2 with a user or 0 without.
    uint8_t request[3] = {kVersion, 1, g_Settings.m_sUser[0] ? kMethodUserPass : kMethodNone};
    if (!SendRequest(request, 3)) return false;
    progress = 0;
  }
  if (progress < 2 && !ReadReply(STEP_METHOD, m_abMethodReply, 2)) return false;
  if (progress >= 1 && m_abMethodReply[0] != kVersion) {
    Fail("SOCKS: Unknown protocol version in reply VER=0x%02X", m_abMethodReply[0]);
    return false;
  }
  // False without a failure: the link stays, and the next idle turn goes on reading from here.
  if (progress < 2) return false;
  switch (m_abMethodReply[1]) {
    case kMethodNone:
      m_bAuthenticate = 0;
      return true;
    case kMethodUserPass:
      // Asked for even when the greeting offered no authentication: the step runs all the same.
      m_bAuthenticate = 1;
      return true;
    case kMethodRefused:
      Fail("SOCKS: No acceptable auth methods");
      return false;
    default:
      Fail("SOCKS: Unknown auth method 0x%02X", m_abMethodReply[1]);
      return false;
  }
}

bool SocksHandle_c::StepAuth() {
  int16_t& progress = m_aiProgress[STEP_AUTH];
  if (progress < 0) {
    const size_t userLength = std::strlen(g_Settings.m_sUser);
    const size_t passwordLength = std::strlen(g_Settings.m_sPassword);
    // One version byte, two length bytes and two texts of at most 255 characters, 513 bytes in
    // all. The commands' length check is what keeps the copies below in bounds.
    uint8_t request[3 + 2 * 255];
    int32_t n = 0;
    request[n++] = kAuthVersion;
    request[n++] = static_cast<uint8_t>(userLength);
    std::memcpy(request + n, static_cast<const char*>(g_Settings.m_sUser), userLength);
    n += static_cast<int32_t>(userLength);
    request[n++] = static_cast<uint8_t>(passwordLength);
    std::memcpy(request + n, static_cast<const char*>(g_Settings.m_sPassword), passwordLength);
    n += static_cast<int32_t>(passwordLength);
    const bool sent = SendRequest(request, n);
    // SendRequest wipes only the bytes it sent; this clears the whole buffer before it goes out of
    // scope.
    zeromem(request, sizeof(request));
    if (!sent) return false;
    progress = 0;
  }
  if (progress < 2 && !ReadReply(STEP_AUTH, m_abAuthReply, 2)) return false;
  if (progress >= 1 && m_abAuthReply[0] != kAuthVersion) {
    Fail("SOCKS: Unknown auth version in reply VER=0x%02X", m_abAuthReply[0]);
    return false;
  }
  if (progress < 2) return false;
  // The second byte is the status, and any value but 0 means the proxy refused the login.
  if (m_abAuthReply[1] != 0) {
    Fail("SOCKS: Authorization failure STATUS=0x%02X", m_abAuthReply[1]);
    return false;
  }
  return true;
}

bool SocksHandle_c::StepAssociate() {
  int16_t& progress = m_aiProgress[STEP_ASSOCIATE];
  if (progress < 0) {
    uint32_t address = winsock::ntohl(m_Local.sin_addr.s_addr);
    if (IsAnyOrBroadcast(address)) address = 0x7F000001u;
    const uint16_t port = winsock::ntohs(m_Local.sin_port);
    Log(2, "SOCKS: Requesting UDP proxy for %d.%d.%d.%d:%d", static_cast<int>(address >> 24),
        static_cast<int>((address >> 16) & 0xFF), static_cast<int>((address >> 8) & 0xFF),
        static_cast<int>(address & 0xFF), port);
    // Address and port go out high byte first, built by shifts and so independent of the machine's
    // byte order: port 27015 becomes 0x69, 0x87.
    uint8_t request[10] = {kVersion,
                           kCommandAssociate,
                           kRequestFlags,
                           kAddressIPv4,
                           static_cast<uint8_t>(address >> 24),
                           static_cast<uint8_t>(address >> 16),
                           static_cast<uint8_t>(address >> 8),
                           static_cast<uint8_t>(address),
                           static_cast<uint8_t>(port >> 8),
                           static_cast<uint8_t>(port)};
    if (!SendRequest(request, 10)) return false;
    progress = 0;
  }
  if (progress < 10 && !ReadReply(STEP_ASSOCIATE, m_abAssociateReply, 10)) return false;
  // Comes before the length test so that an error in the first bytes ends the negotiation at once,
  // even if the rest never arrives.
  if (!CheckReply(m_abAssociateReply, progress, "UDP ASSOCIATE")) return false;
  if (progress < 10) return false;
  const uint32_t address = HostAddress(m_abAssociateReply + 4);
  // Bytes 4 to 7 hold the address and 8 and 9 the port, high byte first: 0x04, 0x38 is 1080.
  const uint16_t port = static_cast<uint16_t>(m_abAssociateReply[8] << 8 | m_abAssociateReply[9]);
  // The relay address is where datagrams would go, so one that names no single host is refused, as
  // is port 0 below.
  if (IsAnyOrBroadcast(address)) {
    Fail("SOCKS: Invalid IP address in reply \"%d.%d.%d.%d\"", m_abAssociateReply[4], m_abAssociateReply[5],
         m_abAssociateReply[6], m_abAssociateReply[7]);
    return false;
  }
  if (port == 0) {
    Fail("SOCKS: Invalid IP port in reply \"%d\"", port);
    return false;
  }
  Log(2, "SOCKS: UDP ASSOCIATE address = %d.%d.%d.%d:%d", m_abAssociateReply[4], m_abAssociateReply[5],
      m_abAssociateReply[6], m_abAssociateReply[7], port);
  m_Relay.sin_addr.s_addr = winsock::htonl(address);
  m_Relay.sin_port = winsock::htons(port);
  // The family is what IsComplete tests. When a bind is still to come it is held back, otherwise
  // DoWork would take the handle for finished and never run StepBind.
  if (!m_bAlsoBind) m_Relay.sin_family = winsock::AF_INET;
  return true;
}

bool SocksHandle_c::StepBind() {
  int16_t& progress = m_aiProgress[STEP_BIND];
  const uint16_t localPort = winsock::ntohs(m_Local.sin_port);
  if (progress < 0) {
    // A port setting below 1 means none was given, so the socket's own port is requested.
    const uint16_t port =
        g_Settings.m_iBindPort >= 1 ? static_cast<uint16_t>(g_Settings.m_iBindPort) : localPort;
    // Sized for the longest form: three leading bytes, the address type, a length byte, a name of
    // 255 characters and two port bytes.
    uint8_t request[7 + 255];
    int32_t n = 0;
    request[n++] = kVersion;
    request[n++] = kCommandBind;
    request[n++] = kRequestFlags;
    uint32_t address = 0;
    const char* setting = g_Settings.m_sBindAddress;
    // Three cases: no setting takes the link's own address, a dotted setting is parsed into
    // address, and other text is written at once as a name with its length.
    if (!setting[0]) {
      address = m_pLink->GetLocalAddress();
    } else if (!SocksParseDotted(setting, &address)) {
      const size_t length = std::strlen(setting);
      Log(2, "SOCKS: Requesting UDP BIND for \"%s\":%d", setting, port);
      request[n++] = kAddressName;
      request[n++] = static_cast<uint8_t>(length);
      std::memcpy(request + n, setting, length);
      n += static_cast<int32_t>(length);
    }
    // Still at 3 means no name was written, so address holds the value to send. Both it and the
    // parsed form are in network order, hence the conversion first.
    if (n == 3) {
      const uint32_t host = winsock::ntohl(address);
      Log(2, "SOCKS: Requesting UDP BIND for %d.%d.%d.%d:%d", static_cast<int>(host >> 24),
          static_cast<int>((host >> 16) & 0xFF), static_cast<int>((host >> 8) & 0xFF),
          static_cast<int>(host & 0xFF), port);
      request[n++] = kAddressIPv4;
      for (int i = 3; i >= 0; --i) request[n++] = static_cast<uint8_t>(host >> (8 * i));
    }
    request[n++] = static_cast<uint8_t>(port >> 8);
    request[n++] = static_cast<uint8_t>(port);
    if (!SendRequest(request, n)) return false;
    progress = 0;
  }
  if (progress < 10 && !ReadReply(STEP_BIND, m_abBindReply, 10)) return false;
  if (!CheckReply(m_abBindReply, progress, "UDP BIND")) return false;
  if (progress < 10) return false;
  const uint16_t port = static_cast<uint16_t>(m_abBindReply[8] << 8 | m_abBindReply[9]);
  Log(3, "SOCKS: Replied UDP bind IP address = %d.%d.%d.%d:%d", m_abBindReply[4], m_abBindReply[5],
      m_abBindReply[6], m_abBindReply[7], port);
  if (port != localPort) {
    Fail("SOCKS: Invalid port number in UDP BIND reply");
    return false;
  }
  m_Bound.sin_family = winsock::AF_INET;
  m_Bound.sin_addr.s_addr = winsock::htonl(HostAddress(m_abBindReply + 4));
  m_Bound.sin_port = winsock::htons(port);
  // Set last, once the bound address is stored: from here on IsComplete is true and DoWork leaves
  // the handle alone.
  m_Relay.sin_family = winsock::AF_INET;
  return true;
}

// Runs as many steps as it can in one turn and keeps its place in m_iStep and m_aiProgress, so a
// call never waits. Nothing happens while the link is still connecting, after it has closed, or
// once the handle is complete or has failed.
void SocksHandle_c::DoWork() {
  if (!m_pLink || m_pLink->GetState() != SocksTcpLink_c::STATE_CONNECTED || IsComplete()) return;
  // As far as the replies that have arrived allow.
  while (m_pLink && m_iStep < STEP_COUNT) {
    bool done = false;
    switch (m_iStep) {
      case STEP_METHOD:
        done = StepMethod();
        break;
      case STEP_AUTH:
        done = StepAuth();
        break;
      case STEP_ASSOCIATE:
        done = StepAssociate();
        break;
      default:
        done = StepBind();
        break;
    }
    // Either the reply is not all there yet or the step has failed; in the second case the link is
    // gone and the next call stops at the first test.
    if (!done) return;
    ++m_iStep;
    // Without authentication the step goes from 0 to 1 and on to 2, UDP ASSOCIATE.
    if (m_iStep == STEP_AUTH && !m_bAuthenticate) ++m_iStep;
    // Without a bind the step moves from 3 to STEP_COUNT, which ends the loop.
    if (m_iStep == STEP_BIND && !m_bAlsoBind) ++m_iStep;
  }
}

// ---- the module ----

Module_c** ModuleSocks_c::GetDependencies() {
  // The console comes first because Init registers commands and may run a file of them; the null
  // ends the list.
  static Module_c* dependencies[] = {GetModuleTcpIpSocket(), GetModuleConsole(), nullptr};
  return dependencies;
}

bool ModuleSocks_c::Init() {
  ConsoleCommand_c::Register(&g_ConCmdAddressPort, true);
  ConsoleCommand_c::Register(&g_ConCmdUserPass, true);
  ConsoleCommand_c::Register(&g_ConCmdBinding, true);
  // Must follow the registrations, since the file may use the three commands.
  if (FileExists("socks.ini")) ConsoleCommandCall("exec", "socks.ini");
  return Module_c::Init();
}

void ModuleSocks_c::Idle() {
  for (SocksHandle_c* handle = m_pHandles; handle;) {
    // Read before the handle does its work, so the walk does not depend on the handle afterwards.
    SocksHandle_c* next = handle->m_pNext;
    handle->DoWork();
    handle = next;
  }
}

void ModuleSocks_c::Shutdown() {
  // The head is read afresh each round, so the loop ends when the list is empty.
  while (SocksHandle_c* handle = m_pHandles) {
    NetLogPrintf(NET_LOG_GENERAL, 0, "ModuleSocks_c::Shutdown: Detected leak of SocksHandle_c");
    // The destructor takes the handle off the list, so the next one is read first.
    m_pHandles = handle->m_pNext;
    delete handle;
  }
  Module_c::Shutdown();
}
