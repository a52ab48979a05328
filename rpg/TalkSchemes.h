// TalkSchemes.h -- what non-player characters chatter: the talk schemes of "talk_schemes.csv" with
// their contents of "talk_content.csv", grouped by label and map, and the pick of one content for
// a talker, a listener, a label and a map.
//
// A scheme says which talkers and listeners it fits (alignment and gender masks, named characters,
// maps) and under which label the AI's talk behaviours ask for it; a content is a sequence of
// phrases, each a set of filling dialogues of which one is said. The role-playing module loads the
// tables last of its tables (TalkTablesInit) and frees them first (TalkTablesFree). They refer to
// records of the map, character, character-quest and filling-dialogue tables, which outlive them:
// a reload of those (or of the talk tables) rebuilds the talk tables whole.
//
// The tables own every scheme and content. A content handed out by PickTalkScheme stays valid
// until the next free, which every reload runs; each free raises the generation number, so a
// holder that keeps a content across frames keeps it as a TalkContentRef_t and knows when it is
// stale. Main thread only; the pick is not re-entrant and allocates nothing.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"

struct CharacterQuestRecord_t;
struct FillingDialog_t;
struct MapInfo_t;
struct RpgCharacterRecord_t;
class rpgCharacterInfo_c;

constexpr int32_t kTalkPhrases = 32;     // "Phrase1" .. "Phrase32"
constexpr int32_t kTalkPickRoom = 32;    // candidates, and contents, of one pick
constexpr int32_t kTalkMaskWords = 32;   // words read of a mask cell
constexpr int32_t kTalkNameLength = 32;  // names, labels and words: 31 characters and the end

using TalkPhrase_t = GrowArray_T<const FillingDialog_t*, 4>;

struct TalkContent_t {
  TalkPhrase_t m_aPhrases[kTalkPhrases];  // phrase i (from 1) at i - 1; only the first count are used
  int32_t m_iPhraseCount = 0;             // the highest "Phrase%i" whose cell is not empty
  float m_fWeight = 1.0f;                 // "Weight"; kept, the pick does not read it
};

struct TalkScheme_t {
  GrowArray_T<const MapInfo_t*, 4> m_Maps;  // empty: every map
  GrowArray_T<const RpgCharacterRecord_t*, 4> m_TalkerCharacters;
  GrowArray_T<const CharacterQuestRecord_t*, 4> m_TalkerQuestCharacters;
  GrowArray_T<const RpgCharacterRecord_t*, 4> m_ListenerCharacters;
  GrowArray_T<const CharacterQuestRecord_t*, 4> m_ListenerQuestCharacters;
  GrowArray_T<TalkContent_t*, 4> m_Contents;  // owned, in file order
  char m_szName[kTalkNameLength] = "";        // the row key
  char m_szLabel[kTalkNameLength] = "";       // "Label"
  uint32_t m_uTalkerAlignments = ~0u;         // bit (a - 1) mod 32 of each alignment a allowed
  uint32_t m_uTalkerGenders = ~0u;            // bit g of each gender g allowed
  uint32_t m_uListenerAlignments = ~0u;
  uint32_t m_uListenerGenders = ~0u;
};

// Loads the tables, then puts their reload on the table-reload list (once).
void TalkTablesInit();
// Empties the tables and reads both files again.
void TalkTablesLoad();
// Frees every group, scheme and content, raises the generation number and takes the reload off
// the list.
void TalkTablesFree();
// The reload: a name containing "filling_dialogs", or exactly "character_quest.csv",
// "talk_schemes.csv" or "talk_content.csv", rebuilds the tables; any other name does nothing.
void TalkTablesOnReload(const char* fileName);

// One content of the most specific schemes of the label that fit the talker and the listener
// (null: none) on the map (null: none given), drawn on "Common random"; null when none fits, for
// a null talker or label, and before the tables are loaded.
const TalkContent_t* PickTalkScheme(const rpgCharacterInfo_c* talker, const rpgCharacterInfo_c* listener,
                                    const char* label, const MapInfo_t* map);

// Raised by every free: a content taken under another number has been freed.
uint32_t TalkTablesGeneration();

// A content kept with the generation it was taken under.
struct TalkContentRef_t {
  const TalkContent_t* m_pContent = nullptr;
  uint32_t m_uGeneration = 0;

  static TalkContentRef_t Take(const TalkContent_t* content) { return {content, TalkTablesGeneration()}; }
  // The content, or null once the tables it came from were freed.
  const TalkContent_t* Get() const { return m_uGeneration == TalkTablesGeneration() ? m_pContent : nullptr; }
};

// Every scheme kept by the last load, in grouping order (tests and tools walk them).
const GrowArray_T<TalkScheme_t*, 64>& TalkSchemesAll();
// The mask bit of an alignment value: (a - 1) mod 32 ("GOOD" is bit 31).
constexpr uint32_t TalkAlignmentBit(int32_t alignment) {
  return 1u << ((static_cast<uint32_t>(alignment) - 1u) & 31u);
}
