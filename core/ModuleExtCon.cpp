// ModuleExtCon.cpp -- the block-command registry of the definition language.
#include "core/ModuleExtCon.h"

#include "core/StaticInit.h"
#include "core/StrNoCase.h"

// Owns the registered block commands and finds them by name in a linear search; a command lives
// until shutdown or the destructor deletes it.
STATIC_INIT(STATIC_INIT_DEFINITION_LANGUAGE) ModuleExtCon_c g_ModuleExtCon;

ModuleExtCon_c* GetModuleExtCon() { return &g_ModuleExtCon; }

ModuleExtCon_c::ModuleExtCon_c() : Module_c("ModuleExtCon_c") {}

ModuleExtCon_c::~ModuleExtCon_c() { DeleteCommands(); }

void ModuleExtCon_c::DeleteCommands() {
  for (int i = 0; i < m_Commands.Count(); ++i) delete m_Commands[i];
  // Without this, the destructor's call after a shutdown would delete the same commands again.
  m_Commands.Free();
}

void ModuleExtCon_c::Shutdown() {
  DeleteCommands();
  Module_c::Shutdown();
}

void ModuleExtCon_c::RegisterCommand(ExtConCommand_c* command) {
  if (command) m_Commands.Push(command);
}

ExtConCommand_c* ModuleExtCon_c::FindCommand(const char* name) const {
  if (!name) return nullptr;
  // Registration does not refuse duplicates; the earliest one is found.
  for (int i = 0; i < m_Commands.Count(); ++i)
    if (StrEqualNoCase(m_Commands[i]->GetName(), name)) return m_Commands[i];
  return nullptr;
}
