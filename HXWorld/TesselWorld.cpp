// TesselWorld.cpp -- the level world's construction and teardown, tiles, objects, land patches,
// and the current worlds with the core's forwarding functions.
#include "HXWorld/TesselWorld.h"

#include <cstring>
#include <new>

#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselLandObject.h"
#include "HXWorld/TesselLandscape.h"
#include "core/CurrentWorld.h"
#include "core/Report.h"
#include "scene/ColWorld.h"
#include "scene/SceneFrame.h"
#include "scene/SceneMeshObject.h"
#include "scene/SceneObject.h"
#include "scene/SceneObjectClass.h"
#include "scene/SceneSpotlitObject.h"

// Builds a level world from a grid size, tears it down again and switches which world is current.
// The constructor lays out the land grid before it makes the patches that refer to its cells; the
// base class does the general work on objects, while the overrides add pooled tiles and collision
// entries. Collision entries are tied to g_pCurrentColWorld, so they come and go in step with
// SetCurrentTesselWorld. The functions at the end forward to g_pTesselWorld and do nothing, or
// return null, while there is none.
TesselWorld_c* g_pTesselWorld = nullptr;

namespace {

constexpr int32_t kMaxAxis = TesselWorld_c::kMaxTilesPerAxis;

SceneSpotlitObject_c* Spotlit(SceneObject_c* object) { return object ? object->GetSpotlit() : nullptr; }

void RequireGridSize(int32_t nx, int32_t nz) {
  if (!TesselWorld_c::IsGridSizeValid(nx, nz))
    FatalError("TesselWorld_c: a grid of %d x %d tiles (at most %d tiles, %d along an axis)", nx, nz,
               TesselWorld_c::kMaxTiles, kMaxAxis);
}

// Calls the function for every object of every class list; the next object is read first, so
// the function may take the object out of its list.
template <typename Function_t>
void ForEachObject(SceneWorld_c& world, Function_t&& function) {
  for (QLink_T<0>* head : world.m_apClassLists) {
    for (QLink_T<0>* link = head; link;) {
      QLink_T<0>* next = link->m_pNext;
      function(SceneObjectFromClassLink(link));
      link = next;
    }
  }
}

}  // namespace

bool TesselWorld_c::IsGridSizeValid(int32_t nx, int32_t nz) {
  // The axis limits are tested before the product, which therefore stays at or below 128 * 128 and
  // cannot overflow. 128 x 16 tiles make 2048 and pass; 128 x 17 make 2176 and fail.
  return nx >= 1 && nz >= 1 && nx <= kMaxAxis && nz <= kMaxAxis && nx * nz <= kMaxTiles;
}

TesselWorld_c::TesselWorld_c(int32_t nx, int32_t nz)
    : SceneLightWorld_c(kTileSize, kTileHeight, kTileSize, kEntryCapacity, kLinkCapacity),
      m_pLandscape(new TesselLandscape_c),
      m_iLandObjectClass(g_SceneObjectClasses.GetClass("landobject")->m_iIndex) {
  static uint32_t s_uLastSerial = 0;
  m_uSerial = ++s_uLastSerial;
  RequireGridSize(nx, nz);
  m_pColWorld = new ColWorld_c(kColTileSize, kColTileSize, kColTileSize, kColEntryCapacity);
  LandGridAlloc(kTileSize * nx, kTileSize * nz);
  RemoveAllObjects();
  // The qualified call goes past this class's Init, which would make the patches itself and so
  // have them made twice with the next line.
  SceneLightWorld_c::Init(nx, 1, nz);
  CreateLandObjects();
  // Whole collision tiles only: 4 land tiles of 16 units give 64 / 8 = 8 along an axis, and 2047 /
  // 8 gives 255 layers, which reach up to 2040 units.
  m_pColWorld->Init(kTileSize * nx / kColTileSize, kTileHeight / kColTileSize, kTileSize * nz / kColTileSize);
}

TesselWorld_c::~TesselWorld_c() {
  RemoveCollisionEntries();
  RemoveAllObjects();
  delete m_pLandscape;
  LandGridRelease();
  m_pColWorld->Release();
  // Done here and not left to the base destructor: a tile's slot goes back to m_TilePool, a member
  // already destroyed when the base destructor runs.
  FreeTiles();
}

void TesselWorld_c::Init(int32_t nx, int32_t ny, int32_t nz) {
  RequireGridSize(nx, nz);
  RemoveAllObjects();
  SceneLightWorld_c::Init(nx, ny, nz);
  CreateLandObjects();
}

void TesselWorld_c::CreateLandObjects() {
  for (int32_t z = 0; z < m_aiGridSize[2]; ++z) {
    for (int32_t x = 0; x < m_aiGridSize[0]; ++x) {
      auto* patch = new TesselLandObject_c(x, z);
      // The base call leaves out the collision step that this class's AddObject adds.
      SceneLightWorld_c::AddObject(patch);
      UpdateObject(patch);
    }
  }
}

SceneTile_c* TesselWorld_c::NewTile(int32_t x, int32_t y, int32_t z) {
  void* slot = m_TilePool.Take();
  return slot ? new (slot) SceneTile_c(x, y, z) : nullptr;
}

void TesselWorld_c::DeleteTile(SceneTile_c* tile) {
  // The memory is a pool slot from NewTile, so the destructor is called by hand and the slot
  // returned; delete would be wrong here.
  tile->~SceneTile_c();
  m_TilePool.Give(tile);
}

void TesselWorld_c::AddObject(SceneObject_c* object) {
  SceneLightWorld_c::AddObject(object);
  SceneSpotlitObject_c* spotlit = Spotlit(object);
  if (spotlit && !spotlit->m_bCollisionDisabled) spotlit->AddCollision();
}

void TesselWorld_c::UnlinkObject(SceneObject_c* object) {
  if (SceneSpotlitObject_c* spotlit = Spotlit(object)) spotlit->RemoveCollision();
  SceneLightWorld_c::UnlinkObject(object);
}

void TesselWorld_c::UpdateObject(SceneObject_c* object) { SceneLightWorld_c::UpdateObject(object); }

bool TesselWorld_c::DeleteObject(SceneObject_c* object) { return SceneLightWorld_c::DeleteObject(object); }

void TesselWorld_c::AddCollisionEntries() {
  ForEachObject(*this, [](SceneObject_c* object) {
    if (SceneSpotlitObject_c* spotlit = Spotlit(object)) spotlit->AddCollision();
  });
}

void TesselWorld_c::RemoveCollisionEntries() {
  // SetCurrentTesselWorld relies on this test by calling here before it moves g_pCurrentColWorld;
  // once that has moved, the world's entries are no longer taken out. For a world that is not
  // current, the destructor's call returns at once.
  if (!m_pColWorld || m_pColWorld != g_pCurrentColWorld) return;
  ForEachObject(*this, [](SceneObject_c* object) {
    if (SceneSpotlitObject_c* spotlit = Spotlit(object)) spotlit->RemoveCollision();
  });
}

TesselLandObject_c* TesselWorld_c::GetLandObjectAt(int32_t x, int32_t z) {
  if (x < 0 || z < 0 || x >= m_aiGridSize[0] || z >= m_aiGridSize[2]) return nullptr;
  SceneTile_c* tile = AcquireTile(x, 0, z);
  if (!tile) return nullptr;
  SceneTileEntry_t* entry = tile->FirstEntry(m_iLandObjectClass);
  if (!entry) {
    // The tile use taken above is given back, as the caller gets no patch through which to release
    // it.
    SceneTileRelease(tile, false);
    return nullptr;
  }
  return static_cast<TesselLandObject_c*>(entry->m_pObject);
}

void TesselWorld_c::ReleaseLandObject(TesselLandObject_c* patch, bool changed) {
  const bool refresh = changed && m_bImmediateLandRefresh;
  if (refresh) patch->OnTransformChanged();
  // The box is already up to date when the tile is told of the change, and refiling waits until
  // after this line because it may replace the tile entries read here.
  if (patch->m_pTileEntries) SceneTileRelease(patch->m_pTileEntries->m_pTile, refresh);
  if (refresh) UpdateObject(patch);
}

void TesselWorld_c::RefreshLandObjects() {
  m_bImmediateLandRefresh = 0;
  // The next link is read after UpdateObject, so that call must leave the patch in its class list.
  for (QLink_T<0>* link = m_apClassLists[m_iLandObjectClass]; link; link = link->m_pNext) {
    SceneObject_c* patch = SceneObjectFromClassLink(link);
    patch->OnTransformChanged();
    // The tile's bounds must follow the new box as they do for an immediate refresh.
    UpdateObject(patch);
  }
}

int32_t TesselWorld_c::AddLandscapeTexture(TesselTextureObject_t* object) {
  return object ? m_pLandscape->AddTexture(object) : -1;
}

TesselTextureObject_t* TesselWorld_c::GetLandscapeTexture(int32_t index) const {
  return m_pLandscape->GetTexture(index);
}

void TesselWorldClearLandscape() {
  if (g_pTesselWorld) g_pTesselWorld->m_pLandscape->Clear();
}

void TesselWorld_c::FinishLoad() {
  for (int32_t x = 0; x < m_aiGridSize[0]; ++x) {
    for (int32_t z = 0; z < m_aiGridSize[2]; ++z) {
      if (SceneTile_c* tile = m_pTileIndex ? m_pTileIndex->Get(x, 0, z) : nullptr) ActivateTile(tile);
      StitchLandEdges(x, z);
    }
  }
  // Static meshes take the exact box of their vertices.
  for (int c = 0; c < kClassCount; ++c) {
    const SceneObjectClass_c* objectClass = g_SceneObjectClasses.GetClassByIndex(c);
    if (!objectClass || std::strcmp(objectClass->GetName(), "staticmesh") != 0) continue;
    for (QLink_T<0>* link = m_apClassLists[c]; link; link = link->m_pNext) {
      auto* mesh = dynamic_cast<SceneStaticMesh_c*>(SceneObjectFromClassLink(link));
      if (!mesh) continue;
      mesh->FitBoxToVertices();
      UpdateObject(mesh);
    }
  }
  ForEachObject(*this, [](SceneObject_c* object) {
    object->m_uFlags &= ~SCENE_OBJECT_BUILDER_MARK;
    if (SceneSpotlitObject_c* spotlit = Spotlit(object)) {
      uint32_t flags;
      spotlit->GetRenderFlags(&flags);
      spotlit->SetRenderFlags(flags & ~0x100u);
    }
  });
}

void SetCurrentTesselWorld(TesselWorld_c* world, bool finish) {
  DeferredReleaseFlush();
  DeferredReleaseFlush();
  // Referenced first, so that passing the world that is already current does not drop its last
  // reference in the release below.
  if (world) world->AddRef();
  if (TesselWorld_c* old = g_pTesselWorld) {
    old->RemoveCollisionEntries();
    old->Release();
  }
  g_pTesselWorld = world;
  g_pSceneWorld = world;
  g_pCurrentColWorld = world ? world->m_pColWorld : nullptr;
  // Only now does g_pCurrentColWorld name this world's collision world. With finish false its
  // objects get no entries here, even if the call has just removed them from the same world.
  if (finish && world) world->AddCollisionEntries();
}

void WorldAddObject(SceneObject_c* object) {
  if (g_pTesselWorld) g_pTesselWorld->AddObject(object);
}

void WorldRemoveObject(SceneObject_c* object) {
  if (g_pTesselWorld) g_pTesselWorld->UnlinkObject(object);
}

void WorldUpdateObject(SceneObject_c* object) {
  if (g_pTesselWorld) g_pTesselWorld->UpdateObject(object);
}

void WorldDeleteObject(SceneObject_c* object) {
  if (g_pTesselWorld && object) g_pTesselWorld->DeleteObject(object);
}

SceneObject_c* WorldGetLandObjectAt(int32_t x, int32_t z) {
  return g_pTesselWorld ? g_pTesselWorld->GetLandObjectAt(x, z) : nullptr;
}

void WorldReleaseLandObject(SceneObject_c* patch, bool changed) {
  // The cast holds only for a patch that came from WorldGetLandObjectAt.
  if (g_pTesselWorld && patch)
    g_pTesselWorld->ReleaseLandObject(static_cast<TesselLandObject_c*>(patch), changed);
}
