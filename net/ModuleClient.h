// ModuleClient.h -- the client module, which owns the one game client and drives it: its update
// pumps the client and runs its update, its idle turn steps the server searches and pumps again.
//
// Its start registers the client's message handlers (through g_pfnClientRegisterHandlers, which
// the handlers' own layer sets) and installs the window's activation callback, which asks the
// client for a pause or a resume. The module holds a reference on the client around each pump
// and update, so a handler that drops the client during dispatch does not destroy it under the
// pump. Main thread only.
#pragma once
#include "core/Module.h"
#include "core/PointerArray.h"

class NetServerSearch_c;

// Enters every client message handler; set by the handlers' layer before the modules start.
extern void (*g_pfnClientRegisterHandlers)();
// Joins the AI scheduler to the frame and its replicated field to the characters' table; set by
// the game's start, called by Init after the handlers.
extern void (*g_pfnClientRegisterAIScheduler)();
// The rules module, the client module's first dependency; it lives above this layer, which asks
// for it through this link, installed by the game before the modules are added.
extern Module_c* (*g_pfnClientRulesModule)();

class ModuleClient_c : public Module_c {
 public:
  constexpr ModuleClient_c() : Module_c("ModuleClient_c") {}
  // The module's own hook: Clear.
  void Release() override { Clear(); }
  // Clear, the handlers registered, the activation callback installed, then the base.
  bool Init() override;
  // The callback removed, every server search deleted, Clear, then the base.
  void Shutdown() override;
  void Update(double seconds) override;
  void Idle() override;
  Module_c** GetDependencies() override;

  // Releases the game client (g_pGameClient null afterwards) and stops the link.
  void Clear();
  // The module steps the search every idle turn (an ended one keeps its list) and deletes it at
  // shutdown.
  void AddServerSearch(NetServerSearch_c* search);
  int32_t GetServerSearchCount() const { return m_Searches.Count(); }

 private:
  GrowArray_T<NetServerSearch_c*, 4> m_Searches;
};

ModuleClient_c* GetModuleClient();
