// MotionObjectFixtures.h -- stored gravity objects, scatters and rigid bodies for the fuzz seeds.
//
// A fixture is a stream of version kMotionObjectFixtureVersion: the registry transfer, a u32
// count, then that many scene objects as owning pointers. The generator program
// (MakeMotionObjectFixtures.cpp) and the fuzz target start through MotionObjectFixturesStart,
// which starts the mesh-object fixtures' media and classes and adds the classes "gravitymesh",
// "motionobject" and "scatter" and the pools of gravity objects and rigid bodies.
#pragma once
#include <cstdint>
#include <string>

constexpr uint32_t kMotionObjectFixtureVersion = 0x00010000;

// Once per process; false on failure.
bool MotionObjectFixturesStart(const std::string& mediaFolder);

// Writes the fixtures into the folder: a falling crate, a frozen one at rest, a walking scatter
// of the figure, a box and a sphere body, and all of them in one stream. False on failure.
bool WriteMotionObjectFixtures(const std::string& folder);
