// UITables.h -- the interface's three text tables: localised texts ("ui_localization.csv"),
// tutorial tooltips ("ui_tooltips.csv") and fonts ("fonts.csv"), each keyed by its rows' first
// column (at most 255 characters; a font's key is cut to 31).
//
// The first row of a key wins; a row that finds no free slot on its key's path is dropped. The
// tooltip table has 128 slots and steps by 2, so a key only ever uses the 64 slots of its start's
// parity. Each table is read when the interface module starts and read again when the file of
// exactly its name is reported changed; a missing file is a warning and leaves the table as it
// was. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

struct UILocalizationRec_t {
  char m_szKey[256];
  char m_szMessage[256];
};

struct UITooltipRec_t {
  char m_szKey[256];
  char m_szTooltip[1024];
};

struct UIFontRec_t {
  char m_szKey[32];
  char m_szName[32];
  float m_fKerning;      // 0 when the row has none
  float m_fLinespacing;  // 0 when the row has none
};

// Read the table and list its reload once.
void UILocalizationTableInit();
void UITooltipTableInit();
void UIFontTableInit();
// Empty the table and take its reload off the list.
void UILocalizationTableClear();
void UITooltipTableClear();
void UIFontTableClear();
// Read a table's bytes in place of the table (tests); false when they are no table.
bool UILocalizationTableLoadMemory(const void* data, uint32_t size);
bool UITooltipTableLoadMemory(const void* data, uint32_t size);
bool UIFontTableLoadMemory(const void* data, uint32_t size);
// The row of the key, or null.
const UILocalizationRec_t* UILocalizationTableFind(const char* key);
const UITooltipRec_t* UITooltipTableFind(const char* key);
const UIFontRec_t* UIFontTableFind(const char* key);
// The number of rows held (tests and the console).
int32_t UILocalizationTableCount();
int32_t UITooltipTableCount();
int32_t UIFontTableCount();

// The localisation key of a game note 0..24: its tech name without the first word, in lower case
// ("GAME_NOTE_OK" gives "note_ok"); empty for any other code.
String256_c GameNoteKey(int32_t code);
