// ArchiveInflate.cpp -- inflating compressed archive entries: whole, or streamed with read-ahead.
#include <libdeflate.h>
#include <zlib.h>

#include "core/FileArchive.h"
#include "platform/win32/Win32Error.h"
#include "platform/win32/Win32File.h"
#include "platform/win32/Win32MessageBox.h"

namespace {

// Unpacks zlib data from a file in two ways. The streamed way keeps several overlapped reads in
// flight, each filling a slot, and feeds finished slots to inflate in file order. Completion
// routines mark slots done, and they run only while the issuing thread waits alertably. The other
// way reads the whole packed entry into a buffer and decompresses it in one call. Working state is
// per thread, so threads do not share slots or buffers.
constexpr uint32_t kSlotBytes = 131072;
constexpr uint32_t kFeedBytes = 32768;
constexpr int kSlots = 3;

struct Slot_t {
  OVERLAPPED m_Request;  // its event field points back at the slot
  DWORD m_uError;
  uint64_t m_uOffset;
  DWORD m_uBytes;
  uint8_t* m_pBuffer;
  // True while the slot holds neither a pending read nor bytes still to be fed.
  bool m_bFree;
  bool m_bDone;
};

struct ReadAhead_t {
  HANDLE m_hFile;
  uint32_t m_uToRequest;
  // File offset of the next byte inflate needs; m_uRequest is the offset of the next read to issue
  // and runs ahead of it.
  uint64_t m_uConsume;
  uint64_t m_uRequest;
  Slot_t m_aSlots[kSlots];
};

// One context per thread: the loader thread and the main thread may both inflate.
thread_local ReadAhead_t t_readAhead;

// The whole path's decompressor and input buffer, kept per thread and freed at its end.
struct WholeInflater_t {
  libdeflate_decompressor* m_pDecompressor = nullptr;
  uint8_t* m_pInput = nullptr;
  uint32_t m_uCapacity = 0;
  ~WholeInflater_t() {
    if (m_pDecompressor) libdeflate_free_decompressor(m_pDecompressor);
    MemFree(m_pInput);
  }
};
thread_local WholeInflater_t t_whole;

// Windows runs this on the thread that issued the read, during an alertable wait, so the slot's
// fields need no lock.
void Completed(DWORD error, DWORD bytes, OVERLAPPED* request) {
  auto* slot = static_cast<Slot_t*>(request->hEvent);
  slot->m_uError = error;
  slot->m_uBytes = bytes;
  slot->m_bDone = true;
}

// Issues a read for every free slot while bytes remain to request.
bool Pump(ReadAhead_t& context) {
  for (Slot_t& slot : context.m_aSlots) {
    if (context.m_uToRequest == 0) break;
    if (!slot.m_bFree) continue;
    slot.m_bFree = false;
    slot.m_bDone = false;
    slot.m_uOffset = context.m_uRequest;
    slot.m_Request = OVERLAPPED{};
    slot.m_Request.Offset = static_cast<DWORD>(context.m_uRequest);
    slot.m_Request.OffsetHigh = static_cast<DWORD>(context.m_uRequest >> 32);
    // ReadFileEx leaves hEvent to the caller, which lets the completion routine find its slot.
    slot.m_Request.hEvent = &slot;
    // A packed size of 300000 becomes reads of 131072, 131072 and 37856 bytes.
    uint32_t bytes = context.m_uToRequest < kSlotBytes ? context.m_uToRequest : kSlotBytes;
    if (!ReadFileEx(context.m_hFile, slot.m_pBuffer, bytes, &slot.m_Request, Completed)) {
      char text[256];
      FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(), 0,
                     text, sizeof(text), nullptr);
      MessageBoxA(nullptr, text, "ReadFileEx", MB_ICONINFORMATION);
      // No completion will arrive for a read that failed to start. Marking the slot free keeps the
      // final clean-up from waiting for one forever.
      slot.m_bFree = true;
      return false;
    }
    context.m_uRequest += bytes;
    context.m_uToRequest -= bytes;
  }
  return true;
}

// Feeds one slot's bytes to inflate; false when the stream is broken or ends before the bytes do.
bool Feed(ReadAhead_t& context, Slot_t& slot, z_stream& stream, bool& ended) {
  uint32_t fed = 0;
  while (fed < slot.m_uBytes) {
    if (!Pump(context)) return false;
    uint32_t piece = slot.m_uBytes - fed < kFeedBytes ? slot.m_uBytes - fed : kFeedBytes;
    stream.next_in = slot.m_pBuffer + fed;
    stream.avail_in = piece;
    int result = inflate(&stream, Z_NO_FLUSH);
    if (!Pump(context)) return false;
    // Counts only what inflate took; bytes it left are offered again in the next round.
    fed += piece - stream.avail_in;
    if (result == Z_STREAM_END) {
      ended = true;
      return fed == slot.m_uBytes;
    }
    // This includes Z_BUF_ERROR, returned when inflate can make no progress, as with a full
    // destination, so the loop cannot spin.
    if (result != Z_OK) return false;
  }
  return true;
}

bool Inflate(ReadAhead_t& context, z_stream& stream, uint32_t size) {
  bool ended = false;
  for (;;) {
    if (!Pump(context)) return false;
    Slot_t* slot = nullptr;
    // Reads may finish in any order, so the slot is chosen by file offset, not by which one is
    // done.
    for (Slot_t& candidate : context.m_aSlots)
      if (!candidate.m_bFree && candidate.m_uOffset == context.m_uConsume) slot = &candidate;
    // Either the packed bytes ran out or the stream ended, in both cases before size bytes were
    // produced.
    if (!slot || ended) return false;
    while (!slot->m_bDone) {
      if (!Pump(context)) return false;
      // A zero sleep still makes the thread alertable. Without it Completed would not run and
      // m_bDone would stay false.
      SleepEx(0, TRUE);
    }
    if (slot->m_uError != ERROR_SUCCESS || slot->m_uBytes == 0) return false;
    if (!Feed(context, *slot, stream, ended)) return false;
    slot->m_bFree = true;
    // Advances by the bytes really read. After a short read no later slot starts at this offset,
    // so the next round fails instead of skipping data.
    context.m_uConsume += slot->m_uBytes;
    if (stream.total_out == size) return inflateEnd(&stream) == Z_OK;
  }
}

}  // namespace

// The handle must have been opened for overlapped I/O, as ReadFileEx requires. On failure the
// destination may already hold part of the output.
bool ArchiveInflate(HANDLE file, uint64_t offset, uint32_t packedSize, void* destination, uint32_t size) {
  ReadAhead_t& context = t_readAhead;
  context.m_hFile = file;
  context.m_uConsume = offset;
  context.m_uRequest = offset;
  context.m_uToRequest = packedSize;
  for (Slot_t& slot : context.m_aSlots) {
    slot = Slot_t{};
    slot.m_bFree = true;
    slot.m_pBuffer = static_cast<uint8_t*>(MemAlloc(kSlotBytes));
  }
  z_stream stream{};
  stream.next_out = static_cast<Bytef*>(destination);
  stream.avail_out = size;
  bool inflated = false;
  if (inflateInit(&stream) == Z_OK) {
    inflated = Inflate(context, stream, size);
    if (!inflated) inflateEnd(&stream);
  }
  // Cancelling does not wait. Each pending read must still report completion before its buffer is
  // freed, because the system may write to the buffer and the OVERLAPPED until then.
  CancelIo(file);
  for (Slot_t& slot : context.m_aSlots) {
    while (!slot.m_bFree && !slot.m_bDone) SleepEx(0, TRUE);
    MemFree(slot.m_pBuffer);
    slot.m_pBuffer = nullptr;
  }
  return inflated;
}

bool ArchiveInflateWhole(HANDLE file, uint64_t offset, uint32_t packedSize, void* destination,
                         uint32_t size) {
  WholeInflater_t& whole = t_whole;
  if (!whole.m_pDecompressor) whole.m_pDecompressor = libdeflate_alloc_decompressor();
  if (!whole.m_pDecompressor) return false;
  // The buffer only grows, and its old contents are not kept: an entry of 500 bytes after one of
  // 1000 reuses the same memory.
  if (packedSize > whole.m_uCapacity) {
    MemFree(whole.m_pInput);
    whole.m_pInput = static_cast<uint8_t*>(MemAlloc(packedSize));
    whole.m_uCapacity = packedSize;
  }
  // Carries just the file position for a read on a synchronous handle. A read that is left pending
  // or comes up short counts as failure.
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  DWORD read = 0;
  if (!ReadFile(file, whole.m_pInput, packedSize, &read, &at) || read != packedSize) return false;
  size_t used = 0, made = 0;
  // The stream must fill the entry exactly and end with the packed bytes.
  return libdeflate_zlib_decompress_ex(whole.m_pDecompressor, whole.m_pInput, packedSize, destination, size,
                                       &used, &made) == LIBDEFLATE_SUCCESS &&
         used == packedSize && made == size;
}
