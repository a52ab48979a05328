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
#include "core/File.h"
#include "core/FileTable.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"

namespace {

// Generates three small pictures, one of them with the "dxt_" prefix, then drives texture locks
// and material slots against them. A lock hands the test a reference of its own and a slot that
// takes a texture adds another, so the counts show whether clones, copies and releases stay in
// balance. The warnings list is read midway and at the end, because a name that fails to load
// reports itself there.
class FXMaterialLoadTest : public test::RenderMediaTest {
 protected:
  FXMaterialLoadTest() : RenderMediaTest("media", true) {}
  void FillMedia() override {
    for (const char* name : {"wall.tga", "dxt_wall.tga", "floor.tga"}) ASSERT_NO_FATAL_FAILURE(Picture(name));
  }
  static const char* FileOf(RenderTextureObject_c* texture) {
    return texture && texture->GetFile() ? texture->GetFile()->GetName() : "";
  }
};

TEST_F(FXMaterialLoadTest, TheDxtVariantOfANameWinsAndCopiesGoByFileName) {
  RenderTextureObject_c* wall = FXLockTexture("wall.tga");
  EXPECT_STREQ(FileOf(wall), "dxt_wall.tga");
  RenderTextureObject_c* floor = FXLockTexture("floor.tga");
  EXPECT_STREQ(FileOf(floor), "floor.tga");
  EXPECT_TRUE(Warnings().empty());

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
  // The lock, the material, its clone and the diffuse copy hold one reference apiece: 1 + 1 + 1 +
  // 1 = 4. The three releases that follow leave just the lock's own.
  EXPECT_EQ(floor->GetRefCount(), 4);
  diffuse->Release();
  clone->Release();
  material->Release();
  EXPECT_EQ(floor->GetRefCount(), 1);
  EXPECT_EQ(wall->GetRefCount(), 1);
  floor->Release();
  wall->Release();
  EXPECT_TRUE(Warnings().empty());
}

}  // namespace
