// GameNetDataStateObject.h -- the field table of a replicated class and the state of a whole
// replicated object: one value state per field, the delta of the changed fields, and the send and
// receive cycles.
//
// Each replicated class T has one field table (GameNetDataTrackerOf<T>), built by the class when
// its first instance is made, and one scratch GameNetDataStateObject_c over it; every instance
// keeps a GameNetDataStateObject_T<T>, the copy of what it sent last. A table entry is a
// descriptor, the member's byte offset inside T and its flags (below); a table holds at most 255
// entries, since indices and counts travel as one byte. An object's states are made on first use
// and deleted with it. The send cycle of one object, with its copy K, the class's scratch S and
// the replicate's full flag:
//   S.CopyFrom(K)                  S knows what K sent, every element marked valid;
//   S.CollectChanges(object, full) S marks exactly what changed (only volatile fields unless full);
//   K.Commit(object, full)         K takes the values collected;
//   S.WriteDelta(window)           the changed fields that this side writes.
// The replicate runs the same cycle as K.SendCycle(object, full, window): one pass over the
// fields, each compared with K's values and committed, its delta written straight into the
// window, the bytes those four steps give. A value outside its field's range is committed and
// sent as the nearest end of the range (NaN as the low end), logged once per field, so one bad
// value never stops an object's replication. An object's states keep their marks and values in
// one block laid out by the table's plan, which the pass walks in order.
// The receive cycle: S.ReadDelta(window), then, only when that succeeded, S.Apply(object).
// An instance's copy is driven only through Commit, CopyFrom and the operations every state has:
// its own CreateAbsolute, CreateDelta, CreateValid, WasChanged and Apply end the program.
//
// Wire layout of one object delta: [u8 count] then count x ([u8 field index][value delta]).
#pragma once
#include <cstdint>
#include <cstring>

#include "core/PointerArray.h"
#include "net/GameNetDataClass.h"
#include "net/GameNetDataState.h"

// Entry flags.
enum GameNetDataFlag_t : uint32_t {
  GAMENET_DATA_CLIENT_WRITES = 1,   // written on the client channels (1 and 3)
  GAMENET_DATA_SERVER_WRITES = 2,   // written on the server channels (2 and 4)
  GAMENET_DATA_CLIENT_ACCEPTS = 4,  // applied when read on the client channels
  GAMENET_DATA_SERVER_ACCEPTS = 8,  // applied when read on the server channels
  GAMENET_DATA_VOLATILE = 16,       // collected and committed by a partial replicate too
  // Every write of the member marks it in the object's changes (GameNetDataChanges_c): the send
  // cycle passes it by while it is unmarked.
  GAMENET_DATA_MARKED = 32,
  GAMENET_DATA_DEFAULT_FLAGS = 15,
};

constexpr int32_t kGameNetDataMaxFields = 255;
// The scratch buffer of CopyFrom: a copy larger than this fails.
constexpr int32_t kGameNetDataCopySize = 4000;

// The flags a delta written on the buffer's channel shares with its fields (3 on channel 0).
inline uint32_t GameNetDataWriteMask(int32_t channel) {
  return channel == 1 || channel == 3   ? GAMENET_DATA_CLIENT_WRITES
         : channel == 2 || channel == 4 ? GAMENET_DATA_SERVER_WRITES
                                        : GAMENET_DATA_CLIENT_WRITES | GAMENET_DATA_SERVER_WRITES;
}
// The flags a delta read on the channel needs for a field to be applied (12 on channel 0).
inline uint32_t GameNetDataReadMask(int32_t channel) {
  return channel == 1 || channel == 3   ? GAMENET_DATA_CLIENT_ACCEPTS
         : channel == 2 || channel == 4 ? GAMENET_DATA_SERVER_ACCEPTS
                                        : GAMENET_DATA_CLIENT_ACCEPTS | GAMENET_DATA_SERVER_ACCEPTS;
}

constexpr int32_t kGameNetDataChangeWords = (kGameNetDataMaxFields + 64) / 64;

// What a replicated object wrote since its copy's last send cycle: a bit per field of its table,
// set by the setters of its marked members (GAMENET_DATA_MARKED) and by a received delta applied to
// it, read and cleared by the cycle. A class that keeps one names it to its table (SetChanges).
// While no copy has read them every field counts as written: at first, and after the object was
// copied or assigned, which changes its members without their setters. An unchanged object costs
// its cycle one test of these bits.
class GameNetDataChanges_c {
 public:
  GameNetDataChanges_c() = default;
  GameNetDataChanges_c(const GameNetDataChanges_c&) {}
  GameNetDataChanges_c& operator=(const GameNetDataChanges_c&) {
    m_pCopy = nullptr;
    return *this;
  }
  void Mark(int32_t field) {
    m_auFields[(field >> 6) & (kGameNetDataChangeWords - 1)] |= uint64_t{1} << (field & 63);
  }
  bool IsMarked(int32_t field) const {
    return (m_auFields[(field >> 6) & (kGameNetDataChangeWords - 1)] >> (field & 63)) & 1;
  }
  // Every field counts as written: for members changed in bulk (a saved form read into them).
  void MarkAll() { m_pCopy = nullptr; }
  // A setter's write: the member takes the value, and the field is marked when its bits change.
  template <typename Value_t>
  void Write(Value_t* member, const Value_t& value, int32_t field) {
    if (std::memcmp(member, &value, sizeof(Value_t)) == 0) return;
    *member = value;
    Mark(field);
  }

 private:
  friend class GameNetDataStateObject_c;
  uint64_t m_auFields[kGameNetDataChangeWords] = {};
  const void* m_pCopy = nullptr;  // the copy that read them last
};

// How a settled send cycle takes a field: by the short step of its kind, or by the whole rule.
enum GameNetDataShort_t : uint8_t {
  GAMENET_DATA_SHORT_NONE,
  GAMENET_DATA_SHORT_BOOLEAN,
  GAMENET_DATA_SHORT_INT,
  GAMENET_DATA_SHORT_FLOAT,
};

// One field as the send cycle sees it, worked out once per table from its descriptor and flags.
struct GameNetDataFieldPlan_t {
  GameNetDataKind_t m_eKind;
  uint8_t m_bCopyKeeps;   // the copy's marks count: the field is both written and taken on channel 0
  uint8_t m_uCountBytes;  // the width of a dirty count and of an index
  uint8_t m_uValueBits;   // an integer's bits over its range; a quantised float's bits per level
  uint8_t m_bQuantised;   // a float array travels as levels of its step
  uint8_t m_bReported;    // a value outside the range was logged
  uint8_t m_bFastScalar;  // one element whose copy counts: unchanged when it equals the copy's
  // Marked, and a cycle that took the member's value finds it unchanged the next time: an unmarked
  // field can be passed by.
  uint8_t m_bSkippable;
  GameNetDataShort_t m_eShort;
  int32_t m_iCount;
  uint32_t m_uOffset;
  uint32_t m_uFlags;
  int32_t m_iFirst;  // the field's first element in an object's block
  int32_t m_iMinimum, m_iMaximum;
  float m_fMinimum, m_fMaximum, m_fStep;
  int32_t m_iTopLevel;  // the highest level that decodes within the range
};

// Consecutive fields that the send cycle's first pass compares with the copy at once: one-element
// fields of one kind whose members and copy elements follow each other, with equal flags (and, for
// floats, an equal change test). Any other field is a run of one that is always looked at.
struct GameNetDataScanRun_t {
  GameNetDataKind_t m_eKind;
  uint8_t m_bCompared;  // the run's fields are compared with the copy; else always looked at
  uint8_t m_bExact;     // floats: compared exactly (no positive step)
  uint16_t m_uFields;
  int32_t m_iField;     // the run's first field
  uint32_t m_uOffset;   // its member's offset
  int32_t m_iFirst;     // its element in an object's block
  uint32_t m_uFlags;
  float m_fStep;
};

struct GameNetDataSendPass_t;
struct GameNetDataSendOut_t;

class GameNetDataTracker_c {
 public:
  struct Entry_t {
    GameNetDataClass_c* m_pDescriptor;
    uint32_t m_uOffset;
    uint32_t m_uFlags;
  };

  constexpr GameNetDataTracker_c() = default;
  // Deletes every descriptor but the shared boolean one.
  virtual ~GameNetDataTracker_c();
  GameNetDataTracker_c(const GameNetDataTracker_c&) = delete;
  GameNetDataTracker_c& operator=(const GameNetDataTracker_c&) = delete;

  // Appends a field with the current flags; the table owns the descriptor. A full table refuses
  // it (and deletes it): false.
  bool Push(GameNetDataClass_c* descriptor, uint32_t offset);
  // GameNetDataTracker_ClearEntries: the descriptors deleted (but the shared one), no entries.
  void ClearEntries();

  bool IsEmpty() const { return m_Entries.Count() == 0; }
  int32_t GetCount() const { return m_Entries.Count(); }
  const Entry_t& GetEntry(int32_t index) const { return m_Entries[index]; }
  // The plan of every entry, remade after a change of the entries.
  GameNetDataFieldPlan_t* GetPlan() {
    if (m_Plan.Count() != m_Entries.Count()) BuildPlan();
    return m_Plan.Data();
  }
  // The entries as runs for the send cycle's first pass, in table order.
  const GrowArray_T<GameNetDataScanRun_t, 16>& GetRuns() {
    if (m_Plan.Count() != m_Entries.Count()) BuildPlan();
    return m_Runs;
  }
  // The elements of every entry: the size of an object's block.
  int32_t GetElementCount() {
    if (m_Plan.Count() != m_Entries.Count()) BuildPlan();
    return m_iElements;
  }
  // The instances keep their changes at this offset (-1: they keep none).
  void SetChanges(uint32_t offset) { m_iChangesOffset = static_cast<int32_t>(offset); }
  int32_t GetChangesOffset() const { return m_iChangesOffset; }
  // The field bits of a cycle: every field, the volatile ones, those that are looked at unmarked.
  struct FieldBits_t {
    uint64_t m_auAll[kGameNetDataChangeWords];
    uint64_t m_auVolatile[kGameNetDataChangeWords];
    uint64_t m_auAlways[kGameNetDataChangeWords];
    // By a channel's write mask (GameNetDataWriteMask, 0 without a buffer), the fields written.
    uint64_t m_auWrites[4][kGameNetDataChangeWords];
    int32_t m_iWords;
  };
  const FieldBits_t& GetFieldBits() {
    if (m_Plan.Count() != m_Entries.Count()) BuildPlan();
    return m_Bits;
  }

  uint32_t m_uCurrentFlags = GAMENET_DATA_DEFAULT_FLAGS;  // taken by each appended entry

 private:
  void BuildPlan();
  void BuildRuns();

  GrowArray_T<Entry_t, 32> m_Entries;
  GrowArray_T<GameNetDataFieldPlan_t, 32> m_Plan;
  GrowArray_T<GameNetDataScanRun_t, 16> m_Runs;
  FieldBits_t m_Bits{};
  int32_t m_iElements = 0;
  int32_t m_iChangesOffset = -1;
};

template <typename T>
class GameNetDataTracker_T : public GameNetDataTracker_c {
 public:
  // Appends the member of an instance, at its offset from the instance.
  template <typename Member_t>
  bool PushMember(GameNetDataClass_c* descriptor, const T* object, const Member_t* member) {
    return Push(descriptor, Offset(object, member));
  }
  // The instances' changes, the member of an instance.
  void SetChangesMember(const T* object, const GameNetDataChanges_c* changes) {
    SetChanges(Offset(object, changes));
  }

 private:
  template <typename Member_t>
  static uint32_t Offset(const T* object, const Member_t* member) {
    return static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(member) -
                                 reinterpret_cast<const uint8_t*>(object));
  }
};

// The one field table of the class T.
template <typename T>
GameNetDataTracker_T<T>& GameNetDataTrackerOf() {
  static GameNetDataTracker_T<T> table;
  return table;
}

class GameNetDataStateObject_c : public GameNetDataState_c {
 public:
  explicit GameNetDataStateObject_c(GameNetDataTracker_c* table) : m_pTable(table) {}
  // GameNetDataTracker_ClearStates.
  ~GameNetDataStateObject_c() override;

  void ClearDelta() override;
  bool IsClean() override;
  int32_t CountDirty() override;
  int32_t GetCount() override { return m_pTable->GetCount(); }
  void CreateAbsolute(const void* src) override;
  void CreateDelta(const void* src) override;
  void CreateValid(const void* src) override;
  // Also when a field has no state yet.
  bool WasChanged(const void* src) override;
  // Also marks the fields applied in the destination's changes, when its class keeps them.
  void Apply(void* dst) override;
  // The count of the dirty fields that the buffer's channel writes, then each one's index and
  // delta, in table order.
  bool WriteDelta(GameNetBuffer_t* buffer) override;
  // Clears the delta, then reads the count and each field's index and delta; a field that the
  // channel does not accept is read and cleared again. A failure (an index at or past the table's
  // count among them) leaves the object clean.
  bool ReadDelta(GameNetBuffer_t* buffer) override;
  // [u8 n] and the first n states. Reading clears the delta first; more states than the table
  // has entries are the stream's error.
  bool Serialize(Serializeable_c* stream) override;

  // The scratch's step of the send cycle: each field a full (or volatile) collect takes gets its
  // state made absolute (a new state) or given the object's delta; the others are cleared.
  void CollectChanges(const void* object, bool full);
  // The copy's step: the fields taken are made absolute (a new state) or valid.
  void Commit(const void* object, bool full);
  // The send cycle of an instance's copy (see the top of this file), its delta written into the
  // buffer. When the class keeps changes, only the fields marked there (and those never passed by)
  // are looked at, each still compared with the copy, and their marks are cleared; *changed tells whether any field taken changed, written on the channel or not. False
  // when the delta does not fit; the copy has then taken the values all the same.
  bool SendCycle(const void* object, bool full, GameNetBuffer_t* buffer, bool* changed);
  // Whether the object differs from what this copy sent, as the scratch's WasChanged after
  // CopyFrom tells (every field; a value outside its range counts at the nearest end of it).
  bool WasChangedSinceSent(const void* object, GameNetDataStateObject_c* scratch);
  // The states live in one block that covers the whole table (it did not grow since).
  bool CanSendCycle() { return !m_pBlock || m_iBlockElements == m_pTable->GetElementCount(); }
  // This object receives the source's known values, marked valid: the source's delta on channel
  // 0 into a 4000-byte buffer, read back exactly. True at once for the object itself.
  bool CopyFrom(GameNetDataStateObject_c* source);
  // GameNetDataTracker_ClearStates: every state deleted, the array emptied.
  void ClearStates();

  // The state of a field, or null while it has none. The copy no longer trusts the object's
  // changes: the state may be changed through it.
  GameNetDataState_c* GetState(int32_t index) const;
  GameNetDataTracker_c* GetTable() const { return m_pTable; }

 private:
  // The state of a field, made when missing; null when its descriptor makes none.
  GameNetDataState_c* MakeState(int32_t index, bool* made) {
    if (index < m_States.Count() && m_States[index]) {
      *made = false;
      return m_States[index];
    }
    return CreateMissingState(index, made);
  }
  GameNetDataState_c* CreateMissingState(int32_t index, bool* made);
  // One field of the send cycle that may have changed: compared, committed and written.
  void SendField(int32_t index, GameNetDataSendPass_t& pass);
  // The cycle's fields of a class that keeps no changes: each compared with the copy, the runs
  // four at a time, and those that changed sent.
  void SendScanned(bool full, GameNetDataSendPass_t& pass);
  // Of a class that keeps them: only the fields marked in the object's changes and those never
  // passed by, each sent as the rule says; the marks of the fields taken cleared.
  void SendMarked(bool full, GameNetDataSendPass_t& pass);
  // One field of either that may have changed: in the short path of a one-element field (scalar),
  // else through the whole rule. The pass's fixed values are read from the caller's copy (at), the
  // output kept in out.
  void SendCandidate(GameNetDataFieldPlan_t& plan, int32_t index, bool scalar, const GameNetDataSendPass_t& at,
                     GameNetDataSendPass_t& pass, GameNetDataSendOut_t& out);
  // The copy changed otherwise than by a send cycle: the next one looks at every field.
  void ForgetChanges() const { m_pChangesObject = nullptr; }
  // The member's values as the field may hold them: the member itself, or a copy in the scratch
  // with each value outside the range moved to its nearest end (logged once per field).
  const void* RangedMember(const void* object, int32_t index, GrowArray_T<uint32_t, 64>* scratch,
                           int32_t channel);
  // A field's state made absolute from the object's member when it is new, else given the step.
  using TakeStep_t = void (GameNetDataState_c::*)(const void* src);
  void Take(const void* object, int32_t index, TakeStep_t existing);
  void TakeMember(const void* member, int32_t index, TakeStep_t existing);
  const uint8_t* Member(const void* object, int32_t index) const {
    return static_cast<const uint8_t*>(object) + m_pTable->GetEntry(index).m_uOffset;
  }

  GameNetDataTracker_c* m_pTable;
  GrowArray_T<GameNetDataState_c*, 16> m_States;
  // The states' known values (four bytes per element) then their marks (a byte per element), laid
  // out by the table's plan; made with the first state. A field past the block (the table grew
  // after it was made) has a state of its own, and the send cycle then takes the four steps.
  uint8_t* m_pBlock = nullptr;
  int32_t m_iBlockElements = 0;
  bool m_bAllStates = false;  // every field has its state
  // The object whose changes this copy read in its last cycle, the copy unchanged since; null
  // when it read none.
  mutable const void* m_pChangesObject = nullptr;
  bool m_bChangesSettled = false;  // a full cycle took every field since it read them first
};

// FatalError "GameNetDataStateObject_T::<operation>(): No object type".
[[noreturn]] void GameNetDataStateFailNoType(const char* operation);

// The one scratch state of the class T, shared by all its instances.
template <typename T>
GameNetDataStateObject_c& GameNetDataScratchOf() {
  static GameNetDataStateObject_c scratch(&GameNetDataTrackerOf<T>());
  return scratch;
}

// The last-sent copy kept inside each instance of T.
template <typename T>
class GameNetDataStateObject_T : public GameNetDataStateObject_c {
 public:
  GameNetDataStateObject_T() : GameNetDataStateObject_c(&GameNetDataTrackerOf<T>()) {}
  void CreateAbsolute(const void*) override { GameNetDataStateFailNoType("CreateAbsolute"); }
  void CreateDelta(const void*) override { GameNetDataStateFailNoType("CreateDelta"); }
  void CreateValid(const void*) override { GameNetDataStateFailNoType("CreateValid"); }
  bool WasChanged(const void*) override { GameNetDataStateFailNoType("WasChanged"); }
  void Apply(void*) override { GameNetDataStateFailNoType("Apply"); }
};
