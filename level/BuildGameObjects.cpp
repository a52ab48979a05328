// BuildGameObjects.cpp -- the building script's game-object commands: containers, levers, trigger
// and trap zones, place tags, items, game cameras and characters. Containers and levers are built:
// a container or lever of the building with its break or click event and the request for its
// server twin; so are the character zones and traps, which exist on the server alone. The rest of
// the family comes with the game's interface base; until then a script's lines of those commands
// are accepted and make nothing.
#include <cstdio>
#include <cstring>

#include "core/CurrentWorld.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "core/Report.h"
#include "level/BuildCommands.h"
#include "level/GameCamera.h"
#include "level/LandAnimMesh.h"
#include "level/LandBuilding.h"
#include "level/LevelIdTables.h"
#include "level/LevelBuild.h"
#include "level/WorldObjectBox.h"
#include "net/GameClient.h"
#include "net/GameNetItemMessages.h"
#include "net/GameNetWorldObjectMessages.h"
#include "objects/PlaceTags.h"
#include "objects/hxContainer.h"
#include "objects/hxLever.h"
#include "scene/CameraView.h"
#include "scene/SceneCamera.h"
#include "scene/SceneWorld.h"

namespace {
// The lever of the open lever block, its click event and whether the event is the building's own.
struct LeverBlock_t {
  hxLever_c* m_pLever = nullptr;
  String_T<256> m_szEvent;
  bool m_bScoped = true;
};
LeverBlock_t g_Lever;

// The container of the open container block and its break event.
struct ContainerBlock_t {
  hxContainer_c* m_pContainer = nullptr;
  String_T<256> m_szEvent;
};
ContainerBlock_t g_Container;
}  // namespace

BUILD_COMMAND(build_start_lever, "s", "starts creation of lever object") {
  if (!BuildPlaced()) return;
  hxLever_c* lever = *args.GetString(0) ? hxLever::Spawn(args.GetString(0), true) : nullptr;
  if (lever) {
    BuildObjectInherit(lever);
    WorldAddObject(lever);
  }
  g_Lever.m_pLever = lever;
  g_Lever.m_szEvent = "";
  g_Lever.m_bScoped = true;
  g_LandBuild.m_pObject = lever;
}

BUILD_COMMAND(build_lever_event, "sn", "event fired on lever click") {
  if (!BuildPlaced()) return;
  g_Lever.m_szEvent = args.GetString(0);
  g_Lever.m_bScoped = args.GetBool(1);
}

BUILD_COMMAND(build_end_lever, "", "finishes creation of lever object") {
  if (!BuildPlaced()) return;
  hxLever_c* lever = g_Lever.m_pLever;
  g_Lever.m_pLever = nullptr;
  // A lever that could not be made leaves only the block to close.
  if (g_LandBuild.m_pObject == lever) g_LandBuild.m_pObject = nullptr;
  if (!lever) return;
  lever->m_iId = static_cast<int32_t>(IdTable1kRegister(OBJECT_IDS_LEVERS, lever));
  NetMsgLeverCreate_t message =
      LandLeverCreateMessage(lever->GetBox(), static_cast<uint32_t>(lever->m_iId), g_Lever.m_szEvent.Get());
  message.m_Event.m_iArgument = g_Lever.m_bScoped ? g_LevelBuild.m_iBuildingNumber : -1;
  BuildSend(&message);
}

BUILD_COMMAND(build_start_container, "snnn", "starts creation of container object") {
  if (!BuildPlaced()) return;
  hxContainer_c* container = *args.GetString(0) ? hxContainer::Spawn(args.GetString(0), true) : nullptr;
  if (container) {
    container->SetAnimationFps(args.GetFloat(1));
    container->SetStayTime(args.GetFloat(2));
    container->SetFadeTime(args.GetFloat(3));
    BuildObjectInherit(container);
    WorldAddObject(container);
  }
  g_Container.m_pContainer = container;
  g_Container.m_szEvent = "";
  g_LandBuild.m_pObject = container;
}

BUILD_COMMAND(build_container_effect, "s", "setup container effect") {
  if (BuildPlaced() && g_Container.m_pContainer) g_Container.m_pContainer->SetEffectName(args.GetString(0));
}

BUILD_COMMAND(build_container_particle_delay, "n", "delay time before container particles spawns") {
  if (BuildPlaced() && g_Container.m_pContainer) g_Container.m_pContainer->SetEffectDelay(args.GetFloat(0));
}

BUILD_COMMAND(build_container_event, "s", "event fired on container destruction") {
  if (BuildPlaced()) g_Container.m_szEvent = args.GetString(0);
}

BUILD_COMMAND(build_container_effect_lifetime, "snn", "effect at lifetime") {
  if (BuildPlaced() && g_Container.m_pContainer) g_Container.m_pContainer->m_bLifetimeEffect = true;
}

BUILD_COMMAND(build_end_container, "s", "finishes creation of container object") {
  if (!BuildPlaced()) return;
  hxContainer_c* container = g_Container.m_pContainer;
  g_Container.m_pContainer = nullptr;
  if (g_LandBuild.m_pObject == container) g_LandBuild.m_pObject = nullptr;
  if (!container) return;
  BuildContainerRegister(container, args.GetString(0), g_Container.m_szEvent.Get());
  container->AddCollision();
}

void BuildContainerRegister(hxContainer_c* container, const char* text, const char* destroyEvent) {
  container->m_iId = static_cast<int32_t>(IdTable4kRegister(OBJECT_IDS_CONTAINERS, container));
  NetMsgContainerCreate_t message = {};
  message.m_uId = NET_MSG_CONTAINER_CREATE;
  WorldObjectBoxCopy(container->GetBox(), message.m_afBoxMin, message.m_afBoxMax);
  message.m_iContainer = container->m_iId;
  std::snprintf(message.m_szName, sizeof(message.m_szName), "%s", text ? text : "");
  std::snprintf(message.m_szContents, sizeof(message.m_szContents), "%s", destroyEvent ? destroyEvent : "");
  BuildSend(&message);
}

namespace {
// The character zone of the open zone block. Never reset: a field keeps what the previous zone
// set until the script sets it again.
struct CharZoneBlock_t {
  String_T<32> m_szEnter;
  String_T<32> m_szLeave;
  bool m_bEnterScoped = false;
  bool m_bLeaveScoped = false;
  uint8_t m_bFlag = 0;  // a group zone
  D3DXVECTOR4 m_vSize{0.0f, 0.0f, 0.0f, 1.0f};
  D3DXVECTOR4 m_vPosition{0.0f, 0.0f, 0.0f, 1.0f};
};
CharZoneBlock_t g_CharZone;

// The trap of the open trap block, in building space; never reset either.
struct TrapBlock_t {
  String_T<256> m_szSpells;
  D3DXVECTOR4 m_vSize{0.0f, 0.0f, 0.0f, 1.0f};
  D3DXVECTOR4 m_vPosition{0.0f, 0.0f, 0.0f, 1.0f};
  D3DXVECTOR4 m_vSource{0.0f, 0.0f, 0.0f, 1.0f};
};
TrapBlock_t g_Trap;

// The level a trap's spell is cast at.
constexpr float kTrapSpellLevel = 1.0f;

GameNetEvent_t Event(const String_T<32>& name, bool scoped) {
  GameNetEvent_t event = {};
  std::snprintf(event.m_szName, sizeof(event.m_szName), "%s", name.Get());
  event.m_iArgument = scoped ? g_LevelBuild.m_iBuildingNumber : -1;
  return event;
}

void Copy3(const D3DXVECTOR4& v, float (&out)[3]) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
}  // namespace

BUILD_COMMAND(build_trigger_charzone_flags, "n", "sets character zone flags") {
  if (BuildPlaced()) g_CharZone.m_bFlag = static_cast<uint8_t>(args.GetInt(0) & 1);
}

BUILD_COMMAND(build_trigger_charzone_events, "ssnn", "sets trigger events") {
  if (!BuildPlaced()) return;
  g_CharZone.m_szEnter = args.GetString(0);
  g_CharZone.m_szLeave = args.GetString(1);
  g_CharZone.m_bEnterScoped = args.GetBool(2);
  g_CharZone.m_bLeaveScoped = args.GetBool(3);
}

BUILD_COMMAND(build_trigger_charzone_box, "nnn", "sets trigger box size") {
  if (BuildPlaced() && BuildFiniteArguments(args, "build_trigger_charzone_box"))
    g_CharZone.m_vSize = args.GetVector3(0);
}

BUILD_COMMAND(build_trigger_charzone_position, "nnn", "sets trigger box position") {
  if (BuildPlaced() && BuildFiniteArguments(args, "build_trigger_charzone_position"))
    g_CharZone.m_vPosition = args.GetVector3(0);
}

BUILD_COMMAND(build_end_trigger_charzone, "", "finishes trigger creation") {
  if (!BuildPlaced()) return;
  const CharZoneBlock_t& zone = g_CharZone;
  NetMsgTriggerZoneCreate_t message = {};
  message.m_uId = NET_MSG_TRIGGER_ZONE_CREATE;
  message.m_EnterEvent = Event(zone.m_szEnter, zone.m_bEnterScoped);
  message.m_LeaveEvent = Event(zone.m_szLeave, zone.m_bLeaveScoped);
  // The box in building space; the server places it by the building's place, turn and scale.
  Copy3(zone.m_vPosition, message.m_afBoxMin);
  Copy3(zone.m_vPosition + zone.m_vSize, message.m_afBoxMax);
  message.m_afPosition[0] = g_LandBuild.m_Matrix._41;
  message.m_afPosition[1] = g_LandBuild.m_Matrix._42;
  message.m_afPosition[2] = g_LandBuild.m_Matrix._43;
  message.m_fAngle = g_LandBuild.m_fYaw;
  message.m_fScale = g_LandBuild.m_fScale > 0.0f ? g_LandBuild.m_fScale : 1.0f;
  message.m_bFlag = zone.m_bFlag;
  BuildSend(&message);
}

namespace {

// The building-space point in the world.
D3DXVECTOR4 PointToWorld(const D3DXVECTOR3& local) {
  D3DXVECTOR4 world;
  D3DXVec3Transform(&world, &local, &g_LandBuild.m_Matrix);
  if (world.w != 0.0f && world.w != 1.0f) world /= world.w;
  world.w = 1.0f;
  return world;
}

}  // namespace

// The tag goes into the client's table under the building's prefix and its name, cut to 31, and
// the game server is told unless the level is static.
BUILD_COMMAND(build_place_tag, "nnns", "adds named tag") {
  if (!BuildPlaced() || !BuildFiniteArguments(args, "build_place_tag")) return;
  const D3DXVECTOR4 point = PointToWorld(D3DXVECTOR3(args.GetFloat(0), args.GetFloat(1), args.GetFloat(2)));
  const auto* building = dynamic_cast<const LandBuilding_c*>(g_LandBuild.m_pBuilding);
  char name[32];
  std::snprintf(name, sizeof(name), "%s%s", building ? building->m_szPlaceTagPrefix.Get() : "",
                args.GetString(3));
  PlaceTagAdd(name, point);
  NetMsgPlaceTagCreate_t message = {};
  message.m_uId = NET_MSG_PLACE_TAG_CREATE;
  Copy3(point, message.m_afPosition);
  std::snprintf(message.m_szName, sizeof(message.m_szName), "%s", name);
  BuildSend(&message);
}
namespace {

// The camera's name, or the building's own (a portal's) for an empty one.
const char* CameraName(const char* name) {
  if (*name || !g_LandBuild.m_pBuilding) return name;
  return g_LandBuild.m_pBuilding->GetDefaultCameraName();
}

}  // namespace

// A fixed view from the building-space eye along its direction turned with the building; none
// without a name, or without a world and the scene's cameras to show it in.
BUILD_COMMAND(build_game_camera, "nnnnnnnnnnsn", "create game camera view") {
  if (!BuildPlaced() || !BuildFiniteArguments(args, "build_game_camera")) return;
  const char* name = CameraName(args.GetString(10));
  if (!*name || !g_pSceneWorld || !g_SceneObjectClasses.FindClass("camera")) return;
  const D3DXVECTOR4 eye4 = PointToWorld(D3DXVECTOR3(args.GetFloat(0), args.GetFloat(1), args.GetFloat(2)));
  const D3DXVECTOR3 eye(eye4.x, eye4.y, eye4.z), local(args.GetFloat(3), args.GetFloat(4), args.GetFloat(5));
  D3DXVECTOR3 direction;
  D3DXVec3TransformNormal(&direction, &local, &g_LandBuild.m_Matrix);
  const D3DXVECTOR3 at = eye + direction, up(0.0f, 1.0f, 0.0f);
  CameraView_t view;
  D3DXMatrixLookAtLH(&view.m_View, &eye, &at, &up);
  if (!D3DXMatrixInverse(&view.m_Camera, nullptr, &view.m_View)) D3DXMatrixIdentity(&view.m_Camera);
  D3DXMatrixPerspectiveFovLH(&view.m_Projection, args.GetFloat(6), args.GetFloat(9), args.GetFloat(7),
                             args.GetFloat(8));
  WorldAddObject(new hxCameraView_c(name, view, args.GetFloat(11), SCENE_CAMERA_SINGLE));
}

// A flight along the named track for the camera, rewound, the current object, in the world.
BUILD_COMMAND(build_game_camera_track, "ss", "create game camera track") {
  if (!BuildPlaced()) return;
  const char* name = CameraName(args.GetString(0));
  if (!*name) {
    g_LandBuild.m_pObject = nullptr;
    return;
  }
  const char* track = args.GetString(1);
  if (!*track) Warning("kvenmoor, game_camera_track: Track name is empty for camera '%s'", name);
  if (!g_pSceneWorld || !g_SceneObjectClasses.FindClass("camera")) return;
  auto* camera = new hxCameraTrack_c(name, *track ? track : nullptr, SCENE_CAMERA_SINGLE);
  if (*track && !camera->m_Track.HasKeys())
    Warning("kvenmoor, game_camera_track: Can't load '%s' for '%s'", track, name);
  camera->m_Track.Rewind();
  g_LandBuild.m_pObject = camera;
  WorldAddObject(camera);
}
// Items on the map: the point spread by the gameplay generator (x, then z) and asked of the game
// server within the map's inner cells, static level or not.
BUILD_COMMAND(build_game_item, "nnnnnnns", "create game item") {
  if (!BuildPlaced()) return;
  const char* items = args.GetString(7);
  if (!*items) {
    g_LandBuild.m_pObject = nullptr;
    return;
  }
  if (!BuildFiniteArguments(args, "build_game_item")) return;
  const float spread = args.GetFloat(3);
  const float dx = RandomLcgFloatRange(g_LandRpgRandom.State(), -spread, spread);
  const float dz = RandomLcgFloatRange(g_LandRpgRandom.State(), -spread, spread);
  const D3DXVECTOR4 point =
      PointToWorld(D3DXVECTOR3(args.GetFloat(0) + dx, args.GetFloat(1), args.GetFloat(2) + dz));
  const auto width = static_cast<float>(g_LevelBuild.m_iWidth),
             height = static_cast<float>(g_LevelBuild.m_iHeight);
  // The map's border cells take no item (a point that is no number is outside too).
  if (!(point.x >= 1.0f && point.x <= width - 1.0f && point.z >= 1.0f && point.z <= height - 1.0f)) return;
  if (!g_pGameClient) return;
  NetMsgItemCreateMap_t message = {};
  message.m_uId = NET_MSG_ITEM_CREATE_MAP;
  message.m_iCreationValue = -1;
  Copy3(point, message.m_afPosition);
  std::snprintf(message.m_szItemText, sizeof(message.m_szItemText), "%s", items);
  message.m_iValue = args.GetInt(6);
  message.m_bFlag = 0;
  g_pGameClient->SendMessage(&message);
}
BUILD_COMMAND(build_trigger_trap_spells, "s", "sets trap spells") {
  if (BuildPlaced()) g_Trap.m_szSpells = args.GetString(0);
}

BUILD_COMMAND(build_trigger_trap_box, "nnn", "sets trap box size") {
  if (BuildPlaced() && BuildFiniteArguments(args, "build_trigger_trap_box")) g_Trap.m_vSize = args.GetVector3(0);
}

BUILD_COMMAND(build_trigger_trap_position, "nnn", "sets trap box position") {
  if (BuildPlaced() && BuildFiniteArguments(args, "build_trigger_trap_position"))
    g_Trap.m_vPosition = args.GetVector3(0);
}

BUILD_COMMAND(build_trigger_trap_source, "nnn", "sets trap spell source position") {
  if (BuildPlaced() && BuildFiniteArguments(args, "build_trigger_trap_source"))
    g_Trap.m_vSource = args.GetVector3(0);
}

// The trap's box goes to the world; the server's trap zone casts the first spell of the list from
// the source point, given from the world box's minimum. A list without a spell asks for none.
BUILD_COMMAND(build_end_trigger_trap, "", "finishes trap creation") {
  if (!BuildPlaced()) return;
  const TrapBlock_t& trap = g_Trap;
  const BoundingBox_t local(trap.m_vPosition, trap.m_vPosition + trap.m_vSize);
  BoundingBox_t world;
  BoxTransform(&world, &local, &g_LandBuild.m_Matrix);
  const D3DXVECTOR3 source(trap.m_vPosition.x + trap.m_vSource.x, trap.m_vPosition.y + trap.m_vSource.y,
                           trap.m_vPosition.z + trap.m_vSource.z);
  D3DXVECTOR4 placedSource;
  D3DXVec3Transform(&placedSource, &source, &g_LandBuild.m_Matrix);
  String64_c spells[8];
  if (ParseItemList(trap.m_szSpells.Get(), spells, 8) == 0) return;
  NetMsgTrapZoneCreate_t message = {};
  message.m_uId = NET_MSG_TRAP_ZONE_CREATE;
  Copy3(world.min, message.m_afFirst);
  Copy3(world.max, message.m_afSecond);
  Copy3(placedSource - world.min, message.m_afThird);
  std::snprintf(message.m_szName, sizeof(message.m_szName), "%s", spells[0].Get());
  message.m_fValue = kTrapSpellLevel;
  BuildSend(&message);
}

void BuildGameObjectCommandsAdd(BuildCommandSet_t& set) {
  BUILD_ADD(set, build_start_container);
  BUILD_ADD(set, build_container_effect);
  BUILD_ADD(set, build_container_particle_delay);
  BUILD_ADD(set, build_container_event);
  BUILD_ADD(set, build_container_effect_lifetime);
  BUILD_ADD(set, build_end_container);
  BUILD_ADD(set, build_start_lever);
  BUILD_ADD(set, build_lever_event);
  BUILD_ADD(set, build_end_lever);
  BUILD_ADD(set, build_trigger_charzone_flags);
  BUILD_ADD(set, build_trigger_charzone_events);
  BUILD_ADD(set, build_trigger_charzone_box);
  BUILD_ADD(set, build_trigger_charzone_position);
  BUILD_ADD(set, build_end_trigger_charzone);
  BUILD_ADD(set, build_place_tag);
  BUILD_ADD(set, build_game_camera);
  BUILD_ADD(set, build_game_camera_track);
  BUILD_ADD(set, build_game_item);
  BUILD_ADD(set, build_trigger_trap_spells);
  BUILD_ADD(set, build_trigger_trap_box);
  BUILD_ADD(set, build_trigger_trap_position);
  BUILD_ADD(set, build_trigger_trap_source);
  BUILD_ADD(set, build_end_trigger_trap);
}
