// PlaceTagTableFiles.h -- place-tag tables written through the table's own writer: the seeds of the
// table reader's fuzz target, sound ones and damaged ones.
#pragma once
#include <string>

// Writes the seeds into the folder (tests/corpus/PlaceTagTable holds them); false when one fails.
bool WritePlaceTagTableSeeds(const std::string& folder);
