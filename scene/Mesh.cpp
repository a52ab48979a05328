// Mesh.cpp -- meshes: ids, the cache, loading by name, cloning, the patches of mesh scripts and the
// walk over a fragment's vertices.
#include "scene/Mesh.h"

#include <cstring>
#include <new>

#include "HXRender/FXPatch.h"
#include "HXRender/rmode_buffers.h"
#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/HashTable.h"
#include "core/MissingFile.h"
#include "core/Path.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "core/StrNoCase.h"
#include "scene/ColMesh.h"
#include "scene/MeshScript.h"
#include "scene/MeshVertexFormat.h"
#include "scene/Skeleton.h"

namespace {

// One bit for each mesh id, set while a mesh holds that id: id 35 is bit 3 of word 1.
uint32_t g_auMeshIds[MESH_MAX_IDS / 32] = {};
int g_iLiveMeshes = 0;
StringHash_T<4096, Mesh_c> g_MeshCache;
// Read by the texture loader's warning while a mesh loads.
char g_szCurrentMeshName[256] = {};

// The vertex walk's cursor.
struct MeshWalk_t {
  // There is one cursor for the whole process, so starting a walk on another mesh or fragment ends
  // the walk in progress. A null mesh means that no walk is running.
  const Mesh_c* m_pMesh = nullptr;
  int m_iFragment = -1;
  int m_iPosition = 0;
};
MeshWalk_t g_Walk;

// The first clear bit, set; false when every bit is taken.
bool TakeId(uint32_t* id) {
  for (int word = 0; word < MESH_MAX_IDS / 32; ++word) {
    // Full words are skipped for speed and also because __builtin_ctz is undefined for 0, which
    // the inverted word would be.
    if (g_auMeshIds[word] == 0xFFFFFFFFu) continue;
    // The lowest clear bit. A word of 0x7 has ids 0 to 2 taken, its inverse has three trailing
    // zeros, and so bit 3 is handed out.
    int bit = __builtin_ctz(~g_auMeshIds[word]);
    g_auMeshIds[word] |= 1u << bit;
    *id = static_cast<uint32_t>(word * 32 + bit);
    return true;
  }
  *id = 0;
  // The id 0 given here is also a valid id, so callers must go by the return value to know whether
  // they own the bit.
  return false;
}

template <typename T>
T* CopyArray(const T* source, int count) {
  // An empty source gives null, and the setters derive their counts and ownership flags from that
  // pointer so that array and count agree.
  if (!source || count <= 0) return nullptr;
  T* copy = static_cast<T*>(MemAlloc(sizeof(T) * static_cast<size_t>(count)));
  // A plain copy of the bytes: pointers inside the elements, if there are any, stay shared with
  // the source.
  std::memcpy(static_cast<void*>(copy), source, sizeof(T) * static_cast<size_t>(count));
  return copy;
}

// A new mesh read from the named file and entered in the cache; null for a file that is missing,
// whose header does not open (damaged stays false) or whose data is damaged (damaged true).
Mesh_c* ReadMeshFile(const char* name, bool* damaged) {
  *damaged = false;
  File_c* file = FileOpen(name);
  if (!file) return nullptr;
  Readable_c stream(file, kMeshFileVersion);
  if (!stream.Open()) {
    stream.Close();
    return nullptr;
  }
  Mesh_c* mesh = new Mesh_c();
  bool sound = mesh->Serialize(stream, file);
  stream.Close();
  if (!sound) {
    // Released before it could enter the cache, so no later lookup finds a half-read mesh.
    mesh->Release();
    *damaged = true;
    return nullptr;
  }
  // EnterCache takes its key from m_pFile, so this has to come after the reading.
  mesh->EnterCache();
  NotifyResourceLoad(name);
  return mesh;
}

}  // namespace

// ---- Life ----------------------------------------------------------------------------------------

Mesh_c::Mesh_c() {
  ++g_iLiveMeshes;
  m_bHoldsId = TakeId(&m_iMeshId);
  m_fScale = 512.0f;
  for (MeshAttachPoint_t& point : m_aAttach) point = {0, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 1.0f};
  m_Sphere.Clear();
  BoxSetEmpty(&m_Box);
}

Mesh_c::~Mesh_c() {
  // A mesh that got id 0 from a full set owns no bit.
  if (m_bHoldsId) g_auMeshIds[m_iMeshId / 32] &= ~(1u << (m_iMeshId % 32));
  // A later mesh could be allocated at this same address and would then seem to be in the middle
  // of a walk.
  if (g_Walk.m_pMesh == this) g_Walk = MeshWalk_t();
  // Unload goes through the material array to release its entries, so it has to run before
  // FreeGeometryArrays frees that array.
  Unload();
  FreeGeometryArrays();
  SetCoveringBoxes(0, nullptr, nullptr);
  // Unload has already given up the reference to the parent, so arrays borrowed from it may be
  // gone. The ownership flags decide what to free without looking into those arrays.
  if (m_bOwnsBoneBoxes) MemFree(m_pBoneBoxes);
  if (m_bOwnsSpheres) MemFree(m_pStaticSpheres);
  if (m_bOwnsVariantCounts) MemFree(m_pPartVariantCounts);
  // The key is set while this mesh is the one entered under it. The comparison with this guards
  // against removing another mesh's entry.
  if (!m_szCacheKey.IsEmpty()) {
    auto* entry = g_MeshCache.Find(m_szCacheKey);
    if (entry && entry->m_pValue == this) g_MeshCache.Remove(entry);
  }
  // A shared skeleton belongs to the mesh this one was cloned from, which deletes it itself.
  if (!(m_iFlags & MESH_FLAG_SHARED_SKELETON)) delete m_pSkeleton;
  if (m_pCollisionMesh) m_pCollisionMesh->Release();
  --g_iLiveMeshes;
}

// Gives up the render objects but keeps the material array, with null entries, and the fragments.
// Every released pointer is cleared, so the destructor's call after an earlier one releases
// nothing twice.
void Mesh_c::Unload() {
  for (int i = 0; i < m_iMaterialCount; ++i) {
    RenderObjectRelease(m_ppMaterials[i]);
    m_ppMaterials[i] = nullptr;
  }
  for (int i = 0; i < m_TileBuffers.Count(); ++i) RenderObjectRelease(m_TileBuffers[i]);
  m_TileBuffers.Free();
  // This pointer refers to the storage of m_TileBuffers, which has just been freed.
  m_ppSplitBuffers = nullptr;
  m_iSplitBufferCount = 0;
  RenderBuffer_c* buffers[] = {m_pVertexBuffer, m_pIndexBuffer, m_pShadowVertexBuffer, m_pShadowIndexBuffer};
  for (RenderBuffer_c* buffer : buffers) RenderObjectRelease(buffer);
  m_pVertexBuffer = nullptr;
  m_pIndexBuffer = nullptr;
  m_pShadowVertexBuffer = nullptr;
  m_pShadowIndexBuffer = nullptr;
  m_TileVisibility.Free();
  // The parent is a render object too: at the final shutdown every object is destroyed whatever
  // its count, so the reference goes here, while the parent still exists.
  RenderObjectRelease(m_pParent);
  m_pParent = nullptr;
}

// Frees the material array itself but not the materials in it; they must have been released
// before, as Unload does.
void Mesh_c::FreeGeometryArrays() {
  MemFree(m_ppMaterials);
  m_ppMaterials = nullptr;
  m_iMaterialCount = 0;
  MemFree(m_pOwnFragments);
  m_pOwnFragments = nullptr;
  // m_pFragments points at the same memory as m_pOwnFragments, so both are cleared together. The
  // shadow fragments below follow the same pattern.
  m_pFragments = nullptr;
  m_iFragmentCount = 0;
  MemFree(m_pOwnShadowFragments);
  m_pOwnShadowFragments = nullptr;
  m_pShadowFragments = nullptr;
  m_iShadowFragmentCount = 0;
  m_bHasShadowFragments = 0;
}

void Mesh_c::EnterCache() {
  if (!m_pFile || !m_pFile->HasName()) return;
  m_szCacheKey = m_pFile->GetName();
  // If the insertion fails, for example because the name is taken, the key is cleared. The mesh
  // then lives outside the cache and its destructor leaves the entry alone.
  if (g_MeshCache.Insert(this, m_szCacheKey) != HASH_INSERTED) m_szCacheKey.Clear();
}

// ---- Building ------------------------------------------------------------------------------------

void Mesh_c::SetMaterialCount(int count) {
  // The old materials are released and not carried over, so a caller that changes the count has to
  // set all of them again.
  for (int i = 0; i < m_iMaterialCount; ++i) RenderObjectRelease(m_ppMaterials[i]);
  MemFree(m_ppMaterials);
  m_ppMaterials = nullptr;
  m_iMaterialCount = count > 0 ? count : 0;
  if (!m_iMaterialCount) return;
  m_ppMaterials = static_cast<FXMaterial_c**>(MemAlloc(sizeof(FXMaterial_c*) * m_iMaterialCount));
  // The entries must be null from the start, because SetMaterial and Unload release whatever they
  // find in a slot.
  for (int i = 0; i < m_iMaterialCount; ++i) m_ppMaterials[i] = nullptr;
}

void Mesh_c::SetFragmentCount(int count) {
  MemFree(m_pOwnFragments);
  m_iFragmentCount = count > 0 ? count : 0;
  m_pOwnFragments = m_iFragmentCount
                        ? static_cast<MeshFragment_t*>(MemAlloc(sizeof(MeshFragment_t) * m_iFragmentCount))
                        : nullptr;
  // Zeroed because the memory comes raw; SetFragments overwrites it at once, while other callers
  // start from empty fragments.
  if (m_pOwnFragments) std::memset(m_pOwnFragments, 0, sizeof(MeshFragment_t) * m_iFragmentCount);
  m_pFragments = m_pOwnFragments;
}

void Mesh_c::SetFragments(const MeshFragment_t* fragments, int count) {
  // This frees the present array before the copy below, so fragments must not point into this
  // mesh's own fragments.
  SetFragmentCount(count);
  if (m_pOwnFragments) std::memcpy(m_pOwnFragments, fragments, sizeof(MeshFragment_t) * m_iFragmentCount);
  // The mesh takes the vertex format of its first fragment, or -1 when it has none.
  m_iVertexFormat = m_iFragmentCount ? m_pOwnFragments[0].m_iVertexFormat : -1;
}

void Mesh_c::SetBuffers(RenderVertexBuffer_c* vertices, int vertexCount, RenderIndexBuffer_c* indices,
                        int indexCount) {
  // The mesh takes over the caller's references: the new buffers get no AddRef here, and Unload
  // releases them later.
  RenderObjectRelease(m_pVertexBuffer);
  RenderObjectRelease(m_pIndexBuffer);
  m_pVertexBuffer = vertices;
  m_pIndexBuffer = indices;
  m_iVertexCount = vertexCount;
  m_iIndexCount = indexCount;
}

void Mesh_c::AddTileBuffer(RenderVertexBuffer_c* buffer) {
  m_TileBuffers.Push(buffer);
  // Fetched again after each push, since a growing array may move its storage. As in SetBuffers,
  // the caller's reference passes to the mesh.
  m_ppSplitBuffers = m_TileBuffers.Data();
  m_iSplitBufferCount = m_TileBuffers.Count();
}

void Mesh_c::SetShadowGeometry(RenderVertexBuffer_c* vertices, RenderIndexBuffer_c* indices,
                               const MeshFragment_t* fragments, int count) {
  DropShadowGeometry();
  m_pShadowVertexBuffer = vertices;
  m_pShadowIndexBuffer = indices;
  // Unlike SetBuffers, the item counts are read from the buffers themselves, and a missing buffer
  // counts as 0.
  m_iShadowVertexCount = vertices ? vertices->GetItemCount() : 0;
  m_iShadowIndexCount = indices ? indices->GetItemCount() : 0;
  m_pOwnShadowFragments = CopyArray(fragments, count);
  m_pShadowFragments = m_pOwnShadowFragments;
  m_iShadowFragmentCount = m_pOwnShadowFragments ? count : 0;
  m_bHasShadowFragments = m_iShadowFragmentCount > 0 ? 1 : 0;
}

void Mesh_c::SetBoneBoxes(const MeshBoneBox_t* boxes, int count) {
  // A borrowed array, as a clone has, is simply let go; the mesh whose array it is frees it.
  if (m_bOwnsBoneBoxes) MemFree(m_pBoneBoxes);
  m_pBoneBoxes = CopyArray(boxes, count);
  m_iBoneBoxCount = m_pBoneBoxes ? count : 0;
  m_bOwnsBoneBoxes = m_pBoneBoxes != nullptr;
}

ColMesh_t* Mesh_c::GetDefaultCollisionMesh() {
  if (!m_bCollisionFile || m_bCollisionMeshLoaded) return m_pCollisionMesh;
  // Set before the load, so the file is tried once: after a failure later calls return null
  // without going to the disk again.
  m_bCollisionMeshLoaded = true;
  String256_c name;
  m_pCollisionMesh = ColMeshLoad(GetCollisionFileName(name));
  return m_pCollisionMesh;
}

// ---- Reading what a mesh holds -------------------------------------------------------------------

const char* Mesh_c::GetName() const { return m_pFile ? m_pFile->GetName() : ""; }

String256_c& Mesh_c::GetBaseName(String256_c& out) const { return PathGetBaseName(GetName(), out); }

String256_c& Mesh_c::GetCollisionFileName(String256_c& out) const {
  // A base name of crate gives collision_crate.cms.
  String256_c base;
  out = "collision_";
  out.Append(GetBaseName(base));
  return out.Append(".cms");
}

const BoundingSphere_t* Mesh_c::GetStaticSpheres(int* count) const {
  *count = m_pStaticSpheres ? m_aSphereCounts[3] : 0;
  // The fourth count is the total of the three kinds, so the array returned holds them all. A
  // count of 0 goes with a null pointer, even if memory is there.
  return *count ? m_pStaticSpheres : nullptr;
}

int Mesh_c::GetCoveringBoxes(int part, const BoundingBox_t** boxes) const {
  *boxes = nullptr;
  if (part < 0 || part >= m_iCoveringPartCount || !m_pCoveringCounts || !m_ppCoveringBoxes) return 0;
  if (part > 31 || (m_uPartMask >> part) == 0) return 0;
  if (m_pCoveringCounts[part] == 0) return 0;
  *boxes = m_ppCoveringBoxes[part];
  return static_cast<int>(m_pCoveringCounts[part]);
}

int Mesh_c::GetPartVariantCount(int part) const {
  if (!m_pPartVariantCounts || part < 0 || part >= m_iPartVariantEntries) return 0;
  return m_pPartVariantCounts[part];
}

void Mesh_c::SetMaterial(int index, FXMaterial_c* material) {
  if (index < 0 || index >= m_iMaterialCount) return;
  // The new reference is taken before the old one is released, so setting the material that is
  // already in the slot cannot destroy it.
  if (material) material->AddRef();
  RenderObjectRelease(m_ppMaterials[index]);
  m_ppMaterials[index] = material;
}

const SkeletonBone_t* Mesh_c::GetBone(int index) const {
  if (!m_pSkeleton || index < 0 || index >= m_pSkeleton->GetBoneCount()) return nullptr;
  return &m_pSkeleton->GetBone(index);
}

// The fragment's reserved bytes hold this value. It is copied with memcpy because the bytes need
// not be aligned for a 32-bit read.
uint32_t Mesh_c::GetFragmentTileValue(const MeshFragment_t& fragment) {
  uint32_t value;
  std::memcpy(&value, fragment.m_aReserved, 4);
  return value;
}

void Mesh_c::SetFragmentTileValue(MeshFragment_t& fragment, uint32_t value) {
  std::memcpy(fragment.m_aReserved, &value, 4);
}

uint16_t Mesh_c::GetIndex(int position) const {
  // A position outside the buffer gives 0, which is also an ordinary index, so callers that must
  // tell the two apart have to check the range themselves.
  if (!m_pIndexBuffer || position < 0 || position >= m_pIndexBuffer->GetItemCount()) return 0;
  uint16_t index;
  // Indices are 16 bits wide and are read from the buffer's copy in system memory, so position 10
  // starts at byte 20.
  std::memcpy(&index, m_pIndexBuffer->GetSystemCopy() + 2 * position, 2);
  return index;
}

const uint8_t* Mesh_c::GetVertex(const MeshFragment_t& fragment, int number) const {
  // In a tiled mesh the fragment names its own vertex buffer; otherwise all fragments share the
  // one of the mesh.
  const RenderVertexBuffer_c* buffer =
      (m_iFlags & MESH_FLAG_TILED) ? GetSplitBuffer(fragment.m_iVertexBuffer) : m_pVertexBuffer;
  if (!buffer || number < 0 || number >= buffer->GetItemCount()) return nullptr;
  return buffer->GetSystemCopy() + static_cast<size_t>(number) * buffer->GetItemSize();
}

const uint8_t* Mesh_c::NextFragmentVertex(int fragment, bool next) {
  // A walk begins with next false, which returns the first vertex, and goes on with next true
  // until null comes back. The mesh and fragment must stay the same throughout, or the walk is
  // dropped.
  if (!next) g_Walk = {this, fragment, 0};
  if (fragment < 0 || fragment >= m_iFragmentCount || g_Walk.m_pMesh != this ||
      g_Walk.m_iFragment != fragment) {
    g_Walk = MeshWalk_t();
    return nullptr;
  }
  if (next) ++g_Walk.m_iPosition;
  const MeshFragment_t& f = m_pFragments[fragment];
  // The walk goes by indices, so a vertex used by several triangles comes up several times.
  // Clearing the cursor at the end makes further calls with next true return null too.
  if (g_Walk.m_iPosition >= f.m_iIndexCount) {
    g_Walk = MeshWalk_t();
    return nullptr;
  }
  int index = GetIndex(f.m_iIndexOffset + g_Walk.m_iPosition);
  // Indices of a tiled mesh count from the start of the fragment's buffer. Otherwise they are
  // relative to the base vertex: base 100 and index 5 give vertex 105.
  int number = (m_iFlags & MESH_FLAG_TILED) ? index : f.m_iBaseVertex + index;
  return GetVertex(f, number);
}

// ---- Cloning and patches -------------------------------------------------------------------------

void Mesh_c::CloneFrom(Mesh_c* parent) {
  // Meant for a newly made mesh, as MeshLoad uses it: the pointers below are overwritten without
  // releasing what they held.
  m_iBoneCount = parent->m_iBoneCount;
  m_iVertexCount = parent->m_iVertexCount;
  m_iTriangleCount = parent->m_iTriangleCount;
  m_iIndexCount = parent->m_iIndexCount;
  m_Box = parent->m_Box;
  std::memcpy(m_vBoundsMin, parent->m_vBoundsMin, sizeof(m_vBoundsMin));
  std::memcpy(m_vBoundsMax, parent->m_vBoundsMax, sizeof(m_vBoundsMax));
  m_Sphere = parent->m_Sphere;
  // The added skeleton flag stops the destructor from deleting the parent's skeleton and makes
  // PatchBoneFlags copy it before a change.
  m_iFlags = parent->m_iFlags | MESH_FLAG_SHARED_ARRAYS | MESH_FLAG_SHARED_SKELETON;
  std::memcpy(m_auTileHeader, parent->m_auTileHeader, sizeof(m_auTileHeader));
  std::memcpy(m_aSphereCounts, parent->m_aSphereCounts, sizeof(m_aSphereCounts));
  m_iBoneBoxCount = parent->m_iBoneBoxCount;
  m_uPartMask = parent->m_uPartMask;
  m_fScale = parent->m_fScale;
  m_iVertexFormat = parent->m_iVertexFormat;
  std::memcpy(m_aAttach, parent->m_aAttach, sizeof(m_aAttach));
  m_TileVisibility.Assign(parent->m_TileVisibility);

  RenderBuffer_c* shared[] = {parent->m_pVertexBuffer, parent->m_pIndexBuffer, parent->m_pShadowVertexBuffer,
                              parent->m_pShadowIndexBuffer};
  // Both meshes release these buffers in Unload, so the clone needs a reference of its own to
  // each.
  for (RenderBuffer_c* buffer : shared)
    if (buffer) buffer->AddRef();
  m_pVertexBuffer = parent->m_pVertexBuffer;
  m_pIndexBuffer = parent->m_pIndexBuffer;
  m_pShadowVertexBuffer = parent->m_pShadowVertexBuffer;
  m_pShadowIndexBuffer = parent->m_pShadowIndexBuffer;
  m_iShadowVertexCount = parent->m_iShadowVertexCount;
  m_iShadowIndexCount = parent->m_iShadowIndexCount;

  // From here to the static spheres the pointers are borrowed: the clone's ownership flags are not
  // set for them, and the reference to the parent taken below keeps them alive.
  m_pSkeleton = parent->m_pSkeleton;
  m_pPartVariantCounts = parent->m_pPartVariantCounts;
  m_iPartVariantEntries = parent->m_iPartVariantEntries;
  m_pFile = parent->m_pFile;
  m_pBoneBoxes = parent->m_pBoneBoxes;
  m_iCoveringPartCount = parent->m_iCoveringPartCount;
  m_pCoveringCounts = parent->m_pCoveringCounts;
  m_ppCoveringBoxes = parent->m_ppCoveringBoxes;
  m_pCoveringStorage = parent->m_pCoveringStorage;
  m_pStaticSpheres = parent->m_pStaticSpheres;

  // Fragments are copied and not shared, so a change to the clone's fragments does not show in the
  // parent or in its other clones.
  m_pOwnFragments = CopyArray(parent->m_pFragments, parent->m_iFragmentCount);
  m_pFragments = m_pOwnFragments;
  m_iFragmentCount = m_pOwnFragments ? parent->m_iFragmentCount : 0;
  m_pOwnShadowFragments = CopyArray(parent->m_pShadowFragments, parent->m_iShadowFragmentCount);
  m_pShadowFragments = m_pOwnShadowFragments;
  m_iShadowFragmentCount = m_pOwnShadowFragments ? parent->m_iShadowFragmentCount : 0;
  m_bHasShadowFragments = m_pOwnShadowFragments ? parent->m_bHasShadowFragments : 0;

  m_iMaterialCount = parent->m_iMaterialCount;
  m_ppMaterials = m_iMaterialCount > 0
                      ? static_cast<FXMaterial_c**>(MemAlloc(sizeof(FXMaterial_c*) * m_iMaterialCount))
                      : nullptr;
  // Each material is cloned for the same reason, and empty slots stay empty.
  for (int i = 0; i < m_iMaterialCount; ++i)
    m_ppMaterials[i] = parent->m_ppMaterials[i] ? parent->m_ppMaterials[i]->Clone() : nullptr;

  parent->AddRef();
  m_pParent = parent;
  m_bCollisionFile = parent->m_bCollisionFile;
}

void Mesh_c::SetSkeleton(Skeleton_c* skeleton) {
  // The mesh takes ownership of the new skeleton. The old one is deleted only if it was its own,
  // so this test has to come before the flag is cleared below.
  if (!(m_iFlags & MESH_FLAG_SHARED_SKELETON)) delete m_pSkeleton;
  m_pSkeleton = skeleton;
  m_iFlags &= ~MESH_FLAG_SHARED_SKELETON;
  m_iBoneCount = skeleton ? skeleton->GetBoneCount() : 0;
}

void Mesh_c::PatchBoneFlags(int index, uint32_t flags) {
  if (!m_pSkeleton || index >= m_pSkeleton->GetBoneCount()) return;
  // A shared skeleton is copied before the first change; otherwise the patch would alter the
  // parent and every other clone using it. The copy must be complete before SetSkeleton replaces
  // the pointer it reads from.
  if (m_iFlags & MESH_FLAG_SHARED_SKELETON) {
    Skeleton_c* own = new Skeleton_c();
    own->CopyFrom(*m_pSkeleton);
    SetSkeleton(own);
  }
  const uint32_t kept = SKELETON_BONE_UPPER_BODY;
  // A negative index means all bones, while one past the last bone has already returned above
  // without effect.
  int first = index < 0 ? 0 : index;
  int last = index < 0 ? m_pSkeleton->GetBoneCount() - 1 : index;
  for (int i = first; i <= last; ++i) {
    SkeletonBone_t& bone = m_pSkeleton->GetBone(i);
    // The upper-body bit keeps the value that the bone has, whatever flags says about it; all
    // other bits are replaced, not added.
    bone.m_uFlags = (bone.m_uFlags & kept) | (flags & ~kept);
  }
}

bool Mesh_c::SetStaticSphereCounts(int attackers, int attackerReceivers, int receivers) {
  // Everything is checked before anything is freed, so a refused call leaves the present spheres
  // as they were. Counts of 100, 100 and 50 pass with 250, while three times 100 is refused
  // although each count fits a byte.
  int counts[3] = {attackers, attackerReceivers, receivers};
  int total = 0;
  for (int count : counts) {
    if (count < 0 || count > 255) return false;
    total += count;
  }
  // Each kind's spheres lie inside the total: a sum past a byte is refused, not wrapped.
  if (total > 255) return false;
  if (m_bOwnsSpheres) MemFree(m_pStaticSpheres);
  m_pStaticSpheres = nullptr;
  m_bOwnsSpheres = false;
  for (int i = 0; i < 3; ++i) m_aSphereCounts[i] = static_cast<uint8_t>(counts[i]);
  m_aSphereCounts[3] = static_cast<uint8_t>(total);
  if (total > 0) {
    // MemAlloc returns raw memory, so each sphere is constructed in place, with values that
    // SetStaticSphere is to replace.
    m_pStaticSpheres = static_cast<BoundingSphere_t*>(MemAlloc(sizeof(BoundingSphere_t) * total));
    for (int i = 0; i < total; ++i)
      new (&m_pStaticSpheres[i]) BoundingSphere_t(D3DXVECTOR4(0, 0, 0, 1), 0.0f);
    m_bOwnsSpheres = true;
  }
  return true;
}

bool Mesh_c::SetStaticSphere(int index, const BoundingSphere_t& sphere) {
  if (index < 0 || index >= m_aSphereCounts[3] || !m_pStaticSpheres) return false;
  // The spheres still belong to the parent, so the first change makes a private copy. The old
  // array is not freed here, as it is not this mesh's to free.
  if (!m_bOwnsSpheres) {
    m_pStaticSpheres = CopyArray(m_pStaticSpheres, m_aSphereCounts[3]);
    m_bOwnsSpheres = true;
  }
  m_pStaticSpheres[index] = sphere;
  return true;
}

bool Mesh_c::SetAttachPoint(int index, const MeshAttachPoint_t& point) {
  if (index < 0 || index >= MESH_ATTACH_POINTS) return false;
  m_aAttach[index] = point;
  return true;
}

// ---- Loading by name -----------------------------------------------------------------------------

Mesh_c* MeshLock(const char* name, uint32_t flags) {
  // A null name counts as empty, and a name longer than 255 characters is cut to fit the buffer
  // with its closing zero.
  const size_t length = name ? strnlen(name, sizeof(g_szCurrentMeshName) - 1) : 0;
  std::memcpy(g_szCurrentMeshName, name ? name : "", length);
  g_szCurrentMeshName[length] = 0;
  // The pointer refers to a static buffer, so it remains valid after this call and keeps naming
  // the mesh until the next MeshLock.
  g_pFXLoadingMeshName = g_szCurrentMeshName;
  return MeshLoad(name, flags);
}

Mesh_c* MeshLoad(const char* name, uint32_t flags) {
  // Every instance of a mesh comes through here: the name is lowered by hand, not by the locale.
  char lowered[256];
  size_t length = 0;
  for (; name && name[length] && length < sizeof(lowered) - 1; ++length)
    lowered[length] = AsciiToLower(name[length]);
  lowered[length] = 0;
  // The lowered name is the cache key, so spellings that differ in case find the same mesh.
  Mesh_c* mesh = g_MeshCache.Get(lowered);
  bool existing = mesh != nullptr;
  // The materials and parts that the mesh names were asked for by the mesh.
  MissingFileAsker_c asker(lowered);
  if (mesh) {
    // The cache's pointer alone gives the caller no claim on the mesh; this reference does.
    mesh->AddRef();
  } else if (EndsWith(lowered, ".hxc")) {
    mesh = MeshScriptRun(name);
    if (mesh) {
      FXApplyScriptMaterials(mesh, lowered);
      mesh->AssignPartVariants();
      mesh->SetFile(FileFind(lowered));
      // A script's mesh counts as already existing, so a private request gets a clone of it.
      existing = true;
    }
  } else {
    bool damaged = false;
    mesh = ReadMeshFile(lowered, &damaged);
    // A missing file or a header that does not open is null whatever the flags.
    if (!mesh && !damaged) return nullptr;
  }
  // Reached with null by a script that gave no mesh or a file with damaged data; these are the
  // cases that MESH_LOAD_FATAL makes fatal.
  if (!mesh) {
    if (flags & MESH_LOAD_FATAL) FatalError("Can't lock mesh '%s'.", lowered);
    return nullptr;
  }
  if ((flags & MESH_LOAD_PRIVATE) && existing) {
    Mesh_c* clone = new Mesh_c();
    clone->CloneFrom(mesh);
    // The clone holds its own reference to the mesh as its parent, so the one taken for the caller
    // can go. Releasing it before CloneFrom could destroy the mesh being copied.
    mesh->Release();
    return clone;
  }
  return mesh;
}

// Adds no reference, unlike MeshLoad, so a caller that keeps the mesh has to take one itself.
Mesh_c* MeshCacheFind(const char* fileName) { return g_MeshCache.Get(fileName); }

int MeshGetLiveCount() { return g_iLiveMeshes; }
