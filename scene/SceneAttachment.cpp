// SceneAttachment.cpp -- the attachment-node pool and the emitters' side of their nodes.
#include "scene/SceneAttachment.h"

#include <new>

namespace {

// The pool: a head of free nodes followed by the nodes.
struct AttachPool_t {
  QLink_T<3>* m_pFree;
  SceneAttachNode_t m_aNodes[kSceneAttachNodeCount];
};

AttachPool_t* g_pPool = nullptr;

}  // namespace

void SceneAttachPoolCreate() {
  SceneAttachPoolFree();
  g_pPool = new (MemAlloc(sizeof(AttachPool_t))) AttachPool_t{};
  for (int i = kSceneAttachNodeCount - 1; i >= 0; --i)
    g_pPool->m_aNodes[i].QLink_T<3>::PushFront(g_pPool->m_pFree);
}

void SceneAttachPoolFree() {
  if (!g_pPool) return;
  // Objects and emitters that outlive the pool must not reach into it.
  for (SceneAttachNode_t& node : g_pPool->m_aNodes) {
    if (!node.m_pEmitter) continue;
    node.QLink_T<3>::Unlink();
    node.QLink_T<4>::Unlink();
  }
  MemFree(g_pPool);
  g_pPool = nullptr;
}

SceneAttachNode_t* SceneAttachNodeTake(SceneSpotlitObject_c* object, SceneEmitter_c* emitter) {
  if (!g_pPool || !g_pPool->m_pFree) return nullptr;
  SceneAttachNode_t* node = SceneAttachNodeFromObjectLink(g_pPool->m_pFree);
  node->QLink_T<3>::Unlink();
  node->m_pObject = object;
  node->m_pEmitter = emitter;
  node->QLink_T<3>::PushFront(object->m_pAttachedEmitters);
  node->QLink_T<4>::PushFront(emitter->m_pAttachments);
  return node;
}

void SceneAttachNodeReturn(SceneAttachNode_t* node) {
  node->QLink_T<3>::Unlink();
  node->QLink_T<4>::Unlink();
  node->m_pObject = nullptr;
  node->m_pEmitter = nullptr;
  if (g_pPool) node->QLink_T<3>::PushFront(g_pPool->m_pFree);
}

int SceneAttachPoolFreeCount() {
  int count = 0;
  if (g_pPool)
    for (QLink_T<3>* link = g_pPool->m_pFree; link; link = link->m_pNext) ++count;
  return count;
}

SceneEmitter_c::~SceneEmitter_c() {
  while (m_pAttachments) SceneAttachNodeReturn(SceneAttachNodeFromEmitterLink(m_pAttachments));
}
