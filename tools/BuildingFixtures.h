// BuildingFixtures.h -- buildings for the tests and the building reader's fuzz seeds: zones with
// camera rails, written and read through the building's own stored form.
//
// A building file is a stream of version kBuildingStreamVersion: the registry transfer, then the
// building as an owning pointer. A fixture building needs the scene class "building" (index 14,
// its place in the game's registration).
#pragma once
#include <cstdint>
#include <string>

class TesselBuildingInfo_c;

constexpr uint32_t kBuildingStreamVersion = 0x00010000;

// Makes the class "building" in the scene registry where its slot is empty.
void BuildingFixtureRegisterClass();
// A placed building of zones, each with rails segments in its camera rail; the caller holds its
// one reference.
TesselBuildingInfo_c* BuildingFixtureBuild(int zones, int rails);
// Writes the building file; false on failure.
bool BuildingFixtureWrite(const std::string& path, TesselBuildingInfo_c* building);
// Reads a building file; null when the stream failed (nothing is left behind then).
TesselBuildingInfo_c* BuildingFixtureRead(const std::string& path);
// The fuzz target's seeds into the folder; false on failure.
bool BuildingFixtureWriteSeeds(const std::string& folder);
