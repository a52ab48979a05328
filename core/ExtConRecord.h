// ExtConRecord.h -- the typed fields of definition blocks, each bound to a member of a target.
//
// A field knows its name, the byte offset of its member inside the target object and how to
// parse, print and default its value. Single values (float, int, dword, bool) keep a copy of
// their default; texts, float lists and nested blocks keep their default bytes in a buffer of
// their own. Fields are owned by their block command.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/ExtConTokenizer.h"
#include "core/ExtConWriter.h"
#include "core/Memory.h"
#include "core/String.h"

class ExtConCommand_c;

class ExtConRecord_c {
 public:
  ExtConRecord_c(const char* name, uint32_t offset, bool nested = false);
  virtual ~ExtConRecord_c() = default;
  ExtConRecord_c(const ExtConRecord_c&) = delete;
  ExtConRecord_c& operator=(const ExtConRecord_c&) = delete;

  // The default value's address, or null for none.
  virtual void SetDefault(const void* value) = 0;
  virtual bool HasDefault() const = 0;
  // Parses the value; with a target, stores it into the member at the field's offset.
  virtual bool ParseInto(ExtConTokenizer& tokens, void* target);
  virtual bool PrintFrom(ExtConWriter& writer, const void* target);
  virtual void ApplyDefault(void* target) = 0;
  // Parses the value into the member's address, or drops it when the address is null.
  virtual bool Parse(ExtConTokenizer& tokens, void* member) = 0;
  virtual bool Print(ExtConWriter& writer, const void* member) = 0;
  // Copies this field's member of one object into the same member of another.
  virtual void CopyMember(void* targetObject, const void* sourceObject) = 0;

  const char* GetName() const { return m_sName; }
  uint32_t GetOffset() const { return m_uOffset; }
  bool IsNested() const { return m_bNested; }
  bool IsConstruction() const { return m_bConstruction; }
  bool IsHidden() const { return m_bHidden; }
  void SetFlags(bool construction, bool hidden) {
    m_bConstruction = construction;
    m_bHidden = hidden;
  }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 protected:
  void* Member(void* target) const { return static_cast<char*>(target) + m_uOffset; }
  const void* Member(const void* target) const { return static_cast<const char*>(target) + m_uOffset; }

  bool m_bNested;
  String_T<32> m_sName;
  uint32_t m_uOffset;
  bool m_bConstruction = false;
  bool m_bHidden = false;
};

// How one value of a type is read from a token and printed.
template <typename T>
struct ExtConRecord_Traits_T;

template <>
struct ExtConRecord_Traits_T<float> {
  static bool Parse(ExtConTokenizer& tokens, float* out);
  static bool Print(ExtConWriter& writer, const float& value);
};
template <>
struct ExtConRecord_Traits_T<int32_t> {
  static bool Parse(ExtConTokenizer& tokens, int32_t* out);
  static bool Print(ExtConWriter& writer, const int32_t& value);
};
template <>
struct ExtConRecord_Traits_T<uint32_t> {
  static bool Parse(ExtConTokenizer& tokens, uint32_t* out);
  static bool Print(ExtConWriter& writer, const uint32_t& value);
};
template <>
struct ExtConRecord_Traits_T<uint8_t> {
  static bool Parse(ExtConTokenizer& tokens, uint8_t* out);
  static bool Print(ExtConWriter& writer, const uint8_t& value);
};

// A single value of type T with an optional default.
template <typename T>
class ExtConRecord_Plain_T : public ExtConRecord_c {
 public:
  using ExtConRecord_c::ExtConRecord_c;

  void SetDefault(const void* value) override {
    m_bHasDefault = value != nullptr;
    m_Default = value ? *static_cast<const T*>(value) : T{};
  }
  bool HasDefault() const override { return m_bHasDefault; }
  void ApplyDefault(void* target) override { *static_cast<T*>(Member(target)) = m_Default; }
  bool Parse(ExtConTokenizer& tokens, void* member) override {
    T value{};
    if (!ExtConRecord_Traits_T<T>::Parse(tokens, &value)) return false;
    if (member) *static_cast<T*>(member) = value;
    return true;
  }
  bool Print(ExtConWriter& writer, const void* member) override {
    return ExtConRecord_Traits_T<T>::Print(writer, *static_cast<const T*>(member));
  }
  void CopyMember(void* targetObject, const void* sourceObject) override {
    *static_cast<T*>(Member(targetObject)) = *static_cast<const T*>(Member(sourceObject));
  }

 private:
  T m_Default{};
  bool m_bHasDefault = false;
};

// Float: stored as float, printed "%.6g".
class ExtConRecord_Float_c : public ExtConRecord_Plain_T<float> {
  using ExtConRecord_Plain_T::ExtConRecord_Plain_T;
};
// 32-bit int: truncated toward zero, printed "%d".
class ExtConRecord_Int_c : public ExtConRecord_Plain_T<int32_t> {
  using ExtConRecord_Plain_T::ExtConRecord_Plain_T;
};
// Unsigned 32-bit: truncated to a 64-bit integer, low 32 bits kept (-1 stores 4294967295), "%u".
class ExtConRecord_Dword_c : public ExtConRecord_Plain_T<uint32_t> {
  using ExtConRecord_Plain_T::ExtConRecord_Plain_T;
};
// Byte switch: the number must be exactly 0 or 1; printed "%d".
class ExtConRecord_Bool_c : public ExtConRecord_Plain_T<uint8_t> {
  using ExtConRecord_Plain_T::ExtConRecord_Plain_T;
};

// A fixed run of bytes (a text buffer, a float list) whose default is kept as bytes.
template <typename T>
class ExtConRecord_Array_T : public ExtConRecord_c {
 public:
  ExtConRecord_Array_T(const char* name, uint32_t offset, uint32_t count, bool nested = false)
      : ExtConRecord_c(name, offset, nested), m_uCount(count) {}
  ~ExtConRecord_Array_T() override { MemFree(m_pDefault); }

  void SetDefault(const void* value) override {
    MemFree(m_pDefault);
    m_pDefault = nullptr;
    if (!value) return;
    m_pDefault = static_cast<T*>(MemAlloc(Bytes()));
    std::memcpy(m_pDefault, value, Bytes());
  }
  bool HasDefault() const override { return m_pDefault != nullptr; }
  void ApplyDefault(void* target) override {
    if (m_pDefault) std::memcpy(Member(target), m_pDefault, Bytes());
  }
  void CopyMember(void* targetObject, const void* sourceObject) override {
    std::memmove(Member(targetObject), Member(sourceObject), Bytes());
  }

 protected:
  size_t Bytes() const { return sizeof(T) * m_uCount; }

  uint32_t m_uCount;
  T* m_pDefault = nullptr;
};

// A character buffer of a fixed capacity: a string token copied with its terminator; a text that
// does not fit with its terminator is an error. Printed between double quotes.
class ExtConRecord_String_c : public ExtConRecord_Array_T<char> {
 public:
  ExtConRecord_String_c(const char* name, uint32_t offset, uint32_t capacity)
      : ExtConRecord_Array_T(name, offset, capacity) {}
  bool Parse(ExtConTokenizer& tokens, void* member) override;
  bool Print(ExtConWriter& writer, const void* member) override;
};

// A fixed count of floats: "{", exactly count numbers, "}", stored element by element.
class ExtConRecord_FloatArray_c : public ExtConRecord_Array_T<float> {
 public:
  ExtConRecord_FloatArray_c(const char* name, uint32_t offset, uint32_t count)
      : ExtConRecord_Array_T(name, offset, count) {}
  bool Parse(ExtConTokenizer& tokens, void* member) override;
  bool Print(ExtConWriter& writer, const void* member) override;
};

// An embedded object described by another block command: a nested body parsed by that command
// with its target moved to the member. The default is a byte snapshot of a whole object.
class ExtConRecord_Command_c : public ExtConRecord_Array_T<uint8_t> {
 public:
  ExtConRecord_Command_c(const char* name, uint32_t offset, ExtConCommand_c* command, uint32_t objectSize)
      : ExtConRecord_Array_T(name, offset, objectSize, true), m_pCommand(command) {}
  void ApplyDefault(void* target) override;
  bool Parse(ExtConTokenizer& tokens, void* member) override;
  bool Print(ExtConWriter& writer, const void* member) override;
  void CopyMember(void* targetObject, const void* sourceObject) override;
  ExtConCommand_c* GetCommand() const { return m_pCommand; }

 private:
  ExtConCommand_c* m_pCommand;
};
