// ModuleNetwork.cpp -- the network module's commands, log draining and id expiry; the TCP/IP
// socket module.
#include "net/ModuleNetwork.h"

#include "core/Clock.h"
#include "core/ConsoleCommand.h"
#include "core/ModuleConsole.h"
#include "core/ModuleLog.h"
#include "net/ModuleCrypt.h"
#include "net/NetLog.h"
#include "net/NetThreadSockSystem.h"

namespace {
// Ties the socket system to the module list and offers console commands that write straight into
// the fake lag and loss settings. ModuleTcpIpSocket_c owns the socket system; ModuleNetwork_c
// borrows the pointer when it starts, works on it at each update and has the owner delete it at
// shutdown. The system therefore has to be set before ModuleNetwork_c starts, and replacing it
// while that module runs would leave the borrowed pointer dangling.
ModuleNetwork_c g_ModuleNetwork;
ModuleTcpIpSocket_c g_ModuleTcpIpSocket;
NetFakeSettings_t g_FakeSettings = {};

// A command storing its numbers into the settings.
class ConCmd_socket_fake_c : public ConsoleCommand_c {
 public:
  ConCmd_socket_fake_c(const char* name, const char* signature, const char* help, float* first, float* second)
      : ConsoleCommand_c(name, signature), m_pFirst(first), m_pSecond(second) {
    m_pHelp = help;
  }
  void Execute(const ConArgs_c& args, bool&) override {
    *m_pFirst = args.GetFloat(0);
    if (m_pSecond) *m_pSecond = args.GetFloat(1);
  }

 private:
  // These point into the static settings, so they stay valid for as long as the command exists.
  float* m_pFirst;
  float* m_pSecond;
};

struct CommandSpec_t {
  const char* m_pName;
  const char* m_pSignature;
  const char* m_pHelp;
  float* m_pFirst;
  float* m_pSecond;
};

// The signature has one n for each number a command takes, and the second target is null where
// there is only one. Init and Shutdown both walk this table, so a row added here is registered and
// removed with no further change.
const CommandSpec_t kCommands[] = {
    {"socket_send_fake_lag", "nn", "[sec sec] // Min/max fake packet sending lag values",
     &g_FakeSettings.m_fSendLagMin, &g_FakeSettings.m_fSendLagMax},
    {"socket_recv_fake_lag", "nn", "[sec sec] // Min/max fake packet receiving lag values",
     &g_FakeSettings.m_fRecvLagMin, &g_FakeSettings.m_fRecvLagMax},
    {"socket_send_fake_loss", "n", "[0..100] // Percents of sending packets to be fake-lost",
     &g_FakeSettings.m_fSendLoss, nullptr},
    {"socket_recv_fake_loss", "n", "[0..100] // Percents of receiving packets to be fake-lost",
     &g_FakeSettings.m_fRecvLoss, nullptr},
};
}  // namespace

ModuleNetwork_c* GetModuleNetwork() { return &g_ModuleNetwork; }
ModuleTcpIpSocket_c* GetModuleTcpIpSocket() { return &g_ModuleTcpIpSocket; }
const NetFakeSettings_t& NetGetFakeSettings() { return g_FakeSettings; }

Module_c** ModuleTcpIpSocket_c::GetDependencies() {
  static Module_c* dependencies[] = {GetModuleTimer(), nullptr};
  return dependencies;
}

void ModuleTcpIpSocket_c::SetSocketSystem(NetThreadSockSystem_c* system) {
  // Setting the system that is already held must not delete it. With none held, the delete gets
  // null and does nothing.
  if (system != m_pSocketSystem) delete m_pSocketSystem;
  m_pSocketSystem = system;
}

void ModuleTcpIpSocket_c::Shutdown() {
  // Deletes a system that is still held; after the network module's shutdown has already done so,
  // this has no effect.
  SetSocketSystem(nullptr);
  Module_c::Shutdown();
}

Module_c** ModuleNetwork_c::GetDependencies() {
  static Module_c* dependencies[] = {GetModuleCryptRandom(), GetModuleTcpIpSocket(), GetModuleConsole(),
                                     GetModuleTimer(),       GetModuleLog(),         nullptr};
  return dependencies;
}

bool ModuleNetwork_c::Init() {
  // Refuses the start before any command is registered, so there is nothing to undo.
  if (!GetModuleConsole()->IsStarted() || !GetModuleTimer()->IsStarted()) return false;
  for (const CommandSpec_t& spec : kCommands)
    ConsoleCommand_c::Register(new ConCmd_socket_fake_c(spec.m_pName, spec.m_pSignature, spec.m_pHelp,
                                                        spec.m_pFirst, spec.m_pSecond),
                               false);
  // Borrowed, and null when no system was set; Update then only drains the logs, and Shutdown only
  // removes the commands.
  m_pSocketSystem = GetModuleTcpIpSocket()->GetSocketSystem();
  return Module_c::Init();
}

void ModuleNetwork_c::Update(double) {
  NetLogDrainAll();
  if (m_pSocketSystem) {
    // The clock is read first so that the expiry works with this update's time.
    m_pSocketSystem->ReadClock();
    m_pSocketSystem->ExpireIds();
  }
}

void ModuleNetwork_c::Shutdown() {
  if (m_pSocketSystem) {
    // The ids and receive buffers are cleared while the system still exists. The owner then
    // deletes it, and the borrowed pointer is dropped at once so that a later Update cannot use
    // it.
    m_pSocketSystem->ClearIds();
    m_pSocketSystem->ClearReceiveBuffers();
    GetModuleTcpIpSocket()->SetSocketSystem(nullptr);
    m_pSocketSystem = nullptr;
  }
  // Removed by name, because Init keeps no pointers to the command objects it made.
  for (const CommandSpec_t& spec : kCommands) ConsoleRemoveCommand(spec.m_pName);
  Module_c::Shutdown();
}
