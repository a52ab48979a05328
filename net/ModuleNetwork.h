// ModuleNetwork.h -- the network module, which drains the network log every frame, and the
// TCP/IP socket module, which would hold the datagram transport's socket system.
//
// This system starts both (the client and server modules depend on the network module) but
// creates no socket system: the game runs on the in-process link. ModuleNetwork_c registers the
// simulated lag and loss commands, whose values are stored and read by nothing, drains the log
// channels in its update and, when a socket system exists, expires its handshake ids.
#pragma once
#include "core/Module.h"

class NetThreadSockSystem_c;

class ModuleTcpIpSocket_c : public Module_c {
 public:
  constexpr ModuleTcpIpSocket_c() : Module_c("ModuleTcpIpSocket_c") {}
  // Destroys the socket system, if any.
  void Shutdown() override;
  Module_c** GetDependencies() override;

  NetThreadSockSystem_c* GetSocketSystem() const { return m_pSocketSystem; }
  // Hands the module a socket system it then owns (tests; nothing else makes one).
  void SetSocketSystem(NetThreadSockSystem_c* system);

 private:
  NetThreadSockSystem_c* m_pSocketSystem = nullptr;
};

class ModuleNetwork_c : public Module_c {
 public:
  constexpr ModuleNetwork_c() : Module_c("ModuleNetwork_c") {}
  // Needs the console and timer modules started; registers the four "socket_" commands and takes
  // the TCP/IP socket module's socket system.
  bool Init() override;
  // Clears the id table and the receive buffers, destroys the socket system and removes the
  // commands.
  void Shutdown() override;
  // Drains the log channels and expires the socket system's due ids.
  void Update(double seconds) override;
  Module_c** GetDependencies() override;

  NetThreadSockSystem_c* GetSocketSystem() const { return m_pSocketSystem; }

 private:
  NetThreadSockSystem_c* m_pSocketSystem = nullptr;
};

ModuleNetwork_c* GetModuleNetwork();
ModuleTcpIpSocket_c* GetModuleTcpIpSocket();

// What the "socket_" commands store.
struct NetFakeSettings_t {
  float m_fSendLagMin, m_fSendLagMax;
  float m_fRecvLagMin, m_fRecvLagMax;
  float m_fSendLoss;
  float m_fRecvLoss;
};
const NetFakeSettings_t& NetGetFakeSettings();
