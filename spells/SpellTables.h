// SpellTables.h -- the names the spell tables write pages, states, targets, icons and animations
// with; the time-of-day states of the pages with the coefficients of each state; and the one
// reader of "spells.csv" every spell record reads its row from.
//
// The rules module's start opens the reader and loads "spellscoef.csv" and "spellstates.csv"
// before either side builds its spell table; its shutdown closes the reader. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

class CsvReader_c;

constexpr int32_t kSpellStates = 5;
constexpr int32_t kTimesOfDay = 6;

enum SpellState_t : int32_t {
  SPELL_STATE_USUAL = 0,
  SPELL_STATE_SLEEPY = 1,
  SPELL_STATE_POWER = 2,
  SPELL_STATE_ANTITIME = 3,
  SPELL_STATE_CONVERSION = 4,
};

// The page of "MAGIC_" and the text, upper-cased (cut to 255 characters). Fatal for an empty text,
// "StrToSpellPage : invalid orientation [%s]", and for any other name, "StrToSpellPage : invalid
// state [%s]", each with the text passed in.
int32_t StrToSpellPage(const char* text);
// "MAGIC_SKILL" ... "MAGIC_UNOFFICIAL"; empty outside 0..15.
const char* SpellPageName(int32_t page);
// The school label a spell record of the page is filed under: "Skills", "Water", ... "Crown's skills"
// for page 10 ... "Unofficial"; empty outside 0..15.
const char* SpellPageLabel(int32_t page);
// The same with "SPELL_STATE_" and "StrToSpellState".
int32_t StrToSpellState(const char* text);
// "RPG_" and the text upper-cased, a RpgTargetKind_t (rpg/rpgCharacterInfo.h); fatal for any other name:
// "rpgStrToTarget: Invalid spell's target: %s".
int32_t rpgStrToTarget(const char* text);
// Trimmed and upper-cased: "POISON" 0, "BLEEDING" 1, "FREEZE" 2, "STUN" 3, "DRAIN" 4; fatal for
// any other name: "rpgAttachIconFromString: Invalid spell's target: %s".
int32_t rpgAttachIconFromString(const char* text);
// Trimmed and upper-cased: "ATTACK" 0, "ANIM_CAST" 1, "COLLAPSE" 2, "STRIKE" 3, "PENTAGRAM" 4,
// anything else -1.
int32_t rpgCastAnimationFromString(const char* text);
// Trimmed and upper-cased: "BLESSING" 0 ... "SUMMON" 8, anything else -1.
int32_t rpgAltAnimationFromString(const char* text);
// "night", "dawn", "morning", "day", "sunset", "evening" for 0..5; empty for another time.
String256_c TimeOfDayColumnName(int32_t timeOfDay);

// Every page usual at every time, every coefficient 1.0, then SpellCoefLoad and SpellStatesLoad.
void SpellStateTablesInit();
// Reads "spellscoef.csv" (a row per state: "mana" and "effect", each 1.0 when absent); false,
// the coefficients kept, without the table.
bool SpellCoefLoad(const char* name = "spellscoef.csv");
// Reads "spellstates.csv" (a row per page: its state at each time of day, its "lit_name"); false,
// the states kept, without the table.
bool SpellStatesLoad(const char* name = "spellstates.csv");
// The state of the page at the time, 0 outside 0..15 and 0..5.
int32_t SpellPageState(int32_t page, int32_t timeOfDay);
// The coefficients of the state; 1.0 outside 0..4.
float SpellStateManaCoef(int32_t state);
float SpellStateEffectCoef(int32_t state);
// The page's "lit_name"; empty outside 0..15.
const char* SpellPageLitName(int32_t page);

// Opens "spells.csv" when it is not open yet and makes the state tables the first time.
void SpellTablesOpen();
void SpellTableClose();
// Opens the open "spells.csv" again, so that its reader scans the file's bytes as they are now
// (after the file was reloaded its old bytes are gone); the state tables stay. Nothing while it is
// closed. False when the file no longer opens (the reader is then closed).
bool SpellTableReopen();
// Null while closed or when the file did not open; the scope's reader while one lives.
CsvReader_c* SpellTableReader();

// While it lives, the spell records read from the reader given (null: from no table) in place of
// the open spells.csv: the registry builds its information objects, whose constructors take no
// table, from the table it was handed. Scopes nest.
class SpellTableReaderScope_c {
 public:
  explicit SpellTableReaderScope_c(CsvReader_c* reader);
  ~SpellTableReaderScope_c();
  SpellTableReaderScope_c(const SpellTableReaderScope_c&) = delete;
  SpellTableReaderScope_c& operator=(const SpellTableReaderScope_c&) = delete;

 private:
  bool m_bWasReplaced;
  CsvReader_c* m_pWasReplacing;
};
