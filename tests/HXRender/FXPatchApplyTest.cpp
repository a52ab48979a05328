// FXPatchApplyTest.cpp -- patch records turned into materials, patch files applied to mesh parts
// and mesh-script definitions matched to the parts, on a generated media folder.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "HXRender/FXMaterial.h"
#include "HXRender/FXPatch.h"
#include "HXRender/FXPatchRecord.h"
#include "HXRender/RenderMesh.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rshaders.h"
#include "core/ConsoleCommand.h"
#include "core/ConsoleScript.h"
#include "core/File.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"

namespace {

enum Kind_e {
  BUMPSPECULAR = 0,
  BUMPSPECULARENVBUMP = 1,
  BUMPSPECULARENVMASK = 2,
  DIFFUSE = 4,
  DIFFUSEENV = 8,
  DIFFUSEENVMASK = 10,
  SPECULAR = 19,
  SPECULARENV = 20,
  SPECULARENVMASK = 21,
};

// "test_define <kind> <diffuse texture> [name]": stands for an "fxmaterial_<kind>" block, which
// appends the material it made to the definition list.
class ConCmd_test_define_c : public ConsoleCommand_c {
 public:
  ConCmd_test_define_c() : ConsoleCommand_c("test_define", "nss") {}
  void Execute(const ConArgs_c& args, bool&) override {
    FXMaterial_c* material = FXMaterialNew(args.GetInt(0));
    if (!material) return;
    material->SetTextureFile("texDiffuse", args.GetString(1));
    if (args.Count() > 2) std::snprintf(material->m_szName, 256, "%s", args.GetString(2));
    FXDefinitionListAppend(material);
  }
};

class FXPatchApplyTest : public test::RenderMediaTest {
 protected:
  FXPatchApplyTest() : RenderMediaTest("media", true) {}
  void FillMedia() override {
    for (const char* name : {"wall.tga", "wall_s.tga", "wall_b.tga", "env.tga", "gloss.tga", "dxt_floor.tga",
                             "roof.tga", "chair.tga", "dxt_stone.tga"})
      Picture(name);
    // Patch files named after diffuse maps, and two of the tests' own.
    Text("floor.vmpd", "patch_mat_diffuse_tex floor.tga\npatch_mat_specular_tex wall_s.tga\n");
    Text("roof.vmpd", "patch_mat_diffuse_tex roof.tga\npatch_mat_layer 7\n");
  }
  void SetUp() override {
    test::RenderMediaTest::SetUp();
    if (HasFatalFailure()) return;
    ConsoleCommand_c::Register(new ConCmd_test_define_c, false);
  }
  void TearDown() override {
    for (FXMaterial_c*& material : m_Parts) {
      RenderObjectRelease(material);
      material = nullptr;
    }
    FXDefinitionListClear();
    g_pFXLoadingMeshName = "";
    test::RenderMediaTest::TearDown();
  }
  void Text(const std::string& name, const std::string& text) {
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/" + name, text));
  }
  // A patch file added after start-up.
  void PatchFile(const std::string& name, const std::string& text) {
    Text(name, text);
    ASSERT_TRUE(FileRegister((m_sMedia + "/" + name).c_str()));
  }
  // A mesh of the given parts (the mesh takes their references) in a vertex format.
  void MakeMesh(std::vector<FXMaterial_c*> parts, int vertexFormat = 1) {
    m_Parts = std::move(parts);
    m_Mesh.m_iMaterialCount = static_cast<int32_t>(m_Parts.size());
    m_Mesh.m_ppMaterials = m_Parts.data();
    m_Mesh.m_iVertexFormat = vertexFormat;
  }
  // A diffuse part with its main texture and name.
  static FXMaterial_c* Part(const char* texture, const char* name) {
    FXMaterial_c* material = FXMaterialNew(DIFFUSE);
    material->SetTextureFile("texDiffuse", texture);
    std::snprintf(material->m_szName, 256, "%s", name);
    return material;
  }
  static std::string FileOf(FXMaterial_c* material, const char* slot) {
    FXMap_t* map = material->GetParamTexture(material->FindParam(slot));
    return map ? map->GetFileName() : "<no slot>";
  }

  RenderMesh_c m_Mesh;
  std::vector<FXMaterial_c*> m_Parts;
};

TEST_F(FXPatchApplyTest, TheRecordsExistingTexturesChooseTheKind) {
  struct Case_t {
    const char* bump;
    const char* specular;
    const char* env;
    const char* gloss;
    uint32_t flags;
    float envColour;
    int format;
    int kind;
    const char* warning;  // "" for none
  } cases[] = {
      {"", "", "", "", 0, 1.0f, 1, DIFFUSE, ""},
      {"", "", "env.tga", "", 0, 1.0f, 1, DIFFUSEENV, ""},
      {"", "", "env.tga", "gloss.tga", 0x10, 1.0f, 1, DIFFUSEENVMASK, ""},
      // The gloss map needs the record flag, and an environment map a bright enough colour.
      {"", "", "env.tga", "gloss.tga", 0, 1.0f, 1, DIFFUSEENV, ""},
      {"", "", "env.tga", "gloss.tga", 0x10, 0.05f, 1, DIFFUSE, ""},
      {"", "wall_s.tga", "", "", 0, 1.0f, 1, SPECULAR, ""},
      {"", "wall_s.tga", "env.tga", "", 0, 1.0f, 1, SPECULARENV, ""},
      {"", "wall_s.tga", "env.tga", "gloss.tga", 0x10, 0.0625f, 1, SPECULARENVMASK, ""},
      {"wall_b.tga", "wall_s.tga", "", "", 0, 1.0f, 1, BUMPSPECULAR, ""},
      {"wall_b.tga", "wall_s.tga", "env.tga", "", 0, 1.0f, 1, BUMPSPECULARENVBUMP, ""},
      {"wall_b.tga", "wall_s.tga", "env.tga", "gloss.tga", 0x10, 1.0f, 1, BUMPSPECULARENVMASK, ""},
      // Missing files count as absent; a format without the second normal set uses no bump map.
      {"missing.tga", "missing_s.tga", "missing.tga", "", 0, 1.0f, 1, DIFFUSE, ""},
      {"wall_b.tga", "wall_s.tga", "", "", 0, 1.0f, 0, SPECULAR, ""},
      {"wall_b.tga", "", "", "", 0, 1.0f, 0, DIFFUSE, ""},
      // A bump map without a specular map has no kind of its own.
      {"wall_b.tga", "", "", "", 0, 1.0f, 1, DIFFUSE,
       "no material Bump yet, mesh 'crate', diffuse texture 'wall.tga'"},
      {"wall_b.tga", "", "env.tga", "", 0, 1.0f, 1, DIFFUSE,
       "no material BumpEnvbump yet, mesh 'crate', diffuse texture 'wall.tga'"},
      {"wall_b.tga", "", "env.tga", "gloss.tga", 0x10, 1.0f, 1, DIFFUSE,
       "no material BumpEnvmask yet, mesh 'crate', diffuse texture 'wall.tga'"},
  };
  g_pFXLoadingMeshName = "crate";
  for (const Case_t& c : cases) {
    SCOPED_TRACE(std::string(c.bump) + "|" + c.specular + "|" + c.env + "|" + c.gloss + " format " +
                 std::to_string(c.format));
    Warnings().clear();
    FXPatchRecord_t record;
    std::strcpy(record.m_szDiffuseTex, "wall.tga");
    std::strcpy(record.m_szBumpTex, c.bump);
    std::strcpy(record.m_szSpecularTex, c.specular);
    std::strcpy(record.m_szEnvTex, c.env);
    std::strcpy(record.m_szEnvGlossTex, c.gloss);
    record.m_uFlags = c.flags;
    record.m_cEnv[0] = record.m_cEnv[1] = record.m_cEnv[2] = c.envColour;
    FXMaterial_c* material = FXMaterialFromRecord(record, RenderGetVertexFormatUsage(c.format));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetKindNumber(), c.kind);
    EXPECT_EQ(material->GetRefCount(), 1);
    if (c.warning[0]) {
      ASSERT_EQ(Warnings().size(), 1u);
      EXPECT_EQ(Warnings()[0], c.warning);
    } else {
      EXPECT_TRUE(Warnings().empty()) << Warnings()[0];
    }
    material->Release();
  }
  // Any vertex format.
  FXPatchRecord_t record;
  std::strcpy(record.m_szDiffuseTex, "wall.tga");
  std::strcpy(record.m_szBumpTex, "wall_b.tga");
  std::strcpy(record.m_szSpecularTex, "wall_s.tga");
  FXMaterial_c* material = FXMaterialFromRecord(record, kFXAnyVertexUsage);
  EXPECT_EQ(material->GetKindNumber(), BUMPSPECULAR);
  material->Release();
}

TEST_F(FXPatchApplyTest, TheMaterialTakesTheRecordsFields) {
  FXPatchRecord_t record;
  std::strcpy(record.m_szName, "lamp");
  std::strcpy(record.m_szDiffuseTex, "wall.tga");
  std::strcpy(record.m_szSpecularTex, "wall_s.tga");
  std::strcpy(record.m_szEnvTex, "env.tga");
  std::strcpy(record.m_szEnvGlossTex, "gloss.tga");
  record.m_cLuminosity[0] = 0.25f;
  record.m_cDiffuse[1] = 0.5f;
  record.m_cSpecular[2] = 0.75f;
  record.m_cEnv[3] = 0.125f;
  record.m_fShadowTransp = 0.3f;
  record.m_tgDiffuse.m_fRotSpeed = 2.0f;
  record.m_tgExtra.m_fRotCenterU = 4.0f;
  record.m_uFlags = 0x10 | 0x400 | 0x1;
  record.m_uBlendOp = 1;
  record.m_uSrcBlend = 5;
  record.m_uDestBlend = 6;
  record.m_uLayer = 3;
  record.m_uTransparency = 40;
  record.m_uAlphaCut = 77;
  record.m_fTranspMin = 0.2f;
  record.m_fTranspMax = 0.6f;
  record.m_fTranspNoise = 0.05f;
  record.m_fTranspPeriodMin = 3.0f;
  record.m_fTranspPeriodMax = 4.0f;
  FXMaterial_c* material = FXMaterialFromRecord(record, kFXAnyVertexUsage);
  ASSERT_EQ(material->GetKindNumber(), SPECULARENVMASK);
  EXPECT_STREQ(material->m_szName, "lamp");
  auto colour = [&](const char* name) { return material->GetParamFloat(material->FindParam(name)); };
  EXPECT_EQ(colour("cLuminosity")[0], 0.25f);
  EXPECT_EQ(colour("cDiffuse")[1], 0.5f);
  EXPECT_EQ(colour("cSpecular")[2], 0.75f);
  EXPECT_EQ(colour("cEnv")[3], 0.125f);
  EXPECT_EQ(*colour("fShadowTransp"), 0.3f);
  EXPECT_EQ(material->GetParamTexGen(material->FindParam("tgDiffuse"))->m_fRotSpeed, 2.0f);
  EXPECT_EQ(material->GetParamTexGen(material->FindParam("tgSpecular"))->m_fRotCenterU, 4.0f);
  EXPECT_EQ(FileOf(material, "texDiffuse"), "wall.tga");
  EXPECT_EQ(FileOf(material, "texSpecular"), "wall_s.tga");
  EXPECT_EQ(FileOf(material, "texEnv"), "env.tga");
  EXPECT_EQ(FileOf(material, "texEnvmask"), "gloss.tga");
  // Slots set from a record hold the texture and no file of their own.
  EXPECT_EQ(material->GetMainTexture()->m_pFile, nullptr);
  EXPECT_EQ(material->GetFlags(), 0x411u);
  EXPECT_EQ(material->m_iBlend, 3u);
  EXPECT_EQ(material->m_iLayer, 3u);
  EXPECT_EQ(material->m_iAlpha, 215u);
  EXPECT_EQ(material->m_iAlphaCut, 77u);
  // Transparency 0.2-0.6 is opacity 0.4-0.8.
  EXPECT_FLOAT_EQ(material->m_AlphaGen.m_fMin, 0.4f);
  EXPECT_FLOAT_EQ(material->m_AlphaGen.m_fMax, 0.8f);
  EXPECT_EQ(material->m_AlphaGen.m_fNoise, 0.05f);
  EXPECT_EQ(material->m_AlphaGen.m_fPeriodMin, 3.0f);
  EXPECT_EQ(material->m_AlphaGen.m_fPeriodMax, 4.0f);
  material->Release();

  // Without flag 0x400 the opacity animation keeps its defaults; a transparency past 255 is
  // full transparency, not an opacity that wrapped around.
  record.m_uFlags = 0;
  record.m_uTransparency = 300;
  material = FXMaterialFromRecord(record, kFXAnyVertexUsage);
  EXPECT_EQ(material->m_AlphaGen.m_fMin, 0.0f);
  EXPECT_EQ(material->m_AlphaGen.m_fMax, 1.0f);
  EXPECT_EQ(material->m_iAlpha, 0u);
  material->Release();

  // The bump kinds' bump and specular slots are composite sources: left empty.
  std::strcpy(record.m_szBumpTex, "wall_b.tga");
  material = FXMaterialFromRecord(record, kFXAnyVertexUsage);
  ASSERT_EQ(material->GetKindNumber(), BUMPSPECULARENVBUMP);
  FXMap_t* bump = material->GetParamTexture(material->FindParam("texBump"));
  EXPECT_EQ(bump->m_pTexture, nullptr);
  EXPECT_EQ(bump->m_pFile, nullptr);
  EXPECT_EQ(FileOf(material, "texEnv"), "env.tga");
  material->Release();
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(FXPatchApplyTest, APatchFileReplacesTheMaterialOfTheGivenPartOnly) {
  PatchFile("lamp.vmpd",
            "patch_mat_index 0\n"
            "patch_mat_name \"from the file\"\n"
            "patch_mat_diffuse_tex wall.tga\n"
            "patch_mat_specular_tex wall_s.tga\n"
            "patch_mat_transparency 40\n"
            "patch_mat_index 5\n"
            "patch_mat_diffuse_tex roof.tga\n");
  FXMaterial_c* first = Part("roof.tga", "first");
  FXMaterial_c* second = Part("roof.tga", "second");
  second->AddRef();
  MakeMesh({first, second});

  // A missing file changes nothing.
  EXPECT_FALSE(FXApplyPatchFile(&m_Mesh, 1, "missing.vmpd"));
  EXPECT_EQ(m_Parts[1], second);
  EXPECT_EQ(second->GetRefCount(), 2);

  ASSERT_TRUE(FXApplyPatchFile(&m_Mesh, 1, "lamp.vmpd"));
  EXPECT_EQ(m_Parts[0], first);
  EXPECT_STREQ(first->m_szName, "first");
  EXPECT_EQ(second->GetRefCount(), 1);  // the mesh let go of the old material
  FXMaterial_c* patched = m_Parts[1];
  ASSERT_NE(patched, second);
  // The first record, not the one "patch_mat_index 5" made current; the part keeps its name.
  EXPECT_EQ(patched->GetKindNumber(), SPECULAR);
  EXPECT_EQ(FileOf(patched, "texDiffuse"), "wall.tga");
  EXPECT_EQ(patched->m_iAlpha, 215u);
  EXPECT_STREQ(patched->m_szName, "second");
  EXPECT_EQ(patched->GetRefCount(), 1);
  // The records exist only while the file runs.
  EXPECT_EQ(FXGetPatchArray().m_iCapacity, 0);
  EXPECT_EQ(FXGetPatchArray().m_iCount, 0);
  EXPECT_EQ(FXGetPatchArray().m_pRecords, nullptr);

  // Parts outside the mesh are refused.
  EXPECT_FALSE(FXApplyPatchFile(&m_Mesh, 2, "lamp.vmpd"));
  EXPECT_FALSE(FXApplyPatchFile(&m_Mesh, -1, "lamp.vmpd"));
  EXPECT_TRUE(Warnings().empty());
  second->Release();
}

TEST_F(FXPatchApplyTest, APatchFileOfDefinitionsGivesItsLastDefinition) {
  PatchFile("defs.vmpd", "test_define 4 wall.tga one\ntest_define 19 roof.tga two\n");
  PatchFile("empty.vmpd", "");
  MakeMesh({nullptr, Part("wall.tga", "kept")});
  FXDefinitionListAppend(Part("env.tga", "waiting"));

  ASSERT_TRUE(FXApplyPatchFile(&m_Mesh, 0, "defs.vmpd"));
  ASSERT_NE(m_Parts[0], nullptr);
  EXPECT_EQ(m_Parts[0]->GetKindNumber(), SPECULAR);
  EXPECT_EQ(FileOf(m_Parts[0], "texDiffuse"), "roof.tga");
  EXPECT_STREQ(m_Parts[0]->m_szName, "");  // the part had no material, so no name
  EXPECT_EQ(m_Parts[0]->GetRefCount(), 1);
  // The file's other definition is gone; what was waiting before the file stays.
  ASSERT_EQ(FXDefinitionListCount(), 1);
  EXPECT_STREQ(FXDefinitionListAt(0)->m_szName, "waiting");

  // An existing file without commands still replaces the material, from default records, not
  // from what patch commands typed at the console left behind.
  const char typed[] = "patch_mat_index 0\npatch_mat_layer 5\npatch_mat_specular_tex wall_s.tga\n";
  ConsoleExecText(typed, sizeof(typed) - 1);
  ASSERT_EQ(FXGetPatchArray().m_iCount, 1);
  ASSERT_TRUE(FXApplyPatchFile(&m_Mesh, 1, "empty.vmpd"));
  EXPECT_EQ(m_Parts[1]->GetKindNumber(), DIFFUSE);
  EXPECT_EQ(m_Parts[1]->m_iLayer, 0u);
  EXPECT_STREQ(m_Parts[1]->m_szName, "kept");
}

TEST_F(FXPatchApplyTest, MaterialBlocksInAPatchFileDefineThePart) {
  PatchFile(
      "blocks.vmpd",
      "fxmaterial_diffuse {\n  name = \"one\"\n  texDiffuse = { name = \"wall.tga\" }\n}\n"
      "fxmaterial_specular {\n  name = \"two\"\n  layer = 3\n  texDiffuse = { name = \"roof.tga\" }\n}\n");
  MakeMesh({Part("chair.tga", "seat"), Part("wall.tga", "kept")});

  ASSERT_TRUE(FXApplyPatchFile(&m_Mesh, 0, "blocks.vmpd"));
  ASSERT_NE(m_Parts[0], nullptr);
  EXPECT_EQ(m_Parts[0]->GetKindNumber(), SPECULAR);
  EXPECT_EQ(FileOf(m_Parts[0], "texDiffuse"), "roof.tga");
  EXPECT_EQ(m_Parts[0]->m_iLayer, 3u);
  EXPECT_STREQ(m_Parts[0]->m_szName, "seat") << "the part keeps its name";
  EXPECT_EQ(m_Parts[0]->GetRefCount(), 1);
  EXPECT_EQ(FXDefinitionListCount(), 0) << "the file's other definition is released";
  EXPECT_EQ(m_Parts[1]->GetKindNumber(), DIFFUSE);
  EXPECT_EQ(FileOf(m_Parts[1], "texDiffuse"), "wall.tga");
  EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST_F(FXPatchApplyTest, RecordsAppendedPastTheReservedOnesGrowTheArray) {
  // Each "patch_mat_index" past the first appends a record: far past the two reserved ones and
  // past two doublings. The first record is the one applied.
  std::string text = "patch_mat_diffuse_tex wall.tga\npatch_mat_layer 9\n";
  for (int i = 1; i <= 70; ++i)
    text += "patch_mat_index " + std::to_string(i) + "\npatch_mat_name \"r" + std::to_string(i) +
            "\"\npatch_mat_diffuse_tex roof.tga\npatch_mat_layer " + std::to_string(i) + "\n";
  PatchFile("many.vmpd", text);
  MakeMesh({Part("roof.tga", "p")});
  ASSERT_TRUE(FXApplyPatchFile(&m_Mesh, 0, "many.vmpd"));
  EXPECT_EQ(m_Parts[0]->m_iLayer, 9u);
  EXPECT_EQ(FileOf(m_Parts[0], "texDiffuse"), "wall.tga");
  EXPECT_EQ(FXGetPatchArray().m_iCapacity, 0);
}

TEST_F(FXPatchApplyTest, BadPatchFilesStillGiveAMaterialAndWriteNothingOutside) {
  std::string longName(1000, 'n');
  const std::string files[] = {
      // Names longer than the record's fields.
      "patch_mat_name \"" + longName + "\"\npatch_mat_diffuse_tex \"" + longName + "\"\n",
      // Missing and wrong arguments, negative and huge numbers.
      "patch_mat_index\npatch_mat_name\npatch_mat_diffuse\npatch_mat_blending x y z\n"
      "patch_mat_transparency -5\npatch_mat_layer 1e30\npatch_mat_flags -1\npatch_mat_index -7\n",
      // An unterminated quote, an unknown command, a block that never closes.
      "patch_mat_name \"open\npatch_nothing 1\nfxmaterial_nothing {\n",
      // Bytes that are no text.
      std::string(1, '\0') + "\xff\x01patch_mat_index 3\r\n\r\npatch_mat_ebm 1 1 1\n",
  };
  int n = 0;
  for (const std::string& text : files) {
    SCOPED_TRACE(n);
    std::string name = "bad" + std::to_string(n++) + ".vmpd";
    PatchFile(name, text);
    MakeMesh({Part("roof.tga", "part")});
    ASSERT_TRUE(FXApplyPatchFile(&m_Mesh, 0, name.c_str()));
    ASSERT_NE(m_Parts[0], nullptr);
    EXPECT_STREQ(m_Parts[0]->m_szName, "part");
    EXPECT_LE(m_Parts[0]->m_iAlpha, 255u);
    EXPECT_EQ(FXGetPatchArray().m_iCapacity, 0);
    EXPECT_EQ(FXDefinitionListCount(), 0);
    RenderObjectRelease(m_Parts[0]);
    m_Parts[0] = nullptr;
  }
}

TEST_F(FXPatchApplyTest, OnePositionThatDoesNotMatchSendsEveryPartToBaseNames) {
  // As many definitions as parts. The first one's main slot is composite and names the first
  // part's map; the second one's main slot is plain and no packed source names the second
  // part's map, so the positions do not all match.
  FXMaterial_c* env = FXMaterialNew(9);  // diffuseenvbump: its main texture is texEnv
  env->GetMainTexture()->m_iMode = FX_MAP_COMPOSITE;
  env->SetTextureFileAt(env->GetMainTextureIndex(), "stone.tga", false);
  FXMaterial_c* plain = Part("roof.tga", "plain");
  FXDefinitionListAppend(env);
  FXDefinitionListAppend(plain);
  MakeMesh({Part("DXT_Stone.tga", "a"), Part("roof.tga", "b")});
  Warnings().clear();

  FXApplyScriptMaterials(&m_Mesh, "house");
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(Warnings()[0], "Patch 'house' is fucked up. Matching by base map name.");
  ASSERT_NE(m_Parts[0], env);
  EXPECT_EQ(m_Parts[0]->GetKindNumber(), 9);
  EXPECT_STREQ(m_Parts[0]->m_szName, "a");
  ASSERT_NE(m_Parts[1], plain);
  EXPECT_EQ(m_Parts[1]->GetKindNumber(), DIFFUSE);
  EXPECT_STREQ(m_Parts[1]->m_szName, "b");
  EXPECT_EQ(FXDefinitionListCount(), 0);
}

TEST_F(FXPatchApplyTest, AScriptThatDefinesEveryPartHandsItsMaterialsOver) {
  FXMaterial_c* d0 = FXMaterialNew(9);
  FXMaterial_c* d1 = FXMaterialNew(9);
  for (FXMaterial_c* d : {d0, d1}) d->GetMainTexture()->m_iMode = FX_MAP_COMPOSITE;
  d0->SetTextureFileAt(d0->GetMainTextureIndex(), "stone.tga", false);
  d1->SetTextureFileAt(d1->GetMainTextureIndex(), "roof.tga", false);
  std::snprintf(d0->m_szName, 256, "script name");
  FXDefinitionListAppend(d0);
  FXDefinitionListAppend(d1);
  MakeMesh({Part("DXT_Stone.tga", "a"), nullptr});
  Warnings().clear();

  FXApplyScriptMaterials(&m_Mesh, "house");
  EXPECT_EQ(m_Parts[0], d0);
  EXPECT_EQ(m_Parts[1], d1);
  EXPECT_STREQ(d0->m_szName, "a");
  EXPECT_STREQ(d1->m_szName, "");
  EXPECT_EQ(d0->GetRefCount(), 1);  // the mesh's reference; the list has let go of its own
  EXPECT_EQ(d1->GetRefCount(), 1);
  EXPECT_EQ(FXDefinitionListCount(), 0);
  EXPECT_TRUE(Warnings().empty());

  // Without definitions nothing happens.
  FXApplyScriptMaterials(&m_Mesh, "house");
  EXPECT_EQ(m_Parts[0], d0);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(FXPatchApplyTest, APackedSourceOfTheMainTextureMatchesItsPart) {
  // diffuseenvbump's main texture is texEnv (index 0); a source slot packed into index 0 whose
  // file is the part's map matches it.
  FXMaterial_c* d = FXMaterialNew(9);
  FXMap_t* bump = d->GetParamTexture(d->FindParam("texBump"));
  ASSERT_EQ(bump->m_iMode, static_cast<uint32_t>(FX_MAP_SOURCE));
  bump->m_iPackIndex = static_cast<uint32_t>(d->GetMainTextureIndex());
  bump->m_pFile = FileFind("wall_b.tga");
  ASSERT_NE(bump->m_pFile, nullptr);
  FXDefinitionListAppend(d);
  MakeMesh({Part("wall_b.tga", "a")});
  FXApplyScriptMaterials(&m_Mesh, "house");
  EXPECT_EQ(m_Parts[0], d);
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(FXPatchApplyTest, WithAPartMoreEveryPartIsMatchedByItsBaseMapName) {
  FXMaterial_c* wall = Part("stone.tga", "stone definition");
  wall->m_iLayer = 4;
  FXMaterial_c* byName = Part("env.tga", "plain");
  byName->m_iLayer = 5;
  FXDefinitionListAppend(wall);
  FXDefinitionListAppend(byName);
  MakeMesh({Part("DXT_Stone.tga", "p0"),  // by base name: a clone of the first
            Part("none", "plain"),        // "none": by material name
            Part("dxt_floor.tga", "p2"),  // no definition: floor.vmpd
            Part("roof.tga", "p3"),       // no definition: roof.vmpd
            Part("chair.tga", "p4"),      // no definition, no patch file: kept
            nullptr});
  FXMaterial_c* chair = m_Parts[4];
  Warnings().clear();

  FXApplyScriptMaterials(&m_Mesh, "house");
  ASSERT_GE(Warnings().size(), 1u);
  EXPECT_EQ(Warnings()[0], "Patch 'house' is fucked up. Matching by base map name.");
  // Clones, never the definitions themselves, under the parts' own names.
  ASSERT_NE(m_Parts[0], wall);
  EXPECT_EQ(m_Parts[0]->m_iLayer, 4u);
  EXPECT_STREQ(m_Parts[0]->m_szName, "p0");
  EXPECT_EQ(m_Parts[0]->GetRefCount(), 1);
  EXPECT_EQ(m_Parts[1]->m_iLayer, 5u);
  EXPECT_STREQ(m_Parts[1]->m_szName, "plain");
  // Patch files named after the base maps.
  EXPECT_EQ(m_Parts[2]->GetKindNumber(), SPECULAR);
  EXPECT_EQ(FileOf(m_Parts[2], "texDiffuse"), "dxt_floor.tga");
  EXPECT_STREQ(m_Parts[2]->m_szName, "p2");
  EXPECT_EQ(m_Parts[3]->m_iLayer, 7u);
  EXPECT_STREQ(m_Parts[3]->m_szName, "p3");
  EXPECT_EQ(m_Parts[4], chair);
  EXPECT_EQ(m_Parts[5], nullptr);
  EXPECT_EQ(FXDefinitionListCount(), 0);
  EXPECT_EQ(Warnings().size(), 1u);
}

}  // namespace
