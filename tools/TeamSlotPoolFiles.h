// TeamSlotPoolFiles.h -- saved team slot pools written through the pool's own writer: the seeds of
// the pool reader's fuzz target, sound ones and damaged ones.
#pragma once
#include <string>

// Writes the seeds into the folder (tests/corpus/TeamSlotPool holds them); false when one fails.
bool WriteTeamSlotPoolSeeds(const std::string& folder);
