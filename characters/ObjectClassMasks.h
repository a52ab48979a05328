// ObjectClassMasks.h -- the masks of scene object classes that movement code tests objects
// against: one bit (1 << class index) per named class and their combinations.
//
// Computed once when the game's misc module starts, after every class is registered; a class
// that does not exist adds no bit. Main thread only.
#pragma once
#include <cstdint>

struct ObjectClassMasks_t {
  uint32_t m_uActor = 0;
  uint32_t m_uContainer = 0;
  uint32_t m_uLever = 0;
  uint32_t m_uMover = 0;
  uint32_t m_uDirSign = 0;
  uint32_t m_uItem = 0;
  uint32_t m_uLandObject = 0;
  uint32_t m_uMesh = 0;
  uint32_t m_uStaticMesh = 0;
  uint32_t m_uScatter = 0;
  uint32_t m_uMeshes = 0;          // mesh | static mesh
  uint32_t m_uStaticGeometry = 0;  // meshes | land object
  uint32_t m_uBlocking = 0;        // meshes | mover | lever | container
  uint32_t m_uSolid = 0;           // static geometry | direction sign | mover | lever | container | actor
};

void ObjectClassMasksCompute();
const ObjectClassMasks_t& ObjectClassMasks();
