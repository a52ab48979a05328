// FuzzStoredWorld.h -- for the fuzz targets of stored worlds and scene objects: one read of the
// input as a stream, with the jump back from the fatal errors the readers are meant to give, and
// the clean-up of the lights a read leaves.
//
// A target installs the jump once (FuzzStoredWorldInstall) and then reads each input through
// FuzzStoredWorldRead, which gives the stream, the file and the serializer's tables back however
// the read ended. What the read made is the target's to destroy. A target whose readers load
// files that end in fatal errors of their own (a mesh or an animation of another kind) notes the
// blocks a read makes (FuzzStoredWorldNoteBlocks): what a reader had half-made when its error cut
// it short would have ended with the process, and is not counted as a leak. Header only.
#pragma once
#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <sanitizer/lsan_interface.h>
#include <vector>

#include "core/Serializer.h"
#include "scene/SceneLight.h"
#include "scene/SceneObject.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzStreamRead.h"

// The readers' fatal errors (a wrong label, another major version, a pointer to an object the
// stream never carried) and those of the prefixes given, each ending the read it cuts short.
inline void FuzzStoredWorldInstall(std::initializer_list<const char*> more = {}) {
  fuzzstream::g_Expected = {"Label '", "Serializeable_c: archive '", "Serializer_c: Can't fixup pointer"};
  fuzzstream::g_Expected.insert(fuzzstream::g_Expected.end(), more.begin(), more.end());
  FuzzStreamJumpInstall();
}

inline bool g_bFuzzStoredNoteBlocks = false;

// Notes the blocks made during each read, so that those a cut-short read leaves are not counted.
inline void FuzzStoredWorldNoteBlocks() {
  if (!g_bFuzzStoredNoteBlocks)
    __sanitizer_install_malloc_and_free_hooks(fuzzstream::NoteBlock, fuzzstream::PassFreedBlock);
  g_bFuzzStoredNoteBlocks = true;
}

// Reads the input, a file of the name, as a stream of the version through read(stream), which
// runs only when the stream opens; true when a fatal error cut the read short.
template <typename Read_t>
bool FuzzStoredWorldRead(const char* name, const uint8_t* data, size_t size, uint32_t version,
                         Read_t&& read) {
  // Heap objects only between the jump's two ends, so nothing needs a destructor run.
  auto* file = new FuzzInputFile_c(name, data, size);
  auto* stream = new Readable_c(file, version);
  bool fatal = false;
  FuzzStreamReadArm();
  if (setjmp(g_FuzzStreamReturn) == 0) {
    if (stream->Open()) read(*stream);
  } else {
    fatal = true;
    if (g_bFuzzStoredNoteBlocks) FuzzStreamReadKeepNoted();
  }
  g_bFuzzStreamArmed = false;
  delete stream;  // gives the file's reference back
  delete file;
  SerializerReset();
  return fatal;
}

// The objects of an input that the fixtures write as a count of owning scene-object pointers after
// the registry: at most Most of them, while the stream has no error.
template <uint32_t Most>
void FuzzStoredObjectsRead(Readable_c& stream) {
  SerializerTransferRegistry(stream, false);
  uint32_t count = 0;
  if (!stream.TransferValue(count) || count > Most) return;
  for (uint32_t i = 0; i < count && !stream.HasError(); ++i) {
    SceneObject_c* object = nullptr;
    SerializerTransferObject(stream, object);
  }
}

// A factory body run on a slot of the list, so the object it makes is there even when a fatal
// error cuts the body short; a deque never moves what it holds.
template <typename T, std::deque<T*>& Slots, void (*Body)(Serializeable_c&, T*&)>
void FuzzInSlot(Serializeable_c& stream, T*& object) {
  T*& slot = Slots.emplace_back(object);
  Body(stream, slot);
  object = slot;
}

// What the slots hold, each object once and no null; the slots are emptied.
template <typename T>
std::vector<T*> FuzzTakeMade(std::deque<T*>& slots) {
  std::vector<T*> made(slots.begin(), slots.end());
  slots.clear();
  std::sort(made.begin(), made.end());
  made.erase(std::unique(made.begin(), made.end()), made.end());
  if (!made.empty() && !made.front()) made.erase(made.begin());
  return made;
}

// Every live light: the references between lights are dropped first, then each is destroyed once.
inline void FuzzDestroyLiveLights() {
  for (SceneLight_c* light = SceneLightNextLive(nullptr); light; light = SceneLightNextLive(light)) {
    light->m_pOwnLight = nullptr;
    light->m_pOwner = nullptr;
  }
  while (SceneLight_c* light = SceneLightNextLive(nullptr)) light->Destroy();
}

// A read that a fatal error cuts short would have ended with the process: the first read runs
// with leak detection off, and only an input that reads to its end without one is read a second
// time with leak detection on. readOnce returns whether a fatal error cut it short.
inline void FuzzStoredWorldReadTwice(bool (*readOnce)(const uint8_t*, size_t), const uint8_t* data,
                                     size_t size) {
  __lsan_disable();
  const bool fatal = readOnce(data, size);
  __lsan_enable();
  if (!fatal) readOnce(data, size);
}
