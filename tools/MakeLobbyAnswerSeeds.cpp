// MakeLobbyAnswerSeeds.cpp -- writes the seeds of the local-network lobby's answer fuzz target
// (FOLDER/LobbyAnswer/, which tests/corpus holds): real challenge answers of every kind.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "net/LobbyServer.h"
#include "net/ModuleGameNet.h"
#include "tools/LobbyAnswers.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  char media[] = "/tmp/lobbyseedsXXXXXX";
  if (!GetModuleGameNet()->Init() || !mkdtemp(media)) {
    std::fprintf(stderr, "cannot start the message module\n");
    return 1;
  }
  LobbyRegisterMessageHandlers();
  bool written = LobbyAnswerFixtureStart(media) && WriteLobbyAnswerSeeds(argv[1]);
  LobbyAnswerFixtureStop();
  std::error_code error;
  std::filesystem::remove_all(media, error);
  GetModuleGameNet()->Shutdown();
  if (!written) {
    std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
