// ReloadTablesTest.cpp -- the table reload of another file set on the null device: the pictures
// of the shown frames give their textures up before the set switches and take them again, by the
// same names, afterwards; the set already active changes nothing, not even a texture.
#include <gtest/gtest.h>

#include "HXRender/rmode_textures.h"
#include "core/FileSystem.h"
#include "game/Application.h"
#include "game/ModuleRpg.h"
#include "objects/ContainerEffects.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "ui/Frame.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"

namespace {

class ReloadTablesTest : public test::RenderMediaTest {
 protected:
  ReloadTablesTest() : RenderMediaTest("reload_tables", false) {}
  void FillMedia() override { Picture("one.dds"); }
  void SetUp() override {
    RenderMediaTest::SetUp();
    m_pApp = ApplicationCreate();
    m_pFrame = Frame_c::CreateEmpty(true);
    m_pFrame->Show(true, true);
    m_pPicture = new FramePicture_c();
    m_pFrame->AddObject(m_pPicture, true);
    ASSERT_TRUE(m_pPicture->SetTextureName("one.dds"));
    m_bAddon = FileGetAddonFlag();
  }
  void TearDown() override {
    m_pApp->ReloadTables(m_bAddon);
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    ApplicationDestroy();
    ContainerEffectsFree();
    GetModuleRpg()->Shutdown();
    RenderMediaTest::TearDown();
  }
  VantorApplication_c* m_pApp = nullptr;
  Frame_c* m_pFrame = nullptr;
  FramePicture_c* m_pPicture = nullptr;
  bool m_bAddon = false;
};

}  // namespace

TEST_F(ReloadTablesTest, PicturesTakeTheirTexturesAgainAfterTheSetSwitches) {
  RenderTextureObject_c* before = m_pPicture->GetTexture();
  ASSERT_NE(before, nullptr);
  m_pApp->ReloadTables(m_bAddon);
  EXPECT_EQ(m_pPicture->GetTexture(), before);

  m_pApp->ReloadTables(!m_bAddon);
  EXPECT_EQ(FileGetAddonFlag(), !m_bAddon);
  ASSERT_NE(m_pPicture->GetTexture(), nullptr);
  EXPECT_STREQ(m_pPicture->m_szTexture, "one.dds");
}
