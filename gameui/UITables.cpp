// UITables.cpp -- the interface's localisation, tooltip and font tables and the game notes' keys.
#include "gameui/UITables.h"

#include <cctype>
#include <cstring>

#include "core/CallbackAddOnce.h"
#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/HashTable.h"
#include "core/Report.h"

namespace {
// Copies the text cut to what fits, always terminated.
void CopyCut(char* out, size_t capacity, const char* text) {
  // The bound n + 1 < capacity keeps one byte for the terminator: with a capacity of 32 the loop
  // stops at n = 31, so 31 characters and the 0 fill the buffer. The capacity must be at least 1,
  // because the 0 is written in any case.
  size_t n = 0;
  for (; text[n] && n + 1 < capacity; ++n) out[n] = text[n];
  out[n] = 0;
}

// One table over its records: Fill reads a row's columns into a record whose key is set.
template <int N, typename Rec_t, NameSlots_e Slots>
class UITable_c {
 public:
  using Fill_t = void (*)(CsvReader_c& reader, Rec_t& rec);
  UITable_c(const char* file, Fill_t fill) : m_pszFile(file), m_pfnFill(fill) {}

  // Deletes the records before emptying the hash, because the hash holds only pointers to them and
  // this table owns them. Pointers handed out by Find dangle afterwards, so callers must not keep
  // one across a reload.
  void Clear() {
    for (auto* entry = m_Hash.First(); entry; entry = m_Hash.Next(entry)) delete entry->m_pValue;
    m_Hash.Clear();
    m_iCount = 0;
  }
  // Adds the file's rows to whatever the table already holds. Since the first row of a key wins, a
  // caller that wants new values for existing keys has to call Clear first, as Reload does.
  bool Load() {
    CsvReader_c reader;
    if (!reader.Open(m_pszFile)) {
      Warning("Unable to open [%s] !", m_pszFile);
      return false;
    }
    Read(reader);
    return true;
  }
  bool LoadMemory(const void* data, uint32_t size) {
    CsvReader_c reader;
    if (!reader.OpenMemory(data, size, 2)) return false;
    // Cleared only once the bytes have opened as a table, so a refused buffer leaves the old rows
    // in place.
    Clear();
    Read(reader);
    return true;
  }
  const Rec_t* Find(const char* key) { return key ? m_Hash.Get(key) : nullptr; }
  int32_t Count() const { return m_iCount; }
  const char* File() const { return m_pszFile; }

 private:
  void Read(CsvReader_c& reader) {
    char key[256];
    while (reader.NextRow(key, sizeof(key))) {
      // Value-initialised, so every text starts empty and every number 0 before the row's columns
      // are read.
      auto* rec = new Rec_t{};
      // The key is cut to the record's own key size before the insert, so two font rows that agree
      // in their first 31 characters count as the same key and the later one is dropped.
      CopyCut(rec->m_szKey, sizeof(rec->m_szKey), key);
      m_pfnFill(reader, *rec);
      // The first row of a key wins; a row with no free slot on its path goes too.
      if (m_Hash.Insert(rec, rec->m_szKey) == HASH_INSERTED)
        ++m_iCount;
      else
        delete rec;
    }
  }

  // Points at records allocated by Read; an accepted record stays here until Clear deletes it.
  StringHash_T<N, Rec_t, Slots> m_Hash;
  const char* m_pszFile;
  Fill_t m_pfnFill;
  // Rows accepted by the hash, not rows read: duplicates and rows without a free slot are left
  // out.
  int32_t m_iCount = 0;
};

void FillLocalization(CsvReader_c& reader, UILocalizationRec_t& rec) {
  reader.GetString("message", rec.m_szMessage, sizeof(rec.m_szMessage));
}
void FillTooltip(CsvReader_c& reader, UITooltipRec_t& rec) {
  reader.GetString("tooltip", rec.m_szTooltip, sizeof(rec.m_szTooltip));
}
void FillFont(CsvReader_c& reader, UIFontRec_t& rec) {
  reader.GetString("name", rec.m_szName, sizeof(rec.m_szName));
  if (!reader.GetFloat("kerning", &rec.m_fKerning)) rec.m_fKerning = 0.0f;
  if (!reader.GetFloat("linespacing", &rec.m_fLinespacing)) rec.m_fLinespacing = 0.0f;
}

UITable_c<4096, UILocalizationRec_t, NameSlots_e::NAME_HASH> g_Localization("ui_localization.csv",
                                                                            FillLocalization);
// Stepping by 2 means rows can be dropped long before all 128 slots are taken: once 64 keys with
// an even start fill the even slots, the next such key is refused even if the odd slots are empty.
UITable_c<128, UITooltipRec_t, NameSlots_e::NAME_HASH_STEP2> g_Tooltips("ui_tooltips.csv", FillTooltip);
UITable_c<4096, UIFontRec_t, NameSlots_e::NAME_HASH> g_Fonts("fonts.csv", FillFont);

// A reload reads the table again only for the exact (case-sensitive) name of its file.
template <typename Table_t>
void Reload(Table_t& table, const char* file) {
  if (!file || std::strcmp(file, table.File()) != 0) return;
  table.Clear();
  table.Load();
}
// The callback receives only a file name, so each table has its own function to pair that name
// with the table; Reload ignores names that belong to other files.
void OnLocalizationReload(const char* file) { Reload(g_Localization, file); }
void OnTooltipReload(const char* file) { Reload(g_Tooltips, file); }
void OnFontReload(const char* file) { Reload(g_Fonts, file); }

// Indexed by the note's code, so the order is part of the meaning. A new note needs the array size
// and the upper bound in GameNoteKey raised together, and its name must contain an underscore,
// because GameNoteKey uses the result of strchr unchecked.
constexpr const char* kGameNotes[25] = {"GAME_NOTE_OK",
                                        "GAME_NOTE_DISCONNECTED",
                                        "GAME_NOTE_PROFILE_BANNED",
                                        "GAME_NOTE_GAME_CREATE",
                                        "GAME_NOTE_PROFILE_LOAD",
                                        "GAME_NOTE_PROFILE_JOINED",
                                        "GAME_NOTE_ACCOUNT_BANNED",
                                        "GAME_NOTE_ACCOUNT_CREATE",
                                        "GAME_NOTE_ACCOUNT_LOAD",
                                        "GAME_NOTE_ACCOUNT_CONNECTED",
                                        "GAME_NOTE_INVALID_PASSWORD",
                                        "GAME_NOTE_INVALID_EMAIL",
                                        "GAME_NOTE_GAME_EXISTS",
                                        "GAME_NOTE_GAME_NOT_FOUND",
                                        "GAME_NOTE_PLAYERS_LIMIT",
                                        "GAME_NOTE_PLAYER_TYPE",
                                        "GAME_NOTE_PLAYER_LEVEL",
                                        "GAME_NOTE_ACCOUNT_CREATED",
                                        "GAME_NOTE_GAME_CREATED",
                                        "GAME_NOTE_LOGGED_IN",
                                        "GAME_NOTE_PROFILE_SENT",
                                        "GAME_NOTE_PROFILE_SAVED",
                                        "GAME_NOTE_PASSWORD_SENT",
                                        "GAME_NOTE_PASSWORD_CHANGED",
                                        "GAME_NOTE_EMAIL_CHANGED"};
}  // namespace

// May run again without listing the callback twice. A second run does not refresh rows already
// held, since Load does not clear and the older row of a key wins.
void UILocalizationTableInit() {
  CallbackAddOnce(g_FileReloadCallbacks, OnLocalizationReload);
  g_Localization.Load();
}
void UITooltipTableInit() {
  CallbackAddOnce(g_FileReloadCallbacks, OnTooltipReload);
  g_Tooltips.Load();
}
void UIFontTableInit() {
  CallbackAddOnce(g_FileReloadCallbacks, OnFontReload);
  g_Fonts.Load();
}

// Taken off the reload list as well as emptied; otherwise a later change of the file would fill
// the table again.
void UILocalizationTableClear() {
  g_FileReloadCallbacks.Unregister(OnLocalizationReload);
  g_Localization.Clear();
}
void UITooltipTableClear() {
  g_FileReloadCallbacks.Unregister(OnTooltipReload);
  g_Tooltips.Clear();
}
void UIFontTableClear() {
  g_FileReloadCallbacks.Unregister(OnFontReload);
  g_Fonts.Clear();
}

bool UILocalizationTableLoadMemory(const void* data, uint32_t size) {
  return g_Localization.LoadMemory(data, size);
}
bool UITooltipTableLoadMemory(const void* data, uint32_t size) { return g_Tooltips.LoadMemory(data, size); }
bool UIFontTableLoadMemory(const void* data, uint32_t size) { return g_Fonts.LoadMemory(data, size); }

const UILocalizationRec_t* UILocalizationTableFind(const char* key) { return g_Localization.Find(key); }
const UITooltipRec_t* UITooltipTableFind(const char* key) { return g_Tooltips.Find(key); }
const UIFontRec_t* UIFontTableFind(const char* key) {
  // Font keys are held cut to 31 characters.
  char cut[32] = "";
  // The lookup key gets the same cut as the stored one, or a longer name would never match: a
  // 40-character name is stored and searched for by its first 31 characters.
  if (key) CopyCut(cut, sizeof(cut), key);
  return g_Fonts.Find(cut);
}

int32_t UILocalizationTableCount() { return g_Localization.Count(); }
int32_t UITooltipTableCount() { return g_Tooltips.Count(); }
int32_t UIFontTableCount() { return g_Fonts.Count(); }

String256_c GameNoteKey(int32_t code) {
  String256_c key;
  if (code < 0 || code > 24) return key;
  // Steps past the first underscore only: code 10, "GAME_NOTE_INVALID_PASSWORD", leaves
  // "NOTE_INVALID_PASSWORD" and so gives "note_invalid_password".
  const char* name = std::strchr(kGameNotes[code], '_') + 1;
  char lower[256];
  size_t n = 0;
  for (; name[n] && n + 1 < sizeof(lower); ++n)
    lower[n] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[n])));
  lower[n] = 0;
  key = lower;
  return key;
}
