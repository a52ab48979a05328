// LandEffectHooks.h -- what the level commands and the generation driver need of each family of
// land effects: a maker per creating command (a new effect with its defaults and default pass; the
// command sets it up and appends it), the modifiers that reach the last effect of a family, and the
// family-wide steps the driver and "landscape_main" call.
//
// Each family's own files define its functions. A family not built yet has a stand-in that makes an
// effect of its class that does nothing (level/LandObjectStandIns.cpp and the like); building the
// family replaces the stand-in definitions with the real ones. Main thread only.
#pragma once
#include <cstdint>

class ConArgs_c;
class LandEffect_c;

using LandEffectMaker_t = LandEffect_c* (*)();

// Origins and regions.
LandEffect_c* LandNewOrigin();
LandEffect_c* LandNewRegion();
// "landscape_origin_group" and "landscape_origin_radius" on the last effect when it is an origin.
void LandOriginSetGroup(LandEffect_c* last, int32_t group);
void LandOriginSetRadius(LandEffect_c* last, float radius);
// "landscape_main": the origin groups emptied, before the new world is made.
void LandOriginGroupsClear();
// "landscape_main", once the new world is made: the current region record takes the world, the
// origin slot size and the map size (LandWorldRecord).
void LandRegionStateReset();

// Height shapes.
LandEffect_c* LandNewHeightRandom();
LandEffect_c* LandNewHeightPerlin();
LandEffect_c* LandNewHeightFlatness();
LandEffect_c* LandNewHeightSnake();
LandEffect_c* LandNewHeightWave();
LandEffect_c* LandNewHeightHill();
LandEffect_c* LandNewHeightBlur();
LandEffect_c* LandNewHeightSpline();
LandEffect_c* LandNewHeightMap();
LandEffect_c* LandNewHeightRoad();
LandEffect_c* LandNewHeightRoadBlend();

// Materials.
LandEffect_c* LandNewMaterialRandom();
LandEffect_c* LandNewMaterialPerlin();
LandEffect_c* LandNewMaterialNormal();
LandEffect_c* LandNewMaterialCave();
LandEffect_c* LandNewMaterialRoad();
LandEffect_c* LandNewMaterialRoadPerlin();
// "landscape_material_set": the material base the next material effects take.
void LandMaterialSetCurrent(const ConArgs_c& args);
// The materials registered for the landscape forgotten (a level reset, the module's stop).
void LandMaterialListClear();

// Roads and routes.
LandEffect_c* LandNewRoadLink();
LandEffect_c* LandNewRoadPoint();
// The modifiers of the last road link and road point set up; nothing without one.
void LandRoadLinkSetEdge(float edge);
void LandRoadLinkSetNoCollision(bool noCollision);
void LandRoadPointAddRoute(int32_t route);
// "landscape_road_land_region" on the last effect when it has the road-coverage part.
void LandEffectSetRoadRegion(LandEffect_c* last, bool landRegion);
// Pass 7: the links joined into the road network and the road cells marked.
void LandRoadNetworkFinish();
// The road network of the last map forgotten ("landscape_main", the module's start and stop).
void LandRoadNetworkReset();
// Appends an empty route of that name ("landscape_main_route").
void LandRouteAddNamed(const char* name);
// Empties the route table ("landscape_main", the module's start and stop).
void LandRouteTableClear();

// Placed meshes, animated meshes, signs, levers and gravity objects.
LandEffect_c* LandNewMesh();
LandEffect_c* LandNewMeshSet();
LandEffect_c* LandNewAnimMesh();
LandEffect_c* LandNewAnimMeshSet();
LandEffect_c* LandNewDirSign();
LandEffect_c* LandNewAnimDirSign();
LandEffect_c* LandNewLever();
LandEffect_c* LandNewGravityObject();
LandEffect_c* LandNewGravityObjectSet();
// "landscape_mesh_script_tag" on the last effect when it is a placed mesh.
void LandMeshSetScriptTag(LandEffect_c* last, const char* tag);
// "landscape_animmesh_scatter": false when the last effect is no animated mesh.
bool LandAnimMeshSetScatter(LandEffect_c* last, float amount);

// Buildings, walls, gates, portals and spawn places.
LandEffect_c* LandNewBuilding();
LandEffect_c* LandNewBuildingSet();
LandEffect_c* LandNewWall();
LandEffect_c* LandNewGate();
LandEffect_c* LandNewPortal();
LandEffect_c* LandNewSpawnPlace();
// The building modifiers of the last effect; nothing when it is not of the class each names.
void LandBuildingSetFlags(LandEffect_c* last, int32_t flags);
void LandBuildingSetPlaceTagPrefix(LandEffect_c* last, const char* prefix);
void LandBuildingSetScriptTag(LandEffect_c* last, const char* tag);
void LandBuildingSetSetFlags(LandEffect_c* last, int32_t flags);
// Every effect with building records applies them (the driver, from pass 6 on); the records go.
void LandBuildingApplyRecords(LandEffect_c* effect);
// After the passes: the contents the building scripts queued are placed.
void LandBuildingContentsInstantiate();

// Road meshes.
LandEffect_c* LandNewRoadMeshSimple();
LandEffect_c* LandNewRoadMeshSet();
LandEffect_c* LandNewRoadMesh();
LandEffect_c* LandNewRoadMeshBorder();
// Pass 7: the road meshes a road-mesh set asked for built, once.
void LandRoadMeshesBuildPending();

// Gameplay objects.
LandEffect_c* LandNewPlaceTag();
LandEffect_c* LandNewGameItem();
LandEffect_c* LandNewGameCharacter();
LandEffect_c* LandNewGameZone();
LandEffect_c* LandNewGameCharacterGenerator();
LandEffect_c* LandNewGameContainer();
LandEffect_c* LandNewGameCamera();
// The character modifiers (on g_pLastLandGameCharacter or the last effect, as each says).
void LandGameCharacterSetAngle(LandEffect_c* last, float base, float spread);
void LandGameCharacterSetScale(LandEffect_c* last, float base, float spread);
void LandGameCharacterSetName(const char* name);
void LandGameCharacterSetParam(const char* param);
// The generator modifiers of the last effect when it is a character generator.
void LandGeneratorSetPeriod(LandEffect_c* last, float minimum, float maximum);
void LandGeneratorSetRespawn(LandEffect_c* last, int32_t count);
void LandGeneratorSetUseZone(LandEffect_c* last, bool useZone);
void LandGeneratorSetStopEvent(LandEffect_c* last, const char* event);
void LandGeneratorSetTimeSmooth(LandEffect_c* last, bool on, float first, float second);
