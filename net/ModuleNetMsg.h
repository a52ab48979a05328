// ModuleNetMsg.h -- the message module of the field classes: three lists it frees at shutdown.
//
// The first list holds objects with a virtual destructor, the other two plain MemAlloc blocks;
// the module owns what they hold. The module object exists but is not added to the module list,
// and nothing of the system fills its lists.
#pragma once
#include "core/Module.h"
#include "core/PointerArray.h"
#include "net/NetMsgClass.h"

class ModuleNetMsg_c : public Module_c {
 public:
  constexpr ModuleNetMsg_c() : Module_c("ModuleNetMsg_c") {}
  // Destroys every object of the first list, releases every block of the others, frees the lists.
  void Shutdown() override;
  // The log module.
  Module_c** GetDependencies() override;

  PtrArray64_T<NetMsgClass_c> m_Classes;
  PtrArray64_T<void> m_Blocks;
  PtrArray64_T<void> m_Records;
};

ModuleNetMsg_c* GetModuleNetMsg();
