// Module.h -- the module base and the module manager that starts, drives and stops every service.
//
// Every engine and game service is one static object of a class derived from Module_c. Nothing
// starts by being constructed: a module takes part once AddModule has entered it, directly or as
// a dependency of another. StartAllModules starts the entered modules so that each starts after
// every module of its dependency list, numbering them in one start order for the whole process,
// and then keeps the list in the reverse of that order: Update, Idle and Shutdown reach the most
// recently started module first, so every module stops before the modules it depends on, while
// AfterAllStarted runs in start order at the end of each start call. A dependency cycle makes
// StartAllModules return false. Modules live until process exit. Main thread only; no lock.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"

class Module_c {
 public:
  // Constant: a static module object exists, with its name, before any static constructor runs.
  constexpr explicit Module_c(const char* name) : m_pName(name), m_bStarted(0), m_iStartIndex(-1) {}
  virtual ~Module_c();

  // A hook a few network modules give a body; the manager never calls it.
  virtual void Release() {}
  // Does the module's work and ends with the base, which marks the module started.
  virtual bool Init();
  virtual void AfterAllStarted() {}
  // Does the module's work and ends with the base, which clears the started flag.
  virtual void Shutdown();
  virtual void Update(double seconds) {}
  virtual void Idle() {}
  // A null-terminated list of the modules that must start first, or null for none. Modules build
  // it once, in a function-local static, so the modules it names exist whatever the order of
  // static construction. The order of the list is the order in which AddModule enters them.
  virtual Module_c** GetDependencies() { return nullptr; }

  const char* GetName() const { return m_pName; }
  bool IsStarted() const { return m_bStarted != 0; }
  int GetStartIndex() const { return m_iStartIndex; }

 private:
  friend bool StartAllModules();

  const char* m_pName;
  uint8_t m_bStarted;
  int32_t m_iStartIndex;  // -1 until started; then the place in the start order
};

// Enters the module and, recursively, its dependencies; a module already listed is skipped.
void AddModule(Module_c* module);
// Starts every listed module not yet started, in dependency order. False when a module's Init
// fails (after the warning "Module [%s] failed to initialize") or a dependency cycle is left.
bool StartAllModules();
void UpdateAllModules(double seconds);
void IdleAllModules();
// Shuts every listed module down in list order, then empties the list and frees its storage.
void StopAllModules();
// After a failed start: shuts down only the modules that did start, the most recent first, then
// empties the list, so no module that was never started (or has gone since) is called again.
void StopStartedModules();

// The module list, most recently started first once StartAllModules has run.
const PtrArray64_T<Module_c>& GetModuleList();
