// SpellRegistry.h -- the spells the game knows, registered into the spell table by page and
// index, each with its values from "spells.csv".
//
// The schools' own spell types are still to come: each known spell is a base spell type with its
// information (kind, tech name, flags, page and index) and its spells.csv record. Registration owns the
// types until SpellDestroyAll. Main thread only.
#pragma once

// The reader the spells read from is SpellTableReader.
#include "spells/SpellTables.h"

class CsvReader_c;

// Empties the spell table and registers every known spell at its page and index, reading each
// one's row by its tech name from the table (a spell without a row, or without a table, keeps the
// defaults); the number registered.
int SpellRegisterAll(CsvReader_c* table);
// The table is emptied and the registered spells deleted.
void SpellDestroyAll();
