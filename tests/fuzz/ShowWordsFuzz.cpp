// ShowWordsFuzz.cpp -- fuzz target: every word of the client library "Show" called with argument
// lists decoded from the input (tools/RpgWordCalls.h, the words' call form): any kinds and counts,
// long texts, numbers that are not finite, null characters, two live client characters and one
// that has ended, over a small level world with a place, tagged objects and an effect template.
// No word may raise a Lua error, read a character that has ended, or leak; each leaves only its
// results, which are dropped before the next call. Every input gets a fresh client script system,
// world and characters.
#include <cstdint>
#include <cstdlib>

#include "HXParticles/ModuleParticles.h"
#include "HXParticles/SceneFx.h"
#include "HXParticles/SceneFxClasses.h"
#include "HXParticles/SceneParticleSystem.h"
#include "HXWorld/TesselWorld.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "core/ConsoleCommand.h"
#include "core/ConsoleCoreCommands.h"
#include "core/LuaStateMachine.h"
#include "objects/PlaceTags.h"
#include "scene/MeshModule.h"
#include "scene/SceneCamera.h"
#include "scene/SceneMeshObject.h"
#include "scripting/ClientScriptSystem.h"
#include "scripting/ScriptLinks.h"
#include "scripting/ShowWords.h"
#include "tests/fuzz/FuzzNullRender.h"
#include "tests/fuzz/FuzzWordArguments.h"
#include "tools/RpgWordCalls.h"
#include "tools/WorldFixtures.h"

namespace {
// The three tables as one list of rows.
std::vector<luaL_Reg> ShowRows() {
  std::vector<luaL_Reg> rows;
  for (const luaL_Reg* table : {g_ShowActorWords, g_ShowSceneWords, g_ShowCameraWords})
    for (const luaL_Reg* row = table; row->name; ++row) rows.push_back(*row);
  return rows;
}

// The engine parts the words reach, started once: the scene classes, the effects with one
// template, and the shows' links with plain track cameras and no timers.
void StartOnce() {
  static const bool s_bStarted = [] {
    FuzzStartNullRender();
    ConsoleRegisterCoreCommands();
    MeshModuleInit();
    GetModuleParticles()->Init();
    WorldFixtureRegisterClasses();
    new SceneObjectClass_ParticleSystem_c("particles", 20, &g_SceneObjectClasses);
    new hxObjectClass_SceneFxTemplate_c(21, &g_SceneObjectClasses);
    new hxObjectClass_SceneFxMesh_c(22, &g_SceneObjectClasses);
    new SceneObjectClass_Mesh_c("mesh", 23, &g_SceneObjectClasses);
    new SceneObjectClass_Camera_c(24, &g_SceneObjectClasses);
    new SceneObjectClass_Mesh_c("staticmesh", 25, &g_SceneObjectClasses);
    SceneFxInit();
    ConsoleExecuteLine("fx_new glow");
    ConsoleExecuteLine("fx_lifetime 2");
    g_ScriptLinks.m_pfnCameraTrackCreate = [](const char* name, const char* track,
                                              int32_t mode) -> SceneCameraTrack_c* {
      return new SceneCameraTrack_c(name, track, 0.5, mode);
    };
    g_ScriptLinks.m_pfnCameraTrackSetLookAt = [](SceneCameraTrack_c*, const char*) {};
    g_ScriptLinks.m_pfnCameraTrackSetFlags = [](SceneCameraTrack_c*, bool, bool) {};
    g_ScriptLinks.m_pfnControlSwitch = [](bool, double) {};
    g_ScriptLinks.m_pfnWatchCharacter = [](NPC_c*, bool, double) {};
    return true;
  }();
  (void)s_bStarted;
}

// The address of a client character that has ended: made and released once, never read again.
void* EndedCharacter() {
  static void* s_pEnded = [] {
    auto* character = new NPC_c(0xFFFFFFF0u, "ended");
    void* address = character;
    character->Release();
    return address;
  }();
  return s_pEnded;
}

// A tagged object of the class in the world.
void AddTagged(TesselWorld_c* world, const char* className, const char* tag) {
  auto* object = new SceneSpotlitObject_c(g_SceneObjectClasses.GetClass(className));
  world->AddObject(object);
  world->AddTag(object, tag);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartOnce();
  static const std::vector<luaL_Reg> s_Rows = ShowRows();
  const std::vector<RpgWordCall_t> calls = RpgWordCallsDecode(data, size);
  void* ended = EndedCharacter();
  auto* world = new TesselWorld_c(2, 2);
  SetCurrentTesselWorld(world, false);
  AddTagged(world, "particles", "sparks");
  AddTagged(world, "staticmesh", "ring");
  PlaceTagAdd("ring", D3DXVECTOR4(4, 0, 4, 1));
  auto* first = new NPC_c(1u, "first");
  auto* second = new NPC_c(2u, "second");
  IdTableAddCharacter(first, 1u);
  IdTableAddCharacter(second, 2u);
  auto* scripts = new ClientScriptSystem_c;
  void* const characters[kRpgWordCallCharacters] = {nullptr, first, second, ended};
  lua_State* state = scripts->GetStateMachine()->GetState();
  for (const RpgWordCall_t& call : calls) {
    const luaL_Reg& row = s_Rows[call.m_uWord % s_Rows.size()];
    lua_settop(state, 0);
    lua_pushcfunction(state, row.func);
    for (const RpgWordArg_t& argument : call.m_Arguments) PushWordArgument(state, argument, characters);
    // A word says what is wrong and answers its default: a Lua error is a fault.
    if (lua_pcall(state, static_cast<int>(call.m_Arguments.size()), LUA_MULTRET, 0) != 0) std::abort();
  }
  lua_settop(state, 0);
  delete scripts;
  SceneFxRemoveAll();
  SceneCameraStopAll(true);
  ResetObjectIdTables();
  PlaceTagsClear();
  SetCurrentTesselWorld(nullptr, false);
  world->Release();
  first->Release();
  second->Release();
  return 0;
}
