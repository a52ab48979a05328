// FXMaterialLoadTest.cpp -- materials' textures by name from a generated media folder: the
// "dxt_" variant first, copies by file name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HXRender/FXMaterial.h"
#include "HXRender/FXMaterialKinds.h"
#include "HXRender/FXShaderTables.h"
#include "HXRender/FXStartup.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "core/CallbackLists.h"
#include "core/File.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/TextureMedia.h"

namespace {

std::vector<std::string> g_Warnings;

class FXMaterialLoadTest : public test::RenderNullTest {
 protected:
  void SetUp() override {
    test::RenderNullTest::SetUp();
    FileSystemClear();
    RenderTextureInfoClear();
    g_Warnings.clear();
    m_root = test::ScratchDir() + "/media";
    SetMediaRootOverride(m_root.c_str());
    for (const char* name : {"wall.tga", "dxt_wall.tga", "floor.tga"}) Picture(name);
    ASSERT_TRUE(FileAddSearchPath(m_root.c_str(), true, false));
    ASSERT_TRUE(RenderInit());
    g_WarningCallbacks.Add([](const char* text) { g_Warnings.push_back(text); });
  }
  void TearDown() override {
    test::RenderNullTest::TearDown();
    FileSystemClear();
    RenderTextureInfoClear();
    SetMediaRootOverride(nullptr);
  }
  void Picture(const char* name) {
    TextureMediaSpec_t spec;
    spec.pszName = name;
    spec.eType = D3DRTYPE_TEXTURE;
    spec.eFormat = D3DFMT_A8R8G8B8;
    spec.uWidth = spec.uHeight = 4;
    spec.uDepth = 1;
    spec.uLevels = 1;
    spec.ePattern = TEXPATTERN_CHECKER;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(TextureMediaBuild(spec, &bytes));
    ASSERT_TRUE(test::WriteFile(m_root + "/" + name, std::string(bytes.begin(), bytes.end())));
  }
  static const char* FileOf(RenderTextureObject_c* texture) {
    return texture && texture->GetFile() ? texture->GetFile()->GetName() : "";
  }
  std::string m_root;
};

TEST_F(FXMaterialLoadTest, TheDxtVariantOfANameWinsAndCopiesGoByFileName) {
  RenderTextureObject_c* wall = FXLockTexture("wall.tga");
  EXPECT_STREQ(FileOf(wall), "dxt_wall.tga");
  RenderTextureObject_c* floor = FXLockTexture("floor.tga");
  EXPECT_STREQ(FileOf(floor), "floor.tga");
  EXPECT_TRUE(g_Warnings.empty());

  FXMaterial_c* material = FXMaterialNew(19);  // specular
  material->SetTextureFile("texDiffuse", "floor.tga");
  material->SetTextureFile("texSpecular", "wall.tga");
  EXPECT_EQ(material->GetParamTexture(0)->m_pTexture, floor);
  EXPECT_EQ(floor->GetRefCount(), 2);
  EXPECT_STREQ(material->GetParamTexture(0)->GetFileName(), "floor.tga");
  EXPECT_TRUE(material->HasTextureNames(false));

  // A clone shares the textures; a copy into another kind loads them by file name.
  FXMaterial_c* clone = material->Clone();
  EXPECT_EQ(clone->GetParamTexture(1)->m_pTexture, wall);
  FXMaterial_c* diffuse = FXMaterialNew(4);
  *diffuse = *material;
  EXPECT_EQ(diffuse->GetParamTexture(0)->m_pTexture, floor);
  EXPECT_EQ(floor->GetRefCount(), 4);
  diffuse->Release();
  clone->Release();
  material->Release();
  EXPECT_EQ(floor->GetRefCount(), 1);
  EXPECT_EQ(wall->GetRefCount(), 1);
  floor->Release();
  wall->Release();
  EXPECT_TRUE(g_Warnings.empty());
}

}  // namespace
