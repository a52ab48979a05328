// GameNetDataClass.h -- the descriptors of replicated members: each tells a field table's entry
// how many elements its member has, their kind and range, and makes the member's state.
//
// Descriptors are made once per replicated class, when its field table is built, and live as long
// as the table (the whole process). One shared boolean descriptor serves every boolean field of
// every table; tables never delete it.
#pragma once
#include <cstdint>

#include "core/Memory.h"

class GameNetDataState_c;

// What a descriptor's elements are; the send cycle picks each field's encoder by it once per table.
enum GameNetDataKind_t : uint8_t {
  GAMENET_DATA_KIND_BOOLEAN,
  GAMENET_DATA_KIND_INT,
  GAMENET_DATA_KIND_FLOAT,
};

class GameNetDataClass_c {
 public:
  explicit constexpr GameNetDataClass_c(int32_t count) : m_iCount(count) {}
  virtual ~GameNetDataClass_c() = default;
  GameNetDataClass_c(const GameNetDataClass_c&) = delete;
  GameNetDataClass_c& operator=(const GameNetDataClass_c&) = delete;

  // A new state of the member, owned by the caller.
  virtual GameNetDataState_c* CreateState() = 0;
  // A new state over storage the caller keeps: GetCount() marks and GetCount() four-byte values
  // (a boolean uses the first byte of its value).
  virtual GameNetDataState_c* CreateStateOver(uint8_t* marks, void* known) = 0;
  virtual GameNetDataKind_t GetKind() const = 0;
  int32_t GetCount() const { return m_iCount; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 protected:
  int32_t m_iCount;
};

class GameNetDataClassBoolean_c : public GameNetDataClass_c {
 public:
  constexpr GameNetDataClassBoolean_c() : GameNetDataClass_c(1) {}
  GameNetDataState_c* CreateState() override;
  GameNetDataState_c* CreateStateOver(uint8_t* marks, void* known) override;
  GameNetDataKind_t GetKind() const override { return GAMENET_DATA_KIND_BOOLEAN; }
  // The one descriptor of every boolean field.
  static GameNetDataClassBoolean_c* GetShared();
};

// count i32 elements in minimum..maximum (count at least 1).
class GameNetDataClassInt_c : public GameNetDataClass_c {
 public:
  constexpr GameNetDataClassInt_c(int32_t count, int32_t minimum, int32_t maximum)
      : GameNetDataClass_c(count), m_iMinimum(minimum), m_iMaximum(maximum) {}
  GameNetDataState_c* CreateState() override;
  GameNetDataState_c* CreateStateOver(uint8_t* marks, void* known) override;
  GameNetDataKind_t GetKind() const override { return GAMENET_DATA_KIND_INT; }
  int32_t GetMinimum() const { return m_iMinimum; }
  int32_t GetMaximum() const { return m_iMaximum; }

 private:
  int32_t m_iMinimum;
  int32_t m_iMaximum;
};

// count f32 elements in minimum..maximum that count as changed when they move by step (any change
// without a positive step); count at least 1.
class GameNetDataClassFloat_c : public GameNetDataClass_c {
 public:
  constexpr GameNetDataClassFloat_c(int32_t count, float minimum, float maximum, float step)
      : GameNetDataClass_c(count), m_fMinimum(minimum), m_fMaximum(maximum), m_fStep(step) {}
  GameNetDataState_c* CreateState() override;
  GameNetDataState_c* CreateStateOver(uint8_t* marks, void* known) override;
  GameNetDataKind_t GetKind() const override { return GAMENET_DATA_KIND_FLOAT; }
  float GetMinimum() const { return m_fMinimum; }
  float GetMaximum() const { return m_fMaximum; }
  float GetStep() const { return m_fStep; }

 private:
  float m_fMinimum;
  float m_fMaximum;
  float m_fStep;
};
