// EquipmentDollGLTest.cpp -- the equipment doll on the OpenGL device (Mesa, off-screen), compared
// with a small reference image: a two-handed weapon worn (the shield slot's lock pictures shown),
// a ring in the second place, and a ring dragged from the inventory lighting both ring slots, over
// the slots' underlays and the doll's panel.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "HXRender/rdraw.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "gameui/EquipmentDoll.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneObjectClass.h"
#include "tests/HXRender/RenderTestSupport.h"
#include "tests/TestSupport.h"
#include "tools/FontMedia.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine.h"
#include "ui/FramePictures.h"
#include "ui/ModuleFont.h"

namespace {
// The render target, the frame screen, the font media and the reference picture all share this
// edge, so changing it needs a new reference. As a power of two it keeps pixel / kEdge exact in a
// float.
constexpr int kEdge = 128;
// Pixel-aligned quads: only the rounding of blends may differ.
constexpr int kTolerance = 2;

// Builds one object of the layout text. Corners come in as pixels and go out as fractions of the
// screen. The extra text lands between the position and the colour and must bring its own
// newlines, as none is added here.
std::string Piece(const char* kind, const std::string& name, int x0, int y0, int x1, int y1, const char* colour,
                  const std::string& extra = "") {
  // The coordinates used here are all even and need at most the six digits that %g prints: 126
  // becomes 0.984375. An odd one can need seven, such as 127 / 128 = 0.9921875, and would be
  // rounded off its pixel.
  const float p = 1.0f / kEdge;
  char buffer[256];
  std::snprintf(buffer, sizeof(buffer), "frame_object_begin %s\nframe_object_name %s\nframe_object_position %g %g %g %g\n",
                kind, name.c_str(), x0 * p, y0 * p, x1 * p, y1 * p);
  return buffer + extra + "frame_object_color " + colour + "\nframe_object_end\n";
}
const std::string kPicture = "frame_object_picture white.tga\n";

// The ten slots in two columns, the lock pictures over the shield slot, the figure, the button.
std::string DollLayout() {
  const char* names[] = {"weapon", "shield", "helm", "armor", "boots", "amulet", "gloves", "ring_1", "ring_2", "ammo"};
  std::string layout = "frame_begin\n";
  layout += Piece("simple_text", "text_ammo_count", 100, 110, 120, 120, "255 255 200 255", "frame_object_font block 0 0 0 0\n");
  // The lock pictures come before the shield slot's own pieces and the panel comes last, so the
  // list runs from front to back.
  layout += Piece("picture", "shield_slot_locked", 92, 12, 112, 28, "220 60 40 255", kPicture);
  layout += Piece("picture", "shield_slot_locked_bg", 88, 8, 116, 32, "90 40 30 255", kPicture);
  // Even s fill the left column at x = 8, odd ones the right at 88, with a row every 24 pixels:
  // ring_1 is s = 7, so x = 88 and y = 8 + 3 * 24 = 80.
  for (int s = 0; s < 10; ++s) {
    const int x = s % 2 == 0 ? 8 : 88, y = 8 + (s / 2) * 24;
    layout += Piece("mesh", std::string("mesh_") + names[s], x, y, x + 28, y + 20, "255 255 255 255");
    layout += Piece("picture", std::string(names[s]) + "_hl", x - 2, y - 2, x + 30, y + 22, "255 220 80 255", kPicture);
    layout += Piece("picture", std::string(names[s]) + "_underlay", x, y, x + 28, y + 20, "70 60 45 255", kPicture);
  }
  layout += Piece("button", "btn_dismiss", 44, 112, 84, 122, "200 160 110 255", kPicture + "frame_object_flags 128\n");
  layout += Piece("multi_picture", "mp_player_full", 44, 10, 84, 100, "150 120 90 255",
                  "frame_object_picture_add_texcoords 0 0 1 1 white.tga hero\n");
  layout += Piece("picture", "panel", 2, 2, 126, 126, "40 30 20 255", kPicture);
  return layout + "frame_end\n";
}

// Plays the inventory as the source of a drag; kind 1 is the one the doll takes for the inventory.
class Source_c : public mq::UIDragDropCapable_i {
 public:
  uint32_t GetDragDropKind() override { return 1; }
};

class EquipmentDollGL : public test::RenderGLDrawTest {
 protected:
  EquipmentDollGL() : test::RenderGLDrawTest(kEdge) {}
  void SetUp() override {
    test::RenderGLDrawTest::SetUp();
    const std::string media = test::ScratchDir() + "/dollgl";
    ASSERT_TRUE(test::WriteFile(media + "/mq_kukla.ui", DollLayout()));
    test::WritePicture(media + "/white.tga", TEXPATTERN_SOLID, 0xFFFFFFFFu, 0xFFFFFFFFu);
    ASSERT_TRUE(FontMediaWrite(FontMediaBlockSpec(kEdge), media));
    FileSystemClear();
    ASSERT_TRUE(FileAddSearchPath(media.c_str(), true, false));
    ASSERT_TRUE(GetModuleFont()->Init());
    ConsoleRegisterCoreCommands();
    FrameDescriptionRegister();
    FramesSetScreenSize(kEdge, kEdge);
    FramesInitProjection();
    // The class table is global and may hold the class from an earlier test, so it is added only
    // when absent.
    if (!g_SceneObjectClasses.FindClass("hx_item")) new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
    // The slots are a bit mask: 3 is weapon and shield together, which makes the axe two-handed.
    m_Axes.m_uSlots = 3;
    m_Axe.m_pSubclass = &m_Axes;
    m_Rings.m_uSlots = 512;
    m_Ring.m_pSubclass = &m_Rings;
    m_pHero = new Player_c(7, "hero");
    auto* rules = new rpgCharacterInfo_c;
    rules->m_fHealth = 10.0f;
    m_pHero->m_pRpgData = rules;
    // The last argument is the worn place: 0 for the axe, 1 for the second ring place, -1 for the
    // unworn ring that is dragged later.
    Give(0, 100, &m_Axe, 0);
    Give(1, 101, &m_Ring, 1);
    Give(2, 102, &m_Ring, -1);
    ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 7, m_pHero));
    PartyAdd(m_pHero);
    PartySetActive(m_pHero);
    EquipmentDollCreate();
  }
  void TearDown() override {
    DragDropCancel(false);
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    FrameDescriptionReset();
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    // The entry is emptied before its item is released, so nothing can reach the item through the
    // hero afterwards.
    for (CharacterInventoryEntry_t& entry : m_pHero->m_aInventory)
      if (entry.m_pItem) std::exchange(entry.m_pItem, nullptr)->Release();
    // The id goes before the last reference does, so the table does not point at a deleted
    // character.
    ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 7);
    m_pHero->Release();
    GetModuleFont()->Shutdown();
    FileSystemClear();
    test::RenderGLDrawTest::TearDown();
  }
  void Give(int slot, int32_t id, const rpgItemClass_t* record, int32_t worn) {
    auto* item = new hxItem_c(nullptr);
    item->m_iNetworkId = id;
    item->m_pClass = record;
    m_pHero->m_aInventory[slot] = {worn, item};
  }

  // Items point at these records and the records at their subclasses, so they must outlive the
  // items that TearDown releases.
  ItemSubclassRecord_t m_Axes, m_Rings;
  rpgItemClass_t m_Axe, m_Ring;
  Player_c* m_pHero = nullptr;
};

TEST_F(EquipmentDollGL, ATwoHandedWeaponLocksTheShieldAndADraggedRingLightsBothRingSlots) {
  UIDoll_c* doll = GetEquipmentDoll();
  ASSERT_NE(doll, nullptr);
  doll->LoadResources();
  doll->Show(true, true);
  // Start with all highlights dark, so that those in the picture come from the drag alone.
  for (DollSlot_t& slot : doll->m_aSlots) slot.m_pHighlight->SetFlag(FRAME_HIDDEN, true);
  Source_c inventory;
  ASSERT_TRUE(mq::BeginDrag(&inventory, new mq::DragObject_c(7, mq::DRAG_KIND_ITEM, 102, nullptr)));
  // Each pass clears and draws anew, so only the second picture is compared, after two steps of
  // 0.5 s.
  for (int pass = 0; pass < 2; ++pass) {
    RenderSetRenderTarget(RenderDefaultColorBufferObject(), RenderDefaultZBufferObject());
    RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
    FramesUpdate(0.5);
  }
  EXPECT_EQ(doll->m_aSlots[0].m_iItem, 100);
  // Ring places count from slot 7, so place 1 shows in slot 8.
  EXPECT_EQ(doll->m_aSlots[8].m_iItem, 101);
  const std::vector<uint32_t> pixels = test::ReadRenderTarget(RenderDefaultColorBufferObject());
  ASSERT_EQ(pixels.size(), size_t(kEdge * kEdge));
  std::string message;
  EXPECT_TRUE(test::MatchReference("gameui/reference/equipment_doll.ppm", pixels, kEdge, kEdge, kTolerance, &message))
      << message;
}

}  // namespace
