// Config.h -- settings: program variables bound to console variables of the same name, saved and
// loaded as console lines.
//
// Binding gives a setting its default, makes it settable from any console script and lets the
// whole list be saved as a script of "setf" and "sets" lines and read back. A Config_c owns its
// bindings; the console owns the variable records they point at. Main thread only.
#pragma once
#include <cstdint>

#include "core/ConsoleVariable.h"
#include "core/Memory.h"
#include "core/PointerArray.h"

class TextFileWriter_c;

class ConfigVariable_c {
 public:
  ConfigVariable_c(ConsoleVariable_c* variable, void* bound) : m_pVariable(variable), m_pBound(bound) {}
  virtual ~ConfigVariable_c() = default;
  ConfigVariable_c(const ConfigVariable_c&) = delete;
  ConfigVariable_c& operator=(const ConfigVariable_c&) = delete;

  // The console value to the program variable.
  virtual void Pull() = 0;
  // The program variable to the console value.
  virtual void Push() = 0;
  // Appends the setting's line to the file.
  virtual bool Write(TextFileWriter_c& file) = 0;

  ConsoleVariable_c* GetVariable() const { return m_pVariable; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 protected:
  ConsoleVariable_c* m_pVariable;
  void* m_pBound;
};

// "setf ~%s %f": the value with six decimals.
class ConfigVariableFloat_c : public ConfigVariable_c {
 public:
  using ConfigVariable_c::ConfigVariable_c;
  void Pull() override;
  void Push() override;
  bool Write(TextFileWriter_c& file) override;
};

// "setf ~%s %d": the console float truncated toward zero (checked) when pulled.
class ConfigVariableInteger_c : public ConfigVariable_c {
 public:
  using ConfigVariable_c::ConfigVariable_c;
  void Pull() override;
  void Push() override;
  bool Write(TextFileWriter_c& file) override;
};

// "setf ~%s %d" with 1 or 0: false exactly when the console value equals 0.0.
class ConfigVariableBoolean_c : public ConfigVariable_c {
 public:
  using ConfigVariable_c::ConfigVariable_c;
  void Pull() override;
  void Push() override;
  bool Write(TextFileWriter_c& file) override;
};

// "sets ~%s \"%s\"": a text buffer of a capacity; pulling copies at most capacity - 1 characters.
class ConfigVariableString_c : public ConfigVariable_c {
 public:
  ConfigVariableString_c(ConsoleVariable_c* variable, char* buffer, uint32_t capacity)
      : ConfigVariable_c(variable, buffer), m_uCapacity(capacity) {}
  void Pull() override;
  void Push() override;
  bool Write(TextFileWriter_c& file) override;

 private:
  uint32_t m_uCapacity;
};

class Config_c {
 public:
  Config_c() = default;
  virtual ~Config_c() { Clear(); }
  Config_c(const Config_c&) = delete;
  Config_c& operator=(const Config_c&) = delete;

  // Each binds the console variable of the name (registering it with the number or string kind
  // when it does not exist yet) and stores the default into the program variable and the console
  // value; a later binding of the same name so resets the shared value to its own default.
  void AddFloat(const char* name, float* variable, float defaultValue);
  void AddInt(const char* name, int32_t* variable, int32_t defaultValue);
  void AddBool(const char* name, uint8_t* variable, bool defaultValue);
  void AddString(const char* name, char* buffer, uint32_t capacity, const char* defaultValue);

  // Pushes every binding, runs the file with "execdirect" when it exists on disk, then pulls
  // every binding. False (nothing pulled) when the file is missing or cannot be run.
  bool Load(const char* path);
  // Pushes every binding and writes their lines, oldest binding first, through a temporary file
  // renamed over the old one. False, with a warning, when the file cannot be written.
  bool Save(const char* path);
  // Deletes every binding; the console variables stay.
  void Clear();

  int GetCount() const { return m_Bindings.Count(); }
  ConfigVariable_c* GetBinding(int index) const { return m_Bindings[index]; }

 private:
  ConsoleVariable_c* Bind(const char* name, uint32_t kind);

  // Oldest binding first, the order the file is written in.
  GrowArray_T<ConfigVariable_c*, 64> m_Bindings;
};
