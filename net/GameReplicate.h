// GameReplicate.h -- the replicate: a chunked byte buffer that carries the deltas of characters,
// items and brains between the client and the game server.
//
// A replicate is a Serializeable_c over memory. A writer appends to its bytes; a reader owns a
// copy of the bytes it was made over. Chunks are [u32 length][body], the length counting its own
// four bytes; labels are neither written nor compared, and chunks do not nest. Deltas go through
// a window (ReserveWindow): writing, 4096 bytes past the cursor; reading, what is left of the open
// chunk (or of the body). The writer's body is its first GetSize() bytes (a last window may leave
// bytes past the cursor). Positions (the cursor, the open chunk's start) are offsets, so no
// pointer into the bytes outlives a growth of the buffer. Builders record the body's size after
// each object, the places where the body may be cut into packets. A replicate lives on the stack
// of the code that builds or applies it; main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "core/Serialize.h"
#include "net/GameNetDataStateObject.h"
#include "net/GameNetTypes.h"
#include "net/NetLog.h"
#include "net/PairsSort.h"

class GameReplicate_c;

// The packet tags of replicates, and of the behaviour replicate, which never travels tagged.
constexpr uint8_t kReplicateTagCharacters = 2;
constexpr uint8_t kReplicateTagItems = 3;
constexpr uint8_t kReplicateTagBehaviors = 4;
// The window of one object's delta.
constexpr int32_t kReplicateWindowSize = 4096;
// The largest piece of a body in one packet, after the tag byte.
constexpr int32_t kReplicateMaxPiece = 11999;
// The stream version of every replicate.
constexpr uint32_t kReplicateVersion = 0x00010000;

class GameReplicate_c : public Serializeable_c {
 public:
  // A reader over a copy of the bytes; the channel goes to every delta read through it.
  GameReplicate_c(uint32_t channel, const void* data, int32_t size);
  ~GameReplicate_c() override;

  // Writing: a placeholder length; reading: the length, which must cover its own four bytes and
  // fit in what is left. A failure sets the error flag.
  bool BeginChunk(const char* label) override;
  // Writing: the length goes into the chunk's first four bytes; reading: the cursor goes to the
  // chunk's end. Without an open chunk, the error flag.
  void EndChunk() override;
  // A writer drops its bytes and ends; both start again at the cursor 0.
  bool Open() override;
  bool Close() override { return true; }
  // Reading: fails (the error flag) past the body's end; a null buffer skips. Writing: the bytes
  // replace whatever lies past the cursor; a null buffer writes zeros.
  bool Transfer(void* buffer, uint32_t n) override;
  const char* GetFileName() override { return nullptr; }
  // Reading: the body's size; writing: the cursor.
  uint32_t GetSize() override;
  uint32_t GetPosition() override { return 0xFFFFFFFFu; }

  // The window of one delta at the cursor (see the top of this file); reading at or past the end
  // sets the error flag and gives an empty window. The caller advances the cursor by the bytes the
  // window took.
  GameNetBuffer_t ReserveWindow();
  void Advance(int32_t bytes) { m_iCursor += bytes; }
  // The send cycle of one object (writing, with the replicate's full flag) or the receive cycle
  // (reading: applied only when the whole delta was read); the cursor moves past the delta.
  bool TransferDelta(GameNetDataStateObject_c* scratch, GameNetDataStateObject_c* copy, void* object);
  // Writing: whether a field of the last object sent had changed (written on this channel or not).
  bool WasDeltaChanged() const { return m_bDeltaChanged; }

  // The open chunk's body: its size so far (writing) or as stored (reading); 0 without a chunk.
  int32_t GetChunkBodySize() const;
  bool IsChunkEmpty() const { return GetChunkBodySize() <= 0; }

  // The size of the packet piece that starts at start: what is left when that is below 12000
  // bytes, else the bytes up to the last recorded end less than 12000 bytes on; -1 when no end
  // fits, one object alone taking 12000 bytes or more.
  int32_t GetPacketLength(int32_t start);
  // Cuts the body into pieces of at most 11999 bytes at recorded ends and calls
  // send(piece, length) for each, in order; stops at a send that returns false. One object too
  // big for a packet logs "%s: Error: Replicate packet is too big, size = %i bytes" with the
  // sender's name on the channel and gives false.
  template <typename Send_t>
  bool SendPieces(const char* senderName, int32_t logChannel, Send_t&& send) {
    for (int32_t start = 0; start < static_cast<int32_t>(GetSize());) {
      const int32_t length = GetPacketLength(start);
      if (length < 0) {
        NetLogPrintf(logChannel, 0, "%s: Error: Replicate packet is too big, size = %i bytes", senderName,
                     static_cast<int32_t>(GetSize()) - start);
        return false;
      }
      if (!send(m_Bytes.Data() + start, length)) return false;
      start += length;
    }
    return true;
  }

  const uint8_t* GetData() const { return m_Bytes.Data(); }
  const GrowArray_T<int32_t, 32>& GetEnds() const { return m_Ends; }
  uint32_t GetChannel() const { return m_uChannel; }
  uint8_t GetPacketTag() const { return m_uPacketTag; }
  bool IsFull() const { return m_bFull != 0; }
  int32_t GetCursor() const { return m_iCursor; }

 protected:
  // A writer: empty, cursor 0, no open chunk.
  GameReplicate_c(uint32_t channel, uint8_t packetTag, bool full);
  // A reader of the given kind over a copy of the bytes.
  GameReplicate_c(uint32_t channel, uint8_t packetTag, const void* data, int32_t size);
  // Records the body's size as a place to cut.
  void AddEnd() { m_Ends.Push(static_cast<int32_t>(GetSize())); }
  // A writer goes back to a size it had, dropping what followed.
  void TruncateTo(int32_t size);

 private:
  int32_t ChunkLength() const;

  uint32_t m_uChannel;
  uint8_t m_uPacketTag;
  uint8_t m_bFull;
  GrowArray_T<uint8_t, 32768> m_Bytes;
  GrowArray_T<int32_t, 32> m_Ends;
  int32_t m_iCursor = 0;
  int32_t m_iChunkStart = -1;  // the open chunk's length field; -1 when none is open
  bool m_bDeltaChanged = false;
};

// A replicate that writes a list of objects: ReplicateBuild writes them in priority order, highest
// first, recording the body's size after each.
template <typename Object_t>
class GameReplicateList_T : public GameReplicate_c {
 public:
  struct Entry_t {
    Object_t* m_pObject;
    int32_t m_iPriority;
  };
  static constexpr int32_t kMaxEntries = 32;

  // At most 32 entries: a full list takes the new object only when its priority is above the
  // lowest listed, whose place (the first such) it takes.
  void AddEntry(Object_t* object, int32_t priority) {
    if (m_Entries.Count() < kMaxEntries) {
      m_Entries.Push({object, priority});
      return;
    }
    int32_t lowest = 0;
    for (int32_t i = 1; i < m_Entries.Count(); ++i)
      if (m_Entries[i].m_iPriority < m_Entries[lowest].m_iPriority) lowest = i;
    if (priority > m_Entries[lowest].m_iPriority) m_Entries[lowest] = {object, priority};
  }
  // Without the limit of 32.
  void AppendEntry(Object_t* object, int32_t priority) { m_Entries.Push({object, priority}); }
  const GrowArray_T<Entry_t, 32>& GetEntries() const { return m_Entries; }

  // ReplicateBuild: Open, the entries sorted, each written; an object whose write fails is left
  // out whole. Returns the number written.
  int32_t Build();

 protected:
  using GameReplicate_c::GameReplicate_c;
  // One object's record.
  virtual bool WriteEntry(Object_t* object) = 0;

 private:
  GrowArray_T<Entry_t, 32> m_Entries;
};

template <typename Object_t>
int32_t GameReplicateList_T<Object_t>::Build() {
  Open();
  // Highest priority first; the order of equal priorities is not kept.
  PairsSortByKeyDesc(m_Entries.Data(), m_Entries.Count(),
                     [](const Entry_t& entry) { return entry.m_iPriority; });
  int32_t written = 0;
  for (const Entry_t& entry : m_Entries) {
    const int32_t before = static_cast<int32_t>(GetSize());
    if (WriteEntry(entry.m_pObject) && !HasError()) {
      AddEnd();
      ++written;
    } else {
      TruncateTo(before);
    }
  }
  return written;
}
