// MakeServerKeys.cpp -- makes the lobby's key pair on the 2048-bit group: writes "server.keys"
// (the public key for every server port) and "lobby_key.cfg" (the console line of the lobby's
// private key setting) into a folder. Keep the second file out of git.
#include <cstdio>
#include <string>

#include "core/TextFileWriter.h"
#include "net/ModuleCrypt.h"
#include "tools/ServerKeys.h"

namespace {
bool WriteText(const std::string& path, const std::string& text) {
  TextFileWriter_c writer(path.c_str());
  return writer.IsOpen() && writer.Write(text.c_str()) && writer.Commit();
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  ServerKeyPair_t pair;
  if (!GetModuleCrypt()->Init() || !ServerKeysMakePair(kServerKeyGroupBytes, &pair)) {
    std::fprintf(stderr, "cannot make a key pair\n");
    return 1;
  }
  GetModuleCrypt()->Shutdown();
  // One key serves every server port: an entry for each last digit.
  std::string entries;
  for (int digit = 0; digit < 10; ++digit) entries += ServerKeysEntry(digit, pair.m_sPublic);
  if (!WriteText(folder + "/server.keys", entries) ||
      !WriteText(folder + "/lobby_key.cfg", ServerKeysPrivateSetting(pair.m_sPrivate))) {
    std::fprintf(stderr, "cannot write the keys into %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
