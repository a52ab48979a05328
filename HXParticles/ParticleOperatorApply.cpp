// ParticleOperatorApply.cpp -- the operators' work on one particle.
//
// u is one draw of the runtime generator over 32767; spread(c, e) is uniform in [c - e, c + e]; a
// random box draws z, then y, then x. A window [f, l] holds while f <= age <= l. Parameters are
// read from the slots of each operator's layout (ParticleOperators.cpp).
#include "HXParticles/ParticleOperatorApply.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "HXParticles/Particles_local.h"
#include "HXParticles/ParticleTickForms.h"
#include "HXParticles/ProbabilityTree.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_textures.h"
#include "core/FloatToInt.h"
#include "core/PerlinNoise.h"
#include "core/RandomLcg.h"
#include "platform/crt/CrtRandom.h"
#include "scene/AnimationBlender.h"
#include "scene/Mesh.h"
#include "scene/MeshInstance.h"
#include "scene/Skeleton.h"

// Each Apply function carries out one operator on one particle, taking its settings from the
// operator's parameter slots and changing the particle in place. Most work from the particle, its
// system and its effect alone, but jittering and interpolation also carry module-wide state from
// one call to the next, which ParticleOperatorsReset clears. A few operators write back to their
// own slots, so the next particle to run them sees the change. Operators can free the particle or
// spawn others, and a freed particle must not be used by the caller afterwards.
static const char* const kRenderSourceName = "HXParticles\\pparticle";

namespace {

float U() { return RandomUnit(); }
// One draw per call: c 10, e 2 and a draw of 0.75 give -2 + 3 + 10 = 11.
float Spread(float c, float e) { return -e + 2.0f * e * U() + c; }
// The cast keeps 16 bits, so 32768 turns into -32768. For sizes, stored in 512ths, that point is
// reached at 64.
int16_t S16(float x) { return static_cast<int16_t>(FloatToInt(x)); }
int32_t Angle(float radians) { return ParticleAngle(radians); }
float Age(const Particle_t* p) { return static_cast<float>(p->Age()); }
bool InWindow(const Particle_t* p, float first, float last) { return ParticleInWindow(p, first, last); }
float* P(Update_t* e) { return e->m_afParam; }

// A random box of centre c and extent x, z drawn first.
void RandomBox(float* out, const float* c, const float* x) {
  // The order of the draws is part of the result: changing it would give other particles for the
  // same seed.
  out[2] = Spread(c[2], x[2]);
  out[1] = Spread(c[1], x[1]);
  out[0] = Spread(c[0], x[0]);
}

void Kill(Particle_t* p) { ParticleFree(p); }

float ModuleTime() { return static_cast<float>(ParticleGetManager().m_dTime); }

// v loses twice its part along n, which must have length 1. With n (0, 1, 0), a velocity of (1,
// -2, 0) becomes (1, 2, 0). The dot product is taken before v changes.
void Reflect(float* v, const float* n) {
  float d = v[0] * n[0] + v[1] * n[1] + v[2] * n[2];
  for (int i = 0; i < 3; ++i) v[i] -= 2.0f * d * n[i];
}

// One counter serves all jitter operators of all effects.
float g_fJitterCounter = 0.0f;
// The line that ApplyInterpolation spreads particles along. The particle without a next one fills
// it in, and the particles handled after it read it and advance the counter.
struct InterpolationFrame_t {
  float m_afOrigin[3];
  float m_afStep[3];
  float m_afA[3], m_afB[3], m_afC[3];
  int32_t m_iCounter;
} g_Interpolation;

// The end of the index list the mesh's fragments use.
uint64_t MeshIndexCount(const Mesh_c* mesh) {
  // Fragments of 300 indices at offset 0 and 150 at offset 300 give 450. The sum is made in 64
  // bits, so it cannot overflow, and fragments that are empty or have a negative offset are passed
  // over.
  uint64_t end = 0;
  for (int i = 0; i < mesh->m_iFragmentCount; ++i) {
    const MeshFragment_t& f = mesh->m_pFragments[i];
    if (f.m_iIndexOffset >= 0 && f.m_iIndexCount > 0)
      end = std::max<uint64_t>(end, static_cast<uint64_t>(f.m_iIndexOffset) + f.m_iIndexCount);
  }
  return end;
}

bool Normalise(float* v) {
  float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // Written as a negation so that a NaN length fails too. On failure v is left unchanged.
  if (!(l > 0.0f) || !std::isfinite(l)) return false;
  for (int i = 0; i < 3; ++i) v[i] /= l;
  return true;
}

void Cross(float* out, const float* a, const float* b) {
  // The result goes through locals, so out may be the same array as a or b.
  float x = a[1] * b[2] - a[2] * b[1];
  float y = a[2] * b[0] - a[0] * b[2];
  float z = a[0] * b[1] - a[1] * b[0];
  out[0] = x, out[1] = y, out[2] = z;
}
}  // namespace

void ParticleOperatorsReset() {
  g_fJitterCounter = 0.0f;
  std::memset(&g_Interpolation, 0, sizeof(g_Interpolation));
}

void ApplyBoxPosition(Particle_t* p, Update_t* e) {
  float d[3];
  // The centre is in slots 0 to 2 and the extent in slots 4 to 6; slot 3 is not read. The box is
  // added to the position, so several position operators build on each other.
  RandomBox(d, P(e), P(e) + 4);
  for (int i = 0; i < 3; ++i) p->Position(i) += d[i];
}

void ApplySphericalPosition(Particle_t* p, Update_t* e) {
  float r = Spread(P(e)[0], P(e)[1]);
  // A radius that is not a finite number has no point inside it.
  if (!std::isfinite(r)) return;
  const float c[3] = {0, 0, 0}, x[3] = {r, r, r};
  float d[3];
  // Points are drawn in the cube until one falls inside the sphere, which fills the volume evenly
  // and takes about two tries on average. A radius of 0 ends at the first try, and a negative one
  // works like its positive twin, as only its square is compared.
  do RandomBox(d, c, x);
  while (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] > r * r);
  for (int i = 0; i < 3; ++i) p->Position(i) += d[i];
}

void ApplyCylindrycalPosition(Particle_t* p, Update_t* e) {
  float r = Spread(P(e)[0], P(e)[1]);
  if (!std::isfinite(r)) return;
  float a, b;
  // The same rejection on a disc in the XZ plane. The height is left alone.
  do {
    a = Spread(0.0f, r);
    b = Spread(0.0f, r);
  } while (a * a + b * b > r * r);
  p->Position(0) += b;
  p->Position(2) += a;
}

void ApplyRandomSize(Particle_t* p, Update_t* e) {
  // One draw serves both sides, so the particle stays square. A drawn size of 1.5 is stored as
  // 768.
  p->Size() = p->SizeY() = S16(Spread(P(e)[0], P(e)[1]) * 512.0f);
}

void ApplyBoxVelocity(Particle_t* p, Update_t* e) {
  float d[3];
  RandomBox(d, P(e), P(e) + 4);
  for (int i = 0; i < 3; ++i) p->Velocity(i) += d[i];
}

void ApplyStarVelocity(Particle_t* p, Update_t* e) {
  // The direction comes from where the particle is now, so operators that place it have to run
  // first.
  float d[3] = {p->Position(0) - P(e)[0], p->Position(1) - P(e)[1], p->Position(2) - P(e)[2]};
  if (!Normalise(d)) return;  // at the centre there is no direction
  float s = Spread(P(e)[4], P(e)[5]);
  for (int i = 0; i < 3; ++i) p->Velocity(i) += d[i] * s;
}

void ApplyRandomRotation(Particle_t* p, Update_t* e) {
  p->Rotation() = ParticleTurned(p, Angle(Spread(P(e)[0], P(e)[1])));
}

void ApplyBoxColor(Particle_t* p, Update_t* e) {
  // Alpha is drawn first and red last. Values outside 0 to 1 are kept here and limited only when
  // the colour is packed for drawing.
  for (int i = 3; i >= 0; --i) p->Color(i) = Spread(P(e)[i], P(e)[i + 4]);
}

void ApplyPerlinAlpha(Particle_t* p, Update_t* e) {
  const Effect_t* fx = ParticleGetEffect(p);
  const float t = ModuleTime();
  float q[3];
  for (int i = 0; i < 3; ++i)
    q[i] = t * fx->m_afPerlinSpeed[i] * P(e)[i] + p->Position(i) * fx->m_afPerlinScale[i];
  p->Color(3) = PerlinNoise3(q[0], q[1], q[2]) * P(e)[3] + P(e)[4];
}

void ApplyRandomTime(Particle_t* p, Update_t* e) {
  int16_t life = S16(Spread(P(e)[0], P(e)[1]));
  // A negative lifetime becomes 1, while 0 stays 0.
  p->Lifetime() = life < 0 ? 1 : life;
}

void ApplyDelayTime(Particle_t* p, Update_t* e) { p->Age() = S16(Spread(P(e)[0], P(e)[1])); }

void ApplyResetPosition(Particle_t* p, Update_t*) {
  p->Position(0) = p->Position(1) = p->Position(2) = 0.0f;
  // The origin meant here is the system's, so the particle must no longer count as placed in the
  // world.
  p->m_uFlags &= ~PARTICLE_WORLD;
}

void ApplyResetVelocity(Particle_t* p, Update_t*) { p->Velocity(0) = p->Velocity(1) = p->Velocity(2) = 0.0f; }

void ApplyResetRotation(Particle_t* p, Update_t*) { p->Rotation() = 0; }

// A triangle of the system's mesh is picked, then a point on it. The position is replaced, not
// added to, so earlier position operators have no effect; the velocity gains slot 0 times a
// normal.
void ApplyMeshEmission(Particle_t* p, Update_t* e) {
  Emitter_t* system = ParticleGetSystem(p);
  MeshInstance_c* mesh = system->m_pMesh;
  if (!mesh || !mesh->GetMesh()) return;
  const Mesh_c* m = mesh->GetMesh();
  // A first corner of -1 means that no triangle has been picked yet.
  int corners[3] = {-1, -1, -1};
  const Effect_t* fx = ParticleGetEffect(p);
  if (system->m_pTree && system->m_pTree->GetCount() > 0 && (fx->m_uLayer & PARTICLE_LAYER_TREE)) {
    uint32_t i = ProbabilityTreePick(system->m_pTree, 0);
    // A pick past the mesh's indices falls back to the uniform pick below.
    if (static_cast<uint64_t>(i) + 2 < MeshIndexCount(m)) {
      corners[0] = static_cast<int>(i), corners[1] = corners[0] + 1, corners[2] = corners[0] + 2;
    }
  }
  if (corners[0] < 0) {
    if (m->m_iFragmentCount <= 0 || !m->m_pFragments) return;
    // The fragment is drawn before the triangle, so each fragment is equally likely whatever its
    // size: with 10 and 1000 triangles, each gets about half the particles.
    const MeshFragment_t& f = m->m_pFragments[crt::rand() % m->m_iFragmentCount];
    const bool strip = m->IsStripped();
    // A strip of 12 indices holds 10 triangles, a list of 12 holds 4. The test below also keeps
    // the modulo from dividing by 0.
    int triangles = strip ? f.m_iIndexCount - 2 : f.m_iIndexCount / 3;
    if (triangles <= 0) return;
    int k = crt::rand() % triangles;
    if (!strip) {
      for (int c = 0; c < 3; ++c) corners[c] = f.m_iIndexOffset + 3 * k + c;
    } else {
      int j = k;
      // Strips are joined by triangles that repeat an index and have no area. The search moves on
      // to the next real one: in 5 6 7 7 8 9, a start at 1 passes (6, 7, 7) and (7, 7, 8) and
      // stops at (7, 8, 9). It does not go back to the start of the strip.
      for (; j + 2 < f.m_iIndexCount; ++j) {
        uint16_t a = mesh->GetVertexIndex(f.m_iIndexOffset + j);
        uint16_t b = mesh->GetVertexIndex(f.m_iIndexOffset + j + 1);
        uint16_t c = mesh->GetVertexIndex(f.m_iIndexOffset + j + 2);
        if (a != b && b != c && a != c) break;
      }
      if (j + 2 >= f.m_iIndexCount) return;  // only degenerate triangles left in the strip
      for (int c = 0; c < 3; ++c) corners[c] = f.m_iIndexOffset + j + c;
    }
  }
  D3DXVECTOR4 v[3];
  for (int c = 0; c < 3; ++c) mesh->GetVertexPosition(&v[c], corners[c]);
  float b0 = U(), b1 = U();
  // Pairs beyond the diagonal are folded back, which keeps the spread over the triangle even: 0.8
  // and 0.6 become 0.2 and 0.4, leaving 0.4 for the third corner.
  if (b0 + b1 > 1.0f) b0 = 1.0f - b0, b1 = 1.0f - b1;
  const float b2 = 1.0f - b0 - b1;
  p->Position(0) = b0 * v[0].x + b1 * v[1].x + b2 * v[2].x;
  p->Position(1) = b0 * v[0].y + b1 * v[1].y + b2 * v[2].y;
  p->Position(2) = b0 * v[0].z + b1 * v[1].z + b2 * v[2].z;
  D3DXVECTOR4 n;
  // The normal of the first corner stands for the whole triangle.
  mesh->GetVertexNormal(&n, corners[0]);
  p->Velocity(0) += P(e)[0] * n.x;
  p->Velocity(1) += P(e)[0] * n.y;
  p->Velocity(2) += P(e)[0] * n.z;
  p->m_uFlags &= ~PARTICLE_WORLD;
}

void ApplyMeshPosition(Particle_t* p, Update_t*) {
  MeshInstance_c* mesh = ParticleGetSystem(p)->m_pMesh;
  if (!mesh) return;
  const BoundingBox_t& box = mesh->GetBounds();
  // The centre of the mesh's bounding box is added, so an offset set earlier is kept.
  p->Position(0) += (box.min.x + box.max.x) * 0.5f;
  p->Position(1) += (box.min.y + box.max.y) * 0.5f;
  p->Position(2) += (box.min.z + box.max.z) * 0.5f;
}

void ApplyRandomSpin(Particle_t* p, Update_t*) {
  if (crt::rand() & 1) p->m_uFlags |= PARTICLE_REVERSE_SPIN;
}

// Bone emission: from the bone's start point in the world, along the bone towards its end point.
// The pose is the system's blended mesh animation, walked from the bone up to the root; the
// animation is used once (the owner sets it again for the next emission).
void ApplyMeshBoneEmission(Particle_t* p, Update_t* e) {
  Emitter_t* system = ParticleGetSystem(p);
  MeshInstance_c* mesh = system->m_pMesh;
  Animation_c* animation = system->m_pAnimation;
  // The kind has to be tested before the cast, and a blender with no animations in it has no pose
  // to give.
  if (!mesh || !animation || animation->GetKind() != ANIM_KIND_BLENDER ||
      static_cast<AnimationBlender_c*>(animation)->GetCount() == 0)
    return;
  const Mesh_c* source = mesh->GetMesh();
  const Skeleton_c* skeleton = source ? source->GetSkeleton() : nullptr;
  const int count = skeleton ? skeleton->GetBoneCount() : 0;
  // A bone set on the system wins over the operator's own; a negative one means none is set.
  const int bone = system->m_iBone >= 0 ? system->m_iBone : e->m_aiParam[0];
  // Bone 0 is the scene root and never posed.
  if (bone <= 0 || bone >= count) return;
  D3DXMATRIX pose;
  D3DXMatrixIdentity(&pose);
  // At most one step per bone, so a parent chain that loops ends.
  for (int b = bone, steps = 0; b > 0 && b < count && steps < count; ++steps) {
    AnimTransform_t key;
    animation->GetTransform(&key, b);
    D3DXMATRIX local, product;
    D3DXMatrixRotationQuaternion(&local, &key.m_qRotation);
    local._41 = key.m_vTranslation.x, local._42 = key.m_vTranslation.y, local._43 = key.m_vTranslation.z;
    // With row vectors the bone's own transform stays on the left and each parent is multiplied in
    // on the right, so the child's transform acts first.
    pose = *D3DXMatrixMultiply(&product, &pose, &local);
    b = static_cast<int>(skeleton->GetBone(b).m_uParent);
  }
  const SkeletonBone_t& info = skeleton->GetBone(bone);
  D3DXMATRIX placed, world;
  // The bone's points are stored for the bind pose: the inverse bind takes them into the bone's
  // space, the pose brings them out again, and the mesh's matrix 0 then places them in the world.
  D3DXMatrixMultiply(&placed, &info.m_mInverseBind, &pose);
  D3DXMatrixMultiply(&world, &placed, mesh->GetBoneMatrix(0));
  D3DXVECTOR3 start, end;
  D3DXVec3TransformCoord(&start, &info.m_avVectors[0], &world);
  D3DXVec3TransformCoord(&end, &info.m_avVectors[1], &world);
  for (int i = 0; i < 3; ++i) p->Position(i) += (&start.x)[i];
  // A bone whose two points coincide gives no direction. The velocity is then set straight up at
  // the speed in slot 1, replacing what was there instead of adding to it.
  if (info.m_avVectors[1] != info.m_avVectors[0]) {
    D3DXVECTOR3 along = end - start, unit;
    D3DXVec3Normalize(&unit, &along);
    for (int i = 0; i < 3; ++i) p->Velocity(i) += P(e)[1] * (&unit.x)[i];
  } else {
    p->Velocity(0) = 0.0f, p->Velocity(1) = P(e)[1], p->Velocity(2) = 0.0f;
  }
  // The next particle to get here returns at the first test until an animation is set again.
  system->m_pAnimation = nullptr;
  // The start point was computed in the world, so the particle has to be marked as living there.
  p->m_uFlags |= PARTICLE_WORLD;
}

void ApplyChain(Particle_t* p, Update_t* e) {
  const Particle_t* o = ParticleAt(p->Previous());
  const Particle_t* n = ParticleAt(p->Next());
  // A neighbour that is missing, dead or held in the other space is replaced by the particle
  // itself, whose distance is 0 and so pulls nothing.
  auto same = [&](const Particle_t* q) {
    return q && (q->m_uFlags & PARTICLE_ALIVE) && ((q->m_uFlags ^ p->m_uFlags) & PARTICLE_WORLD) == 0 ? q : p;
  };
  o = same(o), n = same(n);
  float d[3];
  for (int i = 0; i < 3; ++i)
    d[i] = (o->Position(i) - p->Position(i)) * P(e)[1] + (n->Position(i) - p->Position(i)) * P(e)[0];
  for (int i = 0; i < 3; ++i) p->Position(i) += d[i];
}

void ApplySinWave(Particle_t* p, Update_t* e) {
  // The wave is added to the position at each call, so the offsets accumulate. Slot 0 is the angle
  // in radians per unit of age.
  float w = std::sin(Age(p) * P(e)[0]);
  for (int i = 0; i < 3; ++i) p->Position(i) += P(e)[i + 1] * w;
}

void ApplySpeedLimit(Particle_t* p, Update_t* e) { ParticleTickSpeedLimit(p, P(e)); }

void ApplyCorkScrew(Particle_t* p, Update_t* e) {
  D3DXMATRIX r;
  // The particle is turned about the centre in slots 0 to 2, by the yaw, pitch and roll in slots 3
  // to 5 at each call. The distance to the centre does not change.
  D3DXMatrixRotationYawPitchRoll(&r, P(e)[3], P(e)[4], P(e)[5]);
  float c[3] = {P(e)[0], P(e)[1], P(e)[2]};
  // In a world-space effect the positions are in the world, so the centre, given relative to the
  // system, has to be moved there first. The turn itself stays in world axes.
  if (ParticleGetEffect(p)->m_uLayer & PARTICLE_LAYER_WORLD) {
    const D3DXMATRIX& w = ParticleGetSystem(p)->m_World;
    float x = c[0], y = c[1], z = c[2];
    c[0] = x * w._11 + y * w._21 + z * w._31 + w._41;
    c[1] = x * w._12 + y * w._22 + z * w._32 + w._42;
    c[2] = x * w._13 + y * w._23 + z * w._33 + w._43;
  }
  float d[3] = {p->Position(0) - c[0], p->Position(1) - c[1], p->Position(2) - c[2]};
  for (int i = 0; i < 3; ++i) p->Position(i) = d[0] * r.m[0][i] + d[1] * r.m[1][i] + d[2] * r.m[2][i] + c[i];
}

void ApplySizeSpeed(Particle_t* p, Update_t* e) {
  // The step is handed over in the 512ths that sizes are stored in: 0.5 becomes 256. A true result
  // means the particle is finished.
  if (ParticleTickSizeSpeed(p, P(e), FloatToInt(P(e)[0] * 512.0f))) Kill(p);
}

void ApplyAcseleration(Particle_t* p, Update_t* e) {
  // The window is in slots 8 and 9, behind the box's centre and extent.
  if (!InWindow(p, P(e)[8], P(e)[9])) return;
  float d[3];
  RandomBox(d, P(e), P(e) + 4);
  for (int i = 0; i < 3; ++i) p->Velocity(i) += d[i];
}

void ApplyRotationSpeed(Particle_t* p, Update_t* e) { ParticleTickRotationSpeed(p, P(e), Angle(P(e)[0])); }

void ApplyColorSpeed(Particle_t* p, Update_t* e) { ParticleTickColorSpeed(p, P(e)); }

void ApplyPerlinAlphaNoise(Particle_t* p, Update_t* e) {
  const Effect_t* fx = ParticleGetEffect(p);
  const float t = ModuleTime();
  float q[3];
  for (int i = 0; i < 3; ++i)
    q[i] = (p->Position(i) * fx->m_afPerlinScale[i] + t * fx->m_afPerlinSpeed[i]) * P(e)[i];
  p->Color(3) = PerlinNoise3(q[0], q[1], q[2]) * P(e)[3] + P(e)[4];
}

void ApplyRandomSpawn(Particle_t* p, Update_t* e) {
  if (!InWindow(p, P(e)[1], P(e)[2])) return;
  // The draw is made before the reference is tested, so an operator without a reference still uses
  // up one random number. The amount 0 asks for the referenced effect's own rate.
  if (U() <= P(e)[0] && e->m_pReference) ParticleSpawnFromParticle(p, e->m_pReference, 0.0f, true);
}

void ApplyGroundSpawn(Particle_t* p, Update_t* e) {
  // This holds at the height itself as well, and again at each call while the particle stays at or
  // below it, since the particle is neither moved nor freed.
  if (p->Position(1) <= P(e)[0] && e->m_pReference) ParticleSpawnFromParticle(p, e->m_pReference, 0.0f, true);
}

void ApplyGroundKill(Particle_t* p, Update_t* e) {
  // Strictly below: at exactly this height ApplyGroundSpawn acts and the particle lives on.
  if (P(e)[0] > p->Position(1)) Kill(p);
}

void ApplyEverywhere(Particle_t* p, Update_t* e) {
  for (int i = 0; i < 3; ++i) {
    float x = p->Position(i), size = P(e)[i + 3];
    // A size or a coordinate of 0 has no wrap: the value stays.
    if (x == 0.0f || size == 0.0f) continue;
    float whole;
    float frac = std::modf(x / size, &whole);
    float sign = x / std::fabs(x);
    float wrapped = size * frac - size * sign + P(e)[i];
    if (std::isfinite(wrapped)) p->Position(i) = wrapped;
  }
}

// The particle takes its colour from a textured rectangle: its position is projected onto the
// rectangle and the texel found there is copied. How far it is from the rectangle's plane makes no
// difference.
void ApplyDecaling(Particle_t* p, Update_t* e) {
  auto* texture = e->m_pTexture;
  // The texel is read below as four plain bytes, which holds for this format only.
  if (!texture || texture->GetFormat() != D3DFMT_A8R8G8B8) return;
  IDirect3DBaseTexture9* base = texture->GetBaseTexture();
  if (!base || base->GetType() != D3DRTYPE_TEXTURE) return;
  auto* pTexture = static_cast<IDirect3DTexture9*>(base);
  struct {
    IDirect3DTexture9* m_pTexture;
  } holder{pTexture}, *pT = &holder;
  // The rectangle is the square from -1 to 1, scaled by slots 3 and 4, turned by slots 5 to 7 and
  // then moved by slots 0 to 2. Moving it last keeps the offset from being scaled or turned.
  D3DXMATRIX s, r, m;
  D3DXMatrixIdentity(&s);
  s._11 = P(e)[3], s._22 = P(e)[4];
  D3DXMatrixRotationYawPitchRoll(&r, P(e)[5], P(e)[6], P(e)[7]);
  D3DXMatrixMultiply(&m, &s, &r);
  m._41 += P(e)[0], m._42 += P(e)[1], m._43 += P(e)[2];
  auto corner = [&](float x, float y, float* out) {
    for (int i = 0; i < 3; ++i) out[i] = x * m.m[0][i] + y * m.m[1][i] + m.m[3][i];
  };
  float o[3], ee[3], f[3];
  // One corner is the origin; the edge to the second runs down the rows and the edge to the third
  // along the columns.
  corner(-1, 1, o), corner(-1, -1, ee), corner(1, 1, f);
  float oe[3], of[3], q[3];
  for (int i = 0; i < 3; ++i) oe[i] = ee[i] - o[i], of[i] = f[i] - o[i], q[i] = p->Position(i) - o[i];
  float le = oe[0] * oe[0] + oe[1] * oe[1] + oe[2] * oe[2];
  float lf = of[0] * of[0] + of[1] * of[1] + of[2] * of[2];
  // Dividing the dot product by the squared edge length gives 0 at one end of the edge and 1 at
  // the other.
  float c0 = (q[0] * oe[0] + q[1] * oe[1] + q[2] * oe[2]) / le;
  float c1 = (q[0] * of[0] + q[1] * of[1] + q[2] * of[2]) / lf;
  // Written as a negation so that the NaN from an edge of length 0 returns as well. Leaving 1 out
  // keeps the row and column below the texture's size.
  if (!(c0 >= 0.0f && c0 < 1.0f && c1 >= 0.0f && c1 < 1.0f)) return;
  D3DLOCKED_RECT rData{};
  RENDER_DX(pT->m_pTexture->LockRect(0, &rData, NULL, D3DLOCK_READONLY));
  const int w = texture->GetWidth(), h = texture->GetHeight();
  // Row by the first coordinate, column by the second, through the lock's pitch: inside the level
  // whatever the texture's shape.
  const int row = FloatToInt(c0 * static_cast<float>(h)), column = FloatToInt(c1 * static_cast<float>(w));
  uint32_t texel = 0;
  if (rData.pBits && row >= 0 && row < h && column >= 0 && column < w) {
    std::memcpy(
        &texel,
        static_cast<const uint8_t*>(rData.pBits) + static_cast<size_t>(row) * rData.Pitch + column * 4u, 4);
  }
  // The unlock comes before the tests below, which can return early.
  RENDER_DX(pT->m_pTexture->UnlockRect(0));
  const int tr = (texel >> 16) & 0xFF, tg = (texel >> 8) & 0xFF, tb = texel & 0xFF;
  bool take = true;
  const int mode = e->m_aiParam[8];
  // Mode 1 takes only texels at least as bright as the threshold, with green weighted most: (200,
  // 100, 50) gives (200 + 500 + 100) / 8 = 100.
  if (mode == 1) take = (tr + 5 * tg + 2 * tb) / 8 >= e->m_aiParam[9];
  // Mode 2 leaves it to chance: a threshold of 64 lets 192 of the 256 values through, about three
  // quarters of the particles.
  if (mode == 2) take = e->m_aiParam[9] <= crt::rand() % 256;
  if (!take) return;
  // The alpha keeps its value.
  p->Color(0) = tr * (1.0f / 255.0f);
  p->Color(1) = tg * (1.0f / 255.0f);
  p->Color(2) = tb * (1.0f / 255.0f);
}

void ApplySlowing(Particle_t* p, Update_t* e) {
  float v[3];
  p->GetVelocity(v);
  float speed = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  // The particle stops once its speed is no more than slot 0, which also keeps the divisor below
  // above 0. It stops as well when the system, not the particle, reaches the age in slot 1; 0
  // there switches that off.
  if (P(e)[0] >= speed || (P(e)[1] > 0.0f && static_cast<float>(ParticleGetSystem(p)->m_iAge) >= P(e)[1])) {
    p->Velocity(0) = p->Velocity(1) = p->Velocity(2) = 0.0f;
    return;
  }
  float k = speed / (speed - P(e)[0]);
  for (int i = 0; i < 3; ++i) p->Velocity(i) = v[i] * k;
}

void ApplyInterpolation(Particle_t* p, Update_t* e) {
  Emitter_t* system = ParticleGetSystem(p);
  InterpolationFrame_t& fr = g_Interpolation;
  // The particle with no next one sets up the line and stays where it is. It has to be handled
  // before the others, which would otherwise be placed on the line of an earlier call.
  if (p->Next() == kParticleNone) {
    float t[3] = {P(e)[0], P(e)[1], P(e)[2]};
    // A target set on the system replaces the one in the slots.
    if (system->m_bHasTarget) t[0] = system->m_Target.x, t[1] = system->m_Target.y, t[2] = system->m_Target.z;
    float d[3] = {t[0] - p->Position(0), t[1] - p->Position(1), t[2] - p->Position(2)};
    // On its target the newest particle gives the line no direction: the frame stays as it was.
    if (d[0] == 0.0f && d[1] == 0.0f && d[2] == 0.0f) return;
    // (-y, x, 0) is perpendicular to d but has no length when d runs along z, so that case takes
    // its axis from x and z instead.
    float a[3] = {-d[1], d[0], 0.0f};
    if (d[0] == 0.0f && d[1] == 0.0f) a[0] = -d[2], a[1] = 0.0f, a[2] = d[0];
    Normalise(a);
    float b[3], c[3];
    Cross(b, d, a);
    Normalise(b);
    Cross(c, d, b);
    Normalise(c);
    const float n = static_cast<float>(system->m_iLiveCount);
    for (int i = 0; i < 3; ++i) {
      // With 5 live particles and a target 10 units away the step is 2: the first stays at 0 and
      // the other four land at 2, 4, 6 and 8, short of the target.
      fr.m_afStep[i] = d[i] / n;
      fr.m_afA[i] = a[i], fr.m_afB[i] = b[i], fr.m_afC[i] = c[i];
      fr.m_afOrigin[i] = p->Position(i);
    }
    fr.m_iCounter = 0;
    return;
  }
  // The count starts at 1 because 0 is the place of the particle that set up the line.
  const float k = static_cast<float>(fr.m_iCounter + 1);
  const float sc = Spread(0.0f, P(e)[6]);
  const float sb = Spread(0.0f, P(e)[5]);
  const float sa = Spread(0.0f, P(e)[4]);
  for (int i = 0; i < 3; ++i)
    p->Position(i) =
        fr.m_afOrigin[i] + k * fr.m_afStep[i] + sa * fr.m_afA[i] + sb * fr.m_afB[i] + sc * fr.m_afC[i];
  fr.m_iCounter++;
}

void ApplyTimeKill(Particle_t* p, Update_t* e) {
  // This is the age of the system, so all its particles go together. A slot of 0 switches the
  // operator off.
  if (P(e)[0] != 0.0f && static_cast<float>(ParticleGetSystem(p)->m_iAge) >= P(e)[0]) Kill(p);
}

void ApplyJittering(Particle_t* p, Update_t* e) {
  // The counter counts calls, not ticks: with slot 3 at 3, three calls pass and the fourth moves
  // its particle, whichever that is.
  if (g_fJitterCounter < P(e)[3]) {
    g_fJitterCounter += 1.0f;
    return;
  }
  const float c[3] = {0, 0, 0};
  float d[3];
  RandomBox(d, c, P(e));
  for (int i = 0; i < 3; ++i) p->Position(i) += d[i];
  g_fJitterCounter = 0.0f;
}

void ApplyPerlinVelocityNoise(Particle_t* p, Update_t* e) {
  const Effect_t* fx = ParticleGetEffect(p);
  const float t = ModuleTime();
  float q[3];
  for (int i = 0; i < 3; ++i)
    q[i] = (p->Position(i) * fx->m_afPerlinScale[i] + t * fx->m_afPerlinSpeed[i]) * P(e)[i];
  float n = PerlinNoise3(q[0], q[1], q[2]);
  // The position is moved, not the velocity. Each slot serves twice, as the scale of the noise and
  // as the reach on its axis, so a slot of 0 leaves that axis still. One noise value drives all
  // three axes.
  for (int i = 0; i < 3; ++i) p->Position(i) += 2.0f * n * P(e)[i];
}

void ApplyBounce(Particle_t* p, Update_t* e) {
  float contact[3];
  if (!ParticleCollide(p, contact)) return;
  float v[3];
  p->GetVelocity(v);
  // The normal comes from slots 0 to 2, not from the surface that was hit, and has to be of length
  // 1.
  Reflect(v, P(e));
  p->SetVelocity(v);
  p->SetPosition(contact);
}

// The particle itself is neither moved nor freed, so it can spawn another at its next collision.
void ApplySpawnOnCollision(Particle_t* p, Update_t*) {
  float contact[3];
  if (!ParticleCollide(p, contact)) return;
  Particle_t* child = ParticleAlloc(ParticleGetSystem(p), ParticleGetEffect(p));
  if (!child) return;
  // A slot holds whatever its last particle left: it starts as an emitted particle would.
  child->Velocity(0) = child->Velocity(1) = child->Velocity(2) = 0.0f;
  child->Size() = child->SizeY() = kParticleSizeOne;
  child->Rotation() = static_cast<uint16_t>(ParticleGetEffect(p)->m_iStartRotation);
  for (int i = 0; i < 4; ++i) child->Color(i) = 1.0f;
  child->Age() = 0;
  child->Lifetime() = kParticleLifetime;
  child->Frame() = 0;
  // Of the particle's flags only the space is passed on, so that the contact point means the same
  // for both; a reversed spin is not.
  child->m_uFlags = PARTICLE_ALIVE | (p->m_uFlags & PARTICLE_WORLD);
  child->SetPosition(contact);
}

void ApplySpawnCopyOnCollision(Particle_t* p, Update_t*) {
  float contact[3];
  if (!ParticleCollide(p, contact)) return;
  Particle_t* child = ParticleSpawnChild(ParticleGetSystem(p), ParticleGetEffect(p), p, true);
  if (child) child->SetPosition(contact);
}

void ApplySpawnBounceOnCollision(Particle_t* p, Update_t* e) {
  float contact[3];
  if (!ParticleCollide(p, contact)) return;
  Particle_t* child = ParticleSpawnChild(ParticleGetSystem(p), ParticleGetEffect(p), p, true);
  if (!child) return;
  float v[3];
  p->GetVelocity(v);
  Reflect(v, P(e));
  // Only the child bounces off; the particle keeps its own velocity.
  child->SetVelocity(v);
  child->SetPosition(contact);
}

void ApplyKillOnCollision(Particle_t* p, Update_t*) {
  if (ParticleCollide(p, nullptr)) Kill(p);
}

void ApplyMeshAttachEmission(Particle_t* p, Update_t* e) {
  MeshInstance_c* mesh = ParticleGetSystem(p)->m_pMesh;
  if (!mesh) return;
  D3DXVECTOR4 at;
  mesh->GetAttachPosition(&at, e->m_aiParam[0]);
  if (ParticleGetEffect(p)->m_uLayer & PARTICLE_LAYER_WORLD) {
    p->Position(0) += at.x, p->Position(1) += at.y, p->Position(2) += at.z;
    p->m_uFlags |= PARTICLE_WORLD;
    return;
  }
  const D3DXMATRIX* world = mesh->GetBoneMatrix(0);
  // Only the mesh's translation is taken off, not its rotation: an attach point at (10, 2, 0) on a
  // mesh at (8, 0, 0) gives (2, 2, 0).
  p->Position(0) += at.x - world->_41;
  p->Position(1) += at.y - world->_42;
  p->Position(2) += at.z - world->_43;
}

void ApplyMeshAttachDirectionEmission(Particle_t* p, Update_t* e) {
  MeshInstance_c* mesh = ParticleGetSystem(p)->m_pMesh;
  if (!mesh) return;
  const D3DXMATRIX* m = mesh->GetAttachTransform(e->m_aiParam[0]);
  // Tested before anything is changed, so a missing attach point leaves the particle as it was.
  if (!m) return;
  D3DXVECTOR4 at;
  mesh->GetAttachPosition(&at, e->m_aiParam[0]);
  // The attach point's +z axis in world space: (0, 0, 1) taken through its transform, less P.
  float d[3] = {m->_31 + m->_41 - at.x, m->_32 + m->_42 - at.y, m->_33 + m->_43 - at.z};
  const float a1 = P(e)[1];
  if (ParticleGetEffect(p)->m_uLayer & PARTICLE_LAYER_WORLD) {
    p->m_uFlags |= PARTICLE_WORLD;
    p->Position(0) += at.x, p->Position(1) += at.y, p->Position(2) += at.z;
    for (int i = 0; i < 3; ++i) p->Velocity(i) += a1 * d[i];
    return;
  }
  const D3DXMATRIX* world = mesh->GetBoneMatrix(0);
  p->Position(0) += at.x - world->_41;
  p->Position(1) += at.y - world->_42;
  p->Position(2) += at.z - world->_43;
  D3DXMATRIX inverse;
  // The position has been moved by now; a matrix without an inverse leaves out only the velocity.
  if (!D3DXMatrixInverse(&inverse, nullptr, world)) return;
  float v[3] = {a1 * d[0], a1 * d[1], a1 * d[2]};
  for (int i = 0; i < 3; ++i)
    p->Velocity(i) +=
        v[0] * inverse.m[0][i] + v[1] * inverse.m[1][i] + v[2] * inverse.m[2][i] + inverse.m[3][i];
}

void ApplyTextureStartFrame(Particle_t* p, Update_t* e) {
  const int32_t f = e->m_aiParam[0], end = e->m_aiParam[1];
  if (f == end) {
    // Equal ends name a single frame. The end is moved up by one in the operator itself, so later
    // particles find a range of 1 and draw the same frame.
    e->m_aiParam[1] = f + 1;
    p->Frame() = static_cast<uint8_t>(f);
    return;
  }
  const int64_t range = static_cast<int64_t>(end) - f;
  // The end is left out: 4 and 8 give frames 4 to 7. The range cannot be 0 here.
  p->Frame() = static_cast<uint8_t>(f + crt::rand() % range);
}

void ApplyTextureAnimation(Particle_t* p, Update_t* e) {
  const int32_t every = e->m_aiParam[0];
  const int64_t dim = ParticleGetEffect(p)->m_iFramesDim;
  // The value -1 switches the animation off and would also make the divisor below 0.
  if (every == -1 || dim == 0) return;
  if (!InWindow(p, P(e)[1], P(e)[2])) return;
  // A value of 2 steps at ages 0, 3, 6 and so on.
  if (p->Age() % (static_cast<int64_t>(every) + 1) != 0) return;
  // A grid of 4 has 16 frames, so frame 15 is followed by 0.
  p->Frame() = static_cast<uint8_t>((p->Frame() + 1) % (dim * dim));
}

void ApplyTextureNextFrame(Particle_t* p, Update_t* e) {
  // The test is for one exact age, so a particle whose age never equals it keeps its frame.
  if (p->Age() != S16(P(e)[2])) return;
  const int32_t a0 = e->m_aiParam[0], a1 = e->m_aiParam[1];
  if (a1 == a0) {
    p->Frame() = static_cast<uint8_t>(a0);
    return;
  }
  p->Frame() = static_cast<uint8_t>(a0 + crt::rand() % (static_cast<int64_t>(a1) - a0));
}

void ApplyAttachedSpawn(Particle_t* p, Update_t* e) {
  if (!InWindow(p, P(e)[0], P(e)[1])) return;
  if (!e->m_pReference) {
    P(e)[2] = 0.0f;
    return;
  }
  // The sum lives in the operator and is shared by all particles that run it. A rate of 0.4 gives
  // 0.4, 0.8 and then 1.2, which spawns; the call returns what is carried on.
  P(e)[2] += e->m_pReference->m_fEmissionRate;
  // An amount below 1 spawns nothing and is kept; 0 would mean the effect's own rate.
  if (P(e)[2] >= 1.0f) P(e)[2] = ParticleSpawnFromParticle(p, e->m_pReference, P(e)[2], true);
}

void ApplyExitNode(Particle_t* p, Update_t* e) {
  if (!e->m_pReference) {
    P(e)[0] = 0.0f;
    return;
  }
  // Nothing is gathered until the system is older than its effect's lifetime, so the sum starts
  // only then.
  if (ParticleGetSystem(p)->m_iAge <= ParticleGetEffect(p)->m_iLifetime) return;
  P(e)[0] += e->m_pReference->m_fEmissionRate;
  if (P(e)[0] >= 1.0f) P(e)[0] = ParticleSpawnFromParticle(p, e->m_pReference, P(e)[0], false);
}

void ApplyRandomAlpha(Particle_t* p, Update_t* e) {
  if (!InWindow(p, P(e)[0], P(e)[1])) return;
  // A new draw at each call inside the window, so the alpha flickers between slots 2 and 3.
  p->Color(3) = P(e)[2] + (P(e)[3] - P(e)[2]) * U();
}

void ApplyRandomSizeAxis(Particle_t* p, Update_t* e) {
  // Two separate draws, unlike ApplyRandomSize, so width and height vary independently.
  p->Size() = S16(Spread(P(e)[0], P(e)[1]) * 512.0f);
  p->SizeY() = S16(Spread(P(e)[2], P(e)[3]) * 512.0f);
}

void ApplySizeSpeedXY(Particle_t* p, Update_t* e) {
  // Each side has its own step in 512ths, and as in ApplySizeSpeed a true result frees the
  // particle.
  if (ParticleTickSizeSpeedXY(p, P(e), FloatToInt(P(e)[0] * 512.0f), FloatToInt(P(e)[1] * 512.0f))) Kill(p);
}
