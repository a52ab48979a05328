// ModuleNetMsg.cpp -- the field classes' module.
#include "net/ModuleNetMsg.h"

#include "core/ModuleLog.h"

namespace {
// Frees at shutdown what three lists own: the objects through delete, so that their destructors
// run, and the plain blocks through MemFree, each before the list that points to it.
ModuleNetMsg_c g_ModuleNetMsg;

void FreeBlocks(PtrArray64_T<void>& blocks) {
  for (void* block : blocks) MemFree(block);
  blocks.Free();
}
}  // namespace

ModuleNetMsg_c* GetModuleNetMsg() { return &g_ModuleNetMsg; }

void ModuleNetMsg_c::Shutdown() {
  for (NetMsgClass_c* object : m_Classes) delete object;
  m_Classes.Free();
  FreeBlocks(m_Blocks);
  FreeBlocks(m_Records);
  Module_c::Shutdown();
}

Module_c** ModuleNetMsg_c::GetDependencies() {
  static Module_c* s_dependencies[] = {GetModuleLog(), nullptr};
  return s_dependencies;
}
