// hxLever.cpp -- the client's levers.
#include "objects/hxLever.h"

#include <cstdio>

#include "characters/NPC.h"
#include "characters/ObjectIdTables.h"
#include "core/CurrentWorld.h"
#include "core/FileSystem.h"
#include "core/Path.h"
#include "core/Report.h"
#include "scene/Animation.h"
#include "scene/MeshInstance.h"

// Builds a client lever around a mesh instance, counts and animates its pulls, and takes it out of
// the lever id table when it is destroyed. Spawn derives the mesh and collision file names from
// one base name and returns a lever whose id is still -1.
hxLever_c::hxLever_c(MeshInstance_c* instance)
    : SceneAnimMesh_c(instance, g_SceneObjectClasses.GetClass("hx_lever")) {}

hxLever_c::~hxLever_c() {
  // The lever table holds no reference: a lever that goes leaves it.
  const uint32_t id = ObjectIdOf(OBJECT_IDS_LEVERS, this);
  // The id is looked up by object, not taken from m_iId, so a lever that was never filed
  // unregisters nothing.
  if (id != 0xFFFFFFFFu) ObjectIdUnregister(OBJECT_IDS_LEVERS, id);
  m_iId = -1;
}

void hxLever_c::StartUse(int32_t userId) {
  ++m_iUses;
  m_iLastUserId = userId;
}

void hxLever_c::Pull(NPC_c* character) {
  if (character) character->OnLeverUsed(this);
  if (!m_pAnimation) return;
  m_pAnimation->SetPlaybackMode(ANIM_PLAY_ONCE);
  m_pAnimation->SetFrame(0.0f);
}

hxLever_c* hxLever::Spawn(const char* name, bool registerCollision) {
  String256_c base;
  // A name such as "maps/gate.x" gives the base "gate", hence "gate.hxs" and "collision_gate.cms".
  PathGetBaseName(name ? name : "", base);
  char file[300];
  std::snprintf(file, sizeof(file), "%s.hxs", base.Get());
  MeshInstance_c* instance = MeshInstanceCreate(file, 0);
  if (!instance) {
    Warning("Can't spawn lever in cause of static mesh \"%s\" creation error in hxLever::Spawn()", file);
    return nullptr;
  }
  auto* lever = new hxLever_c(instance);
  lever->m_Name = base.Get();
  std::snprintf(file, sizeof(file), "collision_%s.cms", base.Get());
  if (FileExists(file)) lever->SetCollisionMesh(file, registerCollision);
  return lever;
}
