// QuestTables.h -- the quest tables the client's quest messages read: quest names
// (quest_names.csv) and descriptions (quest_desc.csv) by index, the notes for the player
// (quest_notes.csv) by index, and the quests' own records (quests.csv) by name with the effect
// they play on a marked place.
//
// The tables are filled by their loader and live until cleared; lookups never fail beyond
// returning null. Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"

struct QuestName_t {
  int32_t m_iIndex;
  String64_c m_szName;
};

struct QuestDescription_t {
  int32_t m_iIndex;
  String256_c m_szText;
};

// A note: "%i" in its text stands for an integer, "%n" for the display name of an item class by
// its record number; its priority (0, 1 or 2) decides how long it shows.
struct QuestNote_t {
  int32_t m_iIndex;
  String64_c m_szName;
  String_T<1024> m_szText;
  int32_t m_iPriority;
};

struct QuestRecord_t {
  String64_c m_szName;
  String64_c m_szEffect;  // empty: none
};

void QuestNameAdd(const QuestName_t& record);
void QuestDescriptionAdd(const QuestDescription_t& record);
void QuestNoteAdd(const QuestNote_t& record);
void QuestRecordAdd(const QuestRecord_t& record);
// The record of the index (the first with it), or null.
const QuestName_t* QuestNameFindByIndex(int32_t index);
const QuestDescription_t* QuestDescriptionFindByIndex(int32_t index);
const QuestNote_t* QuestNoteFindByIndex(int32_t index);
// The record of the name (its first 63 characters), or null.
const QuestRecord_t* QuestRecordFind(const char* name);
const QuestNote_t* QuestNoteFind(const char* name);
void QuestTablesClear();
