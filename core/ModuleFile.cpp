// ModuleFile.cpp -- the file module's start-up and shutdown.
#include "core/ModuleFile.h"

#include "core/FileCache.h"
#include "core/FileLoader.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/ModuleLog.h"
#include "core/StaticInit.h"

namespace {

// Fills the file table at start, from the saved cache when that can be read and otherwise from the
// media root, and empties it at shutdown. The exclusions are registered before either source is
// used, and the loader starts only after the table is filled. Shutdown goes the other way: it
// stops the loader, refreshes the cache, and only then clears the table.
STATIC_INIT(STATIC_INIT_FILES) ModuleFile_c g_ModuleFile;

constexpr const char* kGameDataFolder = "\\gamedata\\";
constexpr const char* kExcludedFolders[] = {"CVS", ".svn", "profiles", "$$$qrnautosave", "$$$qrnbackup"};
constexpr const char* kExcludedFiles[] = {".cvsignore", "message.log", "zelt.ini", "game.pad"};

// Appends tail as it stands, so tail must bring its own leading backslash.
String256_c RootWith(const char* tail) {
  String256_c root;
  GetMediaRoot(root, false);
  root.Append(tail);
  return root;
}

}  // namespace

Module_c* GetModuleFile() { return &g_ModuleFile; }

Module_c** ModuleFile_c::GetDependencies() {
  static Module_c* dependencies[] = {GetModuleLog(), nullptr};
  return dependencies;
}

bool ModuleFile_c::Init() {
  FileSetGameDataFolder(kGameDataFolder);
  for (const char* name : kExcludedFolders) FileExcludeFolderName(name);
  for (const char* name : kExcludedFiles) FileExcludeFileName(name);
  // Shutdown leaves profiles and mapscache out of the cache, so both are added afresh here.
  if (GetFileSystemCacheName()[0] && FileSystemCacheRead()) {
    FileAddSearchPath(RootWith("\\profiles"), true, false);
    FileAddSearchPath(RootWith("\\mapscache"), true, false);
  } else {
    String256_c root;
    FileAddSearchPath(GetMediaRoot(root, false), true, false);
    FileAddonCollectBase();
  }
  FileLoaderStart();
  return Module_c::Init();
}

void ModuleFile_c::Shutdown() {
  FileLoaderStop();
  // An existing cache is rewritten; where there is none, none is created.
  if (FileExists("filesystemcache.bin")) {
    // The user's folders are walked at every start and never cached. With the media root in the
    // working folder, "." is the root itself and stays.
    String256_c root;
    GetMediaRoot(root, false);
    if (std::strcmp(root, ".") != 0) FileForgetFolder(".");
    for (const char* folder : {"\\profiles", "\\mapscache", "\\$$$qrnautosave", "\\$$$qrnbackup"})
      FileForgetFolder(RootWith(folder));
    FileSystemCacheWrite(RootWith("\\filesystemcache.bin"));
  }
  FileSystemClear();
  FileFreeExclusions();
  FileTrackChangesClose();
  FileFreePinnedExtensions();
  Module_c::Shutdown();
}
