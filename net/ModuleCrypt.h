// ModuleCrypt.h -- the crypto module, which readies the crypto library, and the crypto random
// source, which collects entropy from window messages.
//
// ModuleCrypt_c points the library at its big-number code and registers the MD5 and SHA-1 hashes
// and the "sprng" generator (the system's random bytes), so the login exchange finds them by name;
// its shutdown unregisters them. ModuleCryptRandom_c samples the low byte of the time-stamp
// counter at every window message into a process-wide ring of 128 bytes. The ring is locked, as
// any thread may run the window-message list; the modules start and stop on the main thread.
#pragma once
#include <cstdint>

#include "core/Module.h"

class ModuleCrypt_c : public Module_c {
 public:
  constexpr ModuleCrypt_c() : Module_c("ModuleCrypt_c") {}
  // Registers "md5", "sha1" and "sprng" in this order; a registration that fails leaves none of
  // them registered and fails the start.
  bool Init() override;
  // Unregisters the two hashes and the generator.
  void Shutdown() override;
};

class ModuleCryptRandom_c : public Module_c {
 public:
  constexpr ModuleCryptRandom_c() : Module_c("ModuleCryptRandom_c") {}
  // Adds the sampler to the window-message list.
  bool Init() override;
  // Removes the sampler.
  void Shutdown() override;
};

ModuleCrypt_c* GetModuleCrypt();
ModuleCryptRandom_c* GetModuleCryptRandom();

constexpr int32_t kCryptEntropySize = 128;

// What the entropy ring holds: its bytes, the next byte's index (wrapping at 128) and how many of
// the bytes have been written (at most 128).
struct CryptEntropyRing_t {
  uint8_t m_abBytes[kCryptEntropySize];
  int32_t m_iWriteIndex;
  int32_t m_iFillCount;
};

// A copy of the ring, taken under its lock.
CryptEntropyRing_t CryptEntropyRead();
