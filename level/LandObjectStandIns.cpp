// LandObjectStandIns.cpp -- the makers and modifiers of the placed-object, building, road-mesh and
// gameplay effects while those families are stand-ins.
#include "core/ConsoleCommand.h"
#include "level/LandEffectHooks.h"
#include "level/LandObjectStandIns.h"

LandEffect_c* LandNewMesh() { return new LandMesh_c; }
LandEffect_c* LandNewMeshSet() { return new LandMeshSet_c; }
LandEffect_c* LandNewAnimMesh() { return new LandAnimMesh_c; }
LandEffect_c* LandNewAnimMeshSet() { return new LandAnimMeshSet_c; }
LandEffect_c* LandNewDirSign() { return new LandDirSign_c; }
LandEffect_c* LandNewAnimDirSign() { return new LandAnimDirSign_c; }
LandEffect_c* LandNewLever() { return new LandLever_c; }

void LandMeshSetScriptTag(LandEffect_c* last, const char* tag) {
  if (auto* mesh = dynamic_cast<LandMeshBase_c*>(last)) mesh->m_szScriptTag = tag;
}

bool LandAnimMeshSetScatter(LandEffect_c* last, float amount) {
  auto* mesh = dynamic_cast<LandAnimMesh_c*>(last);
  if (!mesh) return false;
  mesh->m_bScatter = 1;
  mesh->m_fScatter = amount;
  return true;
}

// Gates and spawn places are buildings of their own kinds; until they are built they place
// nothing.
LandEffect_c* LandNewGate() { return new LandMeshBase_c; }
LandEffect_c* LandNewSpawnPlace() { return new LandMeshBase_c; }
