// FillingDialogs.h -- the filling dialogues: the short lines characters speak between quests,
// from every "filling_dialogs*.csv" table, each row a name (its key, lower case), a text and an
// index numbered from 0 across all the files.
//
// FillingDialogsLoad reads the tables and registers the reload of "filling_dialogs.csv" once; the
// first row of a name wins. A reload keeps the records it replaces alive until FillingDialogsFree.
// Main thread only.
#pragma once
#include <cstdint>

struct FillingDialog_t {
  char m_szName[64];  // the row key, lower case
  char* m_pszText;    // "Text", in its own block of its length plus one
  int32_t m_iIndex;   // from 0 over every filling file, in reading order
};

void FillingDialogsLoad();
// Frees every record and takes the reload off the list.
void FillingDialogsFree();
// The record of the name as given (the caller lower-cases it), or null.
const FillingDialog_t* FindFillingDialog(const char* name);
// The name of the record with the index, or null; the play message names dialogues by index.
const char* FillingDialogFind(int32_t index);
// Files a record of the index and name with an empty text; false when the name is taken.
bool FillingDialogAdd(int32_t index, const char* name);
