// PlayerProfiles.h -- player profiles: one person's name, difficulty, times, map counters and
// folder of settings, key bindings and saves; the module that keeps their list in "players.dat"
// and switches the engine's settings when the current profile changes.
//
// The profiles live under the profile root, $XDG_DATA_HOME/morquist (~/.local/share/morquist when
// unset): "players.dat" and "zelt.ini"/"game.pad" of the default profile in the root itself, each
// named profile in "profiles/<name>". The current profile is the first of the list (newest use
// first), or the default profile (empty name) when the module is not started or the list is
// empty. A profile change always deactivates the old profile (saving its settings) before it
// activates the new one. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "core/Module.h"
#include "core/String.h"
#include "game/PlayersFile.h"

namespace mq {

class PlayerBaseProfile_c {
 public:
  // A name longer than 20 characters is cut; the folder and its default files are made at once for
  // a named profile.
  explicit PlayerBaseProfile_c(const char* name);
  virtual ~PlayerBaseProfile_c() = default;
  // Writes a named profile's settings to its folder; false when it was not active.
  virtual bool Deactivate();
  // Runs the profile's settings and key bindings over the engine; at start false the running
  // engine takes them (video mode, particles, shadow maps, gamma). False when already active.
  virtual bool Activate(bool atStart);

  void SetupPaths();
  void CreateFiles();
  PlayersRecord_t Record() const;
  void SetFromRecord(const PlayersRecord_t& record);

  char m_szName[kProfileNameChars + 1] = {};
  uint32_t m_uDifficulty = 1;
  int64_t m_iCreated = 0;
  int64_t m_iLastUsed = 0;
  uint8_t m_bTutorial = 1;
  uint32_t m_aMapCounters[kProfileMapCounters] = {};
  String256_c m_szFolder;
  String256_c m_szSettingsPath;
  String256_c m_szBindingsPath;
  uint8_t m_bActive = 0;
};

// Every profile of the list; an activation stamps its last-use time.
class PlayerProfile_c : public PlayerBaseProfile_c {
 public:
  using PlayerBaseProfile_c::PlayerBaseProfile_c;
  bool Activate(bool atStart) override;
};

class ModulePlayerProfiles_c : public Module_c {
 public:
  ModulePlayerProfiles_c() : Module_c("ModulePlayerProfiles_c") {}
  ~ModulePlayerProfiles_c() override;
  // Reads "players.dat" and activates the current profile; without the file (a first start) the
  // render device starts at 1024 x 768 full screen and no profile is active.
  bool Init() override;
  // Deactivates the current profile, writes "players.dat" and frees the list.
  void Shutdown() override;
  Module_c** GetDependencies() override;

  std::vector<PlayerProfile_c*> m_Profiles;
};

ModulePlayerProfiles_c* GetModulePlayerProfiles();
// Never null.
PlayerBaseProfile_c* GetCurrentProfile();
PlayerBaseProfile_c* GetDefaultProfile();
// The new profile becomes current. False (warned, nothing changed) for a name that is no single
// path component; duplicates are the caller's to refuse.
bool CreateProfile(const char* name);
// The profile at the index becomes current; nothing for index 0 or one out of range.
void SelectProfile(int32_t index);
// Deletes the profile and its folder's files; nothing for an index out of range.
void DeleteProfile(int32_t index);
// The first profile of the name, ignoring case; -1 when none.
int32_t FindProfile(const char* name);
// Writes the settings to the current profile's settings file (the default profile's too).
void SaveCurrentProfileSettings();
// The profile root; false when neither $XDG_DATA_HOME nor $HOME gives one.
bool ProfileRootFolder(String256_c* folder);
// Tests: the root is this folder instead (null: the environment's again).
void SetProfileRootOverride(const char* folder);
// Whether the render device's start takes the video settings by the card (the current profile's
// settings did not run).
bool ProfileSettingsMissing();

}  // namespace mq

// The path of the name in the profile's folder; false (nothing written) when it would not fit in
// 255 characters: a cut path names another file.
bool ProfileFilePath(const mq::PlayerBaseProfile_c* profile, const char* name, String256_c* path);
// Fills g_ProfileLinks for the layers below; the profiles module's start does it too.
void ProfileLinksInstall();
