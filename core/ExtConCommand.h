// ExtConCommand.h -- block commands of the definition-block language: named field lists that
// fill target objects from block text and write them back out.
//
// A block is the command's name and a body: "{", fields written as name "=" value, "}". Parsing
// runs two passes over the body. The first stores the construction fields into the command object
// itself (so ConstructObject can use them) and drops the rest; the second stores the ordinary
// fields into the target, which is the command's current target when one is set and otherwise
// the object ConstructObject makes. A field left out takes its default, when it has one. The same
// field lists write a target back out as block text. Block commands are owned by the definition-
// language module (ModuleExtCon.h) once registered. Main thread only.
#pragma once
#include <cstdint>

#include "core/ExtConRecord.h"
#include "core/ExtConTokenizer.h"
#include "core/ExtConWriter.h"
#include "core/Memory.h"
#include "core/PointerArray.h"
#include "core/String.h"
#include "platform/win32/Win32Types.h"

class ExtConCommand_c {
 public:
  explicit ExtConCommand_c(const char* name);
  virtual ~ExtConCommand_c();
  ExtConCommand_c(const ExtConCommand_c&) = delete;
  ExtConCommand_c& operator=(const ExtConCommand_c&) = delete;

  virtual void OnParseBegin() {}
  virtual void OnTargetGiven() {}
  virtual void OnWriteBegin() {}
  // Makes the target of a parse that was given none; may read the construction fields.
  virtual void* ConstructObject() { return nullptr; }
  virtual void OnParseEnd() {}
  virtual void OnWriteEnd() {}
  // The second pass failed: the target keeps the fields stored so far. A command that made the
  // target gives it up here.
  virtual void OnParseFailed() {}

  // Gives the field its default, copies the command's two registration flags onto it, appends it.
  void AddRecord(ExtConRecord_c* field, const void* defaultValue);
  void AddFloat(const char* name, uint32_t offset, const float* defaultValue = nullptr);
  void AddFloat(const char* name, uint32_t offset, float defaultValue) {
    AddFloat(name, offset, &defaultValue);
  }
  void AddInt(const char* name, uint32_t offset, const int32_t* defaultValue = nullptr);
  void AddInt(const char* name, uint32_t offset, int32_t defaultValue) {
    AddInt(name, offset, &defaultValue);
  }
  void AddDword(const char* name, uint32_t offset, const uint32_t* defaultValue = nullptr);
  void AddDword(const char* name, uint32_t offset, uint32_t defaultValue) {
    AddDword(name, offset, &defaultValue);
  }
  void AddBool(const char* name, uint32_t offset, const uint8_t* defaultValue = nullptr);
  void AddBool(const char* name, uint32_t offset, bool defaultValue) {
    uint8_t value = defaultValue ? 1 : 0;
    AddBool(name, offset, &value);
  }
  // A text buffer of the capacity; the default (or null) is copied as capacity bytes.
  void AddString(const char* name, uint32_t offset, uint32_t capacity, const char* defaultValue = nullptr);
  void AddFloatArray(const char* name, uint32_t offset, uint32_t count, const float* defaultValues = nullptr);
  // A nested block described by the registered command of the other name (which may not be
  // registered yet: then the field can only skip its body). The default object, when given, is
  // objectSize bytes.
  void AddCommandRecord(const char* name, uint32_t offset, const char* commandName, uint32_t objectSize,
                        const void* defaultObject = nullptr);

  // Deletes the fields from the index on: a command whose fields depend on its target rebuilds
  // them when the target changes.
  void RemoveRecordsFrom(int index);

  // The two-pass parse of a body; the tokens stand before the body's "{".
  bool ParseBlock(ExtConTokenizer& tokens);
  // Writes the body for the target (see ExtConWriteBlockText); the target is the command's
  // target while the body is written, so that OnWriteBegin and OnWriteEnd can read it.
  bool WriteBody(ExtConWriter& writer, const void* target);

  // The registration flags copied onto fields as they are added.
  void SetConstructionFlag(bool on) { m_bConstructionFlag = on; }
  void SetHiddenFlag(bool on) { m_bHiddenFlag = on; }

  const char* GetName() const { return m_sName; }
  void* GetTarget() const { return m_pTarget; }
  void SetTarget(void* target) { m_pTarget = target; }
  int GetRecordCount() const { return m_Records.Count(); }
  ExtConRecord_c* GetRecord(int index) const { return m_Records[index]; }
  // The field of the name without regard to case, or null.
  ExtConRecord_c* FindRecord(const char* name) const;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 protected:
  // The offset of a construction field's member inside this command object, which is the
  // target of the construction pass.
  uint32_t OwnMemberOffset(const void* member) const {
    return static_cast<uint32_t>(static_cast<const char*>(member) - reinterpret_cast<const char*>(this));
  }

 private:
  bool ParseBody(ExtConTokenizer& tokens, bool constructionPass);

  String_T<64> m_sName;
  void* m_pTarget = nullptr;
  GrowArray_T<ExtConRecord_c*, 8> m_Records;
  bool m_bConstructionFlag = false;
  bool m_bHiddenFlag = false;
};

// True when the text starts with the name of a registered block command and that command parses
// the body that follows.
bool ExtConExecuteBlock(const char* text, size_t length);

// A parse that a fatal error's jump cut short (the fuzz targets' jump back) leaves its nesting
// count behind; this forgets it, so later blocks parse again.
void ExtConParseAbandoned();

// Writes the block of the command for the target: its name, a blank, the body, two line feeds.
// True when everything fitted in the buffer.
bool ExtConWriteBlockText(char* buffer, size_t capacity, const void* target, ExtConCommand_c* command);

// Writes the block text into a zeroed 4096-byte buffer (at most 4095 characters), then writes it
// to the open file. True when all of it was written; a block that does not fit the buffer writes
// nothing.
bool ExtConWriteBlock(HANDLE file, const void* target, ExtConCommand_c* command);
