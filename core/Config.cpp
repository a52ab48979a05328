// Config.cpp -- the four binding kinds and the settings list's load and save.
#include "core/Config.h"

#include <cstring>

#include "core/ConsoleCommand.h"
#include "core/FileSystem.h"
#include "core/FloatToInt.h"
#include "core/Report.h"
#include "core/TextFileWriter.h"

void ConfigVariableFloat_c::Pull() { *static_cast<float*>(m_pBound) = m_pVariable->GetFloat(); }
void ConfigVariableFloat_c::Push() { m_pVariable->SetFloat(*static_cast<float*>(m_pBound)); }
// Prints the program variable itself, while the string kind prints the console's text; Save pushes
// first so that both hold the same value.
bool ConfigVariableFloat_c::Write(TextFileWriter_c& file) {
  return file.Printf("setf ~%s %f\n", m_pVariable->GetName(),
                     static_cast<double>(*static_cast<float*>(m_pBound)));
}

void ConfigVariableInteger_c::Pull() {
  *static_cast<int32_t*>(m_pBound) = FloatToInt(m_pVariable->GetFloat());
}
void ConfigVariableInteger_c::Push() {
  m_pVariable->SetFloat(static_cast<float>(*static_cast<int32_t*>(m_pBound)));
}
bool ConfigVariableInteger_c::Write(TextFileWriter_c& file) {
  return file.Printf("setf ~%s %d\n", m_pVariable->GetName(), *static_cast<int32_t*>(m_pBound));
}

void ConfigVariableBoolean_c::Pull() {
  *static_cast<uint8_t*>(m_pBound) = m_pVariable->GetFloat() == 0.0f ? 0 : 1;
}
void ConfigVariableBoolean_c::Push() {
  // Any non-zero byte becomes 1.0, so a program value of 5 reaches the console as 1 and is pulled
  // back as 1.
  m_pVariable->SetFloat(*static_cast<uint8_t*>(m_pBound) ? 1.0f : 0.0f);
}
bool ConfigVariableBoolean_c::Write(TextFileWriter_c& file) {
  return file.Printf("setf ~%s %d\n", m_pVariable->GetName(), *static_cast<uint8_t*>(m_pBound) ? 1 : 0);
}

void ConfigVariableString_c::Pull() {
  // With no room even for a terminator the buffer is left untouched.
  if (m_uCapacity == 0) return;
  char* buffer = static_cast<char*>(m_pBound);
  size_t length = strnlen(m_pVariable->GetText(), m_uCapacity - 1);
  std::memmove(buffer, m_pVariable->GetText(), length);
  buffer[length] = 0;
}
void ConfigVariableString_c::Push() {
  if (m_uCapacity == 0) return;
  char* buffer = static_cast<char*>(m_pBound);
  // The program may have filled its buffer to the brim: read no more than its capacity.
  char text[kConsoleVariableTextSize];
  // A capacity below the size of text may be read whole, since text still has room for the
  // terminator: a full 16-byte buffer without one gives 16 characters. Larger buffers are cut to
  // fit text.
  size_t length = strnlen(buffer, m_uCapacity < sizeof(text) ? m_uCapacity : sizeof(text) - 1);
  std::memcpy(text, buffer, length);
  text[length] = 0;
  m_pVariable->SetText(text);
}
bool ConfigVariableString_c::Write(TextFileWriter_c& file) {
  return file.Printf("sets ~%s \"%s\"\n", m_pVariable->GetName(), m_pVariable->GetText());
}

// Falls back to the variable already held under the name when registering gives none. If both give
// null, the Add methods return without a binding and leave the program variable without its
// default.
ConsoleVariable_c* Config_c::Bind(const char* name, uint32_t kind) {
  ConsoleVariable_c* variable = ConsoleRegisterVariable(name, kind);
  return variable ? variable : ConsoleFindVariable(name);
}

void Config_c::AddFloat(const char* name, float* variable, float defaultValue) {
  ConsoleVariable_c* console = Bind(name, CONARG_NUMBER);
  if (!console) return;
  // The binding keeps the address of the program variable, which must stay valid as long as the
  // binding does. Binding a name twice adds a second entry, and both then share one console value.
  m_Bindings.Push(new ConfigVariableFloat_c(console, variable));
  *variable = defaultValue;
  console->SetFloat(defaultValue);
}

void Config_c::AddInt(const char* name, int32_t* variable, int32_t defaultValue) {
  ConsoleVariable_c* console = Bind(name, CONARG_NUMBER);
  if (!console) return;
  m_Bindings.Push(new ConfigVariableInteger_c(console, variable));
  *variable = defaultValue;
  console->SetFloat(static_cast<float>(defaultValue));
}

void Config_c::AddBool(const char* name, uint8_t* variable, bool defaultValue) {
  ConsoleVariable_c* console = Bind(name, CONARG_NUMBER);
  if (!console) return;
  m_Bindings.Push(new ConfigVariableBoolean_c(console, variable));
  *variable = defaultValue ? 1 : 0;
  console->SetFloat(defaultValue ? 1.0f : 0.0f);
}

void Config_c::AddString(const char* name, char* buffer, uint32_t capacity, const char* defaultValue) {
  ConsoleVariable_c* console = Bind(name, CONARG_STRING);
  if (!console) return;
  auto* binding = new ConfigVariableString_c(console, buffer, capacity);
  m_Bindings.Push(binding);
  // A capacity of 0 leaves the buffer alone, and the Push below then does nothing either.
  if (capacity) {
    const char* text = defaultValue ? defaultValue : "";
    size_t length = strnlen(text, capacity - 1);
    std::memmove(buffer, text, length);
    buffer[length] = 0;
  }
  // Goes through the buffer instead of passing the default on, so the console gets the same cut
  // text: "medium" with a capacity of 4 becomes "med" in both.
  binding->Push();
}

bool Config_c::Load(const char* path) {
  // Needed because the Pull below covers every binding: a setting the file does not mention gets
  // its own current value back, not an older console value. A variable at 0.5 without a line in
  // the file stays at 0.5.
  for (int i = 0; i < m_Bindings.Count(); ++i) m_Bindings[i]->Push();
  if (!path || !FileExistsOnDisk(path)) return false;
  if (!ConsoleCommandCall("execdirect", path)) return false;
  for (int i = 0; i < m_Bindings.Count(); ++i) m_Bindings[i]->Pull();
  return true;
}

bool Config_c::Save(const char* path) {
  // Must come before the writing, because string bindings write the console's text and would
  // otherwise save an old one. Where two bindings share a name, the later one's value is what the
  // console keeps.
  for (int i = 0; i < m_Bindings.Count(); ++i) m_Bindings[i]->Push();
  TextFileWriter_c file(path);
  // The results of the single writes are not looked at here; Commit alone decides what Save
  // returns.
  for (int i = 0; i < m_Bindings.Count() && file.IsOpen(); ++i) m_Bindings[i]->Write(file);
  if (!file.Commit()) {
    Warning("Config_c::Save: cannot write the settings file '%s'", path ? path : "");
    return false;
  }
  return true;
}

// Also run by the destructor. Only the bindings go; the program variables keep their values.
void Config_c::Clear() {
  for (int i = 0; i < m_Bindings.Count(); ++i) delete m_Bindings[i];
  m_Bindings.Free();
}
