// FileModuleTest.cpp -- the file module: the walk's exclusions, the add-on overlay, the cache, the loader.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/CallbackLists.h"
#include "core/FileCache.h"
#include "core/FileLoader.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/ArchiveWriter.h"
#include "core/ModuleArchive.h"
#include "platform/win32/Win32Environment.h"
#include "core/ModuleFile.h"
#include "core/Serialize.h"
#include "platform/win32/Win32ThreadCreate.h"
#include "tests/TestSupport.h"

namespace {

using Entry_t = std::tuple<std::string, std::string, uint32_t>;

// Every file of the table: name, folder and size.
std::set<Entry_t> Table() {
  std::set<Entry_t> entries;
  for (auto* entry = g_FileHash.First(); entry; entry = g_FileHash.Next(entry)) {
    File_c* file = entry->m_pValue;
    entries.insert({file->GetName(), file->m_pszFolder ? file->m_pszFolder : "", file->m_uSize});
  }
  return entries;
}

std::string Bytes(File_c* file) {
  return file && file->m_pData ? std::string(reinterpret_cast<char*>(file->m_pData), file->m_uSize)
                               : "<none>";
}

std::vector<std::string> g_warnings;
void RecordWarning(const char* text) { g_warnings.push_back(text); }

class FileModuleTest : public testing::Test {
 protected:
  void SetUp() override {
    // A name of its own: the walk takes the root in lower case, and the scratch folder's
    // "media" of another test would be found in its place.
    m_root = test::ScratchDir() + "/FileModuleMedia";
    std::filesystem::remove_all(m_root);
    FileSystemClear();  // files an earlier test entered would be in the walked table
    Make("Textures/Wall.dds", "wall");
    Make("CVS/entries", "cvs");
    Make("deep/.svn/skip.txt", "svn");
    Make("Game.pad", "pad");
    Make("zelt.ini", "ini");
    Make("profiles/Player/players.dat", "profile");
    Make("gamedata/items.csv", "base items");
    Make("gamedata/addon/extra.csv", "ordinary");
    SetMediaRootOverride(m_root.c_str());
    SetFileSystemCacheName(nullptr);
    FileSetAddonFlag(false);
  }
  void TearDown() override {
    StopAllModules();
    SetMediaRootOverride(nullptr);
    SetFileSystemCacheName(nullptr);
  }
  void Make(const std::string& relative, const std::string& bytes) {
    ASSERT_TRUE(test::WriteFile(m_root + "/" + relative, bytes));
  }
  // Loose files of the add-on set: one that replaces a base file, one of its own.
  void MakeAddon() {
    Make("gamedata/New/Items.csv", "addon items");
    Make("gamedata/New/only_addon.csv", "only in the add-on");
  }
  static void Start() {
    AddModule(GetModuleFile());
    ASSERT_TRUE(StartAllModules());
  }
  std::string m_root;
};

}  // namespace

TEST_F(FileModuleTest, TheWalkSkipsExcludedNamesAndSetsTheAddonAside) {
  MakeAddon();
  Start();
  EXPECT_TRUE(FileExists("wall.dds"));
  for (const char* name : {"entries", "skip.txt", "game.pad", "zelt.ini", "players.dat", "only_addon.csv"})
    EXPECT_FALSE(FileExists(name)) << name;
  EXPECT_TRUE(FileExists("extra.csv"));  // the add-on folder itself holds ordinary files

  File_c* items = FileOpen("items.csv");
  EXPECT_EQ(Bytes(items), "base items");
  FileClose(items);
  FileSwitchAddon(true);
  EXPECT_TRUE(FileGetAddonFlag());
  EXPECT_EQ(Bytes(FileOpen("items.csv")), "addon items");
  EXPECT_TRUE(FileExists("only_addon.csv"));
  FileClose(FileFind("items.csv"));
  FileSwitchAddon(false);
  EXPECT_EQ(Bytes(FileOpen("items.csv")), "base items");
  EXPECT_FALSE(FileExists("only_addon.csv"));
}

TEST_F(FileModuleTest, TheCacheWrittenAtShutdownGivesTheSameTableAtTheNextStart) {
  Make("filesystemcache.bin", "");  // a cache that exists is rewritten at shutdown
  Start();
  std::set<Entry_t> walked = Table();
  StopAllModules();
  for (const auto& entry : std::filesystem::directory_iterator(m_root))
    EXPECT_EQ(entry.path().filename().string().find(".writing"), std::string::npos) << "a temporary was left";

  Make("added_later.txt", "new");
  Make("profiles/Player/new_profile.dat", "walked");
  SetFileSystemCacheName((m_root + "\\filesystemcache.bin").c_str());
  Start();
  std::set<Entry_t> cached = Table();
  EXPECT_FALSE(FileExists("added_later.txt"));  // the cache is never compared with the disk
  EXPECT_TRUE(FileExists("new_profile.dat"));   // the user's folders are walked at every start
  EXPECT_TRUE(FileExists("players.dat"));
  for (const Entry_t& entry : walked) {  // the cache file is entered anew, with its new size
    if (std::get<0>(entry) != "filesystemcache.bin") {
      EXPECT_TRUE(cached.count(entry)) << std::get<0>(entry);
    }
  }
  EXPECT_TRUE(FileExists("filesystemcache.bin"));
  EXPECT_EQ(Bytes(FileOpen("WALL.DDS")), "wall");
}

TEST_F(FileModuleTest, AStartFromTheCacheGivesTheTablesOfAWalkWithTheAddonOnOrOff) {
  // The add-on set of an archive replaces a loose base file; the add-on is on or off at the
  // shutdown that writes the cache.
  Make("filesystemcache.bin", "");
  std::string items = "packed add-on items", only = "packed add-on only";
  ArchiveSource_t sources[] = {{"items.csv", items.data(), static_cast<uint32_t>(items.size()), 0, true},
                               {"only_addon.csv", only.data(), static_cast<uint32_t>(only.size()), 0, true}};
  ASSERT_TRUE(ArchiveWrite((m_root + "/addon1.pk").c_str(), sources, 2, 6));
  std::string packed = "packed";
  ArchiveSource_t base{"packed.txt", packed.data(), static_cast<uint32_t>(packed.size()), 0, false};
  ASSERT_TRUE(ArchiveWrite((m_root + "/media.pk").c_str(), &base, 1, 6));  // the archives' first
  char old[1024];
  GetCurrentDirectoryA(sizeof(old), old);
  ASSERT_TRUE(SetCurrentDirectoryA(m_root.c_str()));
  const std::string cache = m_root + "/filesystemcache.bin";
  // The table with the add-on off and on, the switch put back after; left out are the cache file
  // and the user's folders, which a start from the cache walks on its own.
  auto tables = [] {
    bool on = FileGetAddonFlag();
    std::vector<std::set<Entry_t>> both;
    for (bool addon : {false, true}) {
      FileSwitchAddon(addon);
      std::set<Entry_t> table = Table();
      for (auto it = table.begin(); it != table.end();)
        it = std::get<0>(*it) == "filesystemcache.bin" ||
                     std::get<1>(*it).find("\\profiles\\") != std::string::npos
                 ? table.erase(it)
                 : std::next(it);
      both.push_back(table);
    }
    FileSwitchAddon(on);
    return both;
  };
  for (bool addonAtShutdown : {false, true}) {
    SCOPED_TRACE(addonAtShutdown ? "add-on on at shutdown" : "add-on off at shutdown");
    std::filesystem::remove(m_root + "/added_later.txt");
    SetFileSystemCacheName(nullptr);
    FileSetAddonFlag(addonAtShutdown);
    AddModule(GetModuleArchive());  // the archives stop first, then the files write the cache
    ASSERT_TRUE(StartAllModules());
    std::vector<std::set<Entry_t>> walked = tables();
    ASSERT_EQ(Bytes(FileOpen("items.csv")), addonAtShutdown ? items : "base items");
    FileClose(FileFind("items.csv"));
    StopAllModules();

    Make("added_later.txt", "not in the cache");
    SetFileSystemCacheName(cache.c_str());
    FileSetAddonFlag(addonAtShutdown);
    AddModule(GetModuleArchive());
    ASSERT_TRUE(StartAllModules());
    EXPECT_FALSE(FileExists("added_later.txt"));  // the table came from the cache
    EXPECT_EQ(tables(), walked);
    StopAllModules();
  }
  SetCurrentDirectoryA(old);
}

TEST_F(FileModuleTest, WhileTheMediaFolderHoldsAddonFilesTheCacheIsNeitherReadNorWritten) {
  Make("filesystemcache.bin", "");
  Start();
  StopAllModules();
  const std::string cache = m_root + "/filesystemcache.bin";
  const std::string written = test::ReadFile(cache);
  ASSERT_GT(written.size(), 40u);

  MakeAddon();
  SetFileSystemCacheName(cache.c_str());
  Start();
  // The folder was walked: the add-on files stand aside and switch in.
  EXPECT_FALSE(FileExists("only_addon.csv"));
  EXPECT_EQ(Bytes(FileOpen("items.csv")), "base items");
  FileClose(FileFind("items.csv"));
  FileSwitchAddon(true);
  EXPECT_EQ(Bytes(FileOpen("items.csv")), "addon items");
  FileClose(FileFind("items.csv"));
  EXPECT_TRUE(FileExists("only_addon.csv"));
  StopAllModules();  // the add-on on at shutdown: nothing of it reaches the cache
  EXPECT_EQ(test::ReadFile(cache), written);

  // Without the add-on files the cache is read again, and holds the base files.
  std::filesystem::remove_all(m_root + "/gamedata/New");
  Make("added_later.txt", "not in the cache");
  SetFileSystemCacheName(cache.c_str());
  Start();
  EXPECT_FALSE(FileExists("added_later.txt"));
  EXPECT_EQ(Bytes(FileOpen("items.csv")), "base items");
  FileClose(FileFind("items.csv"));
}

TEST_F(FileModuleTest, ACacheIsReadUnderTheRootItIsFoundIn) {
  Make("filesystemcache.bin", "");
  Start();
  StopAllModules();
  std::string moved = test::ScratchDir() + "/Moved";
  std::filesystem::remove_all(moved);
  std::filesystem::rename(m_root, moved);
  SetMediaRootOverride(moved.c_str());
  SetFileSystemCacheName((moved + "/filesystemcache.bin").c_str());
  Start();
  File_c* wall = FileFind("wall.dds");
  ASSERT_NE(wall, nullptr);
  String256_c expected((moved + "\\textures\\").c_str());
  EXPECT_STREQ(wall->m_pszFolder, expected.ToLower());
  EXPECT_EQ(Bytes(FileOpen("wall.dds")), "wall");
  std::filesystem::rename(moved, m_root);
}

TEST_F(FileModuleTest, ABrokenCacheIsDroppedAndTheFolderWalked) {
  Make("filesystemcache.bin", "");
  Start();
  std::set<Entry_t> walked = Table();
  StopAllModules();
  std::string cache = m_root + "/filesystemcache.bin";
  std::string bytes = test::ReadFile(cache);
  ASSERT_GT(bytes.size(), 40u);
  for (size_t cut : {size_t(0), size_t(3), size_t(6), bytes.size() / 2, bytes.size() - 1}) {
    ASSERT_TRUE(test::WriteFile(cache, bytes.substr(0, cut)));
    SetFileSystemCacheName(cache.c_str());
    Start();
    std::set<Entry_t> table = Table();
    for (const Entry_t& entry : walked) {
      if (std::get<0>(entry) != "filesystemcache.bin") {
        EXPECT_TRUE(table.count(entry)) << cut << std::get<0>(entry);
      }
    }
    StopAllModules();
  }
}

TEST_F(FileModuleTest, ACacheOfAnotherMajorVersionIsFatal) {
  std::string cache = m_root + "/filesystemcache.bin";
  SetFileSystemCacheName(cache.c_str());
  {
    Writeable_c out(cache.c_str(), 0x20000);
    out.Open();
  }
  EXPECT_EXIT(Start(), testing::ExitedWithCode(1), "archive 'filesystemcache.bin' is v.2.0");
}

// A cache whose records contradict each other is dropped with a warning, what it had entered
// goes, and the folder is walked: the program goes on.
TEST_F(FileModuleTest, AnInconsistentCacheIsDroppedAndTheFolderWalked) {
  struct Folder_t {
    uint32_t key;
    const char* relative;
  };
  struct File_t {
    uint32_t key;
    const char* name;
  };
  const struct {
    const char* what;
    std::vector<Folder_t> folders;
    std::vector<File_t> files;
  } cases[] = {
      {"duplicated", {{7, "\\textures\\"}, {7, "\\textures\\"}}, {}},
      {"associate", {{7, "\\textures\\"}}, {{7, "wall.dds"}, {8, "ghost.dds"}}},
      {"duplicated: wall.dds", {{7, "\\textures\\"}}, {{7, "wall.dds"}, {7, "wall.dds"}}},
  };
  const std::string cache = m_root + "/filesystemcache.bin";
  g_WarningCallbacks.Add(RecordWarning);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      Writeable_c out(cache.c_str(), 0x10002);
      out.Open();
      uint32_t count = static_cast<uint32_t>(c.folders.size());
      out.TransferValue(count);
      for (const Folder_t& folder : c.folders) {
        uint32_t key = folder.key;
        String256_c relative(folder.relative);
        out.TransferValue(key);
        out.TransferString(relative);
      }
      count = static_cast<uint32_t>(c.files.size());
      out.TransferValue(count);
      for (const File_t& file : c.files) {
        uint32_t key = file.key, size = 4;
        uint64_t created = 1;
        String64_c name(file.name);
        out.TransferValue(key);
        out.TransferValue(created);
        out.TransferValue(size);
        out.TransferString(name);
      }
    }
    g_warnings.clear();
    SetFileSystemCacheName(cache.c_str());
    Start();
    bool warned = false;
    for (const std::string& warning : g_warnings) warned |= warning.find(c.what) != std::string::npos;
    EXPECT_TRUE(warned);
    EXPECT_FALSE(FileExists("ghost.dds"));
    EXPECT_EQ(Bytes(FileOpen("wall.dds")), "wall") << "the folder was walked";
    FileClose(FileFind("wall.dds"));
    StopAllModules();
  }
  g_WarningCallbacks.Unregister(RecordWarning);
}

TEST_F(FileModuleTest, QueuedLoadsCompleteAndTheIdleLoaderUsesNoTime) {
  Start();
  HANDLE thread = FileLoaderThread();
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_IDLE);
  File_c* wall = FileFind("wall.dds");
  File_c* items = FileFind("items.csv");
  char destination[4];
  FileLoadRequest_s* own = FileLoaderQueue(wall, nullptr);
  FileLoadRequest_s* into = FileLoaderQueue(items, nullptr);
  FileLoadRequest_s* copy = FileLoaderQueue(wall, destination);
  for (FileLoadRequest_s* request : {own, into, copy}) {
    ASSERT_NE(request, nullptr);
    FileLoaderRemove(request);  // waits for the load
  }
  EXPECT_EQ(Bytes(wall), "wall");
  EXPECT_EQ(std::string(destination, 4), "wall");
  EXPECT_EQ(Bytes(items), "base items");

  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  FILETIME user{};
  ASSERT_TRUE(GetThreadTimes(thread, nullptr, nullptr, nullptr, &user));
  EXPECT_LT(Win32FileTimeToU64(user), 300000u) << "the loader spins while idle";  // below 30 ms
  StopAllModules();
  EXPECT_EQ(FileLoaderThread(), nullptr);
}

TEST_F(FileModuleTest, ForgettingAFolderKeepsFilesStillHeld) {
  Make("maps/a.map", "a");
  Make("maps/sub/b.map", "b");
  Start();
  File_c* held = FileOpen("a.map");
  FileOpen("a.map");
  EXPECT_TRUE(FileForgetFolder((m_root + "\\MAPS").c_str()));
  EXPECT_EQ(FileFind("a.map"), held);  // one close left a reference
  EXPECT_FALSE(FileExists("b.map"));
  EXPECT_EQ(Bytes(held), "a");
  EXPECT_FALSE(FileForgetFolder((m_root + "\\nothing").c_str()));
}

// A folder is named with either separator, with or without one at its end.
TEST_F(FileModuleTest, AFolderIsForgottenWhicheverSeparatorNamesIt) {
  for (const char* tail : {"/maps", "/maps/", "\\maps", "/MAPS\\"}) {
    SCOPED_TRACE(tail);
    Make("maps/a.map", "a");
    Make("other/c.map", "c");
    Start();
    ASSERT_TRUE(FileExists("a.map"));
    EXPECT_TRUE(FileForgetFolder((m_root + tail).c_str()));
    EXPECT_FALSE(FileExists("a.map"));
    EXPECT_TRUE(FileExists("c.map"));
    StopAllModules();
  }
}

TEST_F(FileModuleTest, AChangeWatchOnAMissingFolderIsAWarning) {
  g_warnings.clear();
  g_WarningCallbacks.Add(RecordWarning);
  FileTrackChanges((m_root + "/missing").c_str());
  FileTrackChanges(m_root.c_str());
  FileTrackChangesClose();
  g_WarningCallbacks.Unregister(RecordWarning);
  ASSERT_EQ(g_warnings.size(), 1u);
  EXPECT_EQ(g_warnings[0], "FileTrackChanges - Can't open directory \"" + m_root + "/missing\" handle... \n");
}

TEST_F(FileModuleTest, TheArchiveModuleMountsAfterTheWalkAndDetachesFirst) {
  // The archives sit in the working folder; here it is the media root.
  std::string packed = "packed wall";
  ArchiveSource_t source{"wall.dds", packed.data(), static_cast<uint32_t>(packed.size()), 0, true};
  ASSERT_TRUE(ArchiveWrite((m_root + "/media.pk").c_str(), &source, 1, 6));
  char old[1024];
  GetCurrentDirectoryA(sizeof(old), old);
  ASSERT_TRUE(SetCurrentDirectoryA(m_root.c_str()));
  AddModule(GetModuleArchive());
  ASSERT_TRUE(StartAllModules());
  EXPECT_TRUE(GetModuleFile()->IsStarted());
  EXPECT_LT(GetModuleFile()->GetStartIndex(), GetModuleArchive()->GetStartIndex());
  File_c* wall = FileOpen("wall.dds");
  EXPECT_EQ(Bytes(wall), "packed wall");
  FileClose(wall);
  StopAllModules();
  EXPECT_FALSE(FileExists("wall.dds"));
  SetCurrentDirectoryA(old);
}
