// FuzzStreamRead.h -- for fuzz targets that read a saved state through the stream readers: the
// jump back from the fatal errors those readers are meant to give, and the leak accounting of a
// read that such an error cut short.
//
// A target installs it once (FuzzStreamReadInstall) and runs its read through FuzzStreamReadCaught
// (or arms it around its read with setjmp on g_FuzzStreamReturn and calls FuzzStreamReadKeepNoted
// after a jump). A fatal error that is not
// a stream reader's, or one outside an armed read, aborts: that is a finding. What a cut-short
// read still holds would have ended with the process: the blocks made while armed are noted, and
// those still held after a jump are not counted as leaks; a read that ends in any other way frees
// what it made. Targets that account for what a cut-short read leaves themselves install the jump
// alone (FuzzStreamJumpInstall), with the list of fatal errors their readers give where it differs.
// Header only: the fuzz targets link the engine alone.
#pragma once
#include <csetjmp>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sanitizer/lsan_interface.h>
#include <vector>

#include "core/CallbackLists.h"
#include "core/MissingFile.h"
#include "core/Report.h"

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));

inline jmp_buf g_FuzzStreamReturn;
inline bool g_bFuzzStreamArmed = false;

namespace fuzzstream {
constexpr size_t kNotedCapacity = size_t{1} << 20;
inline const void* g_apNoted[kNotedCapacity];
inline size_t g_uNoted = 0;

inline void NoteBlock(const volatile void* block, size_t) {
  if (g_bFuzzStreamArmed && g_uNoted < kNotedCapacity) g_apNoted[g_uNoted++] = const_cast<const void*>(block);
}

inline void PassFreedBlock(const volatile void*) {}

// The beginnings of the fatal errors a read may end in.
inline std::vector<const char*> g_Expected = {
    "Label '",
    "LabelCrc32 '",
    "Serializeable_c: archive '",
    "Serializer_c: Can't fixup pointer",
    "Serializer_c Hash overflow",
};

inline void ReturnFromFatal(const char* text) {
  bool expected = false;
  for (const char* prefix : g_Expected) expected |= std::strncmp(text, prefix, std::strlen(prefix)) == 0;
  if (!expected || !g_bFuzzStreamArmed) std::abort();
  // The loaders the jump leaves never close their scopes of who asks for files.
  MissingFileAskersClear();
  std::longjmp(g_FuzzStreamReturn, 1);
}

inline void Quiet(const char*) {}
}  // namespace fuzzstream

// The fatal-error hook, quiet warnings and the allocation hooks.
inline void FuzzStreamReadInstall() {
  SetFatalErrorHook(fuzzstream::ReturnFromFatal);
  g_WarningCallbacks.Add(fuzzstream::Quiet);
  __sanitizer_install_malloc_and_free_hooks(fuzzstream::NoteBlock, fuzzstream::PassFreedBlock);
}

// The fatal-error hook alone, for a target that destroys what a cut-short read made itself.
inline void FuzzStreamJumpInstall() { SetFatalErrorHook(fuzzstream::ReturnFromFatal); }

// Arms the jump and starts noting; the target calls setjmp right after.
inline void FuzzStreamReadArm() {
  fuzzstream::g_uNoted = 0;
  g_bFuzzStreamArmed = true;
}

// The blocks freed since they were noted are not the allocator's any more and are passed over.
inline void FuzzStreamReadKeepNoted() {
  if (fuzzstream::g_uNoted == fuzzstream::kNotedCapacity) std::abort();  // more blocks than noted
  for (size_t i = 0; i < fuzzstream::g_uNoted; ++i) __lsan_ignore_object(fuzzstream::g_apNoted[i]);
}

// Runs the read armed; false when a reader's fatal error cut it short, its blocks then kept.
template <typename Read>
inline bool FuzzStreamReadCaught(Read&& read) {
  FuzzStreamReadArm();
  if (setjmp(g_FuzzStreamReturn) != 0) {
    FuzzStreamReadKeepNoted();
    g_bFuzzStreamArmed = false;
    return false;
  }
  read();
  g_bFuzzStreamArmed = false;
  return true;
}
