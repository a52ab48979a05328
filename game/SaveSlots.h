// SaveSlots.h -- paths inside the current player profile's folder, and the quick-save and
// auto-save slots found there.
//
// The folder is the current player profile's (game/PlayerProfiles.h): the profile root for the
// default profile, "profiles/<name>" below it for a named one. A profile's three quick saves are "quicksave0"
// to "quicksave2" and its five auto saves "autosave0" to "autosave4"; a slot exists when its ".info" file
// does. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

// "<folder>/<name>"; false (nothing written) when it would not fit in 255 characters.
bool ProfileFilePath(const char* folder, const char* name, String256_c* path);
// The current profile's folder; false when there is no profile root.
bool CurrentProfileFolder(String256_c* folder);
// ProfileFilePath in the current profile's folder.
bool CurrentProfileFilePath(const char* name, String256_c* path);

// The name (no folder, no extension) of the newest ".saved" file of the folder, manual, quick and
// auto saves alike; empty when there is none.
String256_c FindNewestSave(const char* folder);
// The level script of a save: the map name of "<save>.info" in the folder with its extension
// replaced by ".ls"; empty when the header is missing or does not read.
String256_c SaveHeaderMapScript(const char* save, const char* folder);

// The manual slots of the save screen: "slot1" to "slot79".
constexpr int32_t kManualSaveSlots = 79;
// The save's name of a manual slot ("slot12"); empty outside 1 ... 79.
String256_c ManualSaveName(int32_t slot);

namespace mq {

// One found save file: its full path and its last write (a Windows file time).
struct SaveFile {
  virtual ~SaveFile() = default;
  String256_c m_szPath;
  uint64_t m_uFileTime = 0;  // 0 when missing
};

struct QuickSaveFile : SaveFile {
  int32_t m_iSlot = -1;
  uint8_t m_bExists = 0;  // the ".info" file was found
};

// One scan of each kind fills the 8 entries (3 quick saves and 5 auto saves).
struct QuickSaveList {
  QuickSaveFile m_aEntries[8];
  int32_t m_iCount = 0;
  uint8_t m_bAnyExists = 0;
  int32_t m_iKind = 0;  // the kind scanned: QUICK_SAVES, AUTO_SAVES or QUICK_AND_AUTO_SAVES
};

}  // namespace mq

enum QuickSaveKind_t : int32_t {
  QUICK_SAVES = 0,
  AUTO_SAVES = 1,
  QUICK_AND_AUTO_SAVES = 2,
};

void QuickSavesReset(mq::QuickSaveList* list);
// Appends one entry per slot of the kind, in slot order, never past the 8 entries; the list's
// kind becomes both when it already held the other kind.
void QuickSavesScan(mq::QuickSaveList* list, int32_t kind);
// Oldest first (missing slots before every existing one), equal times by slot.
void QuickSavesSortByTime(mq::QuickSaveList* list);
// The save's name of an entry: its file name without folder and extension ("quicksave1").
String256_c QuickSaveName(const mq::QuickSaveFile& entry);
// The name of the newest of the current profile's three quick and five auto saves; false (nothing
// written) when none exists.
bool FindNewestQuickSave(String256_c* saveName);
