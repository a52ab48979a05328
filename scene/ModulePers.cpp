// ModulePers.cpp -- the character-setup module and the catalogue of setups.
#include "scene/ModulePers.h"

#include <algorithm>
#include <cstring>

#include "core/File.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/LinkList.h"
#include "core/ModuleConsole.h"
#include "core/ModuleExtCon.h"
#include "core/ModuleFile.h"
#include "core/Report.h"
#include "scene/Pers.h"

namespace {

// Keeps a sorted table of setup names, which PersCatalogueBuild fills by passing CatalogueVisit
// over the file table and which callers then read by index. The module's start registers the block
// commands before it builds the table, and its shutdown clears the table before it releases the
// setups.
ModulePers_c g_ModulePers;
Module_c* g_pWorldModule = nullptr;

// The link in the one list of links, which the game's start is checked against.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_pWorldModule),
};
}  // namespace

struct PersName_t {
  char m_szName[kPersNameSize];
};
PersName_t g_aCatalogue[kPersMaxTotal];
int g_iCatalogueCount = 0;
// Counts the matching files even when the table is full, so that the build can report how many
// were left out.
int g_iCatalogueFound = 0;

void CatalogueVisit(File_c* file) {
  const char* name = file->GetName();
  const size_t length = std::strlen(name);
  // The length test comes first so that the suffix pointer cannot fall before the start of the
  // name. The suffix matches in any letter case.
  if (length < 4 || strcasecmp(name + length - 4, ".per") != 0) return;
  const size_t base = length - 4;
  ++g_iCatalogueFound;
  char full[512];
  const size_t copied = base < sizeof(full) - 1 ? base : sizeof(full) - 1;
  std::memcpy(full, name, copied);
  full[copied] = '\0';
  char cut[kPersNameSize];
  // A name of 70 characters is cut to its first 63 plus the terminator, and the warning shows both
  // forms.
  std::memcpy(cut, full, copied < kPersNameSize - 1 ? copied : kPersNameSize - 1);
  cut[copied < kPersNameSize - 1 ? copied : kPersNameSize - 1] = '\0';
  if (copied > kPersNameSize - 1)
    Warning("Pers name '%s' is too long, max name length = %i.\nName truncated to '%s'.\nPlease rename it.",
            full, kPersNameSize, cut);
  if (g_iCatalogueCount < kPersMaxTotal)
    std::memcpy(g_aCatalogue[g_iCatalogueCount++].m_szName, cut, kPersNameSize);
}

}  // namespace

ModulePers_c::ModulePers_c() : Module_c("ModulePers_c") {}

ModulePers_c* GetModulePers() { return &g_ModulePers; }

void PersSetWorldModule(Module_c* module) { g_pWorldModule = module; }

Module_c** ModulePers_c::GetDependencies() {
  // Room for four modules and the closing null. The list is rebuilt on each call, so a world
  // module set later is picked up.
  static Module_c* s_dependencies[5];
  int n = 0;
  s_dependencies[n++] = GetModuleFile();
  s_dependencies[n++] = GetModuleConsole();
  s_dependencies[n++] = GetModuleExtCon();
  if (g_pWorldModule) s_dependencies[n++] = g_pWorldModule;
  s_dependencies[n] = nullptr;
  return s_dependencies;
}

bool ModulePers_c::Init() {
  PersRegisterCommands();
  PersCatalogueBuild();
  String256_c root;
  FileTrackChanges(GetMediaRoot(root, false));
  return Module_c::Init();
}

void ModulePers_c::Shutdown() {
  PersCatalogueClear();
  PersReleaseAll();
  Module_c::Shutdown();
}

void PersCatalogueBuild() {
  g_iCatalogueCount = 0;
  g_iCatalogueFound = 0;
  FileTableForEach(CatalogueVisit);
  // With 770 files found, the warning reports 2 not loaded and 768 loaded.
  if (g_iCatalogueFound > kPersMaxTotal)
    Warning(
        "Too many pers files in media.\n%i files is not loaded, only %i loaded.\nPlease increase "
        "PERS_MAX_TOTAL "
        "constant.",
        g_iCatalogueFound - kPersMaxTotal, kPersMaxTotal);
  // strcmp orders by unsigned bytes, a shorter prefix first.
  std::sort(g_aCatalogue, g_aCatalogue + g_iCatalogueCount,
            [](const PersName_t& a, const PersName_t& b) { return std::strcmp(a.m_szName, b.m_szName) < 0; });
}

void PersCatalogueClear() { g_iCatalogueCount = 0; }

int PersCatalogueCount() { return g_iCatalogueCount; }

// The pointer leads into the table itself, so a later build can put another name behind it. An
// index out of range gives an empty string.
const char* PersCatalogueName(int index) {
  return index >= 0 && index < g_iCatalogueCount ? g_aCatalogue[index].m_szName : "";
}
