// BuildCharacterCommands.cpp -- the building script's characters: a record opened with the
// character's kind, named and given its string, placed by "build_properties" in the building and
// queued at its end for the level's characters to create once every effect has run.
#include <cmath>

#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "level/BuildCharacters.h"
#include "level/BuildCommands.h"
#include "level/LandBuilding.h"
#include "level/LandMesh.h"
#include "level/LevelBuild.h"
#include "scene/Pers.h"

namespace {

BuildCharacterRecord_t g_Character;
bool g_bCharacterOpen = false;

}  // namespace

BuildCharacterRecord_t* BuildOpenCharacter() { return g_bCharacterOpen ? &g_Character : nullptr; }

void BuildCloseCharacter() {
  BuildCharacterRecordInit(&g_Character);
  g_bCharacterOpen = false;
}

BUILD_COMMAND(build_start_character, "s", "adds character") {
  if (!BuildPlaced()) return;
  PersPrefetch(args.GetString(0));
  // A static level makes no characters of its own: nothing is queued.
  if (!g_LevelBuild.m_bStaticOnly) {
    BuildCharacterRecordInit(&g_Character);
    g_Character.m_szName = args.GetString(0);
    g_bCharacterOpen = true;
  }
  g_LandBuild.m_pObject = nullptr;
  g_LandBuild.m_pZone = nullptr;
}

// One draw of the gameplay generator; the character stays as it is.
BUILD_COMMAND(build_miniboss_chance, "n", "tries to make a miniboss from current tessel object") {
  if (BuildNotMeasuring()) RandomLcgFloatRange(g_LandRpgRandom.State(), 0.0f, 1.0f);
}

BUILD_COMMAND(build_character_string, "s", "sets character string") {
  if (BuildPlaced() && g_bCharacterOpen) g_Character.m_szString = args.GetString(0);
}

BUILD_COMMAND(build_character_name, "s", "sets character special name") {
  if (BuildPlaced() && g_bCharacterOpen) g_Character.m_szSpecialName = args.GetString(0);
}

// The record goes to the queue as it stands, in shadow unless the building's meshes keep their
// objects unmarked; an end without a record only clears.
BUILD_COMMAND(build_end_character, "", "finishes character creation") {
  if (!BuildPlaced()) return;
  if (g_bCharacterOpen && !g_LevelBuild.m_bStaticOnly) {
    const LandBuildingEffect_c* building = g_LandBuild.m_pBuilding;
    g_Character.m_bShadow = !(building && (building->GetMeshFlags() & kLandMeshKeepUnmarked)) ? 1 : 0;
    BuildCharacterListPush(g_Character);
  }
  BuildCloseCharacter();
  g_LandBuild.m_pObject = nullptr;
  g_LandBuild.m_uObjectFlags = 0;
}

void BuildCharacterCommandsAdd(BuildCommandSet_t& set) {
  BUILD_ADD(set, build_start_character);
  BUILD_ADD(set, build_miniboss_chance);
  BUILD_ADD(set, build_character_string);
  BUILD_ADD(set, build_character_name);
  BUILD_ADD(set, build_end_character);
}
