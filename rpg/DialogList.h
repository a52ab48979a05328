// DialogList.h -- the dialogue list: the dialogues of every "dialogs_*.csv" table, each row a name
// (its key, lower case) and an index numbered in one sequence over all the files, by which the
// play message names a dialogue.
//
// DialogListLoad reads the files and registers one reload for them (a change of any "dialogs_"
// table reads them all again, keeping the replaced records alive until DialogListFree). The first
// row of a name wins. Main thread only.
#pragma once
#include <cstdint>

struct DialogListRecord_t {
  int32_t m_iIndex;
  char m_szName[64];
};

// The list's slots: a name past a full list is dropped with a warning.
constexpr int32_t kDialogNames = 4096;

void DialogListLoad();
void DialogListFree();
// The record of the name (cut to 63 characters, lower-cased), or null.
const DialogListRecord_t* DialogListFind(const char* name);
// The records in slot order: the first for null, else the one after the given record.
const DialogListRecord_t* DialogListNext(const DialogListRecord_t* previous);
// Files a record as a row would; false when the name is taken or the list full.
bool DialogNameAdd(int32_t index, const char* name);
// The name of the record with the index, or null (-1 and indexes not in the list).
const char* DialogNameFind(int32_t index);
