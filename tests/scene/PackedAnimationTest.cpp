// PackedAnimationTest.cpp -- ".bca" keys and their decoding, the unpack table, loading, the cache,
// the box layouts of each version, damaged files and the instance pools.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/File.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "scene/PackedAnimation.h"
#include "scene/RawAnimation.h"
#include "tests/scene/AnimationTestSupport.h"
#include "tools/AnimationFiles.h"

namespace {

// Copies the payload in behind the key's first byte, which key{} leaves at 0, so a record is built
// without naming its fields. The payload has to be one byte shorter than K, as with the four bytes
// that follow the first in the five of AnimKey40_t.
template <typename K>
K Key(std::initializer_list<uint8_t> payload) {
  K key{};
  std::memcpy(reinterpret_cast<uint8_t*>(&key) + 1, payload.begin(), payload.size());
  return key;
}

uint8_t Lo(uint32_t v) { return static_cast<uint8_t>(v); }
uint8_t Hi(uint32_t v) { return static_cast<uint8_t>(v >> 8); }

// Packs a into bits 0 to 10, b into 11 to 20 and c into 21 to 31, then sends the word out low byte
// first. (1024, 512, 1024) becomes 0x80100400 and so the bytes 00 04 10 80. Nothing is masked: a
// must stay below 2048 and b below 1024, or they run into the next field.
AnimKey40_t Key40(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t bits = a | b << 11 | c << 21;
  return Key<AnimKey40_t>({Lo(bits), Hi(bits), Lo(bits >> 16), Hi(bits >> 16)});
}
// Sends three 16-bit values out low byte first. Lo and Hi drop whatever lies above 65535.
AnimKey56_t Key56(uint32_t a, uint32_t b, uint32_t c) {
  return Key<AnimKey56_t>({Lo(a), Hi(a), Lo(b), Hi(b), Lo(c), Hi(c)});
}
// Takes a fourth value because this record stores w itself and does not derive it from the other
// three.
AnimKey72_t Key72(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  return Key<AnimKey72_t>({Lo(a), Hi(a), Lo(b), Hi(b), Lo(c), Hi(c), Lo(d), Hi(d)});
}
// Goes through the named field, since the three floats are stored as they are and need no packing
// into bits.
AnimKey104_t Key104(float a, float b, float c) {
  AnimKey104_t key{};
  const float floats[3] = {a, b, c};
  std::memcpy(key.m_auFloats, floats, 12);
  return key;
}

struct Decoded_t {
  float position[3];
  D3DXQUATERNION rotation;
};
// Reads one payload twice, as a position scaled by min and range and as a rotation that takes
// neither, so a single key checks both decoders.
template <typename K>
Decoded_t Decode(const K& key, float min, float range) {
  Decoded_t out;
  key.DecodePosition(min, range, out.position);
  key.DecodeRotation(&out.rotation);
  return out;
}

// Position is a reference to an array of exactly three floats, which lets the callers pass a
// braced list. EXPECT_FLOAT_EQ allows four units in the last place and takes -0.0 and 0.0 as
// equal, so the sign of a zero w does not matter.
void ExpectDecoded(const Decoded_t& actual, const float (&position)[3], const D3DXQUATERNION& rotation,
                   const char* what) {
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(actual.position[i], position[i]) << what << " position " << i;
  EXPECT_FLOAT_EQ(actual.rotation.x, rotation.x) << what;
  EXPECT_FLOAT_EQ(actual.rotation.y, rotation.y) << what;
  EXPECT_FLOAT_EQ(actual.rotation.z, rotation.z) << what;
  EXPECT_FLOAT_EQ(actual.rotation.w, rotation.w) << what;
}

TEST(PackedAnimationKeysTest, TheUnpackTableEnds) {
  AnimInitializeUnpacker();
  // The table opens with 1024 zeros. From index 1024 on, entry 1024 + i holds -sqrt(i / 65536),
  // where i / 65536 stands for 1 minus the squared length of x, y, z. For i = 4 that is -2/256 =
  // -0.0078125.
  EXPECT_EQ(g_AnimUnpackTable[0], 0.0f);
  EXPECT_EQ(g_AnimUnpackTable[1023], 0.0f);
  EXPECT_EQ(g_AnimUnpackTable[1024], 0.0f);
  EXPECT_EQ(g_AnimUnpackTable[1024 + 4], -0.0078125f);
  EXPECT_EQ(g_AnimUnpackTable[1024 + 16384], -0.5f);
  EXPECT_EQ(g_AnimUnpackTable[1024 + 65536], -1.0f);
  // 2/65536 rounded to float is exact; its root rounded to float is 0.0055242716.
  EXPECT_EQ(g_AnimUnpackTable[1024 + 2], -0.0055242716f);
  // 1024 leading zeros plus 65537 roots, as both ends, i = 0 and i = 65536, have an entry.
  EXPECT_EQ(kAnimUnpackTableSize, 66561);
}

TEST(PackedAnimationKeysTest, EachRecordDecodesToHandComputedValues) {
  AnimInitializeUnpacker();
  // With these values the middle of a component's range decodes to 0.1 + 3 * 0.5 = 1.6, and the
  // same payload read as a rotation gives 0.
  const float min = 0.1f, range = 3.0f;
  // AnimKey40_t: 11, 10 and 11 bits; w from the table.
  ExpectDecoded(Decode(Key40(1024, 512, 1024), min, range), {1.6f, 1.6f, 1.6f}, {0, 0, 0, -1}, "40 centre");
  // x is 1536 / 2048 = 0.75 of the range, so 0.1 + 2.25 = 2.35. As a rotation it is (1536 - 1024)
  // / 1024 = 0.5, and w follows as -sqrt(1 - 0.25).
  ExpectDecoded(Decode(Key40(1536, 512, 1024), min, range), {2.35f, 1.6f, 1.6f}, {0.5f, 0, 0, -0.8660254f},
                "40 half x");
  // The highest codes stop one step short of the end: 2047 / 2048 and 1023 / 1024 of the range.
  // The 10-bit y therefore ends lower than x and z.
  ExpectDecoded(Decode(Key40(2047, 1023, 2047), min, range), {3.098535f, 3.0970702f, 3.098535f},
                {0.9990234f, 0.9980469f, 0.9990234f, 0.0f}, "40 top");
  ExpectDecoded(Decode(Key40(1024, 0, 1024), min, range), {1.6f, 0.1f, 1.6f}, {0, -1, 0, 0.0f}, "40 unit y");
  // AnimKey56_t: three u16 over 65536.
  ExpectDecoded(Decode(Key56(32768, 32768, 32768), min, range), {1.6f, 1.6f, 1.6f}, {0, 0, 0, -1},
                "56 centre");
  // 49152 / 65536 is 0.75 for the position, and (49152 - 32768) / 32768 is 0.5 for the rotation.
  ExpectDecoded(Decode(Key56(32768, 49152, 32768), min, range), {1.6f, 2.35f, 1.6f},
                {0, 0.5f, 0, -0.8660254f}, "56 half y");
  ExpectDecoded(Decode(Key56(65535, 0, 32768), min, range), {3.0999541f, 0.1f, 1.6f},
                {0.99996948f, -1.0f, 0.0f, 0.0f}, "56 past unit length");
  // AnimKey72_t: the whole quaternion over 65535.
  ExpectDecoded(Decode(Key72(65535, 0, 0, 65535), min, range), {3.1f, 0.1f, 0.1f}, {1, -1, -1, 1}, "72 ends");
  // Dividing by 65535 reaches both ends exactly but leaves no code for 0: the two middle codes
  // give -1/65535 and +1/65535.
  ExpectDecoded(Decode(Key72(32767, 32768, 0, 0), min, range), {1.5999771f, 1.6000229f, 0.1f},
                {-1.5259022e-05f, 1.5259022e-05f, -1, -1}, "72 middle");
  // AnimKey104_t: floats as stored; w = -sqrt(1 - |v|^2), kept to [0, 1] under the root.
  ExpectDecoded(Decode(Key104(0.6f, 0, 0), min, range), {0.6f, 0, 0}, {0.6f, 0, 0, -0.8f}, "104");
  // 1 - |v|^2 is -1 here; without the limit under the root w would be NaN.
  ExpectDecoded(Decode(Key104(1, 1, 0), min, range), {1, 1, 0}, {1, 1, 0, 0.0f}, "104 over-long");
}

TEST(PackedAnimationKeysTest, VectorsPastTheTableGiveWZero) {
  AnimInitializeUnpacker();
  // Squared lengths of 3 in the record's units: the table index falls far below its start, and
  // the 56-bit sum (3 x 2^30) would overflow a 32-bit integer.
  D3DXQUATERNION q;
  Key40(0, 0, 0).DecodeRotation(&q);
  EXPECT_EQ(q.w, 0.0f);
  EXPECT_EQ(q.x, -1.0f);
  Key40(2047, 1023, 2047).DecodeRotation(&q);
  EXPECT_EQ(q.w, 0.0f);
  Key56(0, 0, 0).DecodeRotation(&q);
  EXPECT_EQ(q.w, 0.0f);
  Key56(65535, 65535, 65535).DecodeRotation(&q);
  EXPECT_EQ(q.w, 0.0f);
  // Slightly over unit length falls into the leading zeros.
  Key56(65535, 33792, 32768).DecodeRotation(&q);
  EXPECT_EQ(q.w, 0.0f);
}

// The files of the walk in every record and version, under their generator's names.
class PackedAnimationLoadTest : public testing::Test {
 protected:
  // Leaves the folder unmounted: each test mounts it after adding files of its own.
  void SetUp() override {
    AnimInitializeUnpacker();
    m_sFolder = animtest::MediaFolder();
    AnimationFilesMakeFigure(&m_Figure);
    const AnimSkinSource_t skin = m_Figure.Skin();
    m_Walk = AnimationFilesFigureWalk(40);
    for (uint8_t type : {AnimKey40_t::kType, AnimKey56_t::kType, AnimKey72_t::kType, AnimKey104_t::kType}) {
      AnimationData_i* data = AnimationFilesMakePacked(m_Walk, type, &skin);
      // std::to_string promotes the uint8_t to int, so the name gets a digit such as "walk0" and
      // not a character code.
      const std::string stem = m_sFolder + "/walk" + std::to_string(type);
      // One data object is written under three versions, so the files differ by version alone and
      // their boxes can be compared byte for byte.
      ASSERT_TRUE(AnimationFilesWrite(stem + ".bca", 0x00020002, data));
      ASSERT_TRUE(AnimationFilesWrite(stem + "_2_1.bca", 0x00020001, data));
      ASSERT_TRUE(AnimationFilesWrite(stem + "_2_0.bca", 0x00020000, data));
      data->Release();
    }
    // Made without a skin, so the file has no boxes and ends with its box count.
    // DamagedBodiesGiveNull relies on that layout for its offsets.
    AnimationData_i* line =
        AnimationFilesMakePacked(AnimationFilesWave(1, 10, 9), AnimKey40_t::kType, nullptr);
    ASSERT_TRUE(AnimationFilesWrite(m_sFolder + "/line.bca", 0x00020002, line));
    line->Release();
    m_sLine = animtest::ReadBytes(m_sFolder + "/line.bca");
  }
  void TearDown() override { FileSystemClear(); }

  // A copy of the line's file with bytes replaced (or cut) at an offset.
  void Damaged(const std::string& name, size_t offset, const std::string& bytes,
               size_t cut = std::string::npos) {
    std::string file = m_sLine;
    // Replaces as many bytes as it inserts, so the later offsets keep their meaning. A case that
    // cuts the file passes an empty string and changes nothing here.
    file.replace(offset, bytes.size(), bytes);
    animtest::WriteBytes(m_sFolder + "/" + name, file.substr(0, cut));
  }
  // The length is given because the bytes may be zeros; I32(0) has to be four bytes, not an empty
  // string.
  static std::string I32(int32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }

  std::string m_sFolder;
  std::string m_sLine;
  AnimationFigure_t m_Figure;
  AnimationSource_t m_Walk;
};

TEST_F(PackedAnimationLoadTest, EveryRecordLoadsAndSamplesTheWalk) {
  animtest::Mount(m_sFolder);
  RawAnimationData_c* exact = AnimationFilesMakeRaw(m_Walk, nullptr);
  Animation_c* reference = exact->CreateAnimation();
  // The reference instance is sampled long after this release, so it has to keep its data alive
  // itself.
  exact->Release();
  // Tolerances of each record's resolution over the walk's position range (about 3 units).
  const struct {
    uint8_t type;
    float position, rotation;
  } records[] = {{AnimKey40_t::kType, 4e-3f, 2e-3f},
                 {AnimKey56_t::kType, 1e-4f, 1e-4f},
                 {AnimKey72_t::kType, 1e-4f, 1e-4f},
                 {AnimKey104_t::kType, 1e-5f, 1e-5f}};
  for (const auto& record : records) {
    const std::string name = "walk" + std::to_string(record.type) + ".bca";
    AnimationData_i* data = PackedAnimationLoad(name.c_str());
    ASSERT_NE(data, nullptr) << name;
    EXPECT_STREQ(data->GetName(), name.c_str());
    Animation_c* animation = data->CreateAnimation();
    EXPECT_EQ(data->GetRefCount(), 2u) << "the instance holds a reference";
    EXPECT_EQ(animation->GetFrameCount(), 40);
    EXPECT_EQ(animation->GetBoneCount(), 5);
    // Takes the first frame, two places between whole frames and 39, the last index of 40 frames.
    for (float frame : {0.0f, 3.5f, 17.25f, 39.0f}) {
      animation->SetFrame(frame);
      reference->SetFrame(frame);
      for (int bone = 0; bone < 5; ++bone) {
        // A record that derives w gives it as zero or negative, so a source rotation with positive
        // w comes back with its four signs turned. The dot product is then near -1, hence the
        // absolute value below.
        AnimTransform_t packed, raw;
        animation->GetTransform(&packed, bone);
        reference->GetTransform(&raw, bone);
        EXPECT_NEAR(packed.m_vTranslation.y, raw.m_vTranslation.y, record.position) << name << " " << frame;
        EXPECT_NEAR(packed.m_vTranslation.z, raw.m_vTranslation.z, record.position) << name << " " << frame;
        // The same rotation either sign.
        EXPECT_NEAR(std::fabs(D3DXQuaternionDot(&packed.m_qRotation, &raw.m_qRotation)), 1.0f,
                    record.rotation)
            << name << " " << frame << " bone " << bone;
      }
    }
    animation->Destroy();
    EXPECT_EQ(data->GetRefCount(), 1u);
    data->Release();
  }
  reference->Destroy();
}

TEST_F(PackedAnimationLoadTest, EachVersionHasItsBoxes) {
  animtest::Mount(m_sFolder);
  AnimationData_i* current = PackedAnimationLoad("walk0.bca");
  AnimationData_i* two = PackedAnimationLoad("walk0_2_1.bca");
  AnimationData_i* none = PackedAnimationLoad("walk0_2_0.bca");
  ASSERT_TRUE(current && two && none);
  EXPECT_EQ(current->m_uBoxCount, 3u);
  EXPECT_EQ(two->m_uBoxCount, 2u);
  EXPECT_EQ(none->m_uBoxCount, 0u);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(std::memcmp(&two->m_aBoxes[k], &current->m_aBoxes[k], sizeof(BoundingBox_t)), 0) << k;
    EXPECT_FALSE(BoxIsEmpty(&current->m_aBoxes[k]));
  }
  // Version 2.1 stores two boxes, and the third slot must still hold a defined empty value.
  EXPECT_TRUE(BoxIsEmpty(&two->m_aBoxes[2]));
  EXPECT_EQ(two->m_aBoxes[2].min.w, FLT_MAX) << "a box the file does not give is the empty value";
  for (const BoundingBox_t& box : none->m_aBoxes) EXPECT_TRUE(BoxIsEmpty(&box));

  // Bounds by flags and frame: box 1 without root translation, box 2 at the last frame of mode 0.
  Animation_c* animation = current->CreateAnimation();
  // Compares addresses: the bounds are a pointer into the data's own boxes, so they are of use as
  // long as the data lives.
  EXPECT_EQ(animation->GetBounds(), &current->m_aBoxes[0]);
  animation->SetMotionFlags(ANIM_MOTION_NO_ROOT_TRANSLATION);
  EXPECT_EQ(animation->GetBounds(), &current->m_aBoxes[1]);
  // 39.5 lies past the last frame index, 39. The root translation flag is still set, so this also
  // shows that box 2 goes before box 1.
  animation->SetFrame(39.5f);
  EXPECT_EQ(animation->GetBounds(), &current->m_aBoxes[2]);
  // Frame and flag stay as they were; the change of mode alone brings box 1 back.
  animation->SetPlaybackMode(ANIM_PLAY_LOOP);
  EXPECT_EQ(animation->GetBounds(), &current->m_aBoxes[1]);
  animation->Destroy();
  Animation_c* bare = none->CreateAnimation();
  // Without boxes the answer is null and not an empty box, so a caller has to test for it.
  EXPECT_EQ(bare->GetBounds(), nullptr);
  bare->Destroy();
  for (AnimationData_i* data : {current, two, none}) data->Release();
}

TEST_F(PackedAnimationLoadTest, TheCacheSharesLiveDataByBareName) {
  animtest::Mount(m_sFolder);
  AnimationData_i* first = PackedAnimationLoad("Walk1.BCA");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetRefCount(), 1u);
  EXPECT_EQ(PackedAnimationLoad("walk1.bca"), first);
  EXPECT_EQ(first->GetRefCount(), 2u) << "loading again adds one reference";
  // The file lies directly in the mounted folder, so the "anims" part plays no role in finding it.
  EXPECT_EQ(PackedAnimationLoad("anims\\walk1.bca"), first) << "a name with folders finds the live data";
  EXPECT_EQ(first->GetRefCount(), 3u);
  // A path that is looked up before the bare name was loaded still ends with one entry.
  AnimationData_i* viaPath = PackedAnimationLoad("anims\\Walk3.bca");
  ASSERT_NE(viaPath, nullptr);
  EXPECT_EQ(PackedAnimationLoad("walk3.bca"), viaPath);
  viaPath->Release();
  viaPath->Release();

  // Data of the same name that is not the cached one leaves the entry alone when it dies.
  AnimationData_i* stranger = AnimationFilesMakePacked(m_Walk, AnimKey56_t::kType, nullptr);
  stranger->SetName("walk1.bca");
  stranger->Release();
  EXPECT_EQ(PackedAnimationLoad("walk1.bca"), first);
  // Four loads returned this pointer, the one just above included, so four releases bring it to
  // zero.
  for (int i = 0; i < 4; ++i) first->Release();
  // Once the data has died the file is read again.
  AnimationData_i* again = PackedAnimationLoad("walk1.bca");
  ASSERT_NE(again, nullptr);
  // A count of 1 shows a fresh load. Comparing addresses would not, as the new data may get the
  // old memory.
  EXPECT_EQ(again->GetRefCount(), 1u);
  again->Release();
}

TEST_F(PackedAnimationLoadTest, UnreadableFilesWarnAndMissingOnesSayNothing) {
  std::string newer = m_sLine;
  // The version is stored low byte first, so byte 0 is the minor number and 0x00020002 becomes
  // 0x00020003.
  newer[0] = 3;  // version 2.3
  animtest::WriteBytes(m_sFolder + "/newer.bca", newer);
  Damaged("type4.bca", 4, std::string(1, '\x04'));
  animtest::WriteBytes(m_sFolder + "/empty.bca", "");
  animtest::Mount(m_sFolder);
  animtest::Warnings warnings;
  EXPECT_EQ(PackedAnimationLoad("missing.bca"), nullptr);
  EXPECT_TRUE(warnings.Texts().empty());
  EXPECT_EQ(PackedAnimationLoad("newer.bca"), nullptr);
  EXPECT_EQ(PackedAnimationLoad("Type4.bca"), nullptr);
  EXPECT_EQ(PackedAnimationLoad("empty.bca"), nullptr);
  // Compares the whole list, so an extra warning fails too. The type warning repeats the name as
  // the caller spelt it, 'Type4.bca'.
  EXPECT_EQ(warnings.Texts(),
            (std::vector<std::string>{"Unable to read file 'newer.bca'.",
                                      "Unknown packed animation type '4' in file 'Type4.bca'.",
                                      "Unable to read file 'empty.bca'."}));
  EXPECT_EQ(FileFind("newer.bca")->m_iRefCount, 0) << "the stream gave the file back";
}

TEST_F(PackedAnimationLoadTest, DamagedBodiesGiveNull) {
  // The line: 1 track of 2 position and 2 rotation keys of 5 bytes, the box count at 49.
  ASSERT_EQ(m_sLine.size(), 53u);
  // The four keys of 5 bytes fill 29 to 48 and the box count 49 to 52. Cutting at 40 ends the file
  // within the keys, at 51 within the count. "noend" sets the first byte of all four keys to 1 and
  // gives its length, as the literal holds zeros. 0x7FFFFFFF keys of 5 bytes are more than 32 bits
  // can count, so a size check must not wrap.
  const struct {
    const char* name;
    size_t offset;
    std::string bytes;
    size_t cut;
  } cases[] = {
      {"frames0.bca", 9, I32(0), std::string::npos},
      {"framesneg.bca", 9, I32(-5), std::string::npos},
      {"tracks0.bca", 13, I32(0), std::string::npos},
      {"tracksneg.bca", 13, I32(-1), std::string::npos},
      {"keysneg.bca", 17, I32(-1), std::string::npos},
      {"keysfew.bca", 17, I32(1), std::string::npos},      // fewer than two a track
      {"keysshort.bca", 17, I32(3), std::string::npos},    // the rotation stream does not end
      {"keyspast.bca", 17, I32(1000), std::string::npos},  // more keys than bytes
      {"keyshuge.bca", 17, I32(0x7FFFFFFF), std::string::npos},
      {"noend.bca", 29, std::string("\x01\0\0\0\0\x01\0\0\0\0\x01\0\0\0\0\x01", 16), std::string::npos},
      {"boxes4.bca", 49, I32(4), std::string::npos},
      {"boxescut.bca", 49, I32(1), std::string::npos},  // a box that is not there
      {"cutkeys.bca", 0, "", 40},
      {"cutcount.bca", 0, "", 51},
  };
  for (const auto& c : cases) Damaged(c.name, c.offset, c.bytes, c.cut);
  // A file of 65 tracks (the writer does not check) is refused for its cursors.
  AnimationData_i* wide =
      AnimationFilesMakePacked(AnimationFilesWave(65, 10, 5), AnimKey40_t::kType, nullptr);
  ASSERT_TRUE(AnimationFilesWrite(m_sFolder + "/wide.bca", 0x00020002, wide));
  wide->Release();
  AnimationData_i* widest =
      AnimationFilesMakePacked(AnimationFilesWave(64, 10, 5), AnimKey40_t::kType, nullptr);
  ASSERT_TRUE(AnimationFilesWrite(m_sFolder + "/widest.bca", 0x00020002, widest));
  widest->Release();
  animtest::Mount(m_sFolder);
  animtest::Warnings warnings;
  for (const auto& c : cases) EXPECT_EQ(PackedAnimationLoad(c.name), nullptr) << c.name;
  EXPECT_EQ(PackedAnimationLoad("wide.bca"), nullptr);
  // Unlike a wrong version or type, a damaged body is refused without a warning.
  EXPECT_TRUE(warnings.Texts().empty());
  AnimationData_i* fits = PackedAnimationLoad("widest.bca");
  ASSERT_NE(fits, nullptr) << "64 tracks fill the largest cursor group";
  fits->Release();
  // Loads under the same mount as the refused copies, so their nulls come from the changed bytes
  // and not from the set-up.
  AnimationData_i* line = PackedAnimationLoad("line.bca");
  ASSERT_NE(line, nullptr) << "the undamaged file loads";
  line->Release();
}

TEST_F(PackedAnimationLoadTest, InstancesComeFromThePoolsWhileTheyExist) {
  animtest::Mount(m_sFolder);
  AnimationData_i* data = PackedAnimationLoad("walk0.bca");
  ASSERT_NE(data, nullptr);
  Animation_c* before = data->CreateAnimation();  // from MemAlloc
  AnimInstancePoolsInit(kAnimInstancePoolCount, kAnimInstancePoolGroups);
  Animation_c* pooled = data->CreateAnimation();
  // Needs data that came through PackedAnimationLoad, since the clone finds it by name in the
  // cache.
  Animation_c* clone = pooled->Clone();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetData(), data) << "the clone plays the same data, found by name";
  before->Destroy();  // back to MemFree although the pools exist now
  pooled->Destroy();
  clone->Destroy();
  // Comes after both pooled instances are destroyed, as their memory belongs to the pools.
  AnimInstancePoolsShutdown();
  Animation_c* after = data->CreateAnimation();
  after->Destroy();
  // The four instances came from different memory, yet each gave its reference back; the one left
  // is the load's.
  EXPECT_EQ(data->GetRefCount(), 1u);
  data->Release();
}

}  // namespace
