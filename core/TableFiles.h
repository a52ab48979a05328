// TableFiles.h -- the table files of the file table whose names begin with a prefix: the rules
// tables split over several files ("dialogs_*.csv", "filling_dialogs*.csv") are read through this.
#pragma once
#include <string>
#include <vector>

// The names (lower case, as the file table keys them) of every known file that begins with the
// prefix and ends in ".csv", sorted, so that the files are read, and their rows numbered, in the
// same order on every run.
std::vector<std::string> TableFilesWithPrefix(const char* prefix);

// Whether the name begins with the prefix and ends in ".csv" (case ignored).
bool IsTableFileWithPrefix(const char* name, const char* prefix);
