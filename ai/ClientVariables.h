// ClientVariables.h -- the client's named floats that brain scripts read and the server keeps with
// the game.
//
// One open-addressing table of 128 slots (a name's NameHash & 127 first, probe step 117, at most
// 85 probes). A record holds its name, cut to 31 characters, and its value; the table keys each
// slot by its record's name. Main thread only.
#pragma once
#include <cstdint>

#include "core/HashTable.h"
#include "core/String.h"

struct ClientVariable_t {
  String_T<32> m_szName;
  float m_fValue;
};

using ClientVariableTable_t = StringHash_T<128, ClientVariable_t, NameSlots_e::NAME_HASH>;

// Empties the table and sets its mask and probe limit; run once at program start. The table.
ClientVariableTable_t* ClientVariablesInit();
// Empties the table.
void ClientVariablesClear();
// Sets the named variable, or creates it with the value; false when its probe path is full.
bool ClientVariableSet(const char* name, float value);
// The named variable, or null.
const ClientVariable_t* ClientVariableFind(const char* name);
// The table, for walking its records in slot order (First, Next).
ClientVariableTable_t* ClientVariables();
// The record of the next filled slot after the given record's (from the first slot for null),
// or null after the last.
const ClientVariable_t* ClientVariableNext(const ClientVariable_t* previous);
