// Skeleton.cpp -- reading skeletons, sorting their bones by name, and posing them.
#include "scene/Skeleton.h"

#include <cstring>
#include <new>

#include "core/MatrixMath.h"
#include "core/Memory.h"
#include "core/Profiler.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "scene/Animation.h"

namespace {
constexpr int kPoseSample = 14;
// The fewest bytes a stored bone takes: an empty name, the parent, three vectors, the radius and
// the flags.
constexpr uint32_t kStoredBoneBytes = 5 + 4 + 3 * 12 + 4 + 4;

// The text after the first n characters of a name; empty for shorter names.
const char* After(const char* name, size_t n) { return std::strlen(name) > n ? name + n : ""; }

// Bone names are lower case once read, so the endings and beginnings are compared in lower case.
struct SpecialEnding_t {
  // Has to be lower case, as the names it is compared with are.
  const char* m_pszEnding;
  int m_iSpecial;
};
// The first ending that matches a name wins, so an ending that contains another one would have to
// stand before it.
constexpr SpecialEnding_t kSpecialEndings[] = {
    {"l upperarm", SKELETON_LEFT_UPPER_ARM},
    {"r upperarm", SKELETON_RIGHT_UPPER_ARM},
    {"head", SKELETON_HEAD},
    {"spine1", SKELETON_SPINE},
    {"l thigh", SKELETON_LEFT_THIGH},
    {"r thigh", SKELETON_RIGHT_THIGH},
};
// The leading space is character 7 of a name such as "bip01 r hand"; the side letter stands just
// before it, at 6.
constexpr const char* kArmParts[] = {" finger", " upperarm", " forearm", " clavicle", " hand"};
}  // namespace

Skeleton_c::~Skeleton_c() { Free(); }

// The bones were built in raw memory, so their destructors are called by hand before the block
// goes back. The count drops to 0, which makes a second call destroy nothing.
void Skeleton_c::Free() {
  for (int i = 0; i < m_iBoneCount; ++i) m_pBones[i].~SkeletonBone_t();
  MemFree(m_pBones);
  m_pBones = nullptr;
  m_iBoneCount = 0;
}

// Drops the old bones first, so references from GetBone no longer hold afterwards. The root and
// special bone indices are not touched; Classify or CopyFrom sets them.
void Skeleton_c::Allocate(int count) {
  Free();
  m_pBones = static_cast<SkeletonBone_t*>(MemAlloc(sizeof(SkeletonBone_t) * (count > 0 ? count : 1)));
  for (int i = 0; i < count; ++i) {
    SkeletonBone_t* bone = new (&m_pBones[i]) SkeletonBone_t{};
    bone->m_Sphere.Clear();
    D3DXMatrixIdentity(&bone->m_mInverseBind);
  }
  m_iBoneCount = count;
}

// The source must be another skeleton, because Allocate frees this one's bones before the copy
// starts.
void Skeleton_c::CopyFrom(const Skeleton_c& source) {
  Allocate(source.m_iBoneCount);
  for (int i = 0; i < m_iBoneCount; ++i) m_pBones[i] = source.m_pBones[i];
  m_iRootBone = source.m_iRootBone;
  std::memcpy(m_aiSpecialBones, source.m_aiSpecialBones, sizeof(m_aiSpecialBones));
}

// Reads either of two layouts and writes the newer one. Allocate makes the bones once the count is
// accepted, and Classify runs only after all of them are in, since it looks at parents and names
// together.
bool Skeleton_c::Serialize(Serializeable_c& stream) {
  const bool reading = stream.IsReading();
  int version = 2;
  if (reading) {
    uint32_t label = stream.ReadU32();
    if (label == LabelHash("Skeleton2"))
      version = 2;
    else if (label == LabelHash("Skeleton"))
      version = 1;
    else
      FatalError("Skeleton_c::Serialize(): no known label found.");
  } else {
    stream.TransferLabel("Skeleton2");
  }
  uint32_t count = static_cast<uint32_t>(m_iBoneCount);
  stream.TransferValue(count);
  if (reading) {
    // Checked before any memory is taken. The limit matches the marks table in
    // ComputeBoneMatrices, and the other test needs at least 53 bytes per bone left in the stream.
    if (count > static_cast<uint32_t>(kMaxBones) || !stream.CheckCount(count, kStoredBoneBytes)) {
      stream.SetError();
      return false;
    }
    Allocate(static_cast<int>(count));
  }
  for (int i = 0; i < m_iBoneCount && !stream.HasError(); ++i) {
    SkeletonBone_t& bone = m_pBones[i];
    stream.TransferString(bone.m_szName);
    stream.TransferValue(bone.m_uParent);
    stream.Transfer12(&bone.m_avVectors[0]);
    stream.Transfer12(&bone.m_avVectors[1]);
    stream.Transfer12(&bone.m_Sphere.centre);
    stream.TransferValue(bone.m_Sphere.radius);
    stream.TransferValue(bone.m_uFlags);
    // Version 1 stores no matrix, so those bones keep the identity that Allocate gave them.
    if (version == 2) stream.Transfer(&bone.m_mInverseBind, sizeof(D3DXMATRIX));
    if (!reading) continue;
    bone.m_szName.ToLower();
    // Posing multiplies by the parent's matrix, which must be made first.
    if (bone.m_uParent != 0 && bone.m_uParent >= static_cast<uint32_t>(i)) {
      // Bone 5 with parent 7 ends up here: the link is cut so that no bone points forward, and the
      // read fails.
      bone.m_uParent = 0;
      stream.SetError();
    }
  }
  if (reading && !stream.HasError()) Classify();
  return !stream.HasError();
}

// Rebuilds the indices and the upper-body flag from the names. Arm flags are only added, so those
// already stored in a bone stay set.
void Skeleton_c::Classify() {
  for (int32_t& special : m_aiSpecialBones) special = -1;
  m_iRootBone = 0;
  for (int i = 0; i < m_iBoneCount; ++i) {
    SkeletonBone_t& bone = m_pBones[i];
    const char* name = bone.m_szName;
    for (const SpecialEnding_t& ending : kSpecialEndings) {
      if (EndsWith(name, ending.m_pszEnding)) {
        // When several bones share an ending, the last one in the skeleton is kept.
        m_aiSpecialBones[ending.m_iSpecial] = i;
        break;
      }
    }
    // Index 0 stands for not found yet, so the first match above bone 0 is kept; if there is none,
    // the root becomes bone 1 at the end.
    if (m_iRootBone == 0) {
      if ((StartsWith(name, "bip") && std::strcmp(After(name, 5), " pelvis") == 0) ||
          std::strcmp(name, "bone01") == 0)
        m_iRootBone = i;
    }
    for (const char* part : kArmParts) {
      if (StartsWith(After(name, 7), part)) {
        // "bip01 r hand" has 'r' at character 6 and gets the right-arm flag; any other letter
        // there gives the left one. Reading name[6] is in bounds because the match needs more than
        // 7 characters.
        bone.m_uFlags |= name[6] == 'r' ? SKELETON_BONE_RIGHT_ARM : SKELETON_BONE_LEFT_ARM;
        break;
      }
    }
    const char* afterBip = After(name, 5);
    if (i <= 1) {
      bone.m_uFlags &= ~SKELETON_BONE_UPPER_BODY;
    } else if ((StartsWith(name, "bip") && StartsWith(afterBip, " spine") &&
                std::strcmp(afterBip, " spine") != 0) ||
               StartsWith(name, "top")) {
      // "bip01 spine1" starts the upper body, while plain "bip01 spine" does not and takes its
      // parent's flag below.
      bone.m_uFlags |= SKELETON_BONE_UPPER_BODY;
    } else {
      bone.m_uFlags &= ~SKELETON_BONE_UPPER_BODY;
      // The parent was handled earlier in this loop, so its flag is final and passes down the
      // chain. A name starting with "bottom" breaks that chain.
      if (!StartsWith(name, "bottom"))
        bone.m_uFlags |= m_pBones[bone.m_uParent].m_uFlags & SKELETON_BONE_UPPER_BODY;
    }
  }
  if (m_iRootBone == 0) m_iRootBone = 1;
}

// Works in two passes: the first builds model-space matrices from parent to child, the second puts
// the inverse bind matrices in front. The array needs one matrix per bone.
void Skeleton_c::ComputeBoneMatrices(const Animation_c* animation, D3DXMATRIX* out) const {
  ProfileBegin(PROFILER_CURRENT_SECTION, kPoseSample);
  // Mark k + 1 for hidden special bone k; bone 0 is never posed, so it hides nothing.
  uint8_t marks[kMaxBones] = {};
  const uint32_t hide = animation->GetHideMask();
  for (int k = 0; k < SKELETON_SPECIAL_COUNT; ++k) {
    int bone = m_aiSpecialBones[k];
    if (bone > 0 && (hide & (1u << k))) marks[bone] = static_cast<uint8_t>(k + 1);
  }
  const uint32_t motion = animation->GetMotionFlags();
  for (int i = 1; i < m_iBoneCount; ++i) {
    const uint32_t parent = m_pBones[i].m_uParent;
    const uint8_t parentMark = parent > 0 ? marks[parent] : 0;
    // Inside a hidden subtree (a hidden special bone below another included): carried by the
    // subtree's top, neither sampled nor multiplied.
    if (parentMark) {
      // With spine (mark 4) and a head below it (mark 3) both hidden, the head's mark becomes 4,
      // so the whole branch collapses to the spine.
      marks[i] = parentMark;
      continue;
    }
    AnimTransform_t key;
    animation->GetTransform(&key, i);
    D3DXVECTOR4& t = key.m_vTranslation;
    if (i == 1) {
      if (motion & ANIM_MOTION_NO_ROOT_Z) t.z = 0.0f;
      if (motion & ANIM_MOTION_NO_ROOT_TRANSLATION) t.x = t.y = t.z = 0.0f;
    }
    D3DXMATRIX local;
    D3DXMatrixRotationQuaternion(&local, &key.m_qRotation);
    local._41 = t.x;
    local._42 = t.y;
    local._43 = t.z;
    if (parent > 0)
      MatrixMultiply(&out[i], &local, &out[parent]);
    else
      out[i] = local;
  }
  // A hidden special bone keeps only its position, and everything it carries collapses there.
  D3DXMATRIX collapsed[SKELETON_SPECIAL_COUNT];
  for (int k = 0; k < SKELETON_SPECIAL_COUNT; ++k) {
    int bone = m_aiSpecialBones[k];
    // Skips a special bone that lies under another hidden one: its mark was replaced and its
    // matrix was never written.
    if (bone <= 0 || marks[bone] != k + 1) continue;
    collapsed[k] = out[bone];
    // Clearing the first three rows leaves the translation row, so each vertex lands on the bone's
    // position.
    std::memset(&collapsed[k].m[0][0], 0, 3 * sizeof(collapsed[k].m[0]));
  }
  // Kept apart from the first pass because children there multiply by their parent's plain
  // model-space matrix, which this step overwrites.
  for (int i = 1; i < m_iBoneCount; ++i) {
    const D3DXMATRIX posed = marks[i] ? collapsed[marks[i] - 1] : out[i];
    MatrixMultiply(&out[i], &m_pBones[i].m_mInverseBind, &posed);
  }
  ProfileEnd(PROFILER_CURRENT_SECTION);
}
