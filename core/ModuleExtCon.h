// ModuleExtCon.h -- the definition-language module: the registry of block commands.
#pragma once
#include "core/ExtConCommand.h"
#include "core/Module.h"
#include "core/PointerArray.h"

class ModuleExtCon_c : public Module_c {
 public:
  ModuleExtCon_c();
  // At exit, the commands a shutdown did not delete (the module owns them) go with the array.
  ~ModuleExtCon_c() override;
  // Deletes every registered block command and frees the array.
  void Shutdown() override;

  // Appends the command; the module owns it from now on.
  void RegisterCommand(ExtConCommand_c* command);
  // The first registered command whose name matches without regard to case, or null.
  ExtConCommand_c* FindCommand(const char* name) const;
  int GetCommandCount() const { return m_Commands.Count(); }

 private:
  void DeleteCommands();

  GrowArray_T<ExtConCommand_c*, 1024> m_Commands;
};

ModuleExtCon_c* GetModuleExtCon();
