// ClientSpellObjectFixtures.cpp -- fixture worlds of the client's spell objects, made and written
// with the objects' own constructors and serializers.
#include "tools/ClientSpellObjectFixtures.h"

#include <functional>
#include <vector>

#include "HXWorld/TesselWorld.h"
#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "core/CurrentWorld.h"
#include "scene/ModuleScene.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneSound.h"
#include "scene/TesselActorClass.h"
#include "spells/hxAttachedCast.h"
#include "spells/hxProjectile.h"
#include "spells/hxSpellEarth.h"
#include "spells/hxStunt.h"
#include "tools/WorldFixtures.h"

namespace {
// Builds one-tile worlds filled with attached casts, projectiles and stunts, and writes them as
// world files. A table of named makers constructs each object, sets its fields and adds it to the
// world. One build step creates the world, makes it current, sets the id counters and then runs
// the chosen makers in order. The seed writer repeats that build for each maker alone and for all
// together, and clears the shared state between builds.
struct Class_t {
  const char* m_pszName;
  int m_iIndex;
  uint32_t m_uFlags;
};
// Each row gives a name, a slot and the flags that are assigned once the class has been
// constructed.
constexpr Class_t kClasses[] = {
    {"hx_projectile", 24, 9}, {"hx_stuntman", 25, 41}, {"hx_attachedcast", 26, 0x2108}};
// The slots the game's world classes give the characters' two classes, so that no class a
// character's making registers takes a slot of the fixture's.
constexpr int kSoundIndex = 1;
constexpr int kActorIndex = 15;

// Needs a current world, so a maker may run only after the build step has set one.
void Place(SceneObject_c* object, float x, float y, float z) {
  object->PlaceAt(D3DXVECTOR4(x, y, z, 1.0f));
  WorldAddObject(object);
}

// Fills the fields the projectile kinds share and then places the object, so a maker calls it
// last, after setting what is special to its kind.
void Shape(hxProjectile_c* projectile, float x) {
  projectile->m_fSpeed = 5.0f;
  projectile->m_dLife = 3.5;
  projectile->m_vVelocity = D3DXVECTOR4(1.0f, 0.5f, 0.0f, 0.0f);
  projectile->m_vAcceleration = D3DXVECTOR4(0.0f, -9.8f, 0.0f, 0.0f);
  projectile->m_bFlyBy = 1;
  projectile->m_fFlyByRadius = 2.0f;
  projectile->m_iTargetKind = 3;
  // Two ids make the stored list longer than a single entry.
  projectile->m_FlownBy.Push(7);
  projectile->m_FlownBy.Push(9);
  Place(projectile, x, 1000.0f, 8.0f);
}

// A character in the world, which holds it. A plain one without role-playing data: a stored walker
// comes back only with its body's mesh, and stored role-playing data only with its record of the
// character tables, neither of which the fuzz target's files hold.
NPC_c* Character(uint32_t id, float x) {
  auto* character = new NPC_c(id, "holder");
  Place(character, x, 1000.0f, 6.0f);
  return character;
}

using Maker_t = std::function<void()>;
// Built on the first call and kept for the process, so pointers to its functions stay valid while
// lists of them are passed around. The names become the seeds' file names.
const std::vector<std::pair<const char*, Maker_t>>& Makers() {
  static const std::vector<std::pair<const char*, Maker_t>> makers = {
      {"effect", [] { Place(new hxAttachedCast_c, 4, 1000, 4); }},
      {"quake", [] { Place(new hxAC_Earth_Quake_c, 5, 1000, 4); }},
      {"jacket",
       [] {
         auto* jacket = new hxAC_StraitJacket_c;
         jacket->m_dDuration = 2.5;
         jacket->m_bStopAnimation = 1;
         Place(jacket, 6, 1000, 4);
       }},
      {"tosser",
       [] {
         auto* tosser = new hxAC_Tosser_c;
         tosser->m_vToss = D3DXVECTOR4(0, 4, 1, 0);
         tosser->m_dTossTimer = 0.75;
         Place(tosser, 7, 1000, 4);
       }},
      {"spire",
       [] {
         // The stone spire's tosser over a target on the ground.
         auto* spire = new hxAC_Tosser_c;
         // These values come from the spell's own constants, so the fixture follows when they
         // change.
         spire->m_dDuration = hxSpell_StoneSpireBase_c::kHoldSeconds;
         spire->m_dTossTimer = hxSpell_StoneSpireBase_c::kTossTimer;
         spire->m_vToss = D3DXVECTOR4(0, hxSpell_StoneSpireBase_c::kTossSpeed, 0, 1);
         spire->m_fGravity = hxSpell_StoneSpireBase_c::kGravity;
         spire->m_bStopAnimation = 1;
         Place(spire, 8, 1000, 4);
       }},
      {"stop", [] { Place(new hxAC_Stop_c(nullptr, Character(70, 9)), 9, 1000, 4); }},
      {"castsblock", [] { Place(new hxAC_CastsBlock_c(nullptr, Character(71, 10)), 10, 1000, 4); }},
      {"projectile", [] { Shape(new hxProjectile_c(nullptr), 2); }},
      {"damage", [] { Shape(new hxProjectile_Damage_c(nullptr), 3); }},
      {"splash",
       [] {
         auto* splash = new hxProjectileSplashDamage_c(nullptr);
         splash->m_fSplashRadius = 4.0f;
         Shape(splash, 4);
       }},
      {"stuntman", [] { Shape(new hxStuntman_c(nullptr), 5); }},
      {"ray",
       [] {
         auto* ray = new hxStunt_Ray_c(nullptr, nullptr, nullptr);
         ray->m_bFirstFrame = 0;
         Shape(ray, 6);
       }},
      {"arrow",
       [] {
         auto* arrow = new hxProjectile_Weapon_Bow_c(nullptr);
         arrow->SetVelocity(D3DXVECTOR4(3, 0, 1, 0));
         Shape(arrow, 7);
       }},
  };
  return makers;
}

TesselWorld_c* Build(const std::vector<const Maker_t*>& makers) {
  WorldFixtureSpec_t spec;
  spec.m_iTilesX = spec.m_iTilesZ = 1;
  spec.m_bHeights = false;
  TesselWorld_c* world = WorldFixtureBuild(spec);
  // Has to come before the makers run, since they add their objects without naming a world.
  SetCurrentTesselWorld(world, false);
  // Fixed starting counters make a build independent of the ids handed out by earlier ones.
  ResetObjectIdTables();
  ObjectIdSetNext(OBJECT_IDS_PROJECTILES, 40);
  ObjectIdSetNext(OBJECT_IDS_ATTACHED_CASTS, 60);
  for (const Maker_t* make : makers) (*make)();
  return world;
}
}  // namespace

// Can be called again: a slot that is already filled keeps its class and its flags.
void ClientSpellObjectFixtureStart() {
  WorldFixtureRegisterClasses();
  if (!g_SceneObjectClasses.GetClassByIndex(kSoundIndex))
    new SceneObjectClass_Sound_c(kSoundIndex, &g_SceneObjectClasses);
  if (!g_SceneObjectClasses.GetClassByIndex(kActorIndex))
    new TesselObjectClass_Actor_c(kActorIndex, &g_SceneObjectClasses);
  for (const Class_t& c : kClasses)
    if (!g_SceneObjectClasses.GetClassByIndex(c.m_iIndex))
      (new SceneSpotlitClass_c(c.m_pszName, c.m_iIndex, &g_SceneObjectClasses))->m_uFlags = c.m_uFlags;
}

// Unlike the seed writer, this does not register the classes itself, so the start function must
// have run before.
TesselWorld_c* ClientSpellObjectFixtureBuild() {
  std::vector<const Maker_t*> all;
  for (const auto& maker : Makers()) all.push_back(&maker.second);
  return Build(all);
}

// A seed that fails to write is left out of the count and the loop goes on. With the 13 makers and
// the "all" world, complete success returns 14.
int ClientSpellObjectFixtureWriteSeeds(const std::string& folder) {
  ClientSpellObjectFixtureStart();
  std::vector<std::pair<std::string, std::vector<const Maker_t*>>> seeds;
  std::vector<const Maker_t*> all;
  for (const auto& maker : Makers()) {
    seeds.push_back({maker.first, {&maker.second}});
    all.push_back(&maker.second);
  }
  seeds.push_back({"all", all});
  int written = 0;
  for (const auto& seed : seeds) {
    TesselWorld_c* world = Build(seed.second);
    if (WorldFixtureWrite(folder + "/" + seed.first + ".bin", world)) ++written;
    // The current world is cleared before the release, so it never refers to a world that has been
    // given up.
    SetCurrentTesselWorld(nullptr, false);
    world->Release();
    ResetObjectIdTables();
  }
  return written;
}
