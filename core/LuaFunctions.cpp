// LuaFunctions.cpp -- running script files from the file system into one state.
#include "core/LuaFunctions.h"

#include <cstring>

#include "core/LuaStateMachine.h"
#include "core/Report.h"
#include "core/FileSystem.h"
#include "core/KeyListReader.h"

// Runs script files in one owned Lua state and remembers the names of those it could open.
// RunFileList feeds names to RunFile, which has the state machine compile and call the file's
// bytes and then records the name once. That record decides whether a later run first removes the
// file's old functions.
LuaFunctions_c::LuaFunctions_c() : m_pStateMachine(new LuaStateMachine_c) {}

LuaFunctions_c::~LuaFunctions_c() {
  delete m_pStateMachine;
  m_pStateMachine = nullptr;
}

const char* LuaFunctions_c::GetFileName(int index) const {
  return index >= 0 && index < m_LoadedFiles.Count() ? m_LoadedFiles[index].Get() : nullptr;
}

bool LuaFunctions_c::IsFileLoaded(const char* fileName) const {
  if (!fileName) return false;
  for (int i = 0; i < m_LoadedFiles.Count(); ++i)
    if (std::strcmp(m_LoadedFiles[i].Get(), fileName) == 0) return true;
  return false;
}

bool LuaFunctions_c::RunFile(const char* fileName) {
  if (!fileName) return false;
  File_c* file = FileOpen(fileName);
  if (!file) return false;
  // Must come before the new run: functions are matched by chunk name, so a later removal would
  // also clear the ones just defined.
  if (IsFileLoaded(fileName)) m_pStateMachine->UnloadFileFunctions(fileName);

  String_T<260> chunkName;
  chunkName.Format("@%s", fileName);
  int top = m_pStateMachine->GetTop();
  const char* bytes = reinterpret_cast<const char*>(file->m_pData);
  if (!m_pStateMachine->LoadBufferQuiet(bytes, file->m_uSize, chunkName.Get())) {
    Warning("LUA FILE %s LOAD ERROR!\n%s", fileName, m_pStateMachine->GetErrorText());
  } else if (!m_pStateMachine->RunQuiet()) {
    Warning("LUA FILE %s EXECUTE ERROR!\n%s", fileName, m_pStateMachine->GetErrorText());
  }
  // RunQuiet keeps all results of the chunk; a script ending in "return 1, 2" would leave two
  // values behind.
  lua_settop(m_pStateMachine->GetState(), top);
  FileClose(file);

  if (!IsFileLoaded(fileName)) m_LoadedFiles.Push(String_T<256>(fileName));
  return true;
}

bool LuaFunctions_c::RunFileList(const char* tableFile) {
  KeyListReader_c list;
  if (!tableFile || !list.Open(tableFile) || !list.Collect("lua_file")) return false;
  bool any = false;
  String_T<256> name;
  // A missing file does not stop the rows after it.
  while (list.TakeFirst(name.GetBuffer(), 256))
    if (RunFile(name.Get())) any = true;
  return any;
}
