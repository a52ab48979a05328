// NPCWalkerTrail.cpp -- the weapon trail of a walking character: pairs of the blade's base and
// tip from the pool "trailpool", fading, smoothed between far pairs, queued for the world frame.
//
// The world frame draws the queued list after the character's update has run: nodes cleared while
// their list is queued wait on the retired list until the queue lets the walker go.
#include <algorithm>
#include <cmath>

#include "characters/NPCWalker.h"
#include "characters/WeaponTrailPool.h"
#include "collision/BoundingVolumes.h"
#include "core/MemoryPool.h"
#include "scene/MeshInstance.h"
#include "scene/SceneMeshObject.h"

namespace {
constexpr float kTrailFadeRate = 6.0f;  // alpha lost a second
constexpr double kTrailEmitInterval = 0.001;
constexpr float kSmoothGap = 0.1f;      // tips farther apart than this get pairs between them
constexpr float kSmoothApart = 0.001f;  // the outer pairs must be this far from the inner ones
constexpr int kSmoothSteps = 1024;
// A list this long is all the world frame draws; the smoothing adds no more than that at once.
constexpr int kSmoothInsertMax = kTrailPointsMax;
constexpr int kTrailDrawnFrom = 3;

float Distance(const D3DXVECTOR4& a, const D3DXVECTOR4& b) {
  const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return std::sqrt(x * x + y * y + z * z);
}

D3DXVECTOR4 Hermite(const D3DXVECTOR4& p0, const D3DXVECTOR4& p1, const D3DXVECTOR4& p2,
                    const D3DXVECTOR4& p3, float t) {
  D3DXVECTOR4 out(0.0f, 0.0f, 0.0f, 1.0f);
  const float* a0 = &p0.x;
  const float* a1 = &p1.x;
  const float* a2 = &p2.x;
  const float* a3 = &p3.x;
  float* o = &out.x;
  for (int i = 0; i < 3; ++i) {
    const float t1 = a1[i] - a0[i], t2 = a2[i] - a3[i];
    const float a = 2.0f * a1[i] - 2.0f * a2[i] + t1 + t2;
    const float b = 3.0f * a2[i] - 3.0f * a1[i] - 2.0f * t1 - t2;
    o[i] = ((a * t + b) * t + t1) * t + a1[i];
  }
  return out;
}

// The equipped weapon's blade: its world position and that plus its third axis times its length.
bool EquippedBlade(NPC_Walker_c* walker, D3DXVECTOR4* base, D3DXVECTOR4* tip) {
  for (const CharacterInventoryEntry_t& entry : walker->m_aInventory) {
    if (!entry.m_pItem || entry.m_iValue < 0 || !(entry.m_iValue & 1)) continue;
    auto* mesh = dynamic_cast<SceneStaticMesh_c*>(entry.m_pItem);
    const MeshInstance_c* instance = mesh ? mesh->GetInstance() : nullptr;
    if (!instance) return false;
    const D3DXMATRIX& m = mesh->GetTransform();
    const BoundingBox_t& bounds = instance->GetLocalBounds();
    const float length =
        std::max({bounds.max.x - bounds.min.x, bounds.max.y - bounds.min.y, bounds.max.z - bounds.min.z});
    *base = D3DXVECTOR4(m._41, m._42, m._43, 1.0f);
    *tip = D3DXVECTOR4(m._41 + m._31 * length, m._42 + m._32 * length, m._43 + m._33 * length, 1.0f);
    return true;
  }
  return false;
}

NPC_Walker_c::TrailBladeSource_t g_pfnBladeSource = EquippedBlade;

WalkerTrailNode_t* NewNode() {
  StaticMemoryPool_c* pool = WeaponTrailPool();
  void* item = pool ? pool->Alloc(kWeaponTrailNodeSize) : nullptr;
  if (!item) return nullptr;
  auto* node = static_cast<WalkerTrailNode_t*>(item);
  *node = {};
  return node;
}

void FreeNode(WalkerTrailNode_t* node) {
  if (StaticMemoryPool_c* pool = WeaponTrailPool()) pool->Free(node);
}

WalkerTrailNode_t* Older(WalkerTrailNode_t* node) {
  return static_cast<WalkerTrailNode_t*>(static_cast<void*>(node->m_Point.m_pNext));
}
}  // namespace

void NPC_Walker_c::SetTrailBladeSource(TrailBladeSource_t source) {
  g_pfnBladeSource = source ? source : EquippedBlade;
}

int32_t NPC_Walker_c::TrailNodeCount() const {
  int32_t count = 0;
  for (WalkerTrailNode_t* node = m_pTrail; node; node = Older(node)) ++count;
  return count;
}

void NPC_Walker_c::ClearTrail() {
  if (!m_pTrail) return;
  if (TrailOwner_c::m_uRefCount > 0) {
    // The queue still reads these nodes: they go once it has drawn them. Retired lists are
    // chained by their newest nodes, which have no newer neighbour.
    m_pTrail->m_pNewer = m_pRetiredTrail;
    m_pRetiredTrail = m_pTrail;
  } else {
    for (WalkerTrailNode_t* node = m_pTrail; node;) {
      WalkerTrailNode_t* older = Older(node);
      FreeNode(node);
      node = older;
    }
  }
  m_pTrail = nullptr;
}

void NPC_Walker_c::FreeRetiredTrail() {
  for (WalkerTrailNode_t* head = m_pRetiredTrail; head;) {
    WalkerTrailNode_t* next = head->m_pNewer;
    for (WalkerTrailNode_t* node = head; node;) {
      WalkerTrailNode_t* older = Older(node);
      FreeNode(node);
      node = older;
    }
    head = next;
  }
  m_pRetiredTrail = nullptr;
}

void NPC_Walker_c::Release() {
  // The queue's last reference: what it kept of cleared trails may go now.
  if (TrailOwner_c::m_uRefCount == 0) FreeRetiredTrail();
  ComObject_c::Release();
}

void NPC_Walker_c::EmitTrailPair(const D3DXVECTOR4& base, const D3DXVECTOR4& tip) {
  WalkerTrailNode_t* node = NewNode();
  if (!node) return;
  node->m_Point.m_vA = tip;
  node->m_Point.m_vB = base;
  node->m_Point.m_fAlpha = 1.0f;
  node->m_Point.m_pNext = m_pTrail ? &m_pTrail->m_Point : nullptr;
  if (m_pTrail) m_pTrail->m_pNewer = node;
  m_pTrail = node;
  m_dTrailLastEmit = m_dTrailTime;
}

void NPC_Walker_c::UpdateTrail(double dt) {
  D3DXVECTOR4 base, tip;
  if (!g_pfnBladeSource(this, &base, &tip)) {
    ClearTrail();
    return;
  }
  if (TrailOwner_c::m_uRefCount == 0) FreeRetiredTrail();
  m_dTrailTime += dt;
  // Fading: a spent node at the old end goes back to the pool.
  const float fade = static_cast<float>(kTrailFadeRate * dt);
  for (WalkerTrailNode_t* node = m_pTrail; node;) {
    WalkerTrailNode_t* older = Older(node);
    node->m_Point.m_fAlpha = std::max(0.0f, node->m_Point.m_fAlpha - fade);
    node = older;
  }
  if (TrailOwner_c::m_uRefCount == 0) {
    while (m_pTrail) {
      // The oldest node first.
      WalkerTrailNode_t* last = m_pTrail;
      while (Older(last)) last = Older(last);
      const bool spent = last->m_Point.m_fAlpha <= 0.0f;
      if (!spent) break;
      if (last->m_pNewer) last->m_pNewer->m_Point.m_pNext = nullptr;
      if (last == m_pTrail) m_pTrail = nullptr;
      FreeNode(last);
    }
  }
  if (m_bTrailOn && m_dTrailTime - m_dTrailLastEmit > kTrailEmitInterval) EmitTrailPair(base, tip);

  // Smoothing from the newest node: far pairs get pairs between them along the curve through
  // their neighbours.
  int inserted = 0;
  WalkerTrailNode_t* p0 = m_pTrail;
  for (int step = 0; m_bTrailOn && p0 && step < kSmoothSteps; ++step) {
    WalkerTrailNode_t* p1 = Older(p0);
    WalkerTrailNode_t* p2 = p1 ? Older(p1) : nullptr;
    WalkerTrailNode_t* p3 = p2 ? Older(p2) : nullptr;
    if (!p3) break;
    const float gap = Distance(p1->m_Point.m_vA, p2->m_Point.m_vA);
    if (gap > kSmoothGap && Distance(p0->m_Point.m_vA, p1->m_Point.m_vA) > kSmoothApart &&
        Distance(p2->m_Point.m_vA, p3->m_Point.m_vA) > kSmoothApart && inserted < kSmoothInsertMax) {
      const int count =
          std::min(1 + static_cast<int>(std::floor(gap / kSmoothGap)), kSmoothInsertMax - inserted);
      WalkerTrailNode_t* newer = p1;
      for (int i = 1; i < count; ++i) {
        WalkerTrailNode_t* node = NewNode();
        if (!node) break;
        const float t = static_cast<float>(i) / static_cast<float>(count);
        node->m_Point.m_vA =
            Hermite(p0->m_Point.m_vA, p1->m_Point.m_vA, p2->m_Point.m_vA, p3->m_Point.m_vA, t);
        node->m_Point.m_vB =
            Hermite(p0->m_Point.m_vB, p1->m_Point.m_vB, p2->m_Point.m_vB, p3->m_Point.m_vB, t);
        node->m_Point.m_fAlpha = p1->m_Point.m_fAlpha + (p2->m_Point.m_fAlpha - p1->m_Point.m_fAlpha) * t;
        node->m_Point.m_pNext = &p2->m_Point;
        node->m_pNewer = newer;
        newer->m_Point.m_pNext = &node->m_Point;
        p2->m_pNewer = node;
        newer = node;
        ++inserted;
      }
      p0 = p2->m_pNewer;  // continue past the inserted pairs
      continue;
    }
    p0 = p1;
  }

  if (TrailNodeCount() < kTrailDrawnFrom) return;
  // The queue holds the walker while it holds the list.
  const bool first = TrailOwner_c::m_uRefCount == 0;
  if (first) AddRef();
  TrailAdd(this, &m_pTrail->m_Point);
  if (first && TrailOwner_c::m_uRefCount == 0) ComObject_c::Release();
}
