// FXPatchRecordStreamTest.cpp -- patch records and texgens in mesh streams of the older versions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "HXRender/FXMaterialStream.h"
#include "tests/TestSupport.h"
#include "core/FileSystem.h"
#include "core/Serialize.h"
#include "tools/MaterialStreams.h"

namespace {
// Writes small binary streams to the scratch folder and reads them back, pinning how patch records
// and texgens of older stream versions load. Readers are opened with kFXStreamVersion4_8, yet the
// layout read follows the version stored at the head of the file. FXPatchRecordReadLegacy and
// FXTexGenTransfer return true on an error, so the round trips expect false and the damaged
// streams expect true.
std::string Scratch(const std::string& name) { return test::ScratchDir() + "/materialstreams/" + name; }
// The explicit length keeps zero bytes: Bytes(0) is four NULs, where a string built from the
// pointer alone would be empty.
std::string Bytes(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
}  // namespace

TEST(FXPatchRecordStream, LegacyRecordsOfBothOldLayouts) {
  FXPatchRecord_t stored = MaterialStreamsLegacyRecord();
  for (uint32_t version : {0x00040001u, kFXStreamVersion4_2}) {
    std::string path = Scratch("legacy_" + std::to_string(version) + ".bin");
    ASSERT_TRUE(WriteLegacyMaterialStream(path, version, stored));
    Readable_c in(FileOpenPath(path.c_str()), kFXStreamVersion4_8);
    ASSERT_TRUE(in.Open());
    ASSERT_EQ(in.GetVersion(), version);
    // Starts with the default values; fields that the 0x00040001 layout lacks must still hold them
    // after the read.
    FXPatchRecord_t r;
    EXPECT_FALSE(FXPatchRecordReadLegacy(in, r));
    EXPECT_STREQ(r.m_szName, "old wall");
    EXPECT_STREQ(r.m_szBumpTex, "textures\\wall_b.tga");
    EXPECT_EQ(r.m_cSpecular[2], stored.m_cSpecular[2]);
    EXPECT_EQ(r.m_cDiffuse[3], 1.0f);  // alpha components keep their defaults
    EXPECT_EQ(r.m_uFlags, 0x412u);
    FXPatchRecord_t defaults;
    if (version < kFXStreamVersion4_2) {
      EXPECT_STREQ(r.m_szEnvTex, "");
      EXPECT_EQ(r.m_uAlphaCut, 128u);
      EXPECT_EQ(std::memcmp(&r.m_tgDiffuse, &defaults.m_tgDiffuse, sizeof(FXTexGen_t)), 0);
    } else {
      EXPECT_STREQ(r.m_szEnvGlossTex, "textures\\gloss.tga");
      EXPECT_EQ(r.m_cEnv[1], 0.3f);
      EXPECT_EQ(r.m_uTransparency, 40u);
      EXPECT_EQ(FXBlendModeFromRecord(r), 3);
      EXPECT_EQ(r.m_uLayer, 2u);
      EXPECT_EQ(r.m_tgDiffuse.m_fSpeedV, -0.25f);
      EXPECT_EQ(r.m_tgDiffuse.m_fScaleV, 3.0f);
      EXPECT_EQ(r.m_tgExtra.m_iType, 1);
      EXPECT_EQ(r.m_tgExtra.m_fScaleU, 4.0f);
    }
    // A field skipped or read at the wrong size would leave bytes over, even where the values
    // checked above came out right.
    EXPECT_EQ(in.BytesLeft(), 0u);
  }
}

TEST(FXPatchRecordStream, TexGenFieldsByVersion) {
  FXTexGen_t texgen{};
  texgen.m_iType = 1;
  texgen.m_fScaleU = 2.0f;
  texgen.m_fRotCenterU = 0.5f;
  texgen.m_fRotSpeed = 3.0f;
  for (uint32_t version : {kFXStreamVersion4_7, kFXStreamVersion4_8}) {
    std::string path = Scratch("texgen_" + std::to_string(version) + ".bin");
    {
      Writeable_c out(path.c_str(), version);
      ASSERT_TRUE(out.Open());
      EXPECT_FALSE(FXTexGenTransfer(&texgen, out));
      // Closed before the file is measured and reopened below.
      ASSERT_TRUE(out.Close());
    }
    // Four bytes of version come first, so the whole file is 24 bytes for 4_7 and 36 for 4_8.
    // Rotation is part of what the shorter form drops, hence the speed of 0 expected after reading
    // it.
    EXPECT_EQ(test::ReadFile(path).size(), 4u + (version >= kFXStreamVersion4_8 ? 32u : 20u));
    Readable_c in(FileOpenPath(path.c_str()), kFXStreamVersion4_8);
    ASSERT_TRUE(in.Open());
    FXTexGen_t back{};
    EXPECT_FALSE(FXTexGenTransfer(&back, in));
    EXPECT_EQ(back.m_iType, 1);
    EXPECT_EQ(back.m_fScaleU, 2.0f);
    EXPECT_EQ(back.m_fRotSpeed, version >= kFXStreamVersion4_8 ? 3.0f : 0.0f);
  }
}

TEST(FXPatchRecordStream, BadLegacyStreamsAreTheStreamsError) {
  std::string header = Bytes(kFXStreamVersion4_2);
  // Strings are stored as a length, the characters and a closing NUL, so an empty one takes five
  // bytes. The third case passes six empty strings and then ends two bytes into the second number
  // after them. The last has only the version, so opening succeeds and the first field fails.
  struct Case_t {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"name longer than its buffer", header + Bytes(300) + std::string(301, 'a')},
      {"length far past the file", header + Bytes(0xFFFFFFF0u) + "abc"},
      {"cut inside the colours", header + Bytes(0) + '\0' + Bytes(0) + '\0' + Bytes(0) + '\0' + Bytes(0) +
                                     '\0' + Bytes(0) + '\0' + Bytes(0) + '\0' + Bytes(7) + "ab"},
      {"empty", header},
  };
  for (const Case_t& c : cases) {
    std::string path = Scratch("bad.bin");
    ASSERT_TRUE(test::WriteFile(path, c.bytes));
    Readable_c in(FileOpenPath(path.c_str()), kFXStreamVersion4_8);
    ASSERT_TRUE(in.Open()) << c.what;
    FXPatchRecord_t r;
    EXPECT_TRUE(FXPatchRecordReadLegacy(in, r)) << c.what;
    // Even after a failed read the name must end inside its buffer, so it can still be used as a C
    // string.
    EXPECT_EQ(std::memchr(r.m_szName, 0, sizeof(r.m_szName)) != nullptr, true) << c.what;
  }
}
