// MeshObjectFixtures.h -- stored mesh objects, animated meshes and instanced meshes for the fuzz
// seeds, and the media they name.
//
// An object fixture is a stream of version kMeshObjectFixtureVersion: the registry transfer, a u32
// count, then that many scene objects as owning pointers. The generator program
// (MakeMeshObjectFixtures.cpp) and the fuzz target start the mesh system and the classes through
// MeshObjectFixturesStart, which also writes the media into a folder and enters it into the file
// table: the mesh "crate.msh" (an attach point at its top), the skinned "figure.msh" with its walk
// "walk.bca", the instanced "bush.msh" and the collision mesh "rock.cms".
#pragma once
#include <cstdint>
#include <string>

constexpr uint32_t kMeshObjectFixtureVersion = 0x00010000;

// Readies what mesh objects need without a device (material kinds, vertex formats, the part table,
// the instance pools), registers the classes "mesh", "staticmesh", "instancedmesh" and "light" in
// the empty class registry, and writes the media into the folder. Once per process; false on
// failure.
bool MeshObjectFixturesStart(const std::string& mediaFolder);

// The classes of the client's decorations, "scatter" and "hx_dirsign", each once, after the ones
// MeshObjectFixturesStart registers.
void MeshObjectFixturesAddDecorationClasses();

// Writes the fixtures into the folder: a crate holding a lid that holds a figure, with a collision
// mesh; a walking figure; three bushes as one instanced mesh; all three in one stream; and a
// building's decorations (a walking animated mesh faded half way and out of view, a scatter and a
// direction sign). False on failure.
bool WriteMeshObjectFixtures(const std::string& folder);
