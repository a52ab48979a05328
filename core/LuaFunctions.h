// LuaFunctions.h -- the owner of one Lua state and of the script files run in it.
//
// Files come from the engine's file system by bare name (loose files or archive entries), never
// straight from the disk. Each file is compiled under the chunk name "@" and its name, so errors
// name the file and the line. Running a file again first removes the global functions it defined
// the last time. A saved state keeps the list of files, which are run again on load, and then
// the text, integer, boolean and object globals.
#pragma once
#include <cstddef>

#include "core/Memory.h"
#include "core/PointerArray.h"
#include "core/String.h"

class LuaStateMachine_c;
class Serializeable_c;
class Serializer_c;

class LuaFunctions_c {
 public:
  LuaFunctions_c();
  virtual ~LuaFunctions_c();
  LuaFunctions_c(const LuaFunctions_c&) = delete;
  LuaFunctions_c& operator=(const LuaFunctions_c&) = delete;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  virtual Serializer_c* GetSerializer();
  // The owner's stream record: the loaded files (run again, in order, when reading), then the
  // globals table.
  virtual void TransferState(Serializeable_c& stream);

  // Opens the file through the file system, compiles and runs it. False only when the file is
  // missing; compile and run failures are reported ("LUA FILE %s LOAD ERROR!" or "EXECUTE
  // ERROR!" and the interpreter's message) and the file still counts as loaded.
  bool RunFile(const char* fileName);
  // Runs the file named by every "lua_file" row of a keyword list (a ".csv" file, or a list
  // separated by blanks), in row order; true when any file was opened.
  bool RunFileList(const char* tableFile);
  bool IsFileLoaded(const char* fileName) const;

  LuaStateMachine_c* GetStateMachine() const { return m_pStateMachine; }
  int GetFileCount() const { return m_LoadedFiles.Count(); }
  const char* GetFileName(int index) const;

 protected:
  LuaStateMachine_c* m_pStateMachine;
  GrowArray_T<String_T<256>, 4> m_LoadedFiles;
};
