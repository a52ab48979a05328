// LandObjectStandIns.cpp -- the makers and modifiers of the placed-object, building, road-mesh and
// gameplay effects while those families are stand-ins.
#include "core/ConsoleCommand.h"
#include "level/LandEffectHooks.h"
#include "level/LandObjectStandIns.h"

LandGameCharacter_c* g_pLastLandGameCharacter = nullptr;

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

void LandBuildingContentsInstantiate() {}

LandEffect_c* LandNewPlaceTag() { return new LandPlaceTag_c; }
LandEffect_c* LandNewGameItem() { return new LandGameItem_c; }
LandEffect_c* LandNewGameCharacter() {
  auto* character = new LandGameCharacter_c;
  g_pLastLandGameCharacter = character;
  return character;
}
LandEffect_c* LandNewGameZone() { return new LandGameZone_c; }
LandEffect_c* LandNewGameCharacterGenerator() { return new LandGameCharacterGenerator_c; }
LandEffect_c* LandNewGameContainer() { return new LandGameContainer_c; }
LandEffect_c* LandNewGameCamera() { return new LandCameraView_c; }

void LandGameCharacterSetAngle(LandEffect_c* last, float base, float spread) {
  if (auto* character = dynamic_cast<LandGameCharacter_c*>(last)) {
    character->m_fAngle = base;
    character->m_fAngleSpread = spread;
  }
}

void LandGameCharacterSetScale(LandEffect_c* last, float base, float spread) {
  if (auto* character = dynamic_cast<LandGameCharacter_c*>(last)) {
    character->m_fScale = base;
    character->m_fScaleSpread = spread;
  }
}

void LandGameCharacterSetName(const char* name) {
  if (g_pLastLandGameCharacter) g_pLastLandGameCharacter->m_szName = name;
}

void LandGameCharacterSetParam(const char* param) {
  if (g_pLastLandGameCharacter) g_pLastLandGameCharacter->m_szParam = param;
}

void LandGeneratorSetPeriod(LandEffect_c* last, float minimum, float maximum) {
  if (auto* generator = dynamic_cast<LandGameCharacterGenerator_c*>(last)) {
    generator->m_fPeriodMin = minimum;
    generator->m_fPeriodMax = maximum;
    if (minimum != maximum) generator->m_bTimeSmooth = true;
  }
}

void LandGeneratorSetRespawn(LandEffect_c* last, int32_t count) {
  if (auto* generator = dynamic_cast<LandGameCharacterGenerator_c*>(last)) {
    generator->m_bRespawn = true;
    generator->m_iRespawn = count;
  }
}

void LandGeneratorSetUseZone(LandEffect_c* last, bool useZone) {
  if (auto* generator = dynamic_cast<LandGameCharacterGenerator_c*>(last)) generator->m_bUseZone = useZone;
}

void LandGeneratorSetStopEvent(LandEffect_c* last, const char* event) {
  if (auto* generator = dynamic_cast<LandGameCharacterGenerator_c*>(last)) generator->m_szStopEvent = event;
}

void LandGeneratorSetTimeSmooth(LandEffect_c* last, bool on, float first, float second) {
  if (auto* generator = dynamic_cast<LandGameCharacterGenerator_c*>(last)) {
    generator->m_bTimeSmooth = on;
    generator->m_afTimeSmooth[0] = first;
    generator->m_afTimeSmooth[1] = second;
  }
}
