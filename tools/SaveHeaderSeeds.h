// SaveHeaderSeeds.h -- seed inputs of the save header reader's fuzz target, written by the game
// server's own header writer: a header with a thumbnail, one with a whole party of 8, one whose
// eighth record holds a ninth member, and one of 255-letter names.
#pragma once
#include <string>

// Writes the seeds into the folder's "SaveHeader" subfolder; false on failure.
bool WriteSaveHeaderSeeds(const std::string& folder);
