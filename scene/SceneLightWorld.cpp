// SceneLightWorld.cpp -- linking lights and lit objects through the tiles, and the tags.
#include "scene/SceneLightWorld.h"

#include <cstring>
#include <new>

#include "collision/BoundingVolumes.h"
#include "core/Report.h"
#include "scene/ModuleScene.h"
#include "scene/SceneLight.h"
#include "scene/SceneObjectClass.h"

namespace {

// Joins lights and lit objects through link records from a fixed array, each record sitting in one
// list of its light and one of its lit object. Both walks find their partners in the tile lists,
// so an object is filed in the grid first and linked second; an update moves it, returns its links
// and walks again. Links hold plain pointers, so removal returns them before the base world lets
// go of the object. Init must run before the first link is taken, because it fills the free list.
uint32_t ClassFlags(const SceneObject_c* object) {
  const SceneObjectClass_c* objectClass = object->GetClass();
  return objectClass ? objectClass->m_uFlags : 0;
}

// The squared distance from a point to a box, per axis max(0, c - max) + max(0, min - c), in
// single precision.
float DistanceSquared(const D3DXVECTOR4& c, const BoundingBox_t& box) {
  auto axis = [](float value, float lo, float hi) {
    // With lo <= hi at most one of the two is above 0, so the sum is the distance outside the
    // range: for 2..5, the value 8 gives 3, 1 gives 1 and 4 gives 0.
    const float above = value - hi > 0.0f ? value - hi : 0.0f;
    const float below = lo - value > 0.0f ? lo - value : 0.0f;
    const float d = above + below;
    return d * d;
  };
  return axis(c.x, box.min.x, box.max.x) + axis(c.y, box.min.y, box.max.y) + axis(c.z, box.min.z, box.max.z);
}

// Squares are compared, so no root is needed, and a box just touched counts: radius 5 with the box
// 3 away in x and 4 in y gives 9 + 16 = 25 <= 25.
bool Reaches(const SceneLight_c& light, const BoundingBox_t& box) {
  const float r = light.m_Sphere.radius;
  return DistanceSquared(light.m_Sphere.centre, box) <= r * r;
}

// The caller owns the copy and gives it back with MemFree; name must not be null.
char* CopyName(const char* name) {
  const size_t length = std::strlen(name);
  auto* copy = static_cast<char*>(MemAlloc(length + 1));
  std::memcpy(copy, name, length + 1);
  return copy;
}

}  // namespace

SceneLightWorld_c::SceneLightWorld_c(int32_t tileX, int32_t tileY, int32_t tileZ, int32_t entryCapacity,
                                     int32_t linkCapacity)
    : SceneWorld_c(tileX, tileY, tileZ, entryCapacity), m_iLinkCapacity(linkCapacity > 0 ? linkCapacity : 0) {
  m_pLinks = static_cast<SceneLightLink_t*>(
      MemAlloc(sizeof(SceneLightLink_t) * static_cast<size_t>(m_iLinkCapacity)));
  // MemAlloc gives raw memory, so each link is constructed in place; none can be taken until Init
  // chains them.
  for (int32_t i = 0; i < m_iLinkCapacity; ++i) new (&m_pLinks[i]) SceneLightLink_t{};
  m_iLightEntryCapacity = m_iLinkCapacity;
}

SceneLightWorld_c::~SceneLightWorld_c() {
  // Each entry still filed owns the copy of its name that AddTag made.
  for (auto* entry = m_Tags.First(); entry; entry = m_Tags.Next()) MemFree(const_cast<char*>(entry->m_Key));
  MemFree(m_pLinks);
}

void SceneLightWorld_c::Init(int32_t nx, int32_t ny, int32_t nz) {
  SceneWorld_c::Init(nx, ny, nz);
  m_pFreeLinks = nullptr;
  // Every link is reset without being unlinked, so no light or object may still hold one here.
  // Counting down leaves link 0 at the head, so links are first handed out in array order.
  for (int32_t i = m_iLinkCapacity - 1; i >= 0; --i) {
    m_pLinks[i] = SceneLightLink_t{};
    m_pLinks[i].QLink_T<2>::PushFront(m_pFreeLinks);
  }
}

// Only counters change; the free list stays as it is, so the count in use is right only when no
// link is held.
void SceneLightWorld_c::ResetEntryPool() {
  SceneWorld_c::ResetEntryPool();
  m_iLightEntriesInUse = 0;
  m_iPeakLightEntriesInUse = 0;
  m_iLightEntryCapacity = m_iLinkCapacity;
}

// Walks the chain itself, so the answer does not depend on the counters but costs a step per free
// link.
int32_t SceneLightWorld_c::GetFreeLinkCount() const {
  int32_t count = 0;
  for (const QLink_T<2>* link = m_pFreeLinks; link; link = link->m_pNext) ++count;
  return count;
}

void SceneLightWorld_c::AddObject(SceneObject_c* object) {
  // Filing comes first: LinkLitObject uses the object's tile range as it stands, while LinkLight
  // works out the light's again.
  SceneWorld_c::AddObject(object);
  SceneSpotlitObject_c* spotlit = object->GetSpotlit();
  if (!spotlit) return;
  const uint32_t flags = ClassFlags(object);
  if (flags & SCENE_CLASS_LIGHT)
    if (SceneLight_c* light = spotlit->GetLight()) LinkLight(light);
  if (flags & SCENE_CLASS_LIT) LinkLitObject(spotlit);
}

void SceneLightWorld_c::RemoveAllObjects() {
  if (g_pCurrentColWorld) RemoveCollisionEntries();
  // The world's clear, but a head that DeleteObject refuses (an object whose flag word already
  // says removed: a game object may set it) still leaves its light links and tags here, or a
  // link left behind would reach it after its release.
  for (QLink_T<0>*& head : m_apClassLists) {
    // head refers to the list's own head, so each pass must take the object out, by either call,
    // or the loop would not end.
    while (head) {
      SceneObject_c* object = SceneObjectFromClassLink(head);
      if (!DeleteObject(object)) UnlinkObject(object);
    }
  }
}

bool SceneLightWorld_c::DeleteObject(SceneObject_c* object) {
  if (!object || (object->m_uFlags & SCENE_OBJECT_REMOVED)) return false;
  if (SceneSpotlitObject_c* spotlit = object->GetSpotlit()) {
    // These calls run while the object is still filed and linked.
    spotlit->OnVisibilityChanged(false);
    spotlit->RemoveCollision();
    spotlit->OnDelete();
  }
  // Set before unlinking, which may drop the last reference; from here a second DeleteObject or an
  // UpdateObject does nothing.
  object->m_uFlags |= SCENE_OBJECT_REMOVED;
  UnlinkObject(object);
  return true;
}

void SceneLightWorld_c::UnlinkObject(SceneObject_c* object) {
  if (SceneSpotlitObject_c* spotlit = object->GetSpotlit()) {
    // The scene's class masks choose what lights link, whatever a class's own flags say: every
    // link the object holds goes, as a light and as a lit object, or one left would be returned
    // through freed memory.
    if (SceneLight_c* light = spotlit->GetLight()) UnlinkLight(light);
    UnlinkLitObject(spotlit);
    if (spotlit->m_uFlags & SCENE_OBJECT_TAGGED) RemoveTags(spotlit);
  }
  // Comes last, since the object may not outlive it.
  RemoveObject(object);
}

void SceneLightWorld_c::UpdateObject(SceneObject_c* object) {
  if (object->m_uFlags & SCENE_OBJECT_REMOVED) return;
  MoveObject(object);
  SceneSpotlitObject_c* spotlit = object->GetSpotlit();
  if (!spotlit) return;
  const uint32_t flags = ClassFlags(object);
  if (flags & SCENE_CLASS_LIGHT) {
    if (SceneLight_c* light = spotlit->GetLight()) {
      // Without returning the old links first, each update would add a second set and drain the
      // array.
      UnlinkLight(light);
      LinkLight(light);
    }
  }
  if (flags & SCENE_CLASS_LIT) {
    UnlinkLitObject(spotlit);
    LinkLitObject(spotlit);
  }
}

// Makes a tile where the index has none, so a walk also creates the tiles it visits. Null means no
// index, no new tile or a refused insertion; a refused tile is deleted because nothing else holds
// it.
SceneTile_c* SceneLightWorld_c::TileAt(int32_t x, int32_t y, int32_t z) {
  if (!m_pTileIndex) return nullptr;
  SceneTile_c* tile = m_pTileIndex->Get(x, y, z);
  if (tile) return tile;
  tile = NewTile(x, y, z);
  if (tile && !m_pTileIndex->Insert(tile)) {
    DeleteTile(tile);
    return nullptr;
  }
  return tile;
}

SceneLightLink_t* SceneLightWorld_c::TakeLink(SceneLight_c* light, SceneSpotlitObject_c* object,
                                              bool& warned) {
  if (!m_pFreeLinks) {
    if (!warned)
      Warning("SceneLightWorld_c: all %d light links are in use; a light and an object stay apart",
              m_iLinkCapacity);
    warned = true;
    return nullptr;
  }
  // The free chain runs through the QLink_T<2> half, which later joins the object's list, so the
  // link must leave the chain before it is pushed there.
  SceneLightLink_t* link = SceneLightLinkFromObjectList(m_pFreeLinks);
  link->QLink_T<2>::Unlink();
  link->m_pObject = object;
  link->m_pLight = light;
  link->QLink_T<1>::PushFront(light->m_pLitLinks);
  link->QLink_T<2>::PushFront(object->m_pLightLinks);
  if (++m_iLightEntriesInUse > m_iPeakLightEntriesInUse) m_iPeakLightEntriesInUse = m_iLightEntriesInUse;
  return link;
}

void SceneLightWorld_c::ReturnLink(SceneLightLink_t* link) {
  // Unlinking moves the owners' list heads on, which is what ends the loops in UnlinkLight and
  // UnlinkLitObject.
  link->QLink_T<1>::Unlink();
  link->QLink_T<2>::Unlink();
  link->m_pObject = nullptr;
  link->m_pLight = nullptr;
  link->QLink_T<2>::PushFront(m_pFreeLinks);
  --m_iLightEntriesInUse;
}

void SceneLightWorld_c::LinkLight(SceneLight_c* light) {
  light->UpdateTileRange(this);
  const TileRange_t& range = light->m_TileRange;
  if (range.m_bEmpty) return;
  const uint32_t litMask = GetModuleScene()->m_uLitClassMask;
  const float r = light->m_Sphere.radius;
  bool warned = false;
  for (int32_t z = range.m_iMinZ; z <= range.m_iMaxZ; ++z) {
    for (int32_t y = range.m_iMinY; y <= range.m_iMaxY; ++y) {
      for (int32_t x = range.m_iMinX; x <= range.m_iMaxX; ++x) {
        SceneTile_c* tile = TileAt(x, y, z);
        if (!tile) continue;
        // The distance test reads the tile's bounds, so they have to be valid first.
        if (!tile->m_bBoundsValid) ActivateTile(tile);
        if (DistanceSquared(light->m_Sphere.centre, tile->m_Bounds) > r * r) continue;
        for (int c = 0; c < kClassCount; ++c) {
          // Bit c stands for class list c: a mask of 0x5 visits lists 0 and 2.
          if (!(litMask & (1u << c))) continue;
          for (SceneTileEntry_t* entry = tile->FirstEntry(c); entry; entry = SceneTile_c::NextEntry(entry)) {
            SceneObject_c* object = entry->m_pObject;
            SceneSpotlitObject_c* lit = object->GetSpotlit();
            if (!lit || !object->m_pBox || !Reaches(*light, *object->m_pBox)) continue;
            // An exhausted array ends the whole walk; links made so far stay.
            if (!TakeLink(light, lit, warned)) return;
          }
        }
      }
    }
  }
}

// The mirror of LinkLight, seen from the lit object. A light is found only where a tile of the
// object's range also holds it.
void SceneLightWorld_c::LinkLitObject(SceneSpotlitObject_c* object) {
  const TileRange_t& range = object->m_TileRange;
  if (range.m_bEmpty || !object->m_pBox) return;
  const uint32_t lightMask = GetModuleScene()->m_uLightClassMask;
  bool warned = false;
  for (int32_t z = range.m_iMinZ; z <= range.m_iMaxZ; ++z) {
    for (int32_t y = range.m_iMinY; y <= range.m_iMaxY; ++y) {
      for (int32_t x = range.m_iMinX; x <= range.m_iMaxX; ++x) {
        SceneTile_c* tile = TileAt(x, y, z);
        if (!tile) continue;
        for (int c = 0; c < kClassCount; ++c) {
          if (!(lightMask & (1u << c))) continue;
          for (SceneTileEntry_t* entry = tile->FirstEntry(c); entry; entry = SceneTile_c::NextEntry(entry)) {
            SceneSpotlitObject_c* spotlit = entry->m_pObject->GetSpotlit();
            SceneLight_c* light = spotlit ? spotlit->GetLight() : nullptr;
            if (!light || !Reaches(*light, *object->m_pBox)) continue;
            if (!TakeLink(light, object, warned)) return;
          }
        }
      }
    }
  }
}

void SceneLightWorld_c::UnlinkLight(SceneLight_c* light) {
  while (light->m_pLitLinks) ReturnLink(SceneLightLinkFromLightList(light->m_pLitLinks));
}

void SceneLightWorld_c::UnlinkLitObject(SceneSpotlitObject_c* object) {
  while (object->m_pLightLinks) ReturnLink(SceneLightLinkFromObjectList(object->m_pLightLinks));
}

void SceneLightWorld_c::AddTag(SceneSpotlitObject_c* object, const char* name) {
  // Set even if filing fails below; RemoveTags then simply finds no node.
  object->m_uFlags |= SCENE_OBJECT_TAGGED;
  auto* node = new (MemAlloc(sizeof(SceneTagNode_t))) SceneTagNode_t{};
  node->m_pObject = object;
  if (auto* entry = m_Tags.Lookup(name)) {
    // Nothing checks for an earlier node of the same object: filing it twice gives two nodes, and
    // RemoveTags frees both.
    node->PushFront(entry->m_Value);
    return;
  }
  char* copy = CopyName(name);
  if (m_Tags.Insert(copy, nullptr) != HASH_INSERTED) {
    // A full table files nothing: the node and the copy go.
    MemFree(copy);
    MemFree(node);
    return;
  }
  // The list head must be the one stored in the table, so the entry goes in empty and is looked up
  // again.
  node->PushFront(m_Tags.Lookup(copy)->m_Value);
}

SceneTagNode_t* SceneLightWorld_c::FindTagged(const char* name) {
  auto* entry = m_Tags.Lookup(name);
  return entry && entry->m_Value ? static_cast<SceneTagNode_t*>(entry->m_Value) : nullptr;
}

void SceneLightWorld_c::RemoveTags(SceneSpotlitObject_c* object) {
  object->m_uFlags &= ~SCENE_OBJECT_TAGGED;
  // A node does not know its name, so the whole table is walked.
  for (auto* entry = m_Tags.First(); entry; entry = m_Tags.Next()) {
    for (QLink_T<6>* link = entry->m_Value; link;) {
      auto* node = static_cast<SceneTagNode_t*>(link);
      // The next link is read before the node may be freed.
      link = link->m_pNext;
      if (node->m_pObject != object) continue;
      node->Unlink();
      MemFree(node);
    }
    if (!entry->m_Value) {
      // The emptied name may be filed again; its copy goes with the entry.
      char* key = const_cast<char*>(entry->m_Key);
      // The removal still needs the key's characters, so the copy is freed after it.
      m_Tags.Remove(key);
      MemFree(key);
    }
  }
}
