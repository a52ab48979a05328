// BuildSceneObjects.cpp -- the building script's scene objects and terrain touches: static and
// animated meshes and scatters, particle emitters, sound emitters and point lights, collision
// meshes, the main building, the flattened and painted ground under the building and the road
// points and passable areas it records.
//
// Every position argument is in building space; the building matrix takes it to the world.
#include <cmath>
#include <cstring>

#include "HXParticles/SceneParticleSystem.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "core/CurrentWorld.h"
#include "core/Path.h"
#include "core/Report.h"
#include "level/BuildCommands.h"
#include "objects/hxBuildingDecorations.h"
#include "level/LandBuilding.h"
#include "level/LandRoad.h"
#include "level/LevelSounds.h"
#include "scene/Animation.h"
#include "scene/MeshInstance.h"
#include "scene/SceneLight.h"
#include "scene/SceneLightWorld.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneScatters.h"
#include "scene/SceneSound.h"
#include "scene/SceneWorld.h"
#include "sound/FMSample.h"

namespace {

// The building-space point in the world.
D3DXVECTOR4 ToWorld(float x, float y, float z) {
  // The product is written out for a row vector with w = 1, so the translation in _41, _42 and _43
  // is added in full. With a matrix that only moves by (100, 5, 200), the point (1, 0, 2) comes
  // out as (101, 5, 202).
  const D3DXMATRIX& m = g_LandBuild.m_Matrix;
  D3DXVECTOR4 p(x * m._11 + y * m._21 + z * m._31 + m._41, x * m._12 + y * m._22 + z * m._32 + m._42,
                x * m._13 + y * m._23 + z * m._33 + m._43, x * m._14 + y * m._24 + z * m._34 + m._44);
  // An affine matrix leaves w at 1 and needs no division. A w of 0 can't be divided by, so such a
  // point goes back as it is.
  if (p.w != 0.0f && p.w != 1.0f) {
    p.x /= p.w;
    p.y /= p.w;
    p.z /= p.w;
    p.w = 1.0f;
  }
  return p;
}

// The new object opens a block: it is the current object, the building's, in the world.
void OpenBlock(SceneObject_c* object) {
  g_LandBuild.m_pZone = nullptr;
  // The object stays current until build_properties closes the block, so the commands in between,
  // such as build_objectflag, build_main_building and build_object_colmesh, act on it. It enters
  // the world without a transform from the script; build_properties sets that and then updates the
  // world.
  g_LandBuild.m_pObject = object;
  BuildObjectInherit(object);
  WorldAddObject(object);
}

// Files the object under the building's script tag, when there is one.
void FileUnderTag(SceneObject_c* object) {
  // With no building, an empty tag, a world without spotlights or an object that isn't spotlit,
  // nothing is filed and no warning is given.
  const char* tag = g_LandBuild.m_pBuilding ? g_LandBuild.m_pBuilding->m_szScriptTag.Get() : "";
  auto* world = dynamic_cast<SceneLightWorld_c*>(g_pSceneWorld);
  auto* spotlit = dynamic_cast<SceneSpotlitObject_c*>(object);
  if (*tag && world && spotlit) world->AddTag(spotlit, tag);
}

// A light channel of the script (0..1, more is full) as a byte.
uint32_t ChannelByte(float c) {
  // Full and brighter values leave early, which keeps the result within one byte; a larger number
  // would spill into the neighbouring channel when build_omnilight sums the colour. 0.5 gives
  // 127.5 + 0.5 = 128, and negative values give 0.
  if (c >= 1.0f) return 255u;
  if (c > 0.0f) return static_cast<uint32_t>(c * 255.0f + 0.5f);
  return 0u;
}

// The margin the road rectangle takes around a building's touch of the ground.
int32_t RoadMargin() {
  const int32_t width = g_RoadProperty.m_iWidth;
  // A width below 1 counts as no road width and gives the fixed 50. Otherwise the scatter is
  // added, rounded up past its fraction: width 40 and scatter 2.5 give 40 + 3 = 43.
  return width < 1 ? 50 : width + static_cast<int32_t>(g_RoadProperty.m_fScatter + 1.0f);
}

// Shared by road points and passable areas: arguments 0 and 1 are x and z at building height 0,
// turned into whole world coordinates, and argument 2 is rounded up, so 3.2 is kept as 4. The
// numbers are cast to integers unchecked, so callers must run BuildFiniteArguments first.
LandBuildingEffect_c::Record_t Record(const ConArgs_c& args) {
  const D3DXVECTOR4 p = ToWorld(args.GetFloat(0), 0.0f, args.GetFloat(1));
  return {static_cast<int32_t>(p.x + 0.5f), static_cast<int32_t>(p.z + 0.5f),
          static_cast<int32_t>(std::ceil(args.GetFloat(2)))};
}

}  // namespace

BUILD_COMMAND(build_start_mesh, "s", "adds mesh") {
  if (!BuildPlaced()) return;
  SceneStaticMesh_c* mesh = SceneMeshCreate(args.GetString(0), 0, nullptr);
  if (!mesh) {
    Warning("Landscape error: Can't spawn mesh '%s' [build_start_mesh]", args.GetString(0));
    return;
  }
  // This is the collision mesh the object keeps unless build_object_colmesh sets another one
  // before build_properties.
  mesh->BindDefaultCollisionMesh(false);
  OpenBlock(mesh);
  // A zone that named this mesh number fades it as its roof.
  if (BoxZone_t* zone = FadeMeshTableFind(static_cast<uint32_t>(g_LandBuild.m_iMeshCount)))
    zone->m_pRoofFadeMesh = mesh;
  // The count goes up after the lookup, so the zone table is asked with the number before the
  // increment. Animated meshes don't advance it; the numbers given to build_zone_fade_mesh_roof
  // count the meshes of this command alone.
  ++g_LandBuild.m_iMeshCount;
}

// This and the next two commands only leave a note for the following build_start_animation, so
// they must stand before it in the script.
BUILD_COMMAND(build_animation_ignore_rba, "", "Scatter semaphore") {
  if (BuildPlaced()) g_LandBuild.m_bAnimScatter = true;
}

// The height reaches the mesh only if build_animation_ignore_rba was also given and the mesh isn't
// building-managed; in the other cases it is read and dropped.
BUILD_COMMAND(build_animation_height_rba, "n", "Scatter height") {
  if (BuildPlaced() && BuildFiniteArguments(args, "build_animation_height_rba"))
    g_LandBuild.m_fAnimScatterHeight = args.GetFloat(0);
}

BUILD_COMMAND(build_animation_building_managed, "", "Fadeable with roof flag") {
  if (BuildPlaced()) g_LandBuild.m_bAnimManaged = true;
}

BUILD_COMMAND(build_start_animation, "ssn", "adds animation mesh") {
  if (!BuildPlaced()) return;
  // The notes are copied and cleared before anything can fail. Otherwise a mesh that can't spawn
  // would leave its scatter, height or managed setting to the next animated mesh.
  const bool scatter = g_LandBuild.m_bAnimScatter, managed = g_LandBuild.m_bAnimManaged;
  const float height = g_LandBuild.m_fAnimScatterHeight;
  g_LandBuild.m_bAnimScatter = g_LandBuild.m_bAnimManaged = false;
  g_LandBuild.m_fAnimScatterHeight = 0.0f;
  const char* meshName = args.GetString(0);
  const char* animationName = args.GetString(1);
  // An empty name is only reported: the mesh is still created below and simply gets no animation.
  if (!*animationName) {
    String256_c mesh, script;
    PathGetFileName(meshName, mesh);
    PathGetFileName(BuildScriptName(), script);
    Warning("Landscape warning: Empty anim name for mesh '%s' in building '%s' [build_start_animation]",
            mesh.Get(), script.Get());
  }
  SceneAnimMesh_c* object = nullptr;
  if (managed) {
    // A building-managed mesh fades with the building's roof.
    MeshInstance_c* instance = MeshInstanceCreate(meshName, 0);
    if (scatter)
      object = hxScatter_c::Create(instance);
    else
      object = hxAnimMesh_c::Create(instance);
    // The link to the building's info is set for managed meshes alone; the other two branches
    // leave m_pBuilding to later commands such as build_main_building or build_objectflag.
    if (object) object->m_pBuilding = g_LandBuild.m_pInfo;
  } else if (scatter) {
    object = SceneScattersCreate(meshName, height, 0);
  } else {
    object = SceneAnimMeshCreate(meshName, 0, nullptr);
  }
  if (g_LandBuild.m_pBuilding) g_LandBuild.m_pBuilding->OnAnimatedMesh(object);
  if (!object) {
    Warning("Landscape error: Can't spawn mesh '%s' [build_start_animation]", meshName);
    return;
  }
  if (*animationName) {
    // A name of another kind is refused here rather than ending the program.
    Animation_c* animation = AnimationNameHasKind(animationName) ? AnimationCreate(animationName) : nullptr;
    // A missing animation costs only a warning; the mesh stays and is placed without it.
    if (!animation)
      Warning("Landscape warning: can't load animation '%s' for mesh '%s' [build_start_animation]",
              animationName, meshName);
    if (animation) {
      // The bit is added to the flags the animation already has, so none of its other motion flags
      // is lost.
      if (scatter) animation->SetMotionFlags(animation->GetMotionFlags() | 2u);
      object->SetAnimation(animation, args.GetFloat(2) * 30.0f, false);
    }
  }
  object->BindDefaultCollisionMesh(false);
  OpenBlock(object);
}

// Nothing is created yet. The name waits for build_emitter_flags, because the flags decide which
// class of particle system is made; the script needs both commands before the build_properties
// that places the emitter.
BUILD_COMMAND(build_start_emitter, "s", "adds emitter") {
  if (!BuildPlaced()) return;
  g_LandBuild.m_szEmitter = args.GetString(0);
  g_LandBuild.m_pZone = nullptr;
}

BUILD_COMMAND(build_emitter_flags, "n", "sets emitter flags") {
  if (!BuildPlaced()) return;
  // Bit 1 starts the emitter enabled, 2 ties it to the building, 4 files it under the script tag
  // and 8 switches it on and makes it visible whatever bit 1 says. A value of 3 gives an enabled
  // emitter managed by the building.
  const auto flags = static_cast<uint32_t>(args.GetInt(0));
  // A building-managed emitter stops with the building's roof.
  SceneParticleSystem_c* emitter = (flags & 2) ? hxParticleSystem_c::Create(g_LandBuild.m_szEmitter.Get())
                                               : SceneParticleSystemCreate(g_LandBuild.m_szEmitter.Get());
  if (!emitter) {
    Warning("Landscape error: Can't create particle system '%s' in building '%s' [build_emitter_flags] ",
            g_LandBuild.m_szEmitter.Get(), BuildScriptName());
    return;
  }
  if (flags & 2) emitter->m_pBuilding = g_LandBuild.m_pInfo;
  if (flags & 4) FileUnderTag(emitter);
  // These are the steps of OpenBlock without the zone, which build_start_emitter has already let
  // go.
  g_LandBuild.m_pObject = emitter;
  BuildObjectInherit(emitter);
  WorldAddObject(emitter);
  emitter->m_bEnabled = (flags & 1) ? 1 : 0;
  if (flags & 8) {
    emitter->m_uFlags |= 0x10;
    // The field goes back to 0 first, so SetEnabled(true) starts from a disabled emitter even when
    // bit 1 has just enabled it.
    emitter->m_bEnabled = 0;
    emitter->SetEnabled(true);
    emitter->SetVisible(true);
  }
}

BUILD_COMMAND(build_start_soundemitter, "snnnnn", "adds sound emitter") {
  if (!BuildPlaced() || !BuildFiniteArguments(args, "build_start_soundemitter")) return;
  const char* name = args.GetString(0);
  // The samples are acquired by name before the emitter that is created from the same name.
  SoundInfoAcquireSamplesByName(name);
  SceneSound_c* emitter = SceneSoundCreateByName(name);
  if (!emitter) {
    Warning("Landscape error: sound not found in '%s' [build_start_soundemitter]", name);
    return;
  }
  g_LandBuild.m_pObject = emitter;
  BuildObjectInherit(emitter);
  WorldAddObject(emitter);
  emitter->SetVolume(args.GetFloat(1), 0.0);
  emitter->SetPitch(args.GetFloat(2));
  emitter->SetDistances(args.GetFloat(3), args.GetFloat(4), args.GetFloat(5));
  LandDescArrayPush(emitter);
}

// Works on the current object only while that is a sound emitter, so it belongs between
// build_start_soundemitter and build_properties. A zero argument does nothing.
BUILD_COMMAND(build_sound_flags, "n", "") {
  if (!BuildPlaced() || !dynamic_cast<SceneSound_c*>(g_LandBuild.m_pObject) || !args.GetBool(0)) return;
  FileUnderTag(g_LandBuild.m_pObject);
}

BUILD_COMMAND(build_omnilight, "nnnnnnnnnn", "adds omni light") {
  if (!BuildPlaced() || !BuildFiniteArguments(args, "build_omnilight")) return;
  // The light gets its world position at creation, so unlike a mesh it doesn't depend on
  // build_properties for its place.
  const D3DXVECTOR4 centre = ToWorld(args.GetFloat(0), args.GetFloat(1), args.GetFloat(2));
  auto* light = new SceneLight_c(centre, args.GetFloat(3));
  // Alpha is full and the three channels fill the bytes below it as red, green and blue: 1, 0.5
  // and 0 give 0xFFFF8000. The sum can't carry from one byte into the next, as ChannelByte stays
  // at or below 255.
  light->m_Record.m_uColor = 0xFF000000u + ChannelByte(args.GetFloat(4)) * 65536u +
                             ChannelByte(args.GetFloat(5)) * 256u + ChannelByte(args.GetFloat(6));
  light->m_bEnabled = args.GetBool(7) ? 1 : 0;
  light->m_bFollowsDayTime = args.GetBool(8) ? 1 : 0;
  light->m_fFlickerAmplitude = args.GetFloat(9);
  OpenBlock(light);
}

// Must follow build_omnilight while the light is still the current object; with any other object,
// or none, it is ignored silently.
BUILD_COMMAND(build_omnilight_properties, "n", "adds expra parameters to created omni light") {
  auto* light = BuildPlaced() ? dynamic_cast<SceneLight_c*>(g_LandBuild.m_pObject) : nullptr;
  if (light && BuildFiniteArguments(args, "build_omnilight_properties"))
    light->m_fFlickerSpeed = args.GetFloat(0);
}

BUILD_COMMAND(build_object_colmesh, "s", "defines mesh collision data") {
  if (!BuildPlaced()) return;
  auto* mesh = dynamic_cast<SceneStaticMesh_c*>(g_LandBuild.m_pObject);
  if (!mesh) {
    Warning("Landscape warniing: can't attach colmesh, current object isn't a mesh '%s'", BuildScriptName());
    return;
  }
  // This has to come before build_properties, which reads the collision mesh for the navigation
  // grid and then closes the block.
  mesh->SetCollisionMesh(args.GetString(0), true);
}

BUILD_COMMAND(build_main_building, "", "defines main building mesh") {
  if (!BuildPlaced() || !g_LandBuild.m_pObject) return;
  SceneObject_c* object = g_LandBuild.m_pObject;
  object->m_pBuilding = g_LandBuild.m_pInfo;
  if (!g_LandBuild.m_pInfo) {
    Warning("Landscape warning: %s has no rails/zones/waypoints, but main building flag present. Ignored.",
            BuildScriptName());
    return;
  }
  // Being the main building also keeps a static mesh out of the land grid, since build_properties
  // tests for it. Given after build_properties, this command finds no current object and does
  // nothing.
  g_LandBuild.m_pInfo->SetMainBuilding(object);
}

BUILD_COMMAND(build_circle_surfacing, "nnn", "build circle surfacing") {
  if (!BuildPlaced() || !BuildFiniteArguments(args, "build_circle_surfacing")) return;
  const D3DXVECTOR4 c = ToWorld(args.GetFloat(0), 0.0f, args.GetFloat(1));
  // The centre was scaled by the matrix, but the radius is a bare length and needs the scale by
  // hand: 10 at scale 1.5 becomes 15.
  const float r = args.GetFloat(2) * g_LandBuild.m_fScale;
  if (LandBuildingEffect_c* building = g_LandBuild.m_pBuilding) {
    const D3DXVECTOR3 centre(c.x, c.y, c.z);
    const uint32_t drop = building->GetDropMethod();
    // The disc is levelled only where the building itself levels or sinks its ground, and painted
    // whatever the drop method.
    if (drop == LAND_DROP_FLATTEN || drop == LAND_DROP_SINK) {
      building->FlattenFootprint(static_cast<int32_t>(building->m_uFlatten), LAND_REGION_CIRCLE,
                                 g_LandBuild.m_fYaw, g_LandBuild.m_fScale, r, centre);
    }
    building->PaintFootprint(LAND_REGION_CIRCLE, g_LandBuild.m_fYaw, g_LandBuild.m_fScale, r, centre);
  }
  const int32_t cx = static_cast<int32_t>(c.x + 0.5f), cz = static_cast<int32_t>(c.z + 0.5f);
  // The radius is rounded up so the square covers the whole disc: a radius of 15.2 with a margin
  // of 43 reaches 16 + 43 = 59 to each side. The road rectangle grows even when there is no
  // building effect to flatten or paint.
  const int32_t m = static_cast<int32_t>(std::ceil(r)) + RoadMargin();
  LandRoadGrowRect({cx - m, cz - m, cx + m, cz + m});
}

BUILD_COMMAND(build_rect_surfacing, "nnnnn", "build rectangle surfacing") {
  if (!BuildPlaced() || !BuildFiniteArguments(args, "build_rect_surfacing")) return;
  const D3DXVECTOR4 c = ToWorld(args.GetFloat(0), 0.0f, args.GetFloat(1));
  const float w = args.GetFloat(2) * g_LandBuild.m_fScale, h = args.GetFloat(3) * g_LandBuild.m_fScale;
  if (LandBuildingEffect_c* building = g_LandBuild.m_pBuilding) {
    const D3DXVECTOR3 centre(c.x, c.y, c.z);
    // The script's angle is in radians, the footprint's in degrees on top of the building's yaw.
    const float angle = args.GetFloat(4) * 57.2957763671875f + g_LandBuild.m_fYaw;
    if (building->GetDropMethod() == LAND_DROP_FLATTEN) {
      building->FlattenFootprintRect(static_cast<int32_t>(building->m_uFlatten), angle, g_LandBuild.m_fScale,
                                     w, h, centre);
    }
    building->PaintFootprintRect(angle, g_LandBuild.m_fScale, w, h, centre);
  }
  const int32_t cx = static_cast<int32_t>(c.x + 0.5f), cz = static_cast<int32_t>(c.z + 0.5f);
  // Both values are full side lengths, so half goes to each side of the centre: w = 30 with a
  // margin of 43 gives 73, and the integer division makes that 36 each way.
  const int32_t a = static_cast<int32_t>(std::round(w)) + RoadMargin();
  const int32_t b = static_cast<int32_t>(std::round(h)) + RoadMargin();
  LandRoadGrowRect({cx - a / 2, cz - b / 2, cx + a / 2, cz + b / 2});
}

BUILD_COMMAND(build_roadpoint, "nnn", "") {
  if (!BuildPlaced() || !g_LandBuild.m_pBuilding || !BuildFiniteArguments(args, "build_roadpoint")) return;
  // Road points are kept only when this flag of the building is set; passable areas are taken
  // without that condition.
  if (g_LandBuild.m_pBuilding->m_aiFlags[1] != 0) g_LandBuild.m_pBuilding->m_RoadPoints.Push(Record(args));
}

BUILD_COMMAND(build_passablearea, "nnn", "") {
  if (!BuildPlaced() || !g_LandBuild.m_pBuilding || !BuildFiniteArguments(args, "build_passablearea")) return;
  g_LandBuild.m_pBuilding->m_PassableAreas.Push(Record(args));
}

// The order in this set doesn't matter, as registration follows the name table in BuildScript.cpp.
// A new command has to be added to both: one that is only in the table stops the program at
// registration, and one that is only in a set isn't registered.
void BuildSceneCommandsAdd(BuildCommandSet_t& set) {
  BUILD_ADD(set, build_start_mesh);
  BUILD_ADD(set, build_animation_ignore_rba);
  BUILD_ADD(set, build_animation_height_rba);
  BUILD_ADD(set, build_animation_building_managed);
  BUILD_ADD(set, build_start_animation);
  BUILD_ADD(set, build_start_emitter);
  BUILD_ADD(set, build_emitter_flags);
  BUILD_ADD(set, build_start_soundemitter);
  BUILD_ADD(set, build_sound_flags);
  BUILD_ADD(set, build_omnilight);
  BUILD_ADD(set, build_omnilight_properties);
  BUILD_ADD(set, build_object_colmesh);
  BUILD_ADD(set, build_main_building);
  BUILD_ADD(set, build_circle_surfacing);
  BUILD_ADD(set, build_rect_surfacing);
  BUILD_ADD(set, build_roadpoint);
  BUILD_ADD(set, build_passablearea);
}
