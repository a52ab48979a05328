// SceneAttachment.h -- sound emitters that follow scene objects: the attachment nodes between an
// object and its emitters, their one pool for the whole scene, and the emitter's side.
//
// A node sits in two lists at once: the object's list of attached emitters (QLink_T<3>) and the
// emitter's list of attachments (QLink_T<4>). The pool of 4096 nodes is the scene module's,
// created at its start and freed at its shutdown; free nodes are chained through the object-side
// link. Main thread only.
#pragma once
#include "scene/SceneSpotlitObject.h"

class SceneEmitter_c;

struct SceneAttachNode_t : QLink_T<3>, QLink_T<4> {
  SceneEmitter_c* m_pEmitter = nullptr;
  SceneSpotlitObject_c* m_pObject = nullptr;
};

// The part of a sound emitter that the object it follows reads when it moves.
class SceneEmitter_c : public SceneSpotlitObject_c {
 public:
  using SceneSpotlitObject_c::SceneSpotlitObject_c;
  // Returns this emitter's nodes to the pool.
  ~SceneEmitter_c() override;

  // An emitter that stays where it is when its object moves.
  virtual bool IsFixed() const = 0;
  // For an emitter placed relative to its object's box: its offset in half box extents per axis;
  // null for one placed at the object's translation.
  virtual const D3DXVECTOR4* GetBoxOffset() const = 0;

  QLink_T<4>* m_pAttachments = nullptr;
};

constexpr int kSceneAttachNodeCount = 4096;

// The pool: made with every node free; freeing it forgets every attachment.
void SceneAttachPoolCreate();
void SceneAttachPoolFree();
// A node linked into both lists, or null when the pool is exhausted or not made.
SceneAttachNode_t* SceneAttachNodeTake(SceneSpotlitObject_c* object, SceneEmitter_c* emitter);
// Unlinks the node from both lists and returns it to the pool.
void SceneAttachNodeReturn(SceneAttachNode_t* node);
// The free nodes left.
int SceneAttachPoolFreeCount();

inline SceneAttachNode_t* SceneAttachNodeFromObjectLink(QLink_T<3>* link) {
  return static_cast<SceneAttachNode_t*>(link);
}
inline SceneAttachNode_t* SceneAttachNodeFromEmitterLink(QLink_T<4>* link) {
  return static_cast<SceneAttachNode_t*>(link);
}
