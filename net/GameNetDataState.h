// GameNetDataState.h -- replicated state values: what one member of a replicated object last sent,
// with a mark per element, and how its changes travel as a delta.
//
// A replicated class lists its members in a field table (GameNetDataStateObject.h); each member
// has a descriptor (GameNetDataClass.h) that makes its state. A state holds the member's known
// values and one mark per element. The marks have two readings that the send cycle keeps apart:
// after CreateAbsolute or CreateValid a set mark means the known value is valid (the last-sent
// copy of an instance); after CreateDelta or ReadDelta it means the element belongs to the current
// delta (the class's shared scratch). A state is clean while no mark counts as dirty. src and dst
// point at the member inside the object. Every write and read returns false on a buffer overrun,
// a value outside the declared range, a count of zero or above n, an index out of range or a mark
// array that disagrees with its count; a failed Int or Float read leaves the state clean. States
// are made and used on the main thread.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "net/GameNetTypes.h"

class Serializeable_c;

class GameNetDataState_c {
 public:
  GameNetDataState_c() = default;
  virtual ~GameNetDataState_c() = default;
  GameNetDataState_c(const GameNetDataState_c&) = delete;
  GameNetDataState_c& operator=(const GameNetDataState_c&) = delete;

  // Every mark cleared: nothing belongs to the delta.
  virtual void ClearDelta() = 0;
  virtual bool IsClean() = 0;
  // Dirty elements (a value), or dirty states (an object).
  virtual int32_t CountDirty() = 0;
  // Elements (a value), or table entries (an object).
  virtual int32_t GetCount() = 0;
  // The known values become the source's, every element marked.
  virtual void CreateAbsolute(const void* src) = 0;
  // An element stays out of the delta when it was marked and has not changed; every other
  // element takes the source's value and is marked.
  virtual void CreateDelta(const void* src) = 0;
  // As CreateAbsolute, but a float element within its step of the known value keeps that value.
  virtual void CreateValid(const void* src) = 0;
  // Some element is unmarked or differs from the source (a float by its step or more).
  virtual bool WasChanged(const void* src) = 0;
  // Every marked element's known value goes to the destination.
  virtual void Apply(void* dst) = 0;
  virtual bool WriteDelta(GameNetBuffer_t* buffer) = 0;
  virtual bool ReadDelta(GameNetBuffer_t* buffer) = 0;
  // The marks and the known values, in the stream's direction; false when the stream failed.
  // Reading leaves a stored value outside its range unmarked.
  virtual bool Serialize(Serializeable_c* stream) = 0;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }
};

// One boolean: the value as one byte 0 or 1. Its mark and value live inside the state, or in
// storage the maker keeps (the flat block of an object's copy).
class GameNetDataStateBoolean_c : public GameNetDataState_c {
 public:
  GameNetDataStateBoolean_c() = default;
  GameNetDataStateBoolean_c(uint8_t* mark, uint8_t* value) : m_pMark(mark), m_pValue(value) {
    *m_pMark = 0;
    *m_pValue = 0;
  }
  void ClearDelta() override { *m_pMark = 0; }
  bool IsClean() override { return *m_pMark == 0; }
  int32_t CountDirty() override { return *m_pMark ? 1 : 0; }
  int32_t GetCount() override { return 1; }
  void CreateAbsolute(const void* src) override;
  void CreateDelta(const void* src) override;
  void CreateValid(const void* src) override { CreateAbsolute(src); }
  bool WasChanged(const void* src) override;
  void Apply(void* dst) override;
  bool WriteDelta(GameNetBuffer_t* buffer) override;
  bool ReadDelta(GameNetBuffer_t* buffer) override;
  bool Serialize(Serializeable_c* stream) override;

 private:
  uint8_t m_bOwnMark = 0;
  uint8_t m_bOwnValue = 0;
  uint8_t* m_pMark = &m_bOwnMark;
  uint8_t* m_pValue = &m_bOwnValue;
};

// The marks of n elements and how a delta names them: the dirty count d, then the indices of the
// marked elements in rising order when they take fewer bytes than the n marks as bits
// (w * d < ceil(n / 8), w the width of a count), else the n marks as bits.
class GameNetDataStateArray_c : public GameNetDataState_c {
 public:
  explicit GameNetDataStateArray_c(int32_t count);
  // The marks in storage the caller keeps (count bytes).
  GameNetDataStateArray_c(int32_t count, uint8_t* marks);
  ~GameNetDataStateArray_c() override;

  void ClearDelta() override;
  bool IsClean() override { return m_iDirty < 1; }
  int32_t CountDirty() override { return m_iDirty; }
  int32_t GetCount() override { return m_iCount; }

  const uint8_t* GetMarks() const { return m_pMarks; }
  // Every element marked, for a send cycle that wrote the marks' storage itself.
  void MarkAll();
  // Whether a delta of d dirty elements names them by index.
  bool UsesIndices(int32_t dirty) const;

 protected:
  // Writes the count and the indices or the marks.
  bool WriteMarks(GameNetBuffer_t* buffer);
  // Reads them into the marks and the dirty count; false for a count outside 1..n, an index past
  // the last element or named twice, or marks that do not number the count.
  bool ReadMarks(GameNetBuffer_t* buffer);
  // The marks as bytes, in the stream's direction; reading gives each 0 or 1 and recounts.
  bool SerializeMarks(Serializeable_c* stream);

  GameNetTypeBoolArray_c m_MarkType;
  GameNetTypeVarInt_c m_CountType;
  int32_t m_iCount;
  uint8_t* m_pMarks;
  int32_t m_iDirty = 0;
  bool m_bOwnsStorage = true;  // the marks and known values are this state's own
};

// n integers in minimum..maximum. One travels as a variable-length integer; more as the array
// part, then the d dirty values in element order, bit-packed over the range.
class GameNetDataStateInt_c : public GameNetDataStateArray_c {
 public:
  GameNetDataStateInt_c(int32_t count, int32_t minimum, int32_t maximum);
  // Over marks and known values the caller keeps.
  GameNetDataStateInt_c(int32_t count, int32_t minimum, int32_t maximum, uint8_t* marks, int32_t* known);
  ~GameNetDataStateInt_c() override;

  void CreateAbsolute(const void* src) override;
  void CreateDelta(const void* src) override;
  void CreateValid(const void* src) override { CreateAbsolute(src); }
  bool WasChanged(const void* src) override;
  void Apply(void* dst) override;
  bool WriteDelta(GameNetBuffer_t* buffer) override;
  bool ReadDelta(GameNetBuffer_t* buffer) override;
  bool Serialize(Serializeable_c* stream) override;

  const int32_t* GetKnown() const { return m_piKnown; }

 private:
  bool InRange(int32_t value) const { return value >= m_iMinimum && value <= m_iMaximum; }

  int32_t m_iMinimum;
  int32_t m_iMaximum;
  int32_t* m_piKnown;
  int32_t* m_piPacked;  // the dirty values in element order, gathered for each write and read
};

// n floats in minimum..maximum with a step: an element counts as unchanged while it stays within
// the step of its known value (exactly equal without a positive step). One travels as its raw four
// bytes; more as the array part, then the d dirty values quantised to the step (raw without one).
// Only finite values inside the range are written or read.
class GameNetDataStateFloat_c : public GameNetDataStateArray_c {
 public:
  GameNetDataStateFloat_c(int32_t count, float minimum, float maximum, float step);
  // Over marks and known values the caller keeps.
  GameNetDataStateFloat_c(int32_t count, float minimum, float maximum, float step, uint8_t* marks,
                          float* known);
  ~GameNetDataStateFloat_c() override;

  void CreateAbsolute(const void* src) override;
  void CreateDelta(const void* src) override;
  void CreateValid(const void* src) override;
  bool WasChanged(const void* src) override;
  void Apply(void* dst) override;
  bool WriteDelta(GameNetBuffer_t* buffer) override;
  bool ReadDelta(GameNetBuffer_t* buffer) override;
  bool Serialize(Serializeable_c* stream) override;

  const float* GetKnown() const { return m_pfKnown; }

 private:
  bool Unchanged(float known, float value) const;
  bool InRange(float value) const;

  float m_fMinimum;
  float m_fMaximum;
  float m_fStep;
  float* m_pfKnown;
  float* m_pfPacked;
};
