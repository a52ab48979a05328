// GameReplicate.cpp -- the replicate buffer: chunks, transfers, delta windows and packet cuts.
#include "net/GameReplicate.h"

#include <cstring>

// Keeps a replicate's bytes and one cursor that writing and reading both move. Chunk calls bracket
// a body with a length, Transfer moves raw bytes, and TransferDelta lets a data state object work
// directly in a window of the buffer. Once the error flag is set, transfers and deltas fail until
// TruncateTo clears it. Recorded ends later decide where the body is cut into packets.
GameReplicate_c::GameReplicate_c(uint32_t channel, uint8_t packetTag, bool full)
    : Serializeable_c(false, kReplicateVersion),
      m_uChannel(channel),
      m_uPacketTag(packetTag),
      m_bFull(full) {}

GameReplicate_c::GameReplicate_c(uint32_t channel, uint8_t packetTag, const void* data, int32_t size)
    : Serializeable_c(true, kReplicateVersion), m_uChannel(channel), m_uPacketTag(packetTag), m_bFull(1) {
  // A negative size becomes an empty body, so data is not touched then.
  if (size < 0) size = 0;
  m_Bytes.Resize(size);
  if (size > 0) std::memcpy(m_Bytes.Data(), data, static_cast<size_t>(size));
}

GameReplicate_c::GameReplicate_c(uint32_t channel, const void* data, int32_t size)
    : GameReplicate_c(channel, 0, data, size) {}

GameReplicate_c::~GameReplicate_c() = default;

int32_t GameReplicate_c::ChunkLength() const {
  uint32_t length;
  // Copied bytewise because a chunk can start at an offset that is not aligned for a u32.
  std::memcpy(&length, m_Bytes.Data() + m_iChunkStart, sizeof(length));
  return static_cast<int32_t>(length);
}

bool GameReplicate_c::BeginChunk(const char*) {
  m_iChunkStart = m_iCursor;
  // Stands in the buffer until EndChunk writes the real length over it.
  uint32_t length = 0xFFFFFFFFu;
  if (!Transfer(&length, sizeof(length))) {
    m_iChunkStart = -1;
    return false;
  }
  // The sum is made in 64 bits so a huge length cannot wrap. With a chunk at 100 in a body of 120
  // bytes, length 20 passes and 21 is refused.
  if (IsReading() && (length < 4 || int64_t{m_iChunkStart} + length > m_Bytes.Count())) {
    m_iChunkStart = -1;
    SetError();
    return false;
  }
  return true;
}

void GameReplicate_c::EndChunk() {
  if (m_iChunkStart < 0) {
    SetError();
    return;
  }
  if (IsReading()) {
    // Jumping to the stored end skips whatever the reader left unread in the chunk.
    const int64_t end = int64_t{m_iChunkStart} + static_cast<uint32_t>(ChunkLength());
    if (end < 0 || end > m_Bytes.Count())
      SetError();
    else
      m_iCursor = static_cast<int32_t>(end);
  } else {
    // Counts the length field too: a chunk from 100 to a cursor of 120 stores 20, for a body of
    // 16.
    const uint32_t length = static_cast<uint32_t>(m_iCursor - m_iChunkStart);
    std::memcpy(m_Bytes.Data() + m_iChunkStart, &length, sizeof(length));
  }
  m_iChunkStart = -1;
}

bool GameReplicate_c::Open() {
  if (!IsReading()) {
    m_Bytes.Free();
    m_Ends.Free();
  }
  m_iCursor = 0;
  m_iChunkStart = -1;
  return true;
}

bool GameReplicate_c::Transfer(void* buffer, uint32_t n) {
  if (HasError()) return false;
  if (IsReading()) {
    if (int64_t{m_iCursor} + n > m_Bytes.Count()) {
      SetError();
      return false;
    }
    if (buffer) std::memcpy(buffer, m_Bytes.Data() + m_iCursor, n);
    m_iCursor += static_cast<int32_t>(n);
    return true;
  }
  if (int64_t{m_iCursor} + n > INT32_MAX) {
    SetError();
    return false;
  }
  // Also cuts off what a window left past the cursor: at cursor 10, writing 4 bytes leaves a count
  // of 14.
  m_Bytes.Resize(m_iCursor + static_cast<int32_t>(n));
  if (buffer)
    std::memcpy(m_Bytes.Data() + m_iCursor, buffer, n);
  else
    std::memset(m_Bytes.Data() + m_iCursor, 0, n);
  m_iCursor = m_Bytes.Count();
  return true;
}

uint32_t GameReplicate_c::GetSize() {
  return static_cast<uint32_t>(IsReading() ? m_Bytes.Count() : m_iCursor);
}

GameNetBuffer_t GameReplicate_c::ReserveWindow() {
  const int32_t channel = static_cast<int32_t>(m_uChannel);
  if (IsReading()) {
    const int32_t end = m_iChunkStart >= 0 ? m_iChunkStart + ChunkLength() : m_Bytes.Count();
    if (HasError() || m_iCursor >= end) {
      SetError();
      return GameNetReadBuffer(channel, m_Bytes.Data(), 0);
    }
    return GameNetReadBuffer(channel, m_Bytes.Data() + m_iCursor, end - m_iCursor);
  }
  // Growing may move the bytes, so the window must be used before the next write. The cursor stays
  // put until Advance.
  m_Bytes.Resize(m_iCursor + kReplicateWindowSize);
  return GameNetWriteBuffer(channel, m_Bytes.Data() + m_iCursor, kReplicateWindowSize);
}

bool GameReplicate_c::TransferDelta(GameNetDataStateObject_c* scratch, GameNetDataStateObject_c* copy,
                                    void* object) {
  if (HasError()) return false;
  GameNetBuffer_t window = ReserveWindow();
  if (IsReading()) {
    // Reading into the scratch first keeps a broken delta from half changing the object.
    if (!scratch->ReadDelta(&window)) return false;
    scratch->Apply(object);
  } else if (copy->CanSendCycle()) {
    bool changed = false;
    const bool sent = copy->SendCycle(object, IsFull(), &window, &changed);
    m_bDeltaChanged = changed;
    if (!sent) return false;
  } else {
    // A table that grew after the copy was made: the four steps through the scratch.
    if (!scratch->CopyFrom(copy)) return false;
    // The scratch took the copy's state before Commit renews it, so the changes are still found
    // against the old state.
    scratch->CollectChanges(object, IsFull());
    copy->Commit(object, IsFull());
    m_bDeltaChanged = !scratch->IsClean();
    if (!scratch->WriteDelta(&window)) return false;
  }
  Advance(window.m_iPosition);
  return true;
}

int32_t GameReplicate_c::GetChunkBodySize() const {
  if (m_iChunkStart < 0) return 0;
  return IsReading() ? ChunkLength() - 4 : m_iCursor - m_iChunkStart - 4;
}

int32_t GameReplicate_c::GetPacketLength(int32_t start) {
  int32_t length = static_cast<int32_t>(GetSize()) - start;
  if (length > kReplicateMaxPiece) {
    // Searches from the last end backwards for the longest piece that fits. With ends 5000, 11000
    // and 15000 and start 0, 15000 is too long and 11000 is taken; the next call, from 11000,
    // returns the remaining 4000.
    for (int32_t i = m_Ends.Count() - 1; i >= 0; --i) {
      const int32_t piece = m_Ends[i] - start;
      // Ends are recorded in rising order, so the earlier ones cannot lie past start either.
      if (piece < 1) break;
      if (piece <= kReplicateMaxPiece) {
        length = piece;
        break;
      }
    }
  }
  return length > kReplicateMaxPiece ? -1 : length;
}

void GameReplicate_c::TruncateTo(int32_t size) {
  // The bytes past the cursor stay until the next write resizes the buffer; GetSize already leaves
  // them out for a writer.
  m_iCursor = size;
  m_iChunkStart = -1;
  // Without this, one failed object would make every later entry of Build fail as well.
  m_bError = 0;
}
