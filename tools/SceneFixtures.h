// SceneFixtures.h -- stored scene objects and bit matrices for the tests and the fuzz seeds, and
// the demo's scene category and PVS scripts.
//
// The generator program (MakeSceneFixtures.cpp) and the tests write through this code, which uses
// the engine's own stream writer and bodies. An object fixture is a stream of version
// kSceneFixtureVersion: the registry transfer, a u32 count, then that many scene objects as owning
// pointers. Its lights need the scene class "light" to be registered. A bit-matrix fixture, of the
// same version, is a series of steps: a byte (even: a matrix follows, odd: a bit array), then the
// stored container.
#pragma once
#include <cstdint>
#include <string>

class SceneLight_c;

constexpr uint32_t kSceneFixtureVersion = 0x00010000;

// The lights of the object fixture, each with one reference: two lights sharing a third as their
// own light and a fourth as their owner, every stored field of the first two away from its default.
struct SceneFixtureLights_t {
  SceneLight_c* m_pFirst;
  SceneLight_c* m_pSecond;
  SceneLight_c* m_pShared;
  SceneLight_c* m_pOwner;
};
SceneFixtureLights_t SceneFixtureMakeLights();
// Drops the fixture's references (the shared light goes with its last holder).
void SceneFixtureFreeLights(SceneFixtureLights_t& lights);

// Writes the two first lights of a fixture as an object stream; false on failure.
bool WriteSceneObjectFixture(const std::string& path, const SceneFixtureLights_t& lights);

// Writes a 24 x 5 matrix with a pattern of bits, then a 20-bit array; false on failure.
bool WriteBitMatrixFixture(const std::string& path);

// The demo's scene scripts, written into the folder: the category "props.ctg" and the PVS script
// "tower.pvs" of the tiled demo mesh "tower". False on failure.
bool WriteDemoSceneScripts(const std::string& folder);
