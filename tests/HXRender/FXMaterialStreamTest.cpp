// FXMaterialStreamTest.cpp -- materials through mesh streams: the current layout both ways, the
// checked-in files of every stored version, and broken streams.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HXRender/FXAnimation.h"
#include "HXRender/FXMaterialStream.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_texload.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/Serialize.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/MaterialStreams.h"

namespace {

constexpr char kFixtures[] = "HXRender/data/materialstreams/";

std::string Bytes(uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
std::string Text(const std::string& text) { return Bytes(static_cast<uint32_t>(text.size())) + text + '\0'; }

// The render layer on the null device, with the fixtures' textures in the file table.
class FXMaterialStreamTest : public test::RenderMediaTest {
 protected:
  FXMaterialStreamTest() : RenderMediaTest("streammedia", false) {}
  void FillMedia() override { ASSERT_TRUE(WriteMaterialStreamTextures(m_sMedia)); }
  void TearDown() override {
    for (FXMaterial_c* material : m_Materials) RenderObjectRelease(material);
    test::RenderMediaTest::TearDown();
  }

  // Reads materials from the file until the stream ends; the test owns them.
  std::vector<FXMaterial_c*> ReadAll(const std::string& path, uint32_t* version = nullptr) {
    std::vector<FXMaterial_c*> read;
    Readable_c in(FileOpenPath(path.c_str()), kFXStreamVersion4_8);
    EXPECT_TRUE(in.Open()) << path;
    while (in.BytesLeft() > 0 && !in.HasError()) {
      FXMaterial_c* material = nullptr;
      bool failed = FXMaterialTransfer(in, material);
      if (material) m_Materials.push_back(material);
      EXPECT_FALSE(failed) << path;
      if (failed) break;
      read.push_back(material);
    }
    if (version) *version = in.GetVersion();
    return read;
  }

  // The made material, kept for TearDown.
  FXMaterial_c* Keep(FXMaterial_c* material) {
    m_Materials.push_back(material);
    return material;
  }

  std::vector<FXMaterial_c*> m_Materials;
};

// Everything a stream of the version carries must be equal; texgens as the version stores them.
void ExpectSameMaterial(FXMaterial_c* expected, FXMaterial_c* actual, uint32_t version) {
  ASSERT_NE(actual, nullptr);
  ASSERT_EQ(actual->GetKindNumber(), expected->GetKindNumber());
  EXPECT_STREQ(actual->m_szName, expected->m_szName);
  EXPECT_EQ(actual->m_iAlphaCut, expected->m_iAlphaCut);
  EXPECT_EQ(actual->m_iBlend, expected->m_iBlend);
  EXPECT_EQ(actual->m_iLayer, expected->m_iLayer);
  EXPECT_EQ(actual->GetFlags(), expected->GetFlags());
  EXPECT_EQ(actual->m_aiReserved[0], expected->m_aiReserved[0]);
  EXPECT_EQ(actual->m_aiReserved[1], expected->m_aiReserved[1]);
  EXPECT_EQ(actual->m_iAlpha, expected->m_iAlpha);
  EXPECT_EQ(std::memcmp(&actual->m_AlphaGen, &expected->m_AlphaGen, sizeof(FXNoiseGen_t)), 0);
  FXMaterial_c* fresh = FXMaterialNew(expected->GetKindNumber());
  for (int i = 0; i < expected->GetParamCount(); ++i) {
    SCOPED_TRACE(expected->GetParamName(i));
    switch (expected->GetParamType(i)) {
      case FX_PARAM_TEXTURE: {
        const FXMap_t* slot = actual->GetParamTexture(i);
        if (slot->m_iMode == FX_MAP_SOURCE) {
          // A composite's source is emptied by a name, whatever the name.
          EXPECT_EQ(slot->m_pTexture, nullptr);
          EXPECT_STREQ(slot->GetFileName(), "");
        } else {
          EXPECT_STREQ(slot->GetFileName(), expected->GetParamTexture(i)->GetFileName());
          EXPECT_NE(slot->m_pTexture, nullptr);
        }
        break;
      }
      case FX_PARAM_TEXGEN: {
        const FXTexGen_t& want = *expected->GetParamTexGen(i);
        const FXTexGen_t& got = *actual->GetParamTexGen(i);
        const FXTexGen_t& before = *fresh->GetParamTexGen(i);
        if (version < kFXStreamVersion4_7) {
          EXPECT_EQ(std::memcmp(&got, &want, sizeof(FXTexGen_t)), 0);
          break;
        }
        EXPECT_EQ(got.m_fTime, before.m_fTime);  // the running state is not stored
        EXPECT_EQ(got.m_iType, want.m_iType);
        EXPECT_EQ(got.m_fSpeedU, want.m_fSpeedU);
        EXPECT_EQ(got.m_fSpeedV, want.m_fSpeedV);
        EXPECT_EQ(got.m_fScaleU, want.m_fScaleU);
        EXPECT_EQ(got.m_fScaleV, want.m_fScaleV);
        const FXTexGen_t& rotation = version >= kFXStreamVersion4_8 ? want : before;
        EXPECT_EQ(got.m_fRotCenterU, rotation.m_fRotCenterU);
        EXPECT_EQ(got.m_fRotCenterV, rotation.m_fRotCenterV);
        EXPECT_EQ(got.m_fRotSpeed, rotation.m_fRotSpeed);
        break;
      }
      case FX_PARAM_FLOAT:
        EXPECT_EQ(*actual->GetParamFloat(i), *expected->GetParamFloat(i));
        break;
      default:
        EXPECT_EQ(std::memcmp(actual->GetParam(i), expected->GetParam(i), 16), 0);
        break;
    }
  }
  RenderObjectRelease(fresh);
}

TEST_F(FXMaterialStreamTest, MaterialsRoundTripInTheCurrentVersion) {
  std::string path = test::ScratchDir() + "/materialstreams/current.bin";
  ASSERT_TRUE(WriteMaterialStream(path, kFXStreamVersion4_8));
  int animatedBefore = FXAnimatedListCount();
  std::vector<FXMaterial_c*> read = ReadAll(path);
  ASSERT_EQ(read.size(), 2u);
  // The flags went through SetFlags: the animated bumpspecular joined the animated list.
  EXPECT_EQ(FXAnimatedListCount(), animatedBefore + 1);
  FXMaterial_c* bump = Keep(MaterialStreamsBumpSpecular());
  ASSERT_EQ(bump->GetParamCount(), 10);
  ExpectSameMaterial(bump, read[0], kFXStreamVersion4_8);
  ExpectSameMaterial(Keep(MaterialStreamsScroll()), read[1], kFXStreamVersion4_8);
  EXPECT_TRUE(Warnings().empty()) << Warnings().front();

  // The composite's sources hold no file: they are written as "none".
  EXPECT_NE(test::ReadFile(path).find(Text("texBump") + Bytes(FX_PARAM_TEXTURE) + Text("none")),
            std::string::npos);

  // Writing what was read gives the same bytes.
  std::string again = test::ScratchDir() + "/materialstreams/again.bin";
  {
    Writeable_c out(again.c_str(), kFXStreamVersion4_8);
    ASSERT_TRUE(out.Open());
    for (FXMaterial_c* material : read) EXPECT_FALSE(FXMaterialTransfer(out, material));
    ASSERT_TRUE(out.Close());
  }
  EXPECT_EQ(test::ReadFile(again), test::ReadFile(path));
}

TEST_F(FXMaterialStreamTest, CheckedInStreamsOfEveryNewerVersion) {
  struct Case_t {
    const char* file;
    uint32_t version;
  } cases[] = {{"material_4_6.bin", kFXStreamVersion4_6},
               {"material_4_7.bin", kFXStreamVersion4_7},
               {"material_4_8.bin", kFXStreamVersion4_8}};
  std::vector<size_t> sizes;
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.file);
    std::string fixture = test::DataPath(std::string(kFixtures) + c.file);
    uint32_t version = 0;
    std::vector<FXMaterial_c*> read = ReadAll(fixture, &version);
    EXPECT_EQ(version, c.version);
    ASSERT_EQ(read.size(), 2u);
    ExpectSameMaterial(Keep(MaterialStreamsBumpSpecular()), read[0], c.version);
    ExpectSameMaterial(Keep(MaterialStreamsScroll()), read[1], c.version);
    // The generator still writes what was checked in.
    std::string regenerated = test::ScratchDir() + "/materialstreams/" + c.file;
    ASSERT_TRUE(WriteMaterialStream(regenerated, c.version));
    std::string bytes = test::ReadFile(fixture);
    EXPECT_EQ(test::ReadFile(regenerated), bytes);
    sizes.push_back(bytes.size());
  }
  // Three texgens in all: 80 raw bytes each in 4.6; five words each and a parameter count per
  // material in 4.7; eight words each in 4.8.
  ASSERT_EQ(sizes.size(), 3u);
  EXPECT_EQ(sizes[1], sizes[0] - 3 * (80 - 20) + 2 * 4);
  EXPECT_EQ(sizes[2], sizes[1] + 3 * 12);
  EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST_F(FXMaterialStreamTest, CheckedInLegacyStreamsBecomeMaterials) {
  for (const char* file : {"material_4_1.bin", "material_4_2.bin"}) {
    SCOPED_TRACE(file);
    uint32_t version = 0;
    std::vector<FXMaterial_c*> read = ReadAll(test::DataPath(std::string(kFixtures) + file), &version);
    ASSERT_EQ(read.size(), 1u);
    FXMaterial_c* material = read[0];
    EXPECT_STREQ(material->m_szName, "old wall");
    // The record's textures are not in the table: a plain diffuse material.
    EXPECT_EQ(material->GetKindNumber(), 4);
    EXPECT_EQ(material->GetFlags(), 0x412u);  // in 4.1 the last word of the entry
    if (version < kFXStreamVersion4_2) {
      EXPECT_EQ(material->m_iAlphaCut, 128u);
      EXPECT_EQ(material->m_iAlpha, 255u);
      EXPECT_EQ(material->m_iBlend, 0u);
    } else {
      EXPECT_EQ(material->m_iAlphaCut, 100u);
      EXPECT_EQ(material->m_iAlpha, 215u);
      EXPECT_EQ(material->m_iBlend, 3u);
      EXPECT_EQ(material->m_iLayer, 2u);
      const FXTexGen_t* texgen = material->GetParamTexGen(material->FindParam("tgDiffuse"));
      EXPECT_EQ(texgen->m_fSpeedV, -0.25f);
    }
  }
  // Streams older than 4.6 are read only.
  std::string path = test::ScratchDir() + "/materialstreams/old.bin";
  Writeable_c out(path.c_str(), kFXStreamVersion4_2);
  ASSERT_TRUE(out.Open());
  FXMaterial_c* material = Keep(MaterialStreamsScroll());
  EXPECT_TRUE(FXMaterialTransfer(out, material));
  EXPECT_FALSE(out.Close());
}

TEST_F(FXMaterialStreamTest, BrokenStreamsAreTheStreamsError) {
  // A "scroll" entry of 4.8 up to its parameters: name, seven words, the opacity animation and
  // the parameter count.
  std::string head = Text("river") + std::string(4 * 7, '\0') + std::string(28, '\0') + Bytes(4);
  std::string texture = Text("texDiffuse") + Bytes(FX_PARAM_TEXTURE);
  struct Case_t {
    const char* what;
    std::string body;
    bool made;  // a material of the kind exists when the error comes
  } cases[] = {
      {"a kind this program does not hold", Text("marble") + head, false},
      {"a kind name in the wrong case", Text("Scroll") + head, false},
      {"a kind name longer than its buffer", Text(std::string(300, 's')) + head, false},
      {"a kind name's length past the file", Bytes(0xFFFFFFF0u) + "scroll", false},
      {"a material name longer than its buffer", Text("scroll") + Text(std::string(256, 'r')), true},
      {"a parameter name longer than its buffer", Text("scroll") + head + Text(std::string(400, 'p')), true},
      {"a texture name longer than its buffer", Text("scroll") + head + texture + Text(std::string(256, 't')),
       true},
      {"cut inside a colour",
       Text("scroll") + head + texture + Text("water.tga") + Text("cDiffuse") + Bytes(FX_PARAM_COLOR) + "abc",
       true},
      {"cut inside the opacity animation", Text("scroll") + Text("river") + std::string(30, '\0'), true},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = test::ScratchDir() + "/materialstreams/broken.bin";
    ASSERT_TRUE(test::WriteFile(path, Bytes(kFXStreamVersion4_8) + c.body));
    Readable_c in(FileOpenPath(path.c_str()), kFXStreamVersion4_8);
    ASSERT_TRUE(in.Open());
    FXMaterial_c* material = nullptr;
    EXPECT_TRUE(FXMaterialTransfer(in, material));
    EXPECT_TRUE(in.HasError());
    EXPECT_EQ(material != nullptr, c.made);
    if (material) {
      EXPECT_EQ(material->GetKindNumber(), 14);
      EXPECT_NE(std::memchr(material->m_szName, 0, sizeof(material->m_szName)), nullptr);
      RenderObjectRelease(material);
    }
  }
  // A writer needs a material.
  std::string path = test::ScratchDir() + "/materialstreams/none.bin";
  Writeable_c out(path.c_str(), kFXStreamVersion4_8);
  ASSERT_TRUE(out.Open());
  FXMaterial_c* none = nullptr;
  EXPECT_TRUE(FXMaterialTransfer(out, none));
  EXPECT_FALSE(out.Close());
}

}  // namespace
