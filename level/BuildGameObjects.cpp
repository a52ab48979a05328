// BuildGameObjects.cpp -- the building script's game-object commands: containers, levers, trigger
// and trap zones, place tags, items, game cameras and characters. Containers and levers are built:
// a container or lever of the building with its break or click event and the request for its
// server twin. The rest of the family comes
// with the game's interface base; until then a script's lines of those commands are accepted and
// make nothing.
#include <cstdio>
#include <cstring>

#include "core/CurrentWorld.h"
#include "level/BuildCommands.h"
#include "level/LandAnimMesh.h"
#include "level/LandBuilding.h"
#include "level/LevelIdTables.h"
#include "level/LevelBuild.h"
#include "level/WorldObjectBox.h"
#include "net/GameNetWorldObjectMessages.h"
#include "objects/hxContainer.h"
#include "objects/hxLever.h"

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
  container->m_iId = static_cast<int32_t>(IdTable4kRegister(OBJECT_IDS_CONTAINERS, container));
  NetMsgContainerCreate_t message = {};
  message.m_uId = NET_MSG_CONTAINER_CREATE;
  WorldObjectBoxCopy(container->GetBox(), message.m_afBoxMin, message.m_afBoxMax);
  message.m_iContainer = container->m_iId;
  std::snprintf(message.m_szName, sizeof(message.m_szName), "%s", args.GetString(0));
  std::snprintf(message.m_szContents, sizeof(message.m_szContents), "%s", g_Container.m_szEvent.Get());
  BuildSend(&message);
  container->AddCollision();
}
BUILD_COMMAND(build_trigger_charzone_flags, "n", "sets character zone flags") {}
BUILD_COMMAND(build_trigger_charzone_events, "ssnn", "sets trigger events") {}
BUILD_COMMAND(build_trigger_charzone_box, "nnn", "sets trigger box size") {}
BUILD_COMMAND(build_trigger_charzone_position, "nnn", "sets trigger box position") {}
BUILD_COMMAND(build_end_trigger_charzone, "", "finishes trigger creation") {}
BUILD_COMMAND(build_place_tag, "nnns", "adds named tag") {}
BUILD_COMMAND(build_game_camera, "nnnnnnnnnnsn", "create game camera view") {}
BUILD_COMMAND(build_game_camera_track, "ss", "create game camera track") {}
BUILD_COMMAND(build_game_item, "nnnnnnns", "create game item") {}
BUILD_COMMAND(build_trigger_trap_spells, "s", "sets trap spells") {}
BUILD_COMMAND(build_trigger_trap_box, "nnn", "sets trap box size") {}
BUILD_COMMAND(build_trigger_trap_position, "nnn", "sets trap box position") {}
BUILD_COMMAND(build_trigger_trap_source, "nnn", "sets trap spell source position") {}
BUILD_COMMAND(build_end_trigger_trap, "", "finishes trap creation") {}
BUILD_COMMAND(build_start_character, "s", "adds character") {}
BUILD_COMMAND(build_miniboss_chance, "n", "tries to make a miniboss from current tessel object") {}
BUILD_COMMAND(build_character_string, "s", "sets character string") {}
BUILD_COMMAND(build_character_name, "s", "sets character special name") {}
BUILD_COMMAND(build_end_character, "", "finishes character creation") {}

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
  BUILD_ADD(set, build_start_character);
  BUILD_ADD(set, build_miniboss_chance);
  BUILD_ADD(set, build_character_string);
  BUILD_ADD(set, build_character_name);
  BUILD_ADD(set, build_end_character);
}
