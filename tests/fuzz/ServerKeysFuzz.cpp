// ServerKeysFuzz.cpp -- fuzz target: "server.keys" of any bytes, read for every last digit of a
// server port.
//
// The input is the file. Each lookup either refuses it or gives a public key, which is freed again;
// a key that the reader refuses must be freed by the reader (leak detection finds it otherwise),
// and nothing past the file may be read (the file's block is exactly its size).
#include <cstdint>
#include <cstdlib>

#include "core/FileTable.h"
#include "net/GameClient.h"
#include "net/ModuleCrypt.h"
#include "tests/fuzz/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool started = GetModuleCrypt()->Init();
  if (!started) std::abort();
  FuzzInputFile_c file("server.keys", data, size);
  if (FileTableInsert(&file) != HASH_INSERTED) std::abort();
  for (int32_t port = 0; port < 10; ++port) {
    dh_key key;
    uint8_t loaded = 0;
    const bool found = LoadServerKey(&key, &loaded, port);
    if (found != (loaded != 0) || file.m_iRefCount != 1) std::abort();
    if (!found) continue;
    if (key.type != PK_PUBLIC) std::abort();
    dh_free(&key);
  }
  return 0;
}
