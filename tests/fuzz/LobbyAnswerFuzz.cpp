// LobbyAnswerFuzz.cpp -- fuzz target: the local-network lobby takes any packets from a client that
// logs in, answers its challenge (the digest, the proof and the encrypted fields of each answer
// kind, the exported key) and then sends lobby messages.
//
// The input is a sequence of packets, each a 2-byte little-endian length and its bytes, sent one
// lobby step apart over a fresh link and lobby (tools/LobbyAnswers.h). The challenge is the same
// for every input, so the seeds' recorded answers verify and the mutations start from a login.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "net/LobbyServer.h"
#include "net/ModuleGameNet.h"
#include "net/handlers/ServerMessageHandlers.h"
#include "tools/LobbyAnswers.h"

namespace {
std::string g_sMediaRoot;

void RemoveMediaRoot() {
  LobbyAnswerFixtureStop();
  std::error_code error;
  std::filesystem::remove_all(g_sMediaRoot, error);
}

bool Setup() {
  if (!GetModuleGameNet()->Init()) std::abort();
  ServerRegisterMessageHandlers();
  LobbyRegisterMessageHandlers();
  char folder[] = "/tmp/lobbyanswerXXXXXX";
  if (!mkdtemp(folder)) std::abort();
  g_sMediaRoot = folder;
  if (!LobbyAnswerFixtureStart(g_sMediaRoot.c_str())) std::abort();
  std::atexit(RemoveMediaRoot);
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool s_ready = Setup();
  (void)s_ready;
  LobbyAnswerReplay(data, size);
  return 0;
}
