// PlayerProfiles.cpp -- the player profiles and their module.
#include "game/PlayerProfiles.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "HXParticles/ModuleParticles.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_gamma.h"
#include "HXRender/rscreen.h"
#include "HXWorld/RenderOptions.h"
#include "characters/KeyBindings.h"
#include "core/ConsoleScript.h"
#include "core/File.h"
#include "core/FileSystem.h"
#include "core/ModuleFile.h"
#include "core/ModuleQrnConfig.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "game/SaveSlots.h"
#include "gameui/VideoOptions.h"
#include "net/ProfileLinks.h"
#include "platform/win32/Win32Environment.h"
#include "platform/win32/Win32File.h"
#include "platform/win32/Win32FindFile.h"

namespace mq {
namespace {

// Keeps the list of player profiles and moves the engine from one profile's settings to another's.
// The front of the list is the current profile, so creating, selecting and deleting all work by
// changing the list between a Deactivate, which saves the old settings, and an Activate, which
// loads the new ones over the shared engine settings. Each of these changes then rewrites the
// players file in list order. While the module is stopped or the list is empty, a default profile
// without a name stands in, with the root as its folder. All paths start from the root folder,
// which this override replaces when it is not null.
const char* g_pRootOverride = nullptr;

// The default profile's folder is the root itself, which follows the environment of the moment.
PlayerBaseProfile_c& DefaultProfile() {
  // The empty name keeps the constructor from making a profile folder or default files. The paths
  // are worked out again when the root differs from the stored one; if no root can be found, the
  // earlier paths stay.
  static PlayerBaseProfile_c s_default("");
  String256_c root;
  if (ProfileRootFolder(&root) && std::strcmp(root, s_default.m_szFolder) != 0) {
    s_default.m_szFolder = root;
    ProfileFilePath(&s_default, "zelt.ini", &s_default.m_szSettingsPath);
    ProfileFilePath(&s_default, "game.pad", &s_default.m_szBindingsPath);
  }
  return s_default;
}

// Set anew by each activation that gets as far as loading; false until then.
bool g_bSettingsMissing = false;

// Whole seconds, so two profiles used within the same second carry equal times.
int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

bool RootPath(const char* name, String256_c* path) {
  String256_c root;
  if (!ProfileRootFolder(&root)) return false;
  char joined[600];
  const int n = std::snprintf(joined, sizeof(joined), "%s/%s", root.Get(), name);
  // snprintf returns the full length even when it had to cut, so 255 characters pass and 256 are
  // refused. On failure the output path is left untouched.
  if (n < 0 || n > 255) return false;
  *path = joined;
  return true;
}

bool PathExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

// Copies a file of the media to a path of the profile through a temporary file; a failure leaves
// the profile without that file.
void CopyMediaFile(const char* source, const char* destination) {
  File_c* file = FileOpen(source);
  if (!file) return;
  std::vector<uint8_t> bytes;
  // The bytes are copied out because the file is closed before the writing starts.
  if (file->m_pData) bytes.assign(file->m_pData, file->m_pData + file->m_uSize);
  FileClose(file);
  // An empty source writes nothing, so the file still counts as absent and the next CreateFiles
  // tries again.
  if (bytes.empty()) return;
  Writeable_c out(destination, 0);
  out.Transfer(bytes.data(), static_cast<uint32_t>(bytes.size()));
  if (!out.Close()) Warning("Profiles: could not write '%s'", destination);
}

// The records of "players.dat", read from its path; false when there is none.
bool ReadPlayers(std::vector<PlayersRecord_t>* records) {
  String256_c path;
  if (!RootPath("players.dat", &path)) return false;
  File_c* file = FileOpenPath(path);
  if (!file) return false;
  *records = ReadPlayersFile(file);
  FileCloseTemporary(file);
  return true;
}

// Writes the whole list in its present order, so callers finish their changes to the list first.
// Without a root folder nothing is written.
void WritePlayers() {
  String256_c path;
  if (!RootPath("players.dat", &path)) return;
  std::vector<PlayersRecord_t> records;
  for (const PlayerProfile_c* profile : GetModulePlayerProfiles()->m_Profiles)
    records.push_back(profile->Record());
  WritePlayersFile(path, records);
}

void SortByLastUse(std::vector<PlayerProfile_c*>& profiles) {
  // Newest first, and stable: profiles with equal times keep their order, which SelectProfile
  // relies on.
  std::stable_sort(profiles.begin(), profiles.end(), [](const PlayerProfile_c* a, const PlayerProfile_c* b) {
    return a->m_iLastUsed > b->m_iLastUsed;
  });
}

// Deletes the files of the folder (not its sub-folders) and the folder.
void DeleteProfileFolder(const PlayerBaseProfile_c& profile) {
  String256_c pattern;
  WIN32_FIND_DATAA found = {};
  // If the pattern would be too long, the search stays invalid and no file is touched.
  HANDLE search =
      ProfileFilePath(&profile, "*.*", &pattern) ? FindFirstFileA(pattern, &found) : INVALID_HANDLE_VALUE;
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (std::strcmp(found.cFileName, ".") == 0 || std::strcmp(found.cFileName, "..") == 0) continue;
      String256_c file;
      // A name whose full path does not fit is skipped, since a cut path could name another file.
      // DeleteFileA does not remove directories, so sub-folders stay.
      if (ProfileFilePath(&profile, found.cFileName, &file)) DeleteFileA(file);
    } while (FindNextFileA(search, &found));
    // Closed before the folder is removed, because an open search can keep Windows from removing
    // it.
    FindClose(search);
  }
  // Succeeds only on an empty folder: a sub-folder or a file that could not be deleted keeps it in
  // place.
  RemoveDirectoryA(profile.m_szFolder);
}

}  // namespace

PlayerBaseProfile_c::PlayerBaseProfile_c(const char* name) {
  // The copy stops at the limit and the array starts zeroed with one spare byte, so the name is
  // always terminated. It has to be set before SetupPaths, which builds the folder from it.
  if (name) std::memcpy(m_szName, name, strnlen(name, kProfileNameChars));
  m_iCreated = m_iLastUsed = Now();
  SetupPaths();
}

// Goes from the root to the profile's folder and then to the files in it: root R and name Ann give
// R/profiles/Ann and R/profiles/Ann/zelt.ini. CreateFiles comes last because it needs both file
// paths. CreateDirectoryA makes a single level, so the "profiles" folder must exist by then; the
// module's Init makes it.
void PlayerBaseProfile_c::SetupPaths() {
  ProfileRootFolder(&m_szFolder);
  CreateDirectoryA(m_szFolder, nullptr);
  if (m_szName[0]) {
    char folder[600];
    std::snprintf(folder, sizeof(folder), "%s/profiles/%s", m_szFolder.Get(), m_szName);
    m_szFolder = folder;
  }
  ProfileFilePath(this, "zelt.ini", &m_szSettingsPath);
  ProfileFilePath(this, "game.pad", &m_szBindingsPath);
  if (m_szName[0]) CreateFiles();
}

void PlayerBaseProfile_c::CreateFiles() {
  if (m_szFolder.Get()[0] == '\0') return;
  CreateDirectoryA(m_szFolder, nullptr);
  // Only absent files are copied, so a repeated call never overwrites the player's own settings or
  // bindings.
  if (!PathExists(m_szSettingsPath)) CopyMediaFile("default.ini", m_szSettingsPath);
  if (!PathExists(m_szBindingsPath)) CopyMediaFile("default.pad", m_szBindingsPath);
}

// The tutorial and active flags are not part of the record; they last only as long as the object.
PlayersRecord_t PlayerBaseProfile_c::Record() const {
  PlayersRecord_t record;
  std::memcpy(record.m_szName, m_szName, sizeof(m_szName));
  record.m_iCreated = m_iCreated;
  record.m_iLastUsed = m_iLastUsed;
  std::memcpy(record.m_aMapCounters, m_aMapCounters, sizeof(m_aMapCounters));
  record.m_uDifficulty = m_uDifficulty;
  return record;
}

// Leaves the name alone, since the constructor has already derived the folder and the paths from
// it. The times set by the constructor are replaced here.
void PlayerBaseProfile_c::SetFromRecord(const PlayersRecord_t& record) {
  m_iCreated = record.m_iCreated;
  m_iLastUsed = record.m_iLastUsed;
  std::memcpy(m_aMapCounters, record.m_aMapCounters, sizeof(m_aMapCounters));
  m_uDifficulty = record.m_uDifficulty;
}

bool PlayerBaseProfile_c::Deactivate() {
  if (!m_bActive) return false;
  // The default profile has no name and is not saved here; SaveCurrentProfileSettings does write
  // its file.
  if (m_szName[0]) GetModuleQrnNetConfig()->Save(m_szSettingsPath);
  m_bActive = 0;
  return true;
}

bool PlayerBaseProfile_c::Activate(bool atStart) {
  if (m_bActive) return false;
  CreateFiles();
  // Remembered before the load overwrites the engine settings, so that only what really changed is
  // applied again.
  const int32_t picmip = g_EngineSettings.m_iRPicmip;
  const int32_t resolution = g_EngineSettings.m_iRScreenResolution;
  const uint8_t fullscreen = g_EngineSettings.m_bRFullscreen;
  g_bSettingsMissing = !GetModuleQrnNetConfig()->LoadPlayerSettings(m_szSettingsPath);
  // Set at each activation; it stays set until the link's clear call resets it.
  m_bTutorial = 1;
  if (!atStart) {
    // A profile change while the game runs: the running engine takes the new settings.
    RenderApplyOptions();
    ApplyShadowMapSize();
    // Keeps the video mode from being applied twice: if resolution and picmip both change, the
    // first block applies it and the second only rebuilds the particles.
    bool videoApplied = false;
    if (resolution != g_EngineSettings.m_iRScreenResolution ||
        fullscreen != g_EngineSettings.m_bRFullscreen) {
      ApplyVideoMode();
      videoApplied = true;
    }
    if (picmip != g_EngineSettings.m_iRPicmip) {
      if (!videoApplied) ApplyVideoMode();
      // The particles are freed and set up again after the video mode is in place.
      ParticleFreeAll();
      ParticleRenderInit();
    }
  }
  // The key bindings: the profile's own, else the media's defaults.
  GamePadUnload();
  GamePadLoad(m_szBindingsPath);
  m_bActive = 1;
  return true;
}

bool PlayerProfile_c::Activate(bool atStart) {
  // A profile that was already active keeps its old time. The list is not sorted here; callers
  // activate the profile at the front, which stays there with the newer time.
  if (!PlayerBaseProfile_c::Activate(atStart)) return false;
  m_iLastUsed = Now();
  return true;
}

ModulePlayerProfiles_c::~ModulePlayerProfiles_c() {
  for (PlayerProfile_c* profile : m_Profiles) delete profile;
}

Module_c** ModulePlayerProfiles_c::GetDependencies() {
  // Static because the caller receives a pointer to it; the null entry ends the list.
  static Module_c* dependencies[] = {GetModuleQrnConfig(), GetModuleQrnNetConfig(), GetModuleFile(), nullptr};
  return dependencies;
}

bool ModulePlayerProfiles_c::Init() {
  String256_c profiles;
  if (RootPath("profiles", &profiles)) {
    String256_c root;
    ProfileRootFolder(&root);
    // The root is made before the folder inside it, as CreateDirectoryA does not create missing
    // parents.
    CreateDirectoryA(root, nullptr);
    CreateDirectoryA(profiles, nullptr);
  }
  // Installed before the players file is read, so the links also work on a first start.
  ProfileLinksInstall();
  std::vector<PlayersRecord_t> records;
  // A file without records is no first start: the list stays empty and the default profile is
  // activated below.
  if (!ReadPlayers(&records)) {
    // A first start: the player menus ask for a profile.
    RenderPresetMode_t preset = {1024, 768, 0};
    RenderSetPresetMode(preset);
    return Module_c::Init();
  }
  for (const PlayersRecord_t& record : records) {
    auto* profile = new PlayerProfile_c(record.m_szName);
    profile->SetFromRecord(record);
    m_Profiles.push_back(profile);
  }
  SortByLastUse(m_Profiles);
  // The base class starts first, because GetCurrentProfile looks at the list only once the module
  // is started.
  const bool started = Module_c::Init();
  if (started) GetCurrentProfile()->Activate(true);
  return started;
}

void ModulePlayerProfiles_c::Shutdown() {
  // The order matters: the current profile can be found only while the module is started and its
  // list is filled, and the players file is written from the profiles before they are freed.
  GetCurrentProfile()->Deactivate();
  WritePlayers();
  // Stopped, the default profile is current again: it is left inactive, as a first start.
  DefaultProfile().m_bActive = 0;
  for (PlayerProfile_c* profile : m_Profiles) delete profile;
  // Leaves nothing for the destructor to free a second time.
  m_Profiles.clear();
  Module_c::Shutdown();
}

ModulePlayerProfiles_c* GetModulePlayerProfiles() {
  static ModulePlayerProfiles_c s_module;
  return &s_module;
}

// The result changes with each profile change, and DeleteProfile frees the object, so ask again
// rather than keep the pointer.
PlayerBaseProfile_c* GetCurrentProfile() {
  ModulePlayerProfiles_c* module = GetModulePlayerProfiles();
  if (module->IsStarted() && !module->m_Profiles.empty()) return module->m_Profiles.front();
  return &DefaultProfile();
}

PlayerBaseProfile_c* GetDefaultProfile() { return &DefaultProfile(); }

bool CreateProfile(const char* name) {
  if (!name || !ProfileNameIsSafe(name)) {
    Warning("CreateProfile: '%s' cannot name a profile folder", name && ProfileNameIsSafe(name) ? name : "?");
    return false;
  }
  // Done before the insertion, after which the new profile would be the current one and the old
  // settings would be lost to the load.
  GetCurrentProfile()->Deactivate();
  auto* profile = new PlayerProfile_c(name);
  ModulePlayerProfiles_c* module = GetModulePlayerProfiles();
  module->m_Profiles.insert(module->m_Profiles.begin(), profile);
  profile->Activate(false);
  WritePlayers();
  return true;
}

void SelectProfile(int32_t index) {
  std::vector<PlayerProfile_c*>& profiles = GetModulePlayerProfiles()->m_Profiles;
  if (profiles.empty() || index <= 0 || index >= static_cast<int32_t>(profiles.size())) return;
  GetCurrentProfile()->Deactivate();
  // Stamped before the sort. With times 90, 70 and 50, choosing the third at time 90 puts it in
  // front, and the stable sort leaves it ahead of the other 90.
  profiles[index]->m_iLastUsed = Now();
  // The chosen one goes first even when another carries the same time.
  PlayerProfile_c* chosen = profiles[index];
  profiles.erase(profiles.begin() + index);
  profiles.insert(profiles.begin(), chosen);
  SortByLastUse(profiles);
  profiles.front()->Activate(false);
  WritePlayers();
}

void DeleteProfile(int32_t index) {
  std::vector<PlayerProfile_c*>& profiles = GetModulePlayerProfiles()->m_Profiles;
  if (index < 0 || index >= static_cast<int32_t>(profiles.size())) return;
  PlayerProfile_c* profile = profiles[index];
  // Deactivating writes the settings into the folder, so it has to come before the folder is
  // deleted. Deleting another profile leaves the engine's settings alone.
  if (index == 0) profile->Deactivate();
  DeleteProfileFolder(*profile);
  delete profile;
  profiles.erase(profiles.begin() + index);
  // After the erase the current profile is the next in the list, or the default one when none is
  // left.
  if (index == 0) GetCurrentProfile()->Activate(false);
  WritePlayers();
}

int32_t FindProfile(const char* name) {
  const std::vector<PlayerProfile_c*>& profiles = GetModulePlayerProfiles()->m_Profiles;
  for (size_t i = 0; i < profiles.size(); ++i) {
    const char* a = profiles[i]->m_szName;
    const char* b = name;
    // Stops at the first difference or at the end of the stored name, so it never runs past the
    // shorter string. "Ann" does not match "Anna", because both must end together. The name is not
    // cut to the stored length here; callers do that.
    while (*a && std::tolower(static_cast<unsigned char>(*a)) == std::tolower(static_cast<unsigned char>(*b)))
      ++a, ++b;
    if (*a == '\0' && *b == '\0') return static_cast<int32_t>(i);
  }
  return -1;
}

void SaveCurrentProfileSettings() { GetModuleQrnNetConfig()->Save(GetCurrentProfile()->m_szSettingsPath); }

// Keeps the pointer and not a copy: the string must live for as long as the override is in use.
void SetProfileRootOverride(const char* folder) { g_pRootOverride = folder; }

bool ProfileRootFolder(String256_c* folder) {
  if (g_pRootOverride) {
    *folder = g_pRootOverride;
    return folder->Get()[0] != '\0';
  }
  char base[512] = {};
  DWORD n = GetEnvironmentVariableA("XDG_DATA_HOME", base, sizeof(base));
  char path[600];
  // The call returns 0 for an unset variable and the needed size for one too long for the buffer;
  // either way HOME is tried next.
  if (n > 0 && n < sizeof(base)) {
    std::snprintf(path, sizeof(path), "%s/morquist", base);
  } else {
    n = GetEnvironmentVariableA("HOME", base, sizeof(base));
    if (n == 0 || n >= sizeof(base)) return false;
    std::snprintf(path, sizeof(path), "%s/.local/share/morquist", base);
  }
  // Leaves room below the limit of 255: 200 for the root, 10 for "/profiles/" and 20 for a name
  // make 230, and "/zelt.ini" brings it to 239.
  if (std::strlen(path) > 200) return false;
  *folder = path;
  return true;
}

bool ProfileSettingsMissing() { return g_bSettingsMissing; }

}  // namespace mq

bool ProfileFilePath(const mq::PlayerBaseProfile_c* profile, const char* name, String256_c* path) {
  return ProfileFilePath(profile->m_szFolder.Get(), name, path);
}

void ProfileLinksInstall() {
  // Each link asks for the current profile when it is called, so a profile change needs no new
  // installation.
  g_ProfileLinks.m_pfnDifficulty = [] { return mq::GetCurrentProfile()->m_uDifficulty; };
  g_ProfileLinks.m_pfnTutorial = [] { return mq::GetCurrentProfile()->m_bTutorial != 0; };
  g_ProfileLinks.m_pfnClearTutorial = [] { mq::GetCurrentProfile()->m_bTutorial = 0; };
  g_ProfileLinks.m_pfnScriptEvents = [] { return mq::GetCurrentProfile()->m_bTutorial != 0; };
}
