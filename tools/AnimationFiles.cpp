// AnimationFiles.cpp -- skeletons, raw and packed animation data built from key lists, and their files.
#include "tools/AnimationFiles.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "core/Memory.h"
#include "core/Serialize.h"
#include "scene/PackedAnimation.h"
#include "scene/RawAnimation.h"

namespace {

using Position_t = AnimTrackKeys_t::Position_t;
using Rotation_t = AnimTrackKeys_t::Rotation_t;
// Turns key lists into skeletons, a small skinned figure, and animation data in raw or packed
// form. The raw path samples every track at every frame; the packed path splits long gaps, finds
// one value range for the positions of all tracks, then encodes the keys track by track into one
// array. Both paths interpolate through the same Between functions, so inserted keys lie on the
// line that Sample follows. A key stores the distance to its successor in one byte, hence the
// limit of 255 here.
constexpr int kMaxSpan = 255;

D3DXVECTOR3 Lerp(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float t) {
  D3DXVECTOR3 out;
  return *D3DXVec3Lerp(&out, &a, &b, t);
}

D3DXQUATERNION Slerp(const D3DXQUATERNION& a, const D3DXQUATERNION& b, float t) {
  D3DXQUATERNION out;
  return *D3DXQuaternionSlerp(&out, &a, &b, t);
}

// The divisor is the gap between the keys, so b must be later than a. With keys at frames 4 and 8,
// frame 5 gives a weight of 0.25.
D3DXVECTOR3 Between(const Position_t& a, const Position_t& b, int frame) {
  return Lerp(a.m_vValue, b.m_vValue,
              static_cast<float>(frame - a.m_iFrame) / static_cast<float>(b.m_iFrame - a.m_iFrame));
}

D3DXQUATERNION Between(const Rotation_t& a, const Rotation_t& b, int frame) {
  return Slerp(a.m_qValue, b.m_qValue,
               static_cast<float>(frame - a.m_iFrame) / static_cast<float>(b.m_iFrame - a.m_iFrame));
}

// The value of a key list at a frame, between the keys around it; the last key held.
template <typename Key_t>
auto ValueAt(const std::vector<Key_t>& keys, int frame) {
  // Finds the last key at or before the frame, so the list must hold at least one. With keys at 0,
  // 4 and 8, frame 4 stops at the second key, and the weight of 0 returns its value unchanged.
  size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].m_iFrame <= frame) ++i;
  if (i + 1 < keys.size()) return Between(keys[i], keys[i + 1], frame);
  // The two key types name their value differently, so the branch is chosen at compile time and
  // the return type follows the key.
  if constexpr (std::is_same_v<Key_t, Position_t>)
    return keys[i].m_vValue;
  else
    return keys[i].m_qValue;
}

// Keys more than 255 frames apart get keys between them, on the line the player follows.
template <typename Key_t>
std::vector<Key_t> SplitGaps(const std::vector<Key_t>& keys) {
  std::vector<Key_t> out;
  // Keys at 0 and 600 become 0, 255, 510 and 600, with spans of 255, 255 and 90. A gap of exactly
  // 255 gets no extra key, because the inner loop stops before the next key's frame.
  for (size_t i = 0; i < keys.size(); ++i) {
    out.push_back(keys[i]);
    if (i + 1 == keys.size()) break;
    for (int frame = keys[i].m_iFrame + kMaxSpan; frame < keys[i + 1].m_iFrame; frame += kMaxSpan)
      out.push_back(Key_t{frame, Between(keys[i], keys[i + 1], frame)});
  }
  return out;
}

// q and -q are the same rotation. Fixing the sign of w lets a record leave w out, as its size then
// follows from the other three components of a unit quaternion.
D3DXQUATERNION NonPositiveW(D3DXQUATERNION q) { return q.w > 0.0f ? -q : q; }

// Keeps the low 16 bits. Copying by memcpy makes the write independent of the alignment of the
// byte field.
void StoreU16(uint8_t* at, uint32_t value) {
  uint16_t field = static_cast<uint16_t>(value);
  std::memcpy(at, &field, 2);
}

// Packs x into bits 0 to 10, y into bits 11 to 20 and z into bits 21 to 31. The largest values
// passed to the quantiser keep a lane from spilling into its neighbour: 2047 fills 11 bits and
// 1023 fills 10.
void Encode(AnimKey40_t& key, const D3DXVECTOR3& p, float min, float range) {
  uint32_t bits = AnimQuantisePosition(p.x, min, range, 2048.0, 2047) |
                  AnimQuantisePosition(p.y, min, range, 1024.0, 1023) << 11 |
                  AnimQuantisePosition(p.z, min, range, 2048.0, 2047) << 21;
  std::memcpy(key.m_auBits, &bits, 4);
}
void Encode(AnimKey40_t& key, const D3DXQUATERNION& rotation) {
  D3DXQUATERNION q = NonPositiveW(rotation);
  uint32_t bits = AnimQuantiseUnit(q.x, 2048.0, 2047) | AnimQuantiseUnit(q.y, 1024.0, 1023) << 11 |
                  AnimQuantiseUnit(q.z, 2048.0, 2047) << 21;
  std::memcpy(key.m_auBits, &bits, 4);
}
// With a divisor of 65536 the top of the range rounds to 65536, one more than 16 bits hold, and is
// clamped to 65535.
void Encode(AnimKey56_t& key, const D3DXVECTOR3& p, float min, float range) {
  const float lanes[3] = {p.x, p.y, p.z};
  for (int i = 0; i < 3; ++i)
    StoreU16(key.m_auFields + 2 * i, AnimQuantisePosition(lanes[i], min, range, 65536.0, 65535));
}
void Encode(AnimKey56_t& key, const D3DXQUATERNION& rotation) {
  D3DXQUATERNION q = NonPositiveW(rotation);
  // Reads x, y and z as an array, relying on the quaternion's components lying next to each other.
  for (int i = 0; i < 3; ++i) StoreU16(key.m_auFields + 2 * i, AnimQuantiseUnit((&q.x)[i], 65536.0, 65535));
}
// Here the divisor is 65535, so the top of the range lands exactly on the largest value without
// clamping.
void Encode(AnimKey72_t& key, const D3DXVECTOR3& p, float min, float range) {
  const float lanes[3] = {p.x, p.y, p.z};
  for (int i = 0; i < 3; ++i)
    StoreU16(key.m_auFields + 2 * i, AnimQuantisePosition(lanes[i], min, range, 65535.0, 65535));
  // The record has four fields and a position three lanes; the last is set to zero so that it has
  // a fixed value.
  StoreU16(key.m_auFields + 6, 0);
}
// All four components are stored, so the sign of w can stay as it is.
void Encode(AnimKey72_t& key, const D3DXQUATERNION& q) {
  for (int i = 0; i < 4; ++i) StoreU16(key.m_auFields + 2 * i, AnimQuantiseUnit((&q.x)[i], 65535.0, 65535));
}
// Positions are kept as plain floats. The unused range parameters let AppendStream make the same
// call for every record type.
void Encode(AnimKey104_t& key, const D3DXVECTOR3& p, float, float) { std::memcpy(key.m_auFloats, &p.x, 12); }
void Encode(AnimKey104_t& key, const D3DXQUATERNION& rotation) {
  D3DXQUATERNION q = NonPositiveW(rotation);
  std::memcpy(key.m_auFloats, &q.x, 12);
}

// The lists must have been through SplitGaps: the span is cut to one byte, so a gap of 256 would
// be stored as 0. The last key of a stream has span 0.
template <typename K, typename Key_t>
void AppendStream(std::vector<K>& out, const std::vector<Key_t>& keys, float min, float range) {
  for (size_t i = 0; i < keys.size(); ++i) {
    K key{};
    key.m_uSpan = i + 1 < keys.size() ? static_cast<uint8_t>(keys[i + 1].m_iFrame - keys[i].m_iFrame) : 0;
    if constexpr (std::is_same_v<Key_t, Position_t>)
      Encode(key, keys[i].m_vValue, min, range);
    else
      Encode(key, keys[i].m_qValue);
    out.push_back(key);
  }
}

// Works in two passes because all positions share one minimum and range: these must be known over
// every track before the first key can be encoded.
template <typename K>
AnimationData_i* MakePacked(const AnimationSource_t& source, const AnimSkinSource_t* skin) {
  const int tracks = static_cast<int>(source.m_Tracks.size());
  std::vector<std::vector<Position_t>> positions;
  std::vector<std::vector<Rotation_t>> rotations;
  float low = FLT_MAX, high = -FLT_MAX;
  for (const AnimTrackKeys_t& track : source.m_Tracks) {
    positions.push_back(SplitGaps(track.m_Positions));
    rotations.push_back(SplitGaps(track.m_Rotations));
    for (const Position_t& key : positions.back()) {
      low = std::min({low, key.m_vValue.x, key.m_vValue.y, key.m_vValue.z});
      high = std::max({high, key.m_vValue.x, key.m_vValue.y, key.m_vValue.z});
    }
  }
  // Without any position key the limits are still crossed; zeroing them gives a range of 0, which
  // the quantiser accepts.
  if (low > high) low = high = 0.0f;
  std::vector<K> keys;
  // A track's position stream comes directly before its rotation stream, and tracks follow in
  // source order.
  for (int t = 0; t < tracks; ++t) {
    AppendStream(keys, positions[t], low, high - low);
    AppendStream(keys, rotations[t], low, high - low);
  }
  auto* data = new PackedAnimationData_c<K>(source.m_iFrameCount, tracks);
  data->m_fMin = low;
  data->m_fRange = high - low;
  data->m_iKeyCount = static_cast<int32_t>(keys.size());
  // The extra byte keeps the request above zero when there are no keys.
  data->m_pKeys = static_cast<uint8_t*>(MemAlloc(keys.size() * sizeof(K) + 1));
  std::memcpy(data->m_pKeys, keys.data(), keys.size() * sizeof(K));
  // Runs once the keys and their count are in place, and before the boxes are computed.
  data->FindStreamStarts();
  if (skin) data->CalcBoxes(*skin);
  return data;
}

AnimTrackKeys_t Track(const D3DXVECTOR3& position) {
  AnimTrackKeys_t track;
  track.m_Positions.push_back({0, position});
  track.m_Rotations.push_back({0, D3DXQUATERNION(0, 0, 0, 1)});
  return track;
}

// The angle is in radians, and the axis need not have unit length, since D3DX normalises it.
D3DXQUATERNION Turn(float x, float y, float z, float angle) {
  D3DXVECTOR3 axis(x, y, z);
  D3DXQUATERNION q;
  return *D3DXQuaternionRotationAxis(&q, &axis, angle);
}

}  // namespace

uint32_t AnimQuantisePosition(float value, float min, float range, double divisor, uint32_t largest) {
  // Written as a negated test so that a NaN range also returns 0. A range of 0 means that all
  // positions share one value, and step 0 stands for that minimum.
  if (!(range > 0.0f)) return 0;
  // With min 0, range 1 and divisor 1024, a value of 0.5 gives 512, while 1.0 gives 1024 and is
  // clamped to 1023 below.
  double q = std::nearbyint((static_cast<double>(value) - min) * divisor / range);
  return q <= 0.0 ? 0 : (q >= largest ? largest : static_cast<uint32_t>(q));
}

// Maps -1 to 1 onto 0 to the divisor. With divisor 2048 and largest value 2047, 0 becomes 1024 and
// 1 is clamped from 2048 to 2047.
uint32_t AnimQuantiseUnit(float value, double divisor, uint32_t largest) {
  double q = std::nearbyint((static_cast<double>(value) + 1.0) * divisor / 2.0);
  return q <= 0.0 ? 0 : (q >= largest ? largest : static_cast<uint32_t>(q));
}

AnimTransform_t AnimationSource_t::Sample(int track, int frame) const {
  AnimTransform_t key;
  // Gives the parts of the transform that the keys don't set a defined value.
  AnimTransformIdentity(&key);
  const AnimTrackKeys_t& keys = m_Tracks[track];
  D3DXVECTOR3 position = ValueAt(keys.m_Positions, frame);
  key.m_vTranslation = D3DXVECTOR4(position, 0.0f);
  key.m_qRotation = ValueAt(keys.m_Rotations, frame);
  return key;
}

// An entry's index becomes its bone's index, and parents refer to these indices. The inverse bind
// matrix is a pure translation: a bone at height 1 moves its vertices down by 1, with no rotation.
void AnimationFilesBuildSkeleton(Skeleton_c* skeleton, const std::vector<SkeletonBoneEntry_t>& bones) {
  skeleton->Allocate(static_cast<int>(bones.size()));
  for (size_t i = 0; i < bones.size(); ++i) {
    SkeletonBone_t& bone = skeleton->GetBone(static_cast<int>(i));
    const SkeletonBoneEntry_t& entry = bones[i];
    bone.m_szName = entry.m_pszName;
    bone.m_uParent = entry.m_uParent;
    bone.m_uFlags = entry.m_uFlags;
    bone.m_avVectors[0] = entry.m_vBindPosition;
    bone.m_Sphere.centre = D3DXVECTOR4(entry.m_vBindPosition, 1.0f);
    bone.m_Sphere.radius = 0.5f;
    D3DXMatrixTranslation(&bone.m_mInverseBind, -entry.m_vBindPosition.x, -entry.m_vBindPosition.y,
                          -entry.m_vBindPosition.z);
  }
}

std::vector<SkeletonBoneEntry_t> AnimationFilesFigureBones() {
  return {
      {"Scene Root", 0, {0.0f, 0.0f, 0.0f}, 0},    {"Bip01 Pelvis", 0, {0.0f, 1.0f, 0.0f}, 0},
      {"Bip01 Spine1", 1, {0.0f, 1.5f, 0.0f}, 0},  {"Bip01 Head", 2, {0.0f, 2.0f, 0.0f}, 0},
      {"Bip01 L Thigh", 1, {0.2f, 0.9f, 0.0f}, 0},
  };
}

void AnimationFilesMakeFigure(AnimationFigure_t* figure) {
  const std::vector<SkeletonBoneEntry_t> bones = AnimationFilesFigureBones();
  AnimationFilesBuildSkeleton(&figure->m_Skeleton, bones);
  figure->m_Vertices.clear();
  // Weights are on a scale of 255 and the second bone gets the remainder, so a weight of 255
  // leaves bone B without influence.
  auto vertex = [figure](const D3DXVECTOR3& p, uint32_t boneA, float weightA, uint32_t boneB) {
    AnimSkinVertex_t v{};
    v.m_afPosition[0] = p.x;
    v.m_afPosition[1] = p.y;
    v.m_afPosition[2] = p.z;
    v.m_afPosition[3] = 1.0f;
    v.m_auBones[0] = boneA;
    v.m_auBones[1] = boneB;
    v.m_afWeights[0] = weightA;
    v.m_afWeights[1] = 255.0f - weightA;
    figure->m_Vertices.push_back(v);
  };
  // The first vertex is not part of the boxes.
  vertex(D3DXVECTOR3(0, 0, 0), 0, 255.0f, 0);
  // Starts after the root, which gets no vertices of its own. The pelvis adds two, since its
  // parent is the root, and the other three bones add three each, which makes 12 with the leading
  // vertex.
  for (uint32_t b = 1; b < bones.size(); ++b) {
    const D3DXVECTOR3& at = bones[b].m_vBindPosition;
    vertex(at, b, 255.0f, 0);
    vertex(at + D3DXVECTOR3(0.1f, 0.0f, 0.1f), b, 255.0f, 0);
    uint32_t parent = bones[b].m_uParent;
    // Halfway to the parent the weights are 128 and 127. For the spine this vertex is at height
    // 1.25.
    if (parent > 0) vertex(Lerp(at, bones[parent].m_vBindPosition, 0.5f), b, 128.0f, parent);
  }
}

AnimationSource_t AnimationFilesFigureWalk(int frameCount) {
  AnimationSource_t walk;
  walk.m_iFrameCount = frameCount;
  const int last = frameCount - 1;
  AnimTrackKeys_t root = Track(D3DXVECTOR3(0, 0, 0));
  // The second root key leaves a gap as long as the whole walk, which the packed path has to split
  // once the last frame is above 255.
  root.m_Positions.push_back({last, D3DXVECTOR3(0, 0, 0)});
  walk.m_Tracks.push_back(root);
  AnimTrackKeys_t pelvis, spine = Track(D3DXVECTOR3(0, 0.5f, 0)), head = Track(D3DXVECTOR3(0, 0.5f, 0)),
                          thigh = Track(D3DXVECTOR3(0.2f, -0.1f, 0));
  // Track() has already put a rotation key at frame 0, and the loop adds its own there; clearing
  // avoids two keys at one frame.
  spine.m_Rotations.clear();
  head.m_Rotations.clear();
  thigh.m_Rotations.clear();
  // Steps by 4 but always ends on the last frame: 10 frames give keys at 0, 4, 8 and 9. Since the
  // minimum would hold the counter at the last frame for ever, that frame is followed by last + 1
  // to leave the loop.
  for (int frame = 0; frame <= last; frame = frame == last ? last + 1 : std::min(frame + 4, last)) {
    const float phase = static_cast<float>(frame) * 0.2f;
    pelvis.m_Positions.push_back(
        {frame, D3DXVECTOR3(0.0f, 1.0f + 0.05f * std::sin(2 * phase), 0.05f * frame)});
    pelvis.m_Rotations.push_back({frame, Turn(0, 1, 0, 0.1f * std::sin(phase))});
    spine.m_Rotations.push_back({frame, Turn(0, 0, 1, 0.2f * std::sin(phase))});
    head.m_Rotations.push_back({frame, Turn(1, 0, 0, 0.3f * std::cos(phase))});
    thigh.m_Rotations.push_back({frame, Turn(1, 0, 0, 0.6f * std::sin(phase))});
  }
  // A track belongs to the bone with the same index, so this order has to match
  // AnimationFilesFigureBones.
  for (AnimTrackKeys_t* track : {&pelvis, &spine, &head, &thigh}) walk.m_Tracks.push_back(*track);
  return walk;
}

// keyStep must be above zero, or the frame loop doesn't advance. Each track runs 0.3 radians ahead
// of the one before it, so neighbouring bones differ in pose.
AnimationSource_t AnimationFilesWave(int trackCount, int frameCount, int keyStep) {
  AnimationSource_t wave;
  wave.m_iFrameCount = frameCount;
  const int last = frameCount - 1;
  for (int t = 0; t < trackCount; ++t) {
    AnimTrackKeys_t track;
    for (int frame = 0; frame <= last; frame = frame == last ? last + 1 : std::min(frame + keyStep, last)) {
      const float phase = 0.05f * static_cast<float>(frame) + 0.3f * static_cast<float>(t);
      track.m_Positions.push_back({frame, D3DXVECTOR3(1.0f + 0.1f * std::sin(phase), 0.0f, 0.0f)});
      track.m_Rotations.push_back({frame, Turn(0, 0, 1, 0.5f * std::sin(phase))});
    }
    wave.m_Tracks.push_back(track);
  }
  return wave;
}

// Every key is filled before the boxes are computed from them. Without a skin that step is left
// out.
RawAnimationData_c* AnimationFilesMakeRaw(const AnimationSource_t& source, const AnimSkinSource_t* skin) {
  auto* data = new RawAnimationData_c;
  const int bones = static_cast<int>(source.m_Tracks.size());
  data->Allocate(source.m_iFrameCount, bones);
  for (int frame = 0; frame < source.m_iFrameCount; ++frame)
    for (int bone = 0; bone < bones; ++bone) data->GetKey(frame, bone) = source.Sample(bone, frame);
  if (skin) data->CalcBoxes(*skin);
  return data;
}

// An unknown type byte returns null, so callers have to check the result.
AnimationData_i* AnimationFilesMakePacked(const AnimationSource_t& source, uint8_t keyType,
                                          const AnimSkinSource_t* skin) {
  switch (keyType) {
    case AnimKey40_t::kType:
      return MakePacked<AnimKey40_t>(source, skin);
    case AnimKey56_t::kType:
      return MakePacked<AnimKey56_t>(source, skin);
    case AnimKey104_t::kType:
      return MakePacked<AnimKey104_t>(source, skin);
    case AnimKey72_t::kType:
      return MakePacked<AnimKey72_t>(source, skin);
    default:
      return nullptr;
  }
}

bool AnimationFilesWrite(const std::string& path, uint32_t version, AnimationData_i* data) {
  Writeable_c stream(path.c_str(), version);
  bool written = stream.Open() && data->Serialize(stream);
  // Close stands first so that it also runs after a failed open or write; with the operands
  // swapped, && would skip it.
  return stream.Close() && written;
}

bool AnimationFilesWriteSkeleton(const std::string& path, Skeleton_c& skeleton) {
  Writeable_c stream(path.c_str(), kSkeletonFileVersion);
  bool written = stream.Open() && skeleton.Serialize(stream);
  return stream.Close() && written;
}
