// ModuleGameMisc.cpp -- the game's misc module: the debug commands, the game's object and
// collision classes, the spells, the trail pool, the character events classes, the object class
// masks, the outline's look and the container effects.
#include "game/ModuleGameMisc.h"

#include <cstring>
#include <initializer_list>

#include "HXWorld/ModuleTessel.h"
#include "HXWorld/TesselWorld.h"
#include "ai/BehaviorRequests.h"
#include "ai/BrainRegistry.h"
#include "ai/ModuleAI.h"
#include "characters/CharacterEvents.h"
#include "objects/hxEventsCharacters.h"
#include "characters/KeyBindings.h"
#include "characters/NPC.h"
#include "characters/ObjectClassMasks.h"
#include "characters/Party.h"
#include "characters/PlayerCamera.h"
#include "characters/PlayerSeenEnemies.h"
#include "characters/WeaponTrailPool.h"
#include "core/ConsoleCommand.h"
#include "core/Report.h"
#include "core/Serializer.h"
#include "game/AmbienceController.h"
#include "game/GameMapObjects.h"
#include "game/MapMusic.h"
#include "game/ModuleRpg.h"
#include "characters/ObjectIdTables.h"
#include "net/ModuleClient.h"
#include "level/ScatterSounds.h"
#include "objects/ContainerEffects.h"
#include "objects/DebugTeleport.h"
#include "objects/hxObjectClasses.h"
#include "scene/CamCtlLookAtPlayer.h"
#include "scene/ModulePers.h"
#include "scene/ObjectOutline.h"
#include "scene/SceneObject.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneWorld.h"
#include "rpg/ItemSounds.h"
#include "sound/ModuleFMSound.h"
#include "spells/SpellRegistry.h"

namespace {
ModuleGameMisc_c g_ModuleGameMisc;

// The grey of the outline round a highlighted object, and its three values.
constexpr uint32_t kOutlineColour = 0xFFB0B0B0u;
constexpr float kOutlineValues[3] = {0.01f, 0.01f, 2.5f};

// "debug_teleport": the active party character goes next to the named building, character or
// mesh; nothing without a world, an active character or a name, or when nothing matches.
class ConCmd_debug_teleport_c : public ConsoleCommand_c {
 public:
  ConCmd_debug_teleport_c() : ConsoleCommand_c("debug_teleport", "s") { m_pHelp = "debug teleport"; }
  void Execute(const ConArgs_c& args, bool& result) override {
    NPC_c* hero = PartyGetActiveCharacter();
    D3DXVECTOR4 target;
    // The console hears that nothing moved.
    result = hero && DebugTeleportTarget(args.GetString(0), *hero->GetPosition(), &target);
    if (result) hero->PlaceAt(target);
  }
};

// "debug_spawn": a character of the kind is asked for near the active party character, at its
// level.
class ConCmd_debug_spawn_c : public ConsoleCommand_c {
 public:
  ConCmd_debug_spawn_c() : ConsoleCommand_c("debug_spawn", "s") { m_pHelp = "debug spawn"; }
  void Execute(const ConArgs_c& args, bool&) override {
    NPC_c* hero = PartyGetActiveCharacter();
    if (!hero || !g_pSceneWorld) return;
    const int32_t level = hero->m_pRpgData ? static_cast<int32_t>(hero->m_pRpgData->GetLevel()) : 1;
    ai::RequestProduceCharacter(hero, args.GetString(0), "debug", level, false);
  }
};

ConCmd_debug_teleport_c g_DebugTeleportCommand;
ConCmd_debug_spawn_c g_DebugSpawnCommand;

void RegisterDebugCommands() {
  if (!ConsoleFindCommand("debug_teleport")) ConsoleCommand_c::Register(&g_DebugTeleportCommand, true);
  if (!ConsoleFindCommand("debug_spawn")) ConsoleCommand_c::Register(&g_DebugSpawnCommand, true);
}
}  // namespace

ModuleGameMisc_c* GetModuleGameMisc() { return &g_ModuleGameMisc; }

void GameSoundTablesLoad() {
  MapMusicLoad();
  AmbienceControllerCreate();
  ItemSoundsLoad();
  ScatterSoundsLoad();
}

void GameSoundTablesFree() {
  if (AmbienceController_c* ambience = GetAmbienceController()) ambience->Stop();
  AmbienceControllerDestroy();
  MapMusicFree();
  ItemSoundsFree();
  ScatterSoundsFree();
}

void GameMiscRegisterStoredFunctions() {
  SerializerRegisterObject(reinterpret_cast<void*>(&CameraViewBlocked),
                           &kSerializerClassOf<CamCtlObstructionQueryTag_t>);
}

Module_c** ModuleGameMisc_c::GetDependencies() {
  static Module_c* dependencies[] = {GetModuleRpg(),
                                     GetModuleFMSound(),
                                     GetModuleTessel(),
                                     GetModuleClient(),
                                     GetModulePers(),
                                     GetModuleAI(),
                                     nullptr};
  return dependencies;
}

bool ModuleGameMisc_c::Init() {
  RegisterDebugCommands();
  ResetObjectIdTables();
  // The role-playing module, a dependency, has opened the spell table.
  SpellRegisterAll(SpellTableReader());
  WeaponTrailPoolCreate();
  // After the world's classes, which the world module's start registers.
  RegisterGameObjectClasses();
  GameMiscRegisterCollisionClasses();
  CharacterEventsRegisterAll();
  ObjectClassMasksCompute();
  SetObjectOutlineParams(kOutlineColour, kOutlineValues[0], kOutlineValues[1], kOutlineValues[2]);
  // Without the file the table is empty: containers break without a sound.
  ContainerEffectsRegisterReload();
  // The sound tables read the sound records, which the sound module has loaded.
  GameSoundTablesLoad();
  return Module_c::Init();
}

void ModuleGameMisc_c::AfterAllStarted() {
  // At the end of the registered list, after what every module's start entered: the ids that
  // saves written before hold for those stay theirs (a load binds the list by position).
  GameMiscRegisterStoredFunctions();
}

void ModuleGameMisc_c::Update(double seconds) {
  constexpr double kLongestAmbienceStep = 0.066;
  if (AmbienceController_c* ambience = GetAmbienceController())
    ambience->Update(seconds < kLongestAmbienceStep ? seconds : kLongestAmbienceStep);
}

void ModuleGameMisc_c::Shutdown() {
  GamePadUnload();
  CharacterEventsFactory().Clear();
  WeaponTrailPoolFree();
  // The brains' casting terms point into the spell tables: the brain sets go first.
  BrainSetsClear();
  SpellDestroyAll();
  ContainerEffectsFree();
  GameSoundTablesFree();
  Module_c::Shutdown();
  PartyRemoveAll();
  PlayerSeenEnemiesClear();
  ResetObjectIdTables();
}
