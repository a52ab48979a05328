// ModuleSocks.h -- the SOCKS version 5 proxy module: the proxy settings and their commands, and
// the handles that negotiate a UDP relay for a socket of the datagram transport.
//
// A SocksHandle_c talks to the proxy over a TCP link end (SocksTcpLink_c) that someone else
// opens: the method selection, the user name and password when a user is set, UDP ASSOCIATE and,
// when asked for, the proxy's UDP BIND extension (command C2). Each step sends its request once
// and reads its reply over as many idle turns as it takes, never more than the reply still lacks,
// and checks each field as it arrives. A failure logs one line and lets the link go; the handle
// then stays idle. No reply is trusted. The password is never logged, printed or stored anywhere
// but its setting, and every request buffer is wiped once sent.
//
// The system never adds this module to the module list, creates no handle and opens no link: the
// game runs without a proxy. Main thread only.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "core/Module.h"
#include "core/String.h"
#include "platform/winsock/WinSock.h"

// A TCP connection to the proxy, reference counted.
class SocksTcpLink_c : public ComObject_c {
 public:
  enum State_e { STATE_CONNECTING, STATE_CONNECTED, STATE_CLOSED };
  virtual State_e GetState() = 0;
  // The bytes taken, or -1 on an error.
  virtual int32_t Send(const void* data, int32_t length) = 0;
  // The bytes read (0 when none waits, at most capacity), or -1 on an error.
  virtual int32_t Receive(void* buffer, int32_t capacity) = 0;
  // The link's own IPv4 address in network order.
  virtual uint32_t GetLocalAddress() = 0;
};

class SocksHandle_c : public ComObject_c {
 public:
  enum Step_e { STEP_METHOD, STEP_AUTH, STEP_ASSOCIATE, STEP_BIND, STEP_COUNT };

  // Takes a reference to the link; enters the handle into the module's list.
  SocksHandle_c(const winsock::sockaddr_in& local, SocksTcpLink_c* link, bool alsoBind);
  // Leaves the list and releases the link.
  ~SocksHandle_c() override;

  // One turn of the negotiation.
  void DoWork();

  // Complete once the relay address has its family (AF_INET).
  bool IsComplete() const { return m_Relay.sin_family == winsock::AF_INET; }
  const winsock::sockaddr_in& GetRelay() const { return m_Relay; }
  // The bound address the proxy replied to UDP BIND (network order).
  const winsock::sockaddr_in& GetBound() const { return m_Bound; }
  bool HasLink() const { return m_pLink != nullptr; }
  int16_t GetProgress(int step) const { return m_aiProgress[step]; }
  SocksHandle_c* GetNext() const { return m_pNext; }

 private:
  friend class ModuleSocks_c;
  // Sends a request, wiping it after; false (the link released) on an error.
  bool SendRequest(uint8_t* request, int32_t length);
  // Reads what the step's reply still lacks; false (the link released) on an error.
  bool ReadReply(int step, uint8_t* buffer, int32_t size);
  // Logs the failure (level 0) and releases the link.
  void Fail(const char* format, ...) __attribute__((format(printf, 2, 3)));
  bool StepMethod();
  bool StepAuth();
  bool StepAssociate();
  bool StepBind();
  // The checks of a 10-byte reply as far as it has arrived; false after a failure.
  bool CheckReply(const uint8_t* reply, int16_t received, const char* command);

  winsock::sockaddr_in m_Local;
  winsock::sockaddr_in m_Relay = {};
  winsock::sockaddr_in m_Bound = {};
  SocksTcpLink_c* m_pLink;
  SocksHandle_c* m_pNext = nullptr;
  uint8_t m_bAlsoBind;
  uint8_t m_bAuthenticate = 0;
  int32_t m_iStep = STEP_METHOD;  // the step under way; STEP_COUNT when all are done
  int16_t m_aiProgress[STEP_COUNT] = {-1, -1, -1, -1};
  uint8_t m_abMethodReply[2] = {};
  uint8_t m_abAuthReply[2] = {};
  uint8_t m_abAssociateReply[10] = {};
  uint8_t m_abBindReply[10] = {};
};

class ModuleSocks_c : public Module_c {
 public:
  constexpr ModuleSocks_c() : Module_c("ModuleSocks_c") {}
  // Registers the three "socks_" commands and runs "socks.ini" when the file exists.
  bool Init() override;
  void Idle() override;
  // Every handle still listed is a leak: logged, then released whatever its count.
  void Shutdown() override;
  Module_c** GetDependencies() override;

  SocksHandle_c* GetHandles() const { return m_pHandles; }

 private:
  friend class SocksHandle_c;
  SocksHandle_c* m_pHandles = nullptr;
};

ModuleSocks_c* GetModuleSocks();

// The settings of the commands (texts of at most 255 characters).
struct SocksSettings_t {
  String256_c m_sProxyAddress;
  int32_t m_iProxyPort;
  String256_c m_sUser;
  String256_c m_sPassword;
  String256_c m_sBindAddress;
  int32_t m_iBindPort;
};
const SocksSettings_t& SocksGetSettings();
// Back to the defaults: everything empty or 0 (the password wiped).
void SocksResetSettings();
// The text of a reply code ("Request succeeded" ... "Unknown failure code 0x%02X").
String64_c SocksReplyText(uint8_t code);
// True for four decimal parts of 0..255 without leading zeros (the inet_pton rule), with the
// address in network order.
bool SocksParseDotted(const char* text, uint32_t* outAddress);
