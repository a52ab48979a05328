// MeshInstance.cpp -- mesh instances: construction, pose, bounds, parts, spheres, attach points and
// vertex reads.
#include "scene/MeshInstance.h"

#include <cmath>
#include <cstring>
#include <new>

#include "core/FileSystem.h"
#include "core/MissingFile.h"
#include "core/Path.h"
#include "scene/Animation.h"
#include "scene/Mesh.h"
#include "scene/MeshInstance_local.h"
#include "scene/MeshParts.h"
#include "scene/MeshVertexFormat.h"
#include "scene/Skeleton.h"

namespace {

// The bones a vertex format can weigh with.
constexpr int kMaxWeights = 4;

// One matrix shared by all instances: each successful GetAttachTransform overwrites it, so a
// caller must copy the result before asking for another.
D3DXMATRIX g_AttachTransform;

// NaN fails the first comparison and comes out as 0.
float Clamp01(float value) { return value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f; }

// The cast truncates: 0.5 gives 127, and only 1.0 or more reaches 255.
uint8_t ToByte(float value) { return static_cast<uint8_t>(Clamp01(value) * 255.0f); }

}  // namespace

// The instance takes its own reference on the mesh, so the caller keeps and must release the one
// it holds. At least one matrix is allocated, because slot 0 is the world transform and is read
// without a check throughout.
MeshInstance_c::MeshInstance_c(Mesh_c* mesh, bool instanced) : RenderMeshInstance_c(mesh) {
  m_bInstanced = instanced ? 1 : 0;
  m_iMatrixCount = 1;
  m_uBoneMask = 1;
  mesh->AddRef();
  const int matrices = instanced ? MESH_MAX_COPIES : (mesh->GetBoneCount() > 1 ? mesh->GetBoneCount() : 1);
  m_pMatrices = static_cast<D3DXMATRIX*>(MeshInstanceArrayAlloc(sizeof(D3DXMATRIX) * matrices));
  for (int i = 0; i < matrices; ++i) D3DXMatrixIdentity(new (&m_pMatrices[i]) D3DXMATRIX);
  // This is the length of m_pMatrices, not the mesh's bone count: for an instanced mesh it is the
  // number of copies. Index checks on the matrices go by it.
  m_iBoneCount = matrices;
  int spheres = 0;
  // Only the number is wanted here, to size the array; UpdateSpheres fills in the values on the
  // first query after a move.
  mesh->GetStaticSpheres(&spheres);
  if (spheres > 0) {
    m_pSpheres = static_cast<BoundingSphere_t*>(MeshInstanceArrayAlloc(sizeof(BoundingSphere_t) * spheres));
    for (int i = 0; i < spheres; ++i) new (&m_pSpheres[i]) BoundingSphere_t();
  }
  SphereTransformScaled(&m_WorldSphere, &mesh->GetBoundingSphere(), &m_pMatrices[0]);
  BoxTransform(&m_WorldBox, &mesh->GetBox(), &m_pMatrices[0]);
  m_uPartMask = mesh->GetPartMask();
  m_uTranslucentMask = 0;
  m_uColor = 0xFFFFFFFFu;
  MeshInstanceCountLive(1);
}

MeshInstance_c::~MeshInstance_c() {
  RenderObjectRelease(GetMesh());
  m_pMesh = nullptr;
  MeshInstanceArrayFree(m_pMatrices);
  MeshInstanceArrayFree(m_pSpheres);
  m_pMatrices = nullptr;
  m_pSpheres = nullptr;
  MeshInstanceCountLive(-1);
}

// Gives up the mesh but keeps the matrices and spheres, so the instance stays usable without one.
// This is why the other methods test GetMesh() before using it.
void MeshInstance_c::Unload() {
  RenderObjectRelease(GetMesh());
  m_pMesh = nullptr;
}

// Counterpart of the placement new in MeshInstanceCreate: the memory comes from MeshInstanceAlloc,
// so the destructor is run by hand and plain delete must not be used.
void MeshInstance_c::Destroy() {
  this->~MeshInstance_c();
  MeshInstanceFree(this);
}

Mesh_c* MeshInstance_c::GetMesh() const { return m_pMesh ? static_cast<Mesh_c*>(m_pMesh) : nullptr; }

// ---- Transform and pose --------------------------------------------------------------------------

void MeshInstance_c::SetTransform(const D3DXMATRIX* matrix) {
  // Null puts the instance back at the origin, unrotated and unscaled.
  if (matrix)
    m_pMatrices[0] = *matrix;
  else
    D3DXMatrixIdentity(&m_pMatrices[0]);
  if (const Mesh_c* mesh = GetMesh())
    SphereTransformScaled(&m_WorldSphere, &mesh->GetBoundingSphere(), &m_pMatrices[0]);
  BoxTransform(&m_WorldBox, &GetLocalBounds(), &m_pMatrices[0]);
  // Bit 0 says the world spheres match the matrix. Clearing it defers their transform to the next
  // sphere query, so moving an instance several times costs nothing extra.
  m_uState &= ~1u;
}

void MeshInstance_c::UpdatePalette(const Animation_c* animation) {
  const Mesh_c* mesh = GetMesh();
  const Skeleton_c* skeleton = mesh ? mesh->GetSkeleton() : nullptr;
  // The copies of an instanced mesh are no bones; a mesh without a skeleton has none to pose.
  if (!skeleton || m_bInstanced) return;
  if (!animation) {
    // Starts at 1 because slot 0 holds the world transform, which must survive a reset of the
    // pose.
    for (int i = 1; i < m_iBoneCount; ++i) D3DXMatrixIdentity(&m_pMatrices[i]);
    m_pLocalBox = nullptr;
  } else {
    // ComputeBoneMatrices gets no array length, so a skeleton with more bones than there are
    // matrices is not posed at all.
    if (skeleton->GetBoneCount() <= m_iBoneCount) skeleton->ComputeBoneMatrices(animation, m_pMatrices);
    const BoundingBox_t* box = animation->GetBounds();
    // The box is kept by pointer, not copied, so it must stay alive until another UpdatePalette
    // replaces it. An empty box is dropped in favour of the mesh's own.
    m_pLocalBox = box && !BoxIsEmpty(box) ? box : nullptr;
  }
  BoxTransform(&m_WorldBox, &GetLocalBounds(), &m_pMatrices[0]);
}

// Besides storing the matrix, this records the reach of the set bones: setting bone 5 on a new
// instance makes m_iMatrixCount 6 and adds bit 5 to the mask. Neither the world box nor the
// spheres are refreshed here.
void MeshInstance_c::SetBoneMatrix(int i, const D3DXMATRIX& matrix) {
  if (i < 0 || i >= m_iBoneCount) return;
  m_pMatrices[i] = matrix;
  if (i + 1 > m_iMatrixCount) m_iMatrixCount = i + 1;
  // The mask has 32 bits; a shift by 32 or more would be undefined, so higher bones go unrecorded.
  if (i < 32) m_uBoneMask |= 1u << i;
}

D3DXMATRIX* MeshInstance_c::GetBoneMatrix(int i) {
  return i >= 0 && i < m_iBoneCount ? &m_pMatrices[i] : nullptr;
}

int MeshInstance_c::GetBoneCount() const { return GetMesh() ? GetMesh()->GetBoneCount() : 0; }

// ---- Bounds --------------------------------------------------------------------------------------

const BoundingBox_t& MeshInstance_c::GetMeshBounds() const {
  static const BoundingBox_t s_Empty;
  return GetMesh() ? GetMesh()->GetBox() : s_Empty;
}

// The box of the current animation wins over the mesh's, since a pose can reach outside the rest
// shape.
const BoundingBox_t& MeshInstance_c::GetLocalBounds() const {
  return m_pLocalBox ? *m_pLocalBox : GetMeshBounds();
}

BoundingBox_t* MeshInstance_c::GetInstanceBounds(BoundingBox_t* out, int i) const {
  // An index out of range falls back to slot 0 instead of failing.
  const D3DXMATRIX& matrix = m_pMatrices[i >= 0 && i < m_iBoneCount ? i : 0];
  return BoxTransform(out, &GetMeshBounds(), &matrix);
}

// Fits the world box to the real vertices, which costs a walk over the whole mesh. Only the world
// matrix is applied, not the bones, and the next SetTransform or UpdatePalette replaces the result
// with a transformed box. Without a mesh the box stays empty.
void MeshInstance_c::ComputeExactBounds() {
  BoxSetEmpty(&m_WorldBox);
  Mesh_c* mesh = GetMesh();
  if (!mesh) return;
  for (int f = 0; f < mesh->m_iFragmentCount; ++f) {
    const int format = mesh->m_pFragments[f].m_iVertexFormat;
    // False starts the walk over the fragment's vertices and true continues it, until null ends
    // it.
    for (const uint8_t* v = mesh->NextFragmentVertex(f, false); v; v = mesh->NextFragmentVertex(f, true)) {
      D3DXVECTOR4 p = vfmtPosition(format, v, mesh->m_fScale), world;
      D3DXVec4Transform(&world, &p, &m_pMatrices[0]);
      BoxAddPoint(&m_WorldBox, world.x, world.y, world.z);
    }
  }
}

// ---- Parts and opacity ---------------------------------------------------------------------------

void MeshInstance_c::SetPartMask(uint32_t mask) {
  // Parts the mesh lacks cannot be switched on: a mesh mask of 0111 and a request of 1101 give
  // 0101.
  m_uPartMask = (GetMesh() ? GetMesh()->GetPartMask() : 0) & mask;
}

int MeshInstance_c::GetPartVariantCount(int part) const {
  return GetMesh() ? GetMesh()->GetPartVariantCount(part) : 0;
}

void MeshInstance_c::SetPartVariant(int part, int variant) {
  // Two limits apply: the size of the per-part arrays and the number of parts currently known.
  if (part < 0 || part >= MESH_PARTS || part >= MeshPartGetCount()) return;
  m_aPartVariant[part] = static_cast<uint8_t>(variant);
}

void MeshInstance_c::SetPartAlpha(int part, float alpha) {
  if (part < 0 || part >= MESH_PARTS || part >= MeshPartGetCount()) return;
  // Clamped: 1.5 would wrap to a translucent byte.
  const uint8_t value = ToByte(alpha);
  m_aPartAlpha[part] = value;
  // Only values from 1 to 254 count as translucent. The test uses the stored byte, so an alpha of
  // 0.003, which truncates to 0, clears the bit as well.
  if (value != 0 && value != 255)
    m_uTranslucentMask |= 1u << part;
  else
    m_uTranslucentMask &= ~(1u << part);
}

void MeshInstance_c::SetPartAlphaByName(const char* name, float alpha) {
  int part = MeshPartFindIndex(name);
  if (part >= 0) SetPartAlpha(part, alpha);
}

// Opacity lives in the top byte and the lower 24 bits are kept: 0.5 turns FFFFFFFF into 7FFFFFFF.
void MeshInstance_c::SetAlpha(float opacity) {
  m_uColor = (m_uColor & 0x00FFFFFFu) | static_cast<uint32_t>(ToByte(opacity)) << 24;
}

// ---- Collision spheres ---------------------------------------------------------------------------

void MeshInstance_c::UpdateSpheres() {
  if (m_uState & 1u) return;
  const Mesh_c* mesh = GetMesh();
  int count = 0;
  const BoundingSphere_t* spheres = mesh ? mesh->GetStaticSpheres(&count) : nullptr;
  const D3DXMATRIX& m = m_pMatrices[0];
  // The length of the first row stands for the scale on all axes, so radii are right only under
  // uniform scaling. A row of (0, 2, 0) gives 2, and a radius of 3 becomes 6.
  const float scale = std::sqrt(m._11 * m._11 + m._12 * m._12 + m._13 * m._13);
  for (int k = 0; k < count && m_pSpheres; ++k) {
    D3DXVec4Transform(&m_pSpheres[k].centre, &spheres[k].centre, &m);
    m_pSpheres[k].radius = spheres[k].radius * scale;
  }
  m_uState |= 1u;
}

// Common end of the sphere queries: brings the spheres up to date, then returns a window into the
// instance's own array. The range itself is not checked, so callers derive it from the mesh's
// counts.
const BoundingSphere_t* MeshInstance_c::SphereRange(int first, int count, int* out) {
  *out = 0;
  if (!m_pSpheres || count <= 0) return nullptr;
  UpdateSpheres();
  *out = count;
  return m_pSpheres + first;
}

// The spheres lie in three runs, sized c[0], c[1] and c[2], and the middle run belongs to both
// attack and receive. With counts 2, 1 and 3, attack covers spheres 0 to 2 and receive covers 2 to
// 5.
const BoundingSphere_t* MeshInstance_c::GetAttackSpheres(int* count) {
  const uint8_t* c = GetMesh() ? GetMesh()->GetStaticSphereCounts() : nullptr;
  return SphereRange(0, c ? c[0] + c[1] : 0, count);
}

const BoundingSphere_t* MeshInstance_c::GetReceiveSpheres(int* count) {
  const uint8_t* c = GetMesh() ? GetMesh()->GetStaticSphereCounts() : nullptr;
  return SphereRange(c ? c[0] : 0, c ? c[1] + c[2] : 0, count);
}

const BoundingSphere_t* MeshInstance_c::GetAllSpheres(int* count) {
  const uint8_t* c = GetMesh() ? GetMesh()->GetStaticSphereCounts() : nullptr;
  return SphereRange(0, c ? c[3] : 0, count);
}

const BoundingSphere_t* MeshInstance_c::GetSpheresOfKind(int kind, int* count) {
  const uint8_t* c = GetMesh() ? GetMesh()->GetStaticSphereCounts() : nullptr;
  // An empty range makes SphereRange set the count to 0 and return null.
  if (!c || kind < 0 || kind > 2) return SphereRange(0, 0, count);
  int first = 0;
  for (int k = 0; k < kind; ++k) first += c[k];
  return SphereRange(first, c[kind], count);
}

// ---- Attach points -------------------------------------------------------------------------------

const D3DXMATRIX* MeshInstance_c::GetAttachTransform(int attach) {
  const Mesh_c* mesh = GetMesh();
  if (!mesh || attach < 0 || attach >= MESH_ATTACH_POINTS) return nullptr;
  const MeshAttachPoint_t& point = mesh->GetAttachPoint(attach);
  // Bone 0 marks an attach point as not usable, even on an unskinned mesh where the bone is
  // otherwise ignored.
  if (point.m_uBone < 1) return nullptr;
  D3DXMATRIX local;
  AttachPointMatrix(&local, point);
  if (mesh->IsSkinned()) {
    if (point.m_uBone >= static_cast<uint32_t>(m_iBoneCount)) return nullptr;
    D3DXMATRIX boned;
    // Row vectors apply the left matrix first: attach point to bone, then bone to world.
    D3DXMatrixMultiply(&boned, &local, &m_pMatrices[point.m_uBone]);
    D3DXMatrixMultiply(&g_AttachTransform, &boned, &m_pMatrices[0]);
  } else {
    D3DXMatrixMultiply(&g_AttachTransform, &local, &m_pMatrices[0]);
  }
  return &g_AttachTransform;
}

// Writes a position in any case: without a usable attach point it is the middle of the world box.
D3DXVECTOR4* MeshInstance_c::GetAttachPosition(D3DXVECTOR4* out, int attach) {
  const D3DXMATRIX* m = GetAttachTransform(attach);
  if (m)
    *out = D3DXVECTOR4(m->_41, m->_42, m->_43, 1.0f);
  else
    *out = (m_WorldBox.min + m_WorldBox.max) * 0.5f;
  return out;
}

// Leaves the bone matrix out, so the pose has no effect, and writes to the caller's matrix instead
// of the shared one. On false, out is untouched.
bool MeshInstance_c::GetAttachRestTransform(int attach, D3DXMATRIX* out) const {
  const Mesh_c* mesh = GetMesh();
  if (!mesh || attach < 0 || attach >= MESH_ATTACH_POINTS) return false;
  const MeshAttachPoint_t& point = mesh->GetAttachPoint(attach);
  if (point.m_uBone < 1) return false;
  D3DXMATRIX local;
  AttachPointMatrix(&local, point);
  D3DXMatrixMultiply(out, &local, &m_pMatrices[0]);
  return true;
}

// ---- Vertex reads --------------------------------------------------------------------------------

uint16_t MeshInstance_c::GetVertexIndex(int position) const {
  return GetMesh() ? GetMesh()->GetIndex(position) : 0;
}

const MeshFragment_t* MeshInstance_c::FragmentAt(int position) const {
  const Mesh_c* mesh = GetMesh();
  if (!mesh) return nullptr;
  for (int i = 0; i < mesh->m_iFragmentCount; ++i) {
    const MeshFragment_t& f = mesh->m_pFragments[i];
    // The range is half open: offset 30 with 12 indices covers positions 30 to 41.
    if (f.m_iIndexOffset <= position && position < f.m_iIndexOffset + f.m_iIndexCount) return &f;
  }
  return nullptr;
}

// Position counts along the index buffer, not the vertices; the index found there leads to the
// vertex.
bool MeshInstance_c::ReadVertex(int position, const MeshFragment_t** fragment, const uint8_t** vertex) const {
  *fragment = FragmentAt(position);
  if (!*fragment) return false;
  const Mesh_c* mesh = GetMesh();
  const int index = mesh->GetIndex(position);
  const bool tiled = (mesh->m_iFlags & MESH_FLAG_TILED) != 0;
  *vertex = mesh->GetVertex(**fragment, tiled ? index : (*fragment)->m_iBaseVertex + index);
  return *vertex != nullptr;
}

// Weighted sum of the vertex's bone matrices, without the world transform. A vertex with no usable
// skinning data gets the identity.
D3DXMATRIX MeshInstance_c::BlendMatrix(const MeshFragment_t& fragment, const uint8_t* vertex) const {
  D3DXMATRIX blend;
  D3DXMatrixIdentity(&blend);
  uint8_t slots[kMaxWeights];
  const uint8_t* weights = vfmtBoneWeights(fragment.m_iVertexFormat, vertex);
  if (!GetMesh()->IsSkinned() || !weights || !vfmtBoneIndices(fragment.m_iVertexFormat, vertex, slots))
    return blend;
  // The sum below must start from zero, not from the identity.
  std::memset(&blend, 0, sizeof(blend));
  const int count = fragment.m_iSkinVariant < kMaxWeights ? fragment.m_iSkinVariant : kMaxWeights;
  for (int j = 0; j < count; ++j) {
    if (weights[j] == 0 || slots[j] >= MESH_PALETTE_SIZE) continue;
    // Vertices name palette slots, not bones; the fragment's palette maps each slot to a bone.
    const uint8_t bone = fragment.m_aPalette[slots[j]];
    // Palette entry 0 is the identity, as the drawing has it; bones past the matrices weigh nothing.
    D3DXMATRIX identity;
    // Slot 0 of m_pMatrices is the world transform, so reading it for bone 0 would mix the
    // placement into the pose.
    const D3DXMATRIX* m = bone == 0             ? D3DXMatrixIdentity(&identity)
                          : bone < m_iBoneCount ? &m_pMatrices[bone]
                                                : nullptr;
    if (!m) continue;
    // A byte of 255 is full weight. Shares of skipped bones are not spread over the rest.
    const float w = static_cast<float>(weights[j]) / 255.0f;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) blend.m[r][c] += w * m->m[r][c];
  }
  return blend;
}

// The result is posed but not placed in the world; a position that cannot be read gives all zeros.
D3DXVECTOR4* MeshInstance_c::GetVertexPosition(D3DXVECTOR4* out, int position) const {
  const MeshFragment_t* fragment;
  const uint8_t* vertex;
  *out = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  if (!ReadVertex(position, &fragment, &vertex)) return out;
  D3DXVECTOR4 p = vfmtPosition(fragment->m_iVertexFormat, vertex, GetMesh()->m_fScale);
  const D3DXMATRIX blend = BlendMatrix(*fragment, vertex);
  D3DXVec4Transform(out, &p, &blend);
  return out;
}

D3DXVECTOR4* MeshInstance_c::GetVertexNormal(D3DXVECTOR4* out, int position) const {
  const MeshFragment_t* fragment;
  const uint8_t* vertex;
  *out = D3DXVECTOR4(0.0f, 0.0f, 0.0f, 0.0f);
  if (!ReadVertex(position, &fragment, &vertex)) return out;
  D3DXVECTOR4 n = vfmtNormal(fragment->m_iVertexFormat, vertex);
  D3DXMATRIX blend = BlendMatrix(*fragment, vertex);
  // Without its translation row the matrix only turns the normal and never shifts it.
  blend._41 = blend._42 = blend._43 = 0.0f;
  D3DXVECTOR4 turned;
  D3DXVec4Transform(&turned, &n, &blend);
  const float length = std::sqrt(turned.x * turned.x + turned.y * turned.y + turned.z * turned.z);
  // Blending can change the length, so it is restored to 1; a zero length keeps the zero vector
  // and avoids dividing by it.
  if (length > 0.0f) *out = D3DXVECTOR4(turned.x / length, turned.y / length, turned.z / length, 0.0f);
  return out;
}

// ---- Other ---------------------------------------------------------------------------------------

void MeshInstance_c::SetLights(int count, const RenderMeshLight_t* const* lights) {
  if (count < 0) count = 0;
  if (count > MESH_LIGHTS) count = MESH_LIGHTS;
  // Slots past the count are cleared so no pointer from an earlier call remains.
  for (int i = 0; i < MESH_LIGHTS; ++i) m_apLights[i] = i < count ? lights[i] : nullptr;
  // Bits 8 and 9 hold the number of lights in groups of four, rounded up: 0 gives 0, 1 to 4 give
  // 1, 5 gives 2.
  m_uKeyWord = (m_uKeyWord & ~0x300u) | static_cast<uint32_t>((count + 3) / 4) << 8;
}

const char* MeshInstance_c::GetMeshName() const { return GetMesh() ? GetMesh()->GetName() : ""; }

String256_c& MeshInstance_c::GetMeshBaseName(String256_c& out) const {
  return PathGetBaseName(GetMeshName(), out);
}

MeshInstance_c* MeshInstanceCreate(const char* name, uint32_t flags) {
  Mesh_c* mesh = MeshLock(name, flags & (MESH_LOAD_FATAL | MESH_LOAD_PRIVATE));
  if (!mesh) {
    // The warning is for an absent file only; a file that exists but fails to load returns null
    // without it.
    if (name && !FileExists(name)) WarnMissingFile(MISSING_MESH, name);
    return nullptr;
  }
  const bool instanced = (flags & MESH_INSTANCE_INSTANCED) != 0;
  // The instanced draw reads twelve copies of the geometry: a mesh of one has none to give.
  if (instanced && !(mesh->m_iFlags & MESH_FLAG_INSTANCED)) {
    mesh->Release();
    return nullptr;
  }
  auto* instance = ::new (MeshInstanceAlloc()) MeshInstance_c(mesh, instanced);
  // Drops the reference from MeshLock. It must follow the constructor, whose AddRef keeps the mesh
  // alive from then on.
  mesh->Release();
  return instance;
}
