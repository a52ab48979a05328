// GamePadFiles.h -- key-binding files written through the bindings' own "game_pad" writer: the
// seeds of the bindings fuzz target.
#pragma once
#include <string>

struct GamePadTable_t;

// The "game_pad" block of the table; empty when it cannot be written.
std::string GamePadText(const GamePadTable_t* table);
// The seeds: every action on a key, the eight mouse buttons, and a table with nothing bound.
bool WriteGamePadSeeds(const std::string& folder);
