// Module.cpp -- the module list, the start passes, the start order and the per-frame drive.
#include "core/Module.h"

#include "core/Report.h"

namespace {
constinit PtrArray64_T<Module_c> g_ModuleList;
int32_t g_iNextStartIndex = 0;

bool DependenciesStarted(Module_c* module) {
  Module_c** dependencies = module->GetDependencies();
  if (!dependencies) return true;
  for (; *dependencies; ++dependencies)
    if (!(*dependencies)->IsStarted()) return false;
  return true;
}

// Highest start index first; the list is short, and an insertion sort keeps equal keys in place.
void SortByStartIndexDescending() {
  Module_c** modules = g_ModuleList.Data();
  for (int i = 1; i < g_ModuleList.Count(); ++i) {
    Module_c* module = modules[i];
    int j = i - 1;
    for (; j >= 0 && modules[j]->GetStartIndex() < module->GetStartIndex(); --j) modules[j + 1] = modules[j];
    modules[j + 1] = module;
  }
}
}  // namespace

Module_c::~Module_c() = default;

bool Module_c::Init() {
  m_bStarted = 1;
  return true;
}

void Module_c::Shutdown() { m_bStarted = 0; }

void AddModule(Module_c* module) {
  if (!module || g_ModuleList.Find(module) >= 0) return;
  PtrArrayPushBack64(&g_ModuleList, module);
  Module_c** dependencies = module->GetDependencies();
  if (!dependencies) return;
  for (; *dependencies; ++dependencies) AddModule(*dependencies);
}

bool StartAllModules() {
  // Each pass starts what it can; a pass that starts nothing ends the passes, so a cycle
  // cannot keep them going.
  bool startedAny = true;
  while (startedAny) {
    startedAny = false;
    for (int i = 0; i < g_ModuleList.Count(); ++i) {
      Module_c* module = g_ModuleList[i];
      if (module->IsStarted() || !DependenciesStarted(module)) continue;
      if (!module->Init()) {
        Warning("Module [%s] failed to initialize", module->GetName());
        return false;
      }
      // A module whose own Init forgot the base is still counted as started, so no pass
      // starts it twice.
      module->m_bStarted = 1;
      module->m_iStartIndex = g_iNextStartIndex++;
      startedAny = true;
    }
  }
  for (int i = 0; i < g_ModuleList.Count(); ++i)
    if (!g_ModuleList[i]->IsStarted()) return false;

  SortByStartIndexDescending();
  for (int i = g_ModuleList.Count() - 1; i >= 0; --i) g_ModuleList[i]->AfterAllStarted();
  return true;
}

void UpdateAllModules(double seconds) {
  for (int i = 0; i < g_ModuleList.Count(); ++i)
    if (Module_c* module = g_ModuleList[i]) module->Update(seconds);
}

void IdleAllModules() {
  for (int i = 0; i < g_ModuleList.Count(); ++i)
    if (Module_c* module = g_ModuleList[i]) module->Idle();
}

void StopAllModules() {
  for (int i = 0; i < g_ModuleList.Count(); ++i)
    if (Module_c* module = g_ModuleList[i]) module->Shutdown();
  g_ModuleList.Free();
}

void StopStartedModules() {
  SortByStartIndexDescending();
  for (int i = 0; i < g_ModuleList.Count(); ++i)
    if (Module_c* module = g_ModuleList[i]; module && module->IsStarted()) module->Shutdown();
  g_ModuleList.Free();
}

const PtrArray64_T<Module_c>& GetModuleList() { return g_ModuleList; }
