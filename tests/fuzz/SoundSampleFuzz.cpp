// SoundSampleFuzz.cpp -- fuzz target: the sample and stream readers of the sound-library
// stand-in on any bytes. The input is loaded as a wave sample through the file table (".wav"
// and ".ogg" from memory, 2D and 3D), played and rendered on the loopback output, and opened as
// a stream through file callbacks over the same bytes, played, refilled, rendered and closed.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/FileTable.h"
#include "platform/sound/FSound.h"
#include "platform/sound/FSoundControl.h"
#include "sound/FMSample.h"
#include "tests/fuzz/FuzzInputFile.h"

namespace {

struct MemoryFile_t {
  const uint8_t* data;
  size_t size;
  size_t position;
};
const uint8_t* g_pInput = nullptr;
size_t g_uInputSize = 0;

void* MemoryOpen(const char* name) { return new MemoryFile_t{g_pInput, g_uInputSize, 0}; }
void MemoryClose(void* handle) { delete static_cast<MemoryFile_t*>(handle); }
int MemoryRead(void* buffer, int size, void* handle) {
  auto* file = static_cast<MemoryFile_t*>(handle);
  size_t n = size < 0 ? 0 : static_cast<size_t>(size);
  if (n > file->size - file->position) n = file->size - file->position;
  std::memcpy(buffer, file->data + file->position, n);
  file->position += n;
  return static_cast<int>(n);
}
int MemorySeek(void* handle, int position, signed char mode) {
  auto* file = static_cast<MemoryFile_t*>(handle);
  long long base = mode == 1   ? static_cast<long long>(file->position)
                   : mode == 2 ? static_cast<long long>(file->size)
                               : 0;
  long long target = base + position;
  if (target < 0 || target > static_cast<long long>(file->size)) return -1;
  file->position = static_cast<size_t>(target);
  return 0;
}
int MemoryTell(void* handle) { return static_cast<int>(static_cast<MemoryFile_t*>(handle)->position); }

bool Setup() {
  FSoundControlSetLoopback(true);
  FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND);
  FSOUND_File_SetCallbacks(MemoryOpen, MemoryClose, MemoryRead, MemorySeek, MemoryTell);
  // An output left open at exit makes OpenAL complain.
  std::atexit([] { FSOUND_Close(); });
  return FSOUND_Init(44100, 8, 0);
}

void Render() {
  static std::vector<float> out(2 * 2048);
  FSoundControlRender(out.data(), 2048);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static bool s_ready = Setup();
  if (!s_ready) return 0;
  const uint8_t flags = data[0];
  const uint8_t* bytes = data + 1;
  size_t count = size - 1;
  bool twoD = flags & 1;
  bool looped = flags & 2;

  // The wave path: a record's sample from the file table.
  SoundInfoTable_c record;
  std::strcpy(record.m_szFileName, (flags & 4) ? "fuzz.ogg" : "fuzz.wav");
  record.m_iType = SOUND_TYPE_SOUND;
  record.m_bLooped = looped;
  if (!twoD) {
    static SoundSlot_t slot3D = {"fuzz3d", 0, 1, 0.0f, 1, 0, 255, 0};
    record.m_pSlot = &slot3D;
  }
  auto* file = new FuzzInputFile_c(record.m_szFileName, bytes, count);
  FileTableInsert(file);
  if (FMSample_c* sample = FMSample_c::Create(&record)) {
    int voice = FSOUND_PlaySoundEx(FSOUND_FREE, sample->GetHandle(), nullptr, false);
    FSOUND_SetFrequency(voice, 96000);
    Render();
    FSOUND_GetCurrentPosition(voice);
    sample->GetLength();
    delete sample;
  }
  delete file;

  // The stream path, through the file callbacks.
  g_pInput = bytes;
  g_uInputSize = count;
  unsigned int mode = (looped ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF) | (twoD ? FSOUND_2D : 0u);
  if (FSOUND_STREAM* stream = FSOUND_Stream_Open("fuzz.ogg", mode, 0, 0)) {
    FSOUND_Stream_PlayEx(FSOUND_FREE, stream, nullptr, false);
    for (int i = 0; i < 4; ++i) Render();
    FSOUND_Stream_GetTime(stream);
    FSOUND_Stream_GetLengthMs(stream);
    FSOUND_Stream_Close(stream);
  }
  return 0;
}
