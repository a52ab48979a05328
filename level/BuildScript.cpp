// BuildScript.cpp -- the building script's own commands (bounding box, ceiling, position search,
// object properties and flags, the roof links of zones, the commands without effect) and the
// registrar of all 80 commands in their table order.
#include <cmath>
#include <cstring>

#include "HXParticles/SceneParticleSystem.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "characters/NavGrid.h"
#include "characters/ObjectIdTables.h"
#include "core/CurrentWorld.h"
#include "core/MatrixMath.h"
#include "core/Report.h"
#include "level/BuildCharacters.h"
#include "level/BuildCommands.h"
#include "level/LandBuilding.h"
#include "level/LevelBuild.h"
#include "level/LevelLandGrid.h"
#include "net/GameClient.h"
#include "net/GameNetWorldObjectMessages.h"
#include "objects/hxContainer.h"
#include "objects/hxMover.h"
#include "scene/MeshInstance.h"
#include "scene/SceneLightWorld.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneWorld.h"

// The match is exact, including case, and the first hit wins. Null means no command of that name,
// which the registrar treats as fatal.
ConsoleCommand_c* BuildCommandSet_t::Find(const char* name) const {
  for (int i = 0; i < m_iCount; ++i)
    if (std::strcmp(m_apCommands[i]->GetName(), name) == 0) return m_apCommands[i];
  return nullptr;
}

// Enough for commands that prepare a building before its position is known, such as zones and the
// ceiling.
bool BuildNotMeasuring() { return !g_LandBuild.m_bBoundsOnly; }
// Commands that spawn objects or touch the ground need this stricter test: it fails in a
// bounds-only pass, before build_find_position and after a search that found no place, so the rest
// of such a script runs through without effect.
bool BuildPlaced() { return g_LandBuild.m_bPlaced && !g_LandBuild.m_bBoundsOnly; }

// Only arguments of the number kind are tested; strings pass, and so does an empty list. Callers
// check before they change any state, so one bad number drops the whole command. The warning
// counts from 1: a bad args index 2 is reported as argument 3.
bool BuildFiniteArguments(const ConArgs_c& args, const char* command) {
  for (int i = 0; i < args.Count(); ++i)
    if (args.GetKind(i) == CONARG_NUMBER && !std::isfinite(args.GetFloat(i))) {
      Warning("Landscape error: argument %d of %s is not a finite number", i + 1, command);
      return false;
    }
  return true;
}

const char* BuildScriptName() {
  return g_LandBuild.m_pBuilding ? g_LandBuild.m_pBuilding->GetScriptName() : "";
}

// The mark is either set or cleared, so whatever value the object came with doesn't survive.
// Without a building the mark is set.
void BuildObjectInherit(SceneObject_c* object) {
  const LandBuildingEffect_c* building = g_LandBuild.m_pBuilding;
  if (building && (building->GetMeshFlags() & kLandMeshKeepUnmarked))
    object->m_uFlags &= ~kLandMeshObjectMark;
  else
    object->m_uFlags |= kLandMeshObjectMark;
}

void BuildSend(const void* record) {
  // Records are dropped without a warning in a static-only build or when there is no client, so
  // callers needn't test for either.
  if (g_LevelBuild.m_bStaticOnly || !g_pGameClient) return;
  g_pGameClient->SendMessage(record);
}

namespace {

// Whether the object is the main building of the building it belongs to.
bool IsMainBuilding(const SceneObject_c* object) {
  // True only if both links agree, the object's to the building and the building's to the object;
  // build_main_building sets the two together.
  const TesselBuildingInfo_c* building = GetObjectBuilding(object);
  return building && building->GetMainBuilding() == object;
}

// Whether a zone of the building fades the object as its roof.
bool IsFadeMesh(const SceneObject_c* object) {
  // Depends on build_start_mesh having stored the mesh in its zone, which happens right after the
  // spawn and so before build_properties asks.
  if (!g_LandBuild.m_pInfo) return false;
  for (const BoxZone_t* zone = g_LandBuild.m_pInfo->GetZones(); zone; zone = zone->m_pNext)
    if (zone->m_pRoofFadeMesh == object) return true;
  return false;
}

// The grid's current layer is global state. It is saved and put back around the call, so work on
// another layer goes on where it was.
void NavAdd(const ColMesh_t* mesh, const D3DXMATRIX& world, float low, float high, uint32_t mode) {
  const int32_t layer = NavGridGetLayer();
  NavGridSetLayer(0);
  NavGridAddMesh(mesh, world, low, high, mode);
  NavGridSetLayer(layer);
}

// The static mesh in navigation layer 0: a sunk building marks its floor and, unless the pass mark
// is off, what stands above it; any other marks what stands up to 2.5 above.
void AddToNavigation(SceneStaticMesh_c* mesh, const D3DXMATRIX& world) {
  const ColMesh_t* collision = mesh->GetCollisionMesh();
  // Without a collision mesh there is no shape to mark, and the object leaves the grid untouched.
  if (!collision) return;
  const uint32_t meshFlags = g_LandBuild.m_pBuilding ? g_LandBuild.m_pBuilding->GetMeshFlags() : 0;
  const uint32_t dropMethod = g_LandBuild.m_pBuilding ? g_LandBuild.m_pBuilding->GetDropMethod() : 0;
  // Either the building's mesh flags or bit 2 of build_objectflag is enough to switch the pass
  // mark off.
  const bool noPassMark = (meshFlags & kLandMeshNavVariant) || (g_LandBuild.m_uObjectFlags & 2);
  if (dropMethod == LAND_DROP_SINK) {
    // With no object flags a sunk building makes two calls, with modes 0x102 and 0x200. Object
    // flag 4 changes the first mode to 2, and flag 2 leaves out the second call.
    NavAdd(collision, world, 0.4f, 0.0f, 2u + ((g_LandBuild.m_uObjectFlags & 4) ? 0u : 0x100u));
    if (!noPassMark) NavAdd(collision, world, 0.4f, 2.5f, 0x200u);
  } else {
    NavAdd(collision, world, 0.4f, 2.5f, 2u + (noPassMark ? 0u : 0x200u));
  }
}

// The flags go together with the object. If they stayed, a mesh whose script has no
// build_objectflag would inherit the last one's, and a left-over bit 1 would keep it out of the
// land grid. The object itself isn't deleted.
void CloseBlock() {
  g_LandBuild.m_pObject = nullptr;
  g_LandBuild.m_uObjectFlags = 0;
}

// The open zone is given up: one the building never took is freed.
void DropZone() {
  // Once m_bZoneAdded is set the building owns the zone and only the pointer is let go. Both
  // fields are reset afterwards, so a second call finds nothing to delete.
  if (g_LandBuild.m_pZone && !g_LandBuild.m_bZoneAdded) delete g_LandBuild.m_pZone;
  g_LandBuild.m_pZone = nullptr;
  g_LandBuild.m_bZoneAdded = false;
}

}  // namespace

// Starts a new building and clears what the last one left behind. It doesn't test
// BuildNotMeasuring, so the box is also taken in a bounds-only pass.
BUILD_COMMAND(build_global_boundingbox, "nnnnnn", "build global bounding box") {
  if (!BuildFiniteArguments(args, "build_global_boundingbox")) return;
  g_LandBuild.m_Box = BoundingBox_t(D3DXVECTOR4(args.GetFloat(0), args.GetFloat(1), args.GetFloat(2), 1.0f),
                                    D3DXVECTOR4(args.GetFloat(3), args.GetFloat(4), args.GetFloat(5), 1.0f));
  ++g_LevelBuild.m_iBuildingNumber;
  // From this point the commands that test BuildPlaced do nothing until build_find_position
  // succeeds.
  g_LandBuild.m_bPlaced = false;
  g_LandBuild.m_pObject = nullptr;
  // The last building's info stays in the world; this building makes its own.
  g_LandBuild.m_pInfo = nullptr;
  DropZone();
  g_LandBuild.m_bCeiling = false;
  g_LandBuild.m_fCeiling = 0.0f;
}

BUILD_COMMAND(build_building_properties, "n", "defines building ceiling") {
  if (!BuildNotMeasuring() || !BuildFiniteArguments(args, "build_building_properties")) return;
  // The flag is kept apart from the value, so a ceiling at height 0 differs from no ceiling at
  // all.
  g_LandBuild.m_bCeiling = true;
  g_LandBuild.m_fCeiling = args.GetFloat(0);
}

// Divides the script in two: zones and the building's own properties come before it, objects and
// ground after it. On success it places the building's info in the world and announces the box of
// its spawn zones, if it has any.
BUILD_COMMAND(build_find_position, "", "find position") {
  if (!BuildNotMeasuring()) return;
  DropZone();
  g_LandBuild.m_pObject = nullptr;
  g_LandBuild.m_bPlaced = false;
  LandBuildingEffect_c* building = g_LandBuild.m_pBuilding;
  if (!building) FatalError("find_position: no current effect");
  g_LandBuild.m_bPlaced = building->FindPosition();
  // On failure an info made by earlier commands is taken out of the world again, and m_bPlaced
  // stays false for the rest of the building.
  if (!g_LandBuild.m_bPlaced) {
    if (g_LandBuild.m_pInfo) WorldDeleteObject(g_LandBuild.m_pInfo);
    g_LandBuild.m_pInfo = nullptr;
    return;
  }
  // A building that reached this point without an info gets one from its bounding box, so a placed
  // building has an info for its objects to point at.
  if (!g_LandBuild.m_pInfo) {
    g_LandBuild.m_pInfo = new TesselBuildingInfo_c(g_LandBuild.m_Box);
    WorldAddObject(g_LandBuild.m_pInfo);
  }
  // Taken before Place, and used only to see whether there is a spawn zone. A minimum above the
  // maximum on any axis means an empty box, and then no message is sent.
  const BoundingBox_t spawn = g_LandBuild.m_pInfo->GetZoneBounds(BOX_ZONE_POSITION);
  g_LandBuild.m_pInfo->Place(g_LandBuild.m_Matrix);
  WorldUpdateObject(g_LandBuild.m_pInfo);
  if (spawn.min.x > spawn.max.x || spawn.min.y > spawn.max.y || spawn.min.z > spawn.max.z) return;
  // The spawn zones' box in the world: the zones are carried by the building's matrix now.
  const BoundingBox_t placed = g_LandBuild.m_pInfo->GetZoneBounds(BOX_ZONE_POSITION);
  // Zeroed as a whole, which also ends the attached name: strncpy below copies at most one
  // character less than the field holds, so the last byte stays 0 even for a name that is too
  // long.
  NetMsgSpawnPlaceCreate_t message = {};
  message.m_uId = NET_MSG_SPAWNPLACE_CREATE;
  message.m_iNumber = g_LandBuild.m_iSpawnPlace++;
  // Each pointer walks x, y and z as an array of three, which relies on the three floats lying
  // next to each other in the corner.
  const float* corners[2] = {&placed.min.x, &placed.max.x};
  for (int axis = 0; axis < 3; ++axis) {
    message.m_afBoxMin[axis] = corners[0][axis];
    message.m_afBoxMax[axis] = corners[1][axis];
  }
  message.m_afPosition[0] = g_LandBuild.m_Matrix._41;
  message.m_afPosition[1] = g_LandBuild.m_Matrix._42;
  message.m_afPosition[2] = g_LandBuild.m_Matrix._43;
  message.m_fAngle = g_LandBuild.m_fYaw;
  message.m_iFlags = building->GetSpawnPlaceFlags();
  std::strncpy(message.m_szAttached, building->GetSpawnPlaceName(), sizeof(message.m_szAttached) - 1);
  BuildSend(&message);
}

// One command serves four targets. Before the search it sets the open zone's frame or, with no
// zone open, the building's own place; after it, the open character or the current object. A
// character goes first, and an object's block is closed at the end.
BUILD_COMMAND(build_properties, "nnnnnnn", "sets build object properties (coord, scale)") {
  if (!BuildNotMeasuring() || !BuildFiniteArguments(args, "build_properties")) return;
  D3DXMATRIX scaling, turn, move, local, world;
  const float scale = args.GetFloat(3);
  D3DXMatrixScaling(&scaling, scale, scale, scale);
  D3DXMatrixRotationYawPitchRoll(&turn, args.GetFloat(4), args.GetFloat(5), args.GetFloat(6));
  D3DXMatrixTranslation(&move, args.GetFloat(0), args.GetFloat(1), args.GetFloat(2));
  // Vectors are rows, so the factors apply from left to right: scale, turn, then move. The move is
  // therefore not scaled: with scale 2 and a move of 10 along x, the point x = 1 lands at 12,
  // where moving first would give 22.
  D3DXMatrixMultiply(&local, &scaling, &turn);
  D3DXMatrixMultiply(&local, &local, &move);
  if (!g_LandBuild.m_bPlaced) {
    // Before the search: the zone's frame or the building's own place, once it has an info.
    if (!g_LandBuild.m_pInfo) return;
    if (BoxZone_t* zone = g_LandBuild.m_pZone) {
      zone->m_ZoneToWorld = local;
      // The inverse is stored with the matrix, so the two directions must be changed together.
      MatrixInverse(&zone->m_WorldToZone, &zone->m_ZoneToWorld);
      return;
    }
    g_LandBuild.m_Matrix = local;
    g_LandBuild.m_vOffset = D3DXVECTOR4(args.GetFloat(0), args.GetFloat(1), args.GetFloat(2), 1.0f);
    g_LandBuild.m_fYaw = args.GetFloat(4);
    g_LandBuild.m_fScale = scale;
    return;
  }
  // A character's record takes its place in the building and nothing else.
  if (BuildCharacterRecord_t* character = BuildOpenCharacter()) {
    // The place stays in building space with the building's matrix beside it, rather than
    // multiplied out as for objects. Of the remaining arguments only the yaw is kept; scale, pitch
    // and roll are not used.
    character->m_vLocal = D3DXVECTOR4(args.GetFloat(0), args.GetFloat(1), args.GetFloat(2), 1.0f);
    character->m_Matrix = g_LandBuild.m_Matrix;
    character->m_bSettle = g_LandBuild.m_pBuilding && g_LandBuild.m_pBuilding->GetGravityList() ? 1 : 0;
    character->m_fYaw = args.GetFloat(4);
    character->m_pInfo = g_LandBuild.m_pInfo;
    character->m_bBuilding = 1;
    return;
  }
  SceneObject_c* object = g_LandBuild.m_pObject;
  // With no open block, for example after a mesh that couldn't spawn, the properties are dropped
  // silently.
  if (!object) return;
  auto* particles = dynamic_cast<SceneParticleSystem_c*>(object);
  // A particle effect keeps its own size: the scale goes to the system.
  if (particles) D3DXMatrixMultiply(&local, &turn, &move);
  // The object's own matrix comes first and the building's second, which carries a place inside
  // the building to the world.
  D3DXMatrixMultiply(&world, &local, &g_LandBuild.m_Matrix);
  // The building's scale and the object's are multiplied: 2 and 1.5 give a system scale of 3.
  if (particles && particles->GetSystem())
    ParticleSystemSetScale(particles->GetSystem(), g_LandBuild.m_fScale * scale);
  auto* mesh = dynamic_cast<SceneStaticMesh_c*>(object);
  // A mover is handed the matrix as its base instead of a transform, and so never reaches the land
  // grid test.
  if (auto* mover = dynamic_cast<hxMover_c*>(object)) {
    mover->SetBase(world);
  } else {
    const bool animated = dynamic_cast<SceneAnimMesh_c*>(object) != nullptr;
    // A plain static mesh becomes a copy in the land grid; one filed under a tag or fading as a
    // roof stays a scene object, since the tag list and the zone point at it.
    if (mesh && !animated && !IsMainBuilding(object) && !(g_LandBuild.m_uObjectFlags & 1) &&
        !IsFadeMesh(object) && mesh->GetInstance() &&
        level::LandGridAccepts(mesh->GetInstance()->GetMesh())) {
      const LandBuildingEffect_c* building = g_LandBuild.m_pBuilding;
      level::LandGridAddObject(mesh->GetInstance()->GetMeshName(), world,
                               building && building->GetGravityList());
      // The deletion has to follow the grid call, which reads the mesh name through the object.
      // CloseBlock must come right after, or m_pObject would point at a deleted object. This path
      // returns before the world update and the navigation marks below.
      WorldDeleteObject(object);
      CloseBlock();
      return;
    }
    // The lift is added to world itself, so the navigation marks made further down use the raised
    // matrix too.
    if (animated) world._42 += 0.004f;
    object->SetTransform(world);
  }
  WorldUpdateObject(object);
  // Movers and containers are left out, so they put no marks in the navigation grid from this
  // command.
  if (mesh && !dynamic_cast<hxMover_c*>(object) && !dynamic_cast<hxContainer_c*>(object))
    AddToNavigation(mesh, world);
  // A second build_properties for the same object finds no open block and changes nothing.
  CloseBlock();
}

BUILD_COMMAND(build_objectflag, "n", "sets object flags") {
  if (!BuildPlaced() || (!g_LandBuild.m_pObject && !BuildOpenCharacter())) return;
  // The value replaces earlier flags and must be set before build_properties, which reads them.
  // Bit 1 ties the object to the building and keeps it out of the land grid; bits 2 and 4 steer
  // the navigation marks.
  g_LandBuild.m_uObjectFlags = static_cast<uint32_t>(args.GetInt(0));
  if (!(g_LandBuild.m_uObjectFlags & 1) || !g_LandBuild.m_pInfo) return;
  SceneObject_c* object = g_LandBuild.m_pObject;
  const char* tag = g_LandBuild.m_pBuilding ? g_LandBuild.m_pBuilding->m_szScriptTag.Get() : "";
  auto* world = dynamic_cast<SceneLightWorld_c*>(g_pSceneWorld);
  auto* spotlit = dynamic_cast<SceneSpotlitObject_c*>(object);
  if (*tag && world && spotlit) world->AddTag(spotlit, tag);
  object->m_pBuilding = g_LandBuild.m_pInfo;
}

// Reserves a mesh number before the mesh exists. When build_start_mesh later spawns with that
// count, it finds the zone and stores the mesh in it: a number of 3 takes the mesh spawned while
// m_iMeshCount is 3. The first zone to name a number keeps it.
BUILD_COMMAND(build_zone_fade_mesh_roof, "n", "sets zone mesh to fade roof of") {
  if (!BuildNotMeasuring() || !g_LandBuild.m_pInfo) return;
  const auto mesh = static_cast<uint32_t>(args.GetInt(0));
  if (FadeMeshTableFind(mesh)) {
    Warning(
        "Landscape warning: loaded zone duplicates one for fader mesh %i, ignored "
        "[build_zone_fade_mesh_roof]",
        args.GetInt(0));
    return;
  }
  FadeMeshTableInsert(mesh);
}

// Accepted with their arguments; they change nothing.
BUILD_COMMAND(build_objectname, "sn", "") {}
BUILD_COMMAND(build_ctg, "s", "defines building ignore category") {}
BUILD_COMMAND(build_center_coords, "", "defines mesh box alignment") {}
BUILD_COMMAND(build_zero_coords, "", "zeroes coords of building") {}
BUILD_COMMAND(build_start_trigger_charzone, "", "adds character zone trigger") {}
BUILD_COMMAND(build_start_trigger_trap, "", "adds trap zone trigger") {}
BUILD_COMMAND(build_character_litname, "s", "sets character special lit name") {}

// The commands with empty bodies must be added as well: their names are in the table below, and
// the registrar stops on a name that no set holds.
void BuildScriptCommandsAdd(BuildCommandSet_t& set) {
  BUILD_ADD(set, build_global_boundingbox);
  BUILD_ADD(set, build_building_properties);
  BUILD_ADD(set, build_find_position);
  BUILD_ADD(set, build_properties);
  BUILD_ADD(set, build_objectflag);
  BUILD_ADD(set, build_zone_fade_mesh_roof);
  BUILD_ADD(set, build_objectname);
  BUILD_ADD(set, build_ctg);
  BUILD_ADD(set, build_center_coords);
  BUILD_ADD(set, build_zero_coords);
  BUILD_ADD(set, build_start_trigger_charzone);
  BUILD_ADD(set, build_start_trigger_trap);
  BUILD_ADD(set, build_character_litname);
}

namespace {
// The order of this table is the order of registration, whichever set a command comes from. Each
// entry must match a command's name exactly.
constexpr const char* kCommandNames[] = {
    "build_global_boundingbox",
    "build_building_properties",
    "build_find_position",
    "build_start_mesh",
    "build_start_mover",
    "build_mover_event",
    "build_mover_addstate",
    "build_mover_state_sounds",
    "build_start_soundemitter",
    "build_start_animation",
    "build_start_emitter",
    "build_start_container",
    "build_container_effect",
    "build_container_particle_delay",
    "build_container_event",
    "build_container_effect_lifetime",
    "build_end_container",
    "build_start_lever",
    "build_lever_event",
    "build_end_lever",
    "build_emitter_flags",
    "build_sound_flags",
    "build_properties",
    "build_circle_surfacing",
    "build_omnilight",
    "build_omnilight_properties",
    "build_objectname",
    "build_objectflag",
    "build_roadpoint",
    "build_passablearea",
    "build_main_building",
    "build_ctg",
    "build_center_coords",
    "build_zero_coords",
    "build_object_colmesh",
    "build_start_camerarail",
    "build_camerarail",
    "build_start_zone",
    "build_zone_box",
    "build_zone_flags",
    "build_zone_flags_mask",
    "build_zone_is_size_box",
    "build_zone_prefered_distance",
    "build_zone_angle",
    "build_zone_fade_mesh_roof",
    "build_mover_addhandler",
    "build_animmesh_addhandler",
    "build_start_trigger_charzone",
    "build_trigger_charzone_flags",
    "build_trigger_charzone_events",
    "build_trigger_charzone_box",
    "build_trigger_charzone_position",
    "build_end_trigger_charzone",
    "build_place_tag",
    "build_game_camera",
    "build_game_camera_track",
    "build_game_item",
    "build_start_trigger_trap",
    "build_trigger_trap_spells",
    "build_trigger_trap_box",
    "build_trigger_trap_position",
    "build_trigger_trap_source",
    "build_end_trigger_trap",
    "build_start_character",
    "build_miniboss_chance",
    "build_character_string",
    "build_character_name",
    "build_character_litname",
    "build_end_character",
    "build_waypoint",
    "build_waylink",
    "build_end_ways",
    "build_start_ways",
    "build_ways_box",
    "build_ways_group",
    "build_waylink_start",
    "build_rect_surfacing",
    "build_animation_ignore_rba",
    "build_animation_height_rba",
    "build_animation_building_managed",
};
// Adding or removing a name fails to compile until this number is changed with it.
static_assert(sizeof(kCommandNames) / sizeof(kCommandNames[0]) == 80, "the building script has 80 commands");
}  // namespace

// The table is static, so the caller has nothing to free. The count is written without a test, so
// the pointer must not be null.
const char* const* LandBuildingCommandNames(int32_t* count) {
  *count = static_cast<int32_t>(sizeof(kCommandNames) / sizeof(kCommandNames[0]));
  return kCommandNames;
}

void LandBuildingRegisterCommands() {
  // The set outlives the call and is filled only while it is empty, so calling this again doesn't
  // add the commands twice.
  static BuildCommandSet_t s_Set;
  if (s_Set.m_iCount == 0) {
    BuildScriptCommandsAdd(s_Set);
    BuildMoverCommandsAdd(s_Set);
    BuildSceneCommandsAdd(s_Set);
    BuildZoneCommandsAdd(s_Set);
    BuildGameObjectCommandsAdd(s_Set);
    BuildCharacterCommandsAdd(s_Set);
  }
  for (const char* name : kCommandNames) {
    ConsoleCommand_c* command = s_Set.Find(name);
    if (!command) FatalError("LandBuildingRegisterCommands: no command %s", name);
    // A name the console already knows is skipped, which makes a repeated call harmless.
    if (!ConsoleFindCommand(name)) ConsoleCommand_c::Register(command, true);
  }
}
