// SceneLightWorld.h -- the scene world with lights: every light linked to the lit objects its
// sphere reaches, every lit object to the lights that reach it, and objects filed under tags.
//
// Objects of classes with flag 0x80 are lights (SceneLight_c) and those with flag 0x20 are lit;
// the scene module's masks of lit and light classes say which class lists a walk looks at. A
// link sits in the light's list (QLink_T<1>) and the lit object's (QLink_T<2>); the links come
// from an array of the capacity given at construction, and when it runs out a walk stops linking
// with one warning. Links are made when an object is added and rebuilt whenever it is updated;
// an object filed in several tiles that a light reaches gets one link per tile. Tags are a table
// of 4096 names, each with a list of nodes of the objects filed under it. The light world is
// abstract: the terrain world derives from it. Main thread only.
#pragma once
#include <cstdint>

#include "core/HashTable.h"
#include "scene/SceneWorld.h"

class SceneLight_c;
class SceneSpotlitObject_c;

struct SceneLightLink_t : QLink_T<1>, QLink_T<2> {
  SceneSpotlitObject_c* m_pObject;
  SceneLight_c* m_pLight;
};

inline SceneLightLink_t* SceneLightLinkFromLightList(QLink_T<1>* link) {
  return static_cast<SceneLightLink_t*>(link);
}
inline SceneLightLink_t* SceneLightLinkFromObjectList(QLink_T<2>* link) {
  return static_cast<SceneLightLink_t*>(link);
}

// One object filed under a tag; the next node of the same tag through its link.
struct SceneTagNode_t : QLink_T<6> {
  SceneSpotlitObject_c* m_pObject;
  SceneTagNode_t* Next() const { return m_pNext ? static_cast<SceneTagNode_t*>(m_pNext) : nullptr; }
};

class SceneLightWorld_c : public SceneWorld_c {
 public:
  // The terrain world uses (16, 2047, 16, 180000, 20000).
  SceneLightWorld_c(int32_t tileX, int32_t tileY, int32_t tileZ, int32_t entryCapacity, int32_t linkCapacity);
  // Frees the link array; the world is cleared first by whoever derives from it.
  ~SceneLightWorld_c() override;

  // The world's Init, then every link chained into the free list.
  void Init(int32_t nx, int32_t ny, int32_t nz) override;
  // Adds and files the object, then links it as a light and as a lit object by its class.
  void AddObject(SceneObject_c* object) override;
  // Clear: the collision entries first while a collision world is current, then every object.
  void RemoveAllObjects() override;
  // False for null or an object already removed; else tells it it leaves the view, takes its
  // collision entry out, runs its OnDelete, marks it removed (0x1) and unlinks it.
  bool DeleteObject(SceneObject_c* object) override;
  // The world's reset, then the link counters.
  void ResetEntryPool() override;

  // Unlinks the object as a light and as a lit object, takes it out of the tags, then removes
  // it from the world (which drops the world's reference).
  virtual void UnlinkObject(SceneObject_c* object);
  // Nothing for a removed object; else moves it in the grid and links it again.
  virtual void UpdateObject(SceneObject_c* object);
  // The collision entries of every object, taken out of the current collision world.
  virtual void RemoveCollisionEntries() = 0;

  // Files the object under the name (a copy is kept); with no free slot the tag is not filed.
  void AddTag(SceneSpotlitObject_c* object, const char* name);
  // The first node of the name, or null.
  SceneTagNode_t* FindTagged(const char* name);

  int32_t GetFreeLinkCount() const;

 private:
  void LinkLight(SceneLight_c* light);
  void LinkLitObject(SceneSpotlitObject_c* object);
  void UnlinkLight(SceneLight_c* light);
  void UnlinkLitObject(SceneSpotlitObject_c* object);
  void RemoveTags(SceneSpotlitObject_c* object);
  // A free link joined to both lists, or null (with one warning per walk) when none is left.
  SceneLightLink_t* TakeLink(SceneLight_c* light, SceneSpotlitObject_c* object, bool& warned);
  void ReturnLink(SceneLightLink_t* link);
  SceneTile_c* TileAt(int32_t x, int32_t y, int32_t z);

  FlaggedStringHash_T<4096, QLink_T<6>*> m_Tags;
  SceneLightLink_t* m_pLinks;
  QLink_T<2>* m_pFreeLinks = nullptr;
  int32_t m_iLinkCapacity;
};
