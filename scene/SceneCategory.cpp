// SceneCategory.cpp -- the category list, its command and the ".ctg" scripts.
#include "scene/SceneCategory.h"

#include <cstring>
#include <new>

#include "core/ConsoleCommand.h"
#include "core/ConsoleScript.h"
#include "core/FileTable.h"
#include "core/Memory.h"
#include "core/Path.h"
#include "core/PointerArray.h"
#include "core/StrNoCase.h"
#include "core/String.h"

namespace {

constexpr int kNameSize = 256;

// The list: 1024 categories at first use, doubled when full.
PtrArray_T<SceneCategory_t> g_Categories;
SceneCategory_t* g_pCurrent = nullptr;

// "scene_category_mesh" name: the name into the current category, once; nothing without one.
class ConCmd_scene_category_mesh_c : public ConsoleCommand_c {
 public:
  ConCmd_scene_category_mesh_c() : ConsoleCommand_c("scene_category_mesh", "s") {
    m_pHelp = "adds Scene mesh name to category";
  }
  void Execute(const ConArgs_c& args, bool&) override {
    if (!g_pCurrent) return;
    auto* name = static_cast<char*>(MemAlloc(kNameSize));
    String256_c copy(args.GetString(0));
    std::memcpy(name, copy.Get(), kNameSize);
    // A name already there, or a full category, keeps nothing of the copy.
    if (g_pCurrent->Insert(name, name) != HASH_INSERTED) MemFree(name);
  }
};

// The ".ctg" files, collected before any runs: a script must not run while the table is walked.
PtrArray_T<char> g_Scripts;

void CollectScript(File_c* file) {
  const char* name = file->GetName();
  if (!name || !name[0]) return;
  String256_c extension;
  PathGetExtension(name, extension);
  if (!StrEqualNoCase(extension.Get(), ".ctg")) return;
  auto* copy = static_cast<char*>(MemAlloc(kNameSize));
  String256_c text(name);
  std::memcpy(copy, text.Get(), kNameSize);
  g_Scripts.Push(copy);
}

void FreeNames(SceneCategory_t* category) {
  for (auto* entry = category->First(); entry; entry = category->Next(entry)) MemFree(entry->m_pValue);
}

}  // namespace

void SceneCategoriesStart() {
  if (!ConsoleFindCommand("scene_category_mesh"))
    ConsoleCommand_c::Register(new ConCmd_scene_category_mesh_c, false);
  FileTableForEach(CollectScript);
  for (int i = 0; i < g_Scripts.Count(); ++i) {
    auto* category = new (MemAlloc(sizeof(SceneCategory_t))) SceneCategory_t;
    g_Categories.Push(category);
    g_pCurrent = category;
    ConsoleRunScript(g_Scripts[i], false);
    g_pCurrent = nullptr;
    MemFree(g_Scripts[i]);
  }
  g_Scripts.Free();
}

void SceneCategoriesStop() {
  for (SceneCategory_t* category : g_Categories) {
    FreeNames(category);
    category->~SceneCategory_t();
    MemFree(category);
  }
  g_Categories.Free();
  g_pCurrent = nullptr;
}

int SceneCategoryCount() { return g_Categories.Count(); }

SceneCategory_t* SceneCategoryGet(int index) {
  return index >= 0 && index < g_Categories.Count() ? g_Categories[index] : nullptr;
}

SceneCategory_t* SceneCategoryFind(const char* meshName) {
  if (!meshName) return nullptr;
  for (SceneCategory_t* category : g_Categories)
    if (SceneCategoryHolds(category, meshName)) return category;
  return nullptr;
}

bool SceneCategoryHolds(SceneCategory_t* category, const char* meshName) {
  return category && meshName && category->Get(meshName) != nullptr;
}
