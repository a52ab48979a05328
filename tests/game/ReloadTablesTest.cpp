// ReloadTablesTest.cpp -- the table reload of another file set on the null device: the pictures
// of the shown frames give their textures up before the set switches and take them again, by the
// same names, afterwards; the set already active changes nothing, not even a texture. The
// interface's tables are read again, and the objects' tooltips point into the rows read now
// (under the sanitizer a row of the freed tables is a use after free).
#include <gtest/gtest.h>

#include "HXRender/rmode_textures.h"
#include "core/FileSystem.h"
#include "game/Application.h"
#include "game/ModuleRpg.h"
#include "gameui/Localize.h"
#include "gameui/UIFrame.h"
#include "gameui/UITables.h"
#include "objects/ContainerEffects.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "ui/Frame.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "ui/FrameTexts.h"

namespace {

class ReloadTablesTest : public test::RenderMediaTest {
 protected:
  ReloadTablesTest() : RenderMediaTest("reload_tables", false) {}
  void FillMedia() override {
    Picture("one.dds");
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/ui_object_tooltips.csv", "@head,text,delay\ntip,Push it,0\n"));
    ASSERT_TRUE(test::WriteFile(m_sMedia + "/ui_localization.csv", "@head,message\ngreeting,Hello\n"));
  }
  void SetUp() override {
    RenderMediaTest::SetUp();
    // The interface's tables as the frames' and the interface's modules read them.
    FrameTextsLoad();
    UILocalizationTableInit();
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
    FrameTextsFree();
    FramesTableClear();
    UILocalizationTableClear();
    UITooltipTableClear();
    UIFontTableClear();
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

TEST_F(ReloadTablesTest, TheInterfaceTablesAreReadAgainAndTooltipsPointIntoTheNewRows) {
  m_pPicture->m_pTooltip = FrameFindTooltip("tip");
  ASSERT_NE(m_pPicture->GetTooltip(), nullptr);
  m_pApp->ReloadTables(!m_bAddon);
  ASSERT_NE(m_pPicture->GetTooltip(), nullptr);
  EXPECT_EQ(m_pPicture->GetTooltip(), FrameFindTooltip("tip"));
  EXPECT_STREQ(m_pPicture->GetTooltip()->m_pText, "Push it");
  EXPECT_EQ(FramesGetObjectTooltip(), nullptr);
  EXPECT_STREQ(LocalizeUIText("greeting").Get(), "Hello");
}
