// SpellRegistry.h -- the registration of the client's spell types: one page function per school,
// each building every spell of its page (its information object from "spells.csv", then its client
// type, spells/SpellTypes.h) and filing the type at the place the information names.
//
// The table owns the types and their information from SpellRegisterAll to SpellDestroyAll. Main
// thread only.
#pragma once
#include <cstdint>

// The reader the spells read from is SpellTableReader.
#include "spells/SpellTables.h"

class CsvReader_c;

// Installs the client table's information getter (SpellGetInfo), empties the table and runs the
// sixteen page functions in this order: air, cat, bear, fighter, perks, wolf, earth, fire, crow,
// steampunk, skills, Tel, water, unofficial, weapon, victor. Each spell reads its row by tech name
// from the table handed in (a spell without a row, or without a table, keeps the defaults); its
// type and its information are registered with the serializer as objects outside the stream, so
// that saved references to them resolve. A spell whose place is taken, or lies outside the table,
// is a fatal error that names the place and both tech names. The number of spells filed.
int SpellRegisterAll(CsvReader_c* table);
// Every filed type leaves the serializer and is deleted with its information; the table is empty.
void SpellDestroyAll();

// The page functions, each filing the spells of its page; SpellRegisterAll runs them.
void SpellRegisterSkills();
void SpellRegisterWater();
void SpellRegisterAir();
void SpellRegisterEarth();
void SpellRegisterFire();
void SpellRegisterWeapon();
void SpellRegisterSteampunk();
void SpellRegisterCat();
void SpellRegisterBear();
void SpellRegisterWolf();
void SpellRegisterCrow();
void SpellRegisterFighter();
void SpellRegisterPerks();
void SpellRegisterTel();
void SpellRegisterVictor();
void SpellRegisterUnofficial();
