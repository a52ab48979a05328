// ProfileFiles.h -- player profile files as the profile list reads them, for tests and fuzz seeds.
#pragma once
#include <cstdint>
#include <vector>

// Writes a profile stream of version 1.0: the kind, then the chunk "GameDataProfile" with the two
// texts, the two values, the count and count entries of 40 bytes (entry i's value i + 1, its flag
// i odd). False when the file cannot be written.
bool WriteProfileFile(const char* path, uint32_t kind, const char* name, const char* second, uint32_t value1,
                      uint32_t value2, uint32_t entries);
// The same stream's bytes.
std::vector<uint8_t> ProfileFileBytes(uint32_t kind, const char* name, const char* second, uint32_t value1,
                                      uint32_t value2, uint32_t entries);
// Writes the seeds of the profile fuzz targets into the folder's "ProfileReader" and "RawProfile"
// subfolders.
bool WriteProfileSeeds(const char* folder);
