// FXMaterialBlocksTest.cpp -- materials from "fxmaterial_<kind>" definition blocks and written back
// out as blocks; broken blocks.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HXRender/FXMaterialKinds.h"
#include "HXRender/FXMaterialStream.h"
#include "HXRender/FXPatch.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_texload.h"
#include "core/ExtConCommand.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/ModuleExtCon.h"
#include "core/Serialize.h"
#include "platform/win32/Win32File.h"
#include "platform/win32/Win32Handle.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/MaterialStreams.h"

namespace {

// Runs definition blocks as text, which puts the materials they describe at the end of a global
// definition list, and checks those materials field by field. The way back is covered too: a
// material is printed as a block, the block is run again, and the two materials are compared. A
// binary stream is put through the same round trip for the registered kinds. Tests find a new
// material by its index in the list, so they rely on the list being empty at the start or on a
// count taken beforehand.
class FXMaterialBlocksTest : public test::RenderMediaTest {
 protected:
  FXMaterialBlocksTest() : RenderMediaTest("blockmedia", false) {}
  void FillMedia() override { ASSERT_TRUE(WriteMaterialStreamTextures(m_sMedia)); }
  void TearDown() override {
    // The list holds a reference to its materials, so it is emptied while the render layer they
    // belong to is still up.
    FXDefinitionListClear();
    test::RenderMediaTest::TearDown();
    // The addon flag outlives a test, and one test here turns it on; left set, it would change the
    // folders later tests see.
    FileSetAddonFlag(false);
  }

  static bool Run(const std::string& text) { return ExtConExecuteBlock(text.data(), text.size()); }
};

// Besides plain values this block holds three that must not arrive as written: a name for texBump,
// a scaleu of 0.001 and a speedu on a rotation generator. It also mixes commas and line ends
// between fields.
const char kMossyWall[] = R"(fxmaterial_bumpspecular {
  flags = 1058, alphacut = 90
  name = "mossy wall"
  alphagen = { min = 0.25 max = 0.75 }
  texDiffuse = { name = "wall.tga" target = 3 }
  texMixed = { name = "wall_mixed.tga" }
  texBump = { name = "wall.tga" }
  cDiffuse = { x = 0.9 y = 0.8 z = 0.7 w = 0.5 }
  fShadowTransp = 0.35
  tgDiffuse = { type = 0 speedu = 0.5 scaleu = 0.001 scalev = 3 }
  tgMixed = { type = 1 rotspeed = 1.25 speedu = 7 }
})";

TEST_F(FXMaterialBlocksTest, EveryKindHasItsBlockOnce) {
  ModuleExtCon_c* blocks = GetModuleExtCon();
  for (const char* name : {"noisegen", "fxparam_float4", "fxparam_texgen2", "fxparam_texture"})
    EXPECT_NE(blocks->FindCommand(name), nullptr) << name;
  for (int kind = 0; kind < FX_KIND_COUNT; ++kind) {
    const FXKindInfo_t* info = FXGetKindInfo(kind);
    ASSERT_NE(info, nullptr) << kind;
    std::string name = std::string("fxmaterial_") + info->name;
    ExtConCommand_c* command = blocks->FindCommand(name.c_str());
    ASSERT_NE(command, nullptr) << name;
    // flags, the six base fields and one field per parameter, named by the parameter.
    ASSERT_EQ(command->GetRecordCount(), 7 + info->paramCount) << name;
    // Parameter fields follow the seven fixed ones in the order of the kind's parameter table, so
    // parameter i is record 7 + i.
    for (int i = 0; i < info->paramCount; ++i)
      EXPECT_STREQ(command->GetRecord(7 + i)->GetName(), info->params[i].name);
  }
  // The render layer started again finds its blocks there.
  int count = blocks->GetCommandCount();
  RenderShutdown();
  ASSERT_TRUE(RenderInit());
  // The commands survive the render layer's stop. An equal count shows that the second start did
  // not register them twice.
  EXPECT_EQ(blocks->GetCommandCount(), count);
}

TEST_F(FXMaterialBlocksTest, ABlockDefinesAMaterial) {
  // The count before the run is also the index at which the new material will appear.
  int before = FXDefinitionListCount();
  ASSERT_TRUE(Run(kMossyWall));
  ASSERT_EQ(FXDefinitionListCount(), before + 1);
  FXMaterial_c* m = FXDefinitionListAt(before);
  ASSERT_EQ(m->GetKindNumber(), 0);
  EXPECT_EQ(m->GetRefCount(), 1);  // the list's
  EXPECT_EQ(m->GetFlags(), 1058u);
  EXPECT_EQ(m->m_iAlphaCut, 90u);
  // Blend and alpha are not in the block, so these are the values a material has when its block is
  // silent.
  EXPECT_EQ(m->m_iBlend, 0u);
  EXPECT_EQ(m->m_iAlpha, 255u);
  EXPECT_STREQ(m->m_szName, "mossy wall");
  EXPECT_EQ(m->m_AlphaGen.m_fMin, 0.25f);
  EXPECT_EQ(m->m_AlphaGen.m_fMax, 0.75f);
  EXPECT_EQ(m->m_AlphaGen.m_fNoise, 0.2f);   // the field's default
  EXPECT_EQ(m->m_AlphaGen.m_fPeriod, 0.1f);  // not a field: the material's own
  EXPECT_STREQ(m->GetParamTexture(m->FindParam("texDiffuse"))->GetFileName(), "wall.tga");
  EXPECT_STREQ(m->GetParamTexture(m->FindParam("texMixed"))->GetFileName(), "wall_mixed.tga");
  // A composite's source takes no texture from a name.
  const FXMap_t* bump = m->GetParamTexture(m->FindParam("texBump"));
  EXPECT_EQ(bump->m_pTexture, nullptr);
  EXPECT_STREQ(bump->GetFileName(), "");
  const float* diffuse = m->GetParamFloat(m->FindParam("cDiffuse"));
  EXPECT_EQ(diffuse[1], 0.8f);
  EXPECT_EQ(diffuse[3], 0.5f);
  EXPECT_EQ(*m->GetParamFloat(m->FindParam("fShadowTransp")), 0.35f);

  // An untouched material of the same kind supplies the expected defaults, so the test need not
  // repeat them as numbers. It is not in the definition list and is released by hand below.
  FXMaterial_c* fresh = FXMaterialNew(0);
  // A parameter the block leaves out keeps the kind constructor's value.
  EXPECT_EQ(
      std::memcmp(m->GetParam(m->FindParam("cSpecular")), fresh->GetParam(fresh->FindParam("cSpecular")), 16),
      0);
  const FXTexGen_t* scroll = m->GetParamTexGen(m->FindParam("tgDiffuse"));
  EXPECT_EQ(scroll->m_iType, 0);
  EXPECT_EQ(scroll->m_fSpeedU, 0.5f);
  EXPECT_EQ(scroll->m_fScaleU, 1.0f);  // 0.001 is no scale
  EXPECT_EQ(scroll->m_fScaleV, 3.0f);
  // Type 1 declares the rotation only: "speedu" is skipped.
  const FXTexGen_t* rotate = m->GetParamTexGen(m->FindParam("tgMixed"));
  EXPECT_EQ(rotate->m_iType, 1);
  EXPECT_EQ(rotate->m_fRotSpeed, 1.25f);
  EXPECT_EQ(rotate->m_fSpeedU, fresh->GetParamTexGen(fresh->FindParam("tgMixed"))->m_fSpeedU);
  RenderObjectRelease(fresh);

  // Without "flags" a block's material casts shadows (2).
  ASSERT_TRUE(Run("fxmaterial_diffuse { }"));
  EXPECT_EQ(FXDefinitionListAt(before + 1)->GetFlags(), 2u);
  EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST_F(FXMaterialBlocksTest, MaterialsAreWrittenAsTheBlocksThatReadThem) {
  ASSERT_TRUE(Run(kMossyWall));
  FXMaterial_c* m = FXDefinitionListAt(0);
  char text[4096];
  ASSERT_TRUE(m->PrintDefinition(text, sizeof(text)));
  std::string block = text;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. It
  // also fixes the order of the first fields and shows that blend and alpha do not appear between
  // or before them.
  EXPECT_EQ(block.rfind("fxmaterial_bumpspecular {\n\tflags = 1058\n\talphacut = 90\n", 0), 0u) << block;
  EXPECT_NE(block.find("\n\talphagen = { min=0.25 max=0.75 noiseamp=0.2 periodmin=1 periodmax=2 }"),
            std::string::npos)
      << block;
  // The match stops at "target=", so the number written after it is left open.
  EXPECT_NE(block.find("\n\ttexDiffuse = { name=\"wall.tga\" target="), std::string::npos) << block;
  // A slot without a file is written with an empty name.
  EXPECT_NE(block.find("\n\ttexBump = { name=\"\" target="), std::string::npos) << block;
  // The material's present values are written, not the text it came from: scaleu reads 1 although
  // the block said 0.001, and speedv appears although the block left it out.
  EXPECT_NE(block.find("\n\ttgDiffuse = { type=0 speedu=0.5 speedv=0 scaleu=1 scalev=3 }"), std::string::npos)
      << block;
  EXPECT_NE(block.find("\n\ttgMixed = { type=1 rotcenteru="), std::string::npos) << block;
  EXPECT_EQ(block.substr(block.size() - 3), "}\n\n");

  // Read again, the block gives the same material.
  ASSERT_TRUE(Run(block));
  FXMaterial_c* again = FXDefinitionListAt(1);
  EXPECT_EQ(again->GetFlags(), m->GetFlags());
  EXPECT_STREQ(again->m_szName, m->m_szName);
  // The comparison covers the whole generator, including the period and other state that has no
  // field in a block. It holds because neither material has been updated since it was made.
  EXPECT_EQ(std::memcmp(&again->m_AlphaGen, &m->m_AlphaGen, sizeof(FXNoiseGen_t)), 0);
  for (int i = 0; i < m->GetParamCount(); ++i) {
    SCOPED_TRACE(m->GetParamName(i));
    if (m->GetParamType(i) == FX_PARAM_TEXTURE) {
      EXPECT_STREQ(again->GetParamTexture(i)->GetFileName(), m->GetParamTexture(i)->GetFileName());
    } else if (m->GetParamType(i) == FX_PARAM_TEXGEN) {
      // As with the alpha generator, fields that the written type leaves out are compared too;
      // they match because both materials took them from the same constructor.
      EXPECT_EQ(std::memcmp(again->GetParam(i), m->GetParam(i), sizeof(FXTexGen_t)), 0);
    } else
      EXPECT_EQ(std::memcmp(again->GetParam(i), m->GetParam(i), 4), 0);
  }

  // To a file, and too small a buffer.
  std::string path = test::ScratchDir() + "/definitions.txt";
  HANDLE file =
      CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // Writing to a file must give the same bytes as printing to a buffer, which the comparison with
  // the block checks after the handle is closed.
  EXPECT_TRUE(m->WriteDefinition(file));
  CloseHandle(file);
  EXPECT_EQ(test::ReadFile(path), block);
  // The block is longer than 100 characters; printing then reports failure instead of passing off
  // a cut block as whole.
  EXPECT_FALSE(m->PrintDefinition(text, 100));
}

// The pack-folder hook is empty in every kind; a probe shows what it is given.
class PackFolderProbe_c : public FXMaterial_Diffuse_c {
 public:
  // Keeps the folder handed over during printing so that the test can look at it afterwards.
  void PackFolderHook(const char* folder) override { m_sFolder = folder; }
  std::string m_sFolder;
};

TEST_F(FXMaterialBlocksTest, WritingNamesThePackFolderOfTheMediaRoot) {
  SetMediaRootOverride(m_sMedia.c_str());
  // Made directly and never put in the definition list, so the test owns the only reference and
  // must release it.
  auto* probe = new PackFolderProbe_c;
  char text[4096];
  EXPECT_TRUE(probe->PrintDefinition(text, sizeof(text)));
  EXPECT_EQ(probe->m_sFolder, m_sMedia + "\\textures\\packed\\");
  FileSetAddonFlag(true);
  EXPECT_TRUE(probe->PrintDefinition(text, sizeof(text)));
  // With the addon flag set, the addon folder comes between the media root and the texture path;
  // the hook is told the new folder at the next print.
  EXPECT_EQ(probe->m_sFolder, m_sMedia + "\\qrnaddon\\textures\\packed\\");
  RenderObjectRelease(probe);
}

TEST_F(FXMaterialBlocksTest, BrokenBlocksMakeNoDefinition) {
  // 300 characters serve for both the material name and the texture name, and are too many for
  // either buffer.
  const std::string big(300, 'x');
  struct Case_t {
    const char* what;
    std::string text;
  } cases[] = {
      {"an undeclared field with a braced value", "fxmaterial_diffuse { bogus = { 1 } }"},
      {"a name longer than its buffer", "fxmaterial_diffuse { name = \"" + big + "\" }"},
      {"a texture name longer than its buffer",
       "fxmaterial_diffuse { texDiffuse = { name = \"" + big + "\" } }"},
      {"a colour with a list for a field", "fxmaterial_diffuse { cDiffuse = { x = { 1 2 } } }"},
      {"a texgen field of the wrong kind",
       "fxmaterial_diffuse { tgDiffuse = { type = 0 speedu = \"fast\" } }"},
      {"a nested body not closed", "fxmaterial_diffuse { alphagen = { min = 0.5 }"},
      {"a flags value that is no number", "fxmaterial_diffuse { flags = \"all\" }"},
      {"a texgen block on its own", "fxparam_texgen2 { type = 1 rotspeed = 2 }"},
      {"a texture block on its own", "fxparam_texture { name = \"wall.tga\" }"},
      {"a kind that does not exist", "fxmaterial_marble { }"},
  };
  // Taken before the first broken block, so an object leaked by one case makes that case and the
  // ones after it fail.
  int objects = RenderGetObjectCount();
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(Run(c.text));
    EXPECT_EQ(FXDefinitionListCount(), 0);
    // A material made before the failure is released at once.
    EXPECT_EQ(RenderGetObjectCount(), objects);
  }
  // The blocks still read good text afterwards.
  EXPECT_TRUE(Run("fxmaterial_diffuse { tgDiffuse = { type = 1 rotspeed = 2 } }"));
  // The count is 1 after ten failed runs: none of them left an entry or a half-read state behind.
  EXPECT_EQ(FXDefinitionListCount(), 1);
}

TEST_F(FXMaterialBlocksTest, EveryKindGoesThroughAStreamAndABlock) {
  std::string path = test::ScratchDir() + "/everykind.bin";
  std::vector<FXMaterial_c*> written;
  {
    // The writer lives in its own scope and is closed before the same file is opened for reading.
    Writeable_c out(path.c_str(), kFXStreamVersion4_8);
    ASSERT_TRUE(out.Open());
    for (int kind = 0; kind < FX_KIND_COUNT; ++kind) {
      FXMaterial_c* m = FXMaterialNew(kind);
      ASSERT_NE(m, nullptr) << kind;
      // Every number of every parameter its own value, so a value read into its neighbour shows.
      for (int i = 0; i < m->GetParamCount(); ++i) {
        int type = m->GetParamType(i);
        // A float parameter has one number, vectors and colours have four, and the remaining types
        // are not filled through this loop.
        int floats = type == FX_PARAM_FLOAT ? 1 : type == FX_PARAM_VECTOR || type == FX_PARAM_COLOR ? 4 : 0;
        // For kind 2, parameter 3, component 1 the value is (200 + 12 + 1) / 8 = 26.625. Eighths
        // are exact in a float and need at most three decimals, so they can come back from text
        // bit for bit.
        for (int j = 0; j < floats; ++j)
          m->GetParamFloat(i)[j] = static_cast<float>(kind * 100 + i * 4 + j) / 8;
        if (type == FX_PARAM_TEXGEN) m->GetParamTexGen(i)->m_fSpeedU = static_cast<float>(kind + i);
      }
      std::snprintf(m->m_szName, sizeof(m->m_szName), "kind %d", kind);
      // The transfer returns false when it succeeds, here and in the reading loop.
      EXPECT_FALSE(FXMaterialTransfer(out, m)) << kind;
      written.push_back(m);
    }
    ASSERT_TRUE(out.Close());
  }
  Readable_c in(FileOpenPath(path.c_str()), kFXStreamVersion4_8);
  ASSERT_TRUE(in.Open());
  // Materials are read in the order they were written; the stream is walked front to back, so one
  // kind reading too much or too little would upset those after it.
  for (FXMaterial_c* m : written) {
    SCOPED_TRACE(m->GetKindInfo()->name);
    // Starts as null: the transfer makes the material of the kind found in the stream, and the
    // caller releases it.
    FXMaterial_c* read = nullptr;
    ASSERT_FALSE(FXMaterialTransfer(in, read));
    ASSERT_EQ(read->GetKindNumber(), m->GetKindNumber());
    char text[4096];
    ASSERT_TRUE(read->PrintDefinition(text, sizeof(text)));
    ASSERT_TRUE(Run(text));
    // The block just run added its material at the end. The list keeps that one, while the
    // material read from the stream is released at the end of the pass.
    FXMaterial_c* defined = FXDefinitionListAt(FXDefinitionListCount() - 1);
    ASSERT_EQ(defined->GetKindNumber(), m->GetKindNumber());
    EXPECT_STREQ(defined->m_szName, m->m_szName);
    for (int i = 0; i < m->GetParamCount(); ++i) {
      int type = m->GetParamType(i);
      // Sizes in bytes for the comparison; 0 marks textures and generators, which are not compared
      // as raw numbers.
      size_t bytes = type == FX_PARAM_FLOAT ? 4 : type == FX_PARAM_VECTOR || type == FX_PARAM_COLOR ? 16 : 0;
      if (type == FX_PARAM_TEXGEN) {
        EXPECT_EQ(read->GetParamTexGen(i)->m_fSpeedU, m->GetParamTexGen(i)->m_fSpeedU) << i;
        EXPECT_EQ(defined->GetParamTexGen(i)->m_fSpeedU, m->GetParamTexGen(i)->m_fSpeedU) << i;
      }
      if (bytes == 0) continue;
      EXPECT_EQ(std::memcmp(read->GetParam(i), m->GetParam(i), bytes), 0) << m->GetParamName(i);
      EXPECT_EQ(std::memcmp(defined->GetParam(i), m->GetParam(i), bytes), 0) << m->GetParamName(i);
    }
    RenderObjectRelease(read);
  }
  // Nothing left over means that the kinds together read exactly as many bytes as they wrote.
  EXPECT_EQ(in.BytesLeft(), 0u);
  for (FXMaterial_c* m : written) RenderObjectRelease(m);
}

}  // namespace
