// ModuleCrypt.cpp -- the crypto module's registrations and the entropy ring of the random source.
#include "net/ModuleCrypt.h"

#include "core/CallbackLists.h"
#include "core/Clock.h"
#include "platform/tomcrypt/TomCrypt.h"
#include "platform/win32/Win32Thread.h"

namespace {
// Registers the crypto library's parts and gathers timing samples into a ring, as two separate
// modules. SampleWindowMessage writes the ring and CryptEntropyRead copies it whole, both under
// the ring's own lock, so the bytes, index and count a reader gets belong together.
ModuleCrypt_c g_ModuleCrypt;
ModuleCryptRandom_c g_ModuleCryptRandom;

struct EntropyRing_t {
  EntropyRing_t() { InitializeCriticalSection(&m_Lock); }
  CRITICAL_SECTION m_Lock;
  CryptEntropyRing_t m_Ring = {};
};

// Made on first use, so the window-message list may run before or after static construction.
EntropyRing_t& Ring() {
  static EntropyRing_t ring;
  return ring;
}

void SampleWindowMessage(MessageData_s) {
  // Read before the lock is taken, so waiting for another thread does not delay the sample.
  const uint8_t sample = static_cast<uint8_t>(ReadTimeStampCounter());
  EntropyRing_t& ring = Ring();
  EnterCriticalSection(&ring.m_Lock);
  CryptEntropyRing_t& r = ring.m_Ring;
  r.m_abBytes[r.m_iWriteIndex] = sample;
  // After byte 127 the index returns to 0 and the oldest sample is overwritten, while the fill
  // count stays at 128.
  r.m_iWriteIndex = (r.m_iWriteIndex + 1) % kCryptEntropySize;
  if (r.m_iFillCount < kCryptEntropySize) ++r.m_iFillCount;
  LeaveCriticalSection(&ring.m_Lock);
}
}  // namespace

ModuleCrypt_c* GetModuleCrypt() { return &g_ModuleCrypt; }
ModuleCryptRandom_c* GetModuleCryptRandom() { return &g_ModuleCryptRandom; }

bool ModuleCrypt_c::Init() {
  ltc_mp = ltm_desc;
  // The library returns the slot it used, and 0 is a valid one, so only a negative result is a
  // failure.
  if (register_hash(&md5_desc) < 0) return false;
  if (register_hash(&sha1_desc) < 0) {
    unregister_hash(&md5_desc);
    return false;
  }
  if (register_prng(&sprng_desc) < 0) {
    unregister_hash(&sha1_desc);
    unregister_hash(&md5_desc);
    return false;
  }
  return Module_c::Init();
}

void ModuleCrypt_c::Shutdown() {
  unregister_hash(&md5_desc);
  unregister_hash(&sha1_desc);
  unregister_prng(&sprng_desc);
  Module_c::Shutdown();
}

bool ModuleCryptRandom_c::Init() {
  g_WindowMessageCallbacks.Add(SampleWindowMessage);
  return Module_c::Init();
}

void ModuleCryptRandom_c::Shutdown() {
  g_WindowMessageCallbacks.Unregister(SampleWindowMessage);
  Module_c::Shutdown();
}

CryptEntropyRing_t CryptEntropyRead() {
  EntropyRing_t& ring = Ring();
  EnterCriticalSection(&ring.m_Lock);
  const CryptEntropyRing_t copy = ring.m_Ring;
  LeaveCriticalSection(&ring.m_Lock);
  return copy;
}
