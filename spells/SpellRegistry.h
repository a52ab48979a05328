// SpellRegistry.h -- the spells of the pages' tables, registered into the spell table by page and
// index, each with its values from "spells.csv".
//
// The schools' own spell types are still to come: each spell is a base spell type over an object of
// its own information class (spells/SpellInfoClasses.h), built page after page in the order of
// registration. Registration owns the types until SpellDestroyAll. Main thread only.
#pragma once

// The reader the spells read from is SpellTableReader.
#include "spells/SpellTables.h"

class CsvReader_c;

// Empties the spell table and registers every spell of the tables at its page and index, reading each
// one's row by its tech name from the table (a spell without a row, or without a table, keeps the
// defaults); the number of spells built, filed in the table or not (one whose place lies past the
// table's 32 a page is kept outside it).
int SpellRegisterAll(CsvReader_c* table);
// The table is emptied and the registered spells deleted.
void SpellDestroyAll();
