// TransferBoxTest.cpp -- the transfer box on its layout: the amount held within the stack, the
// bounds of a drop and of a purchase, the step buttons' repeat, "btn_ok" that cancels, is refused
// or sends the drop, the server's answers that close the box, and the input the box takes from the
// other windows while it shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/ObjectIdTables.h"
#include "characters/Player.h"
#include "core/FileTable.h"
#include "gameui/DragDrop.h"
#include "gameui/TransferBox.h"
#include "input/InputDeviceKeyboard.h"
#include "input/ModuleInput.h"
#include "net/GameNetItemMessages.h"
#include "objects/hxItem.h"
#include "rpg/rpgItemTable.h"
#include "scene/SceneObjectClass.h"
#include "tests/gameui/LayoutMediaSupport.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"
#include "ui/FrameDescription.h"  // FrameDescriptionReset
#include "ui/FrameEngine.h"
#include "ui/FrameTextInput.h"

namespace {

// Holds just the amount field and the two step buttons. The other commands, such as "btn_ok" or
// "btn_max", are passed straight to OnCommand() and need no widget.
const char* const kLayout =
    "frame_begin\n"
    "frame_object_begin text_input\nframe_object_name cash_val\nframe_object_position 0.4 0.4 0.6 0.45\n"
    "frame_object_end\n"
    "frame_object_begin simple_text\nframe_object_name btn_less\nframe_object_position 0.3 0.4 0.35 0.45\n"
    "frame_object_end\n"
    "frame_object_begin simple_text\nframe_object_name btn_more\nframe_object_position 0.65 0.4 0.7 0.45\n"
    "frame_object_end\n"
    "frame_end\n";

class Keys_c : public InputDeviceKeyboard_c {
 public:
  Keys_c() : InputDeviceKeyboard_c(nullptr) {}
  // Writes the key state directly, with the high bit meaning held. The state stays until it is
  // changed, so a key must be let go by a second call.
  void Hold(int code, bool down) { m_KeyState[code] = down ? 0x80 : 0; }
};

// Records its answers into the test's log and deletes itself with the answer, as listeners do.
class Listener_c : public UIDropPack_i {
 public:
  // The log belongs to the test and has to outlive the listener, which may get its answer as late
  // as TearDown().
  Listener_c(std::vector<std::string>* log, bool accept) : m_pLog(log), m_bAccept(accept) {}
  void OnResult(int32_t result, int32_t itemId) override {
    // The entry reads "result:item": "1:501" for a cancelled box, "0:777" for a drop that became
    // item 777. It is written before the delete, after which no member may be touched; the object
    // must therefore come from new.
    m_pLog->push_back(std::to_string(result) + ":" + std::to_string(itemId));
    delete this;
  }
  // Being asked does not end the listener. After a refusal it stays alive and still gets its
  // OnResult() later.
  bool CanAccept(int32_t itemId, int32_t amount) override {
    m_pLog->push_back("asked " + std::to_string(amount));
    return m_bAccept;
  }

 private:
  std::vector<std::string>* m_pLog;
  bool m_bAccept;
};

// Runs the box against one hero (7) with one stack of 20 arrows (501), while the keyboard is
// replaced by m_Keys. Tests press buttons with OnCommand(), pass time with Update() and play the
// server with UIDropPackItemDropped() or UIDropPackReset().
class TransferBoxTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(test::AddLayoutMedia("transfer_box", {{"mqtransfer.ui", kLayout}}));
    DropPackBoxCreate();
    ASSERT_NE(GetDropPackBox(), nullptr);
    // A second visible frame, there to show that the box takes the input away from other windows
    // and gives it back.
    m_pOther = Frame_c::CreateEmpty(true);
    m_pOther->Show(true, false);
    if (!g_SceneObjectClasses.FindClass("hx_item")) new SceneSpotlitClass_c("hx_item", 17, &g_SceneObjectClasses);
    m_Arrows.m_bStackable = 1;
    m_pHero = new Player_c(7, "hero");
    ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, 7, m_pHero));
    m_pStack = new hxItem_c(nullptr);
    m_pStack->m_iNetworkId = 501;
    m_pStack->m_pClass = &m_Arrows;
    m_pStack->m_iCount = 20;
    ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_ITEMS, 501, m_pStack));
    g_pKeyboard = &m_Keys;
    Sent();
  }
  void TearDown() override {
    // The global points at a member of this fixture, so it must be cleared before the fixture
    // goes.
    g_pKeyboard = nullptr;
    // A box left open still owes its listener an answer. Cancelling gives it, and with it the
    // listener deletes itself while m_Log still exists.
    if (GetDropPackBox()->IsVisible()) GetDropPackBox()->Cancel();
    DragDropCancel(false);
    mq::DragDropSetPending(false);
    FrameDescriptionReset();
    while (FrameListNode_t* head = FramesGetListHead()) delete head->m_pFrame;
    ObjectIdUnregister(OBJECT_IDS_ITEMS, 501);
    m_pStack->Release();
    ObjectIdUnregister(OBJECT_IDS_CHARACTERS, 7);
    m_pHero->Release();
    FileSystemClear();
    ClientHandlersTest::TearDown();
  }
  UIDropPack_c* Box() { return GetDropPackBox(); }
  std::string Field() { return Box()->m_pField->m_szText; }
  // The expected drop message of the hero's stack, in which the amount alone varies.
  static Bytes Drop(int32_t amount) {
    return Packed(NetMsgPickDropItem_t{NET_MSG_PICKDROP_ITEM, false, 0, 7, 501, amount, -1, 0});
  }

  Frame_c* m_pOther = nullptr;
  rpgItemClass_t m_Arrows;
  Player_c* m_pHero = nullptr;
  hxItem_c* m_pStack = nullptr;
  Keys_c m_Keys;
  std::vector<std::string> m_Log;
};

TEST_F(TransferBoxTest, TheAmountIsHeldWithinTheStack) {
  UIDropPackShow(7, 501, new Listener_c(&m_Log, true));
  EXPECT_TRUE(Box()->IsVisible());
  EXPECT_EQ(Field(), "20") << "a drop offers the whole stack";
  // Typed text is corrected by the next Update(). Leading digits count, so "3x" is 3 and "abc" is
  // 0; the fourteen-digit number ends at 20 instead of overflowing. An empty field stays empty,
  // which lets the player clear it before typing.
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"50", "20"},   {"7", "7"}, {"-5", "0"}, {"abc", "0"}, {"3x", "3"},
               {"99999999999999", "20"}, {"", ""}};
  for (const auto& c : cases) {
    Box()->m_pField->SetText(c.typed);
    Box()->Update(0.01);
    EXPECT_EQ(Field(), c.shown) << c.typed;
  }
  Box()->OnCommand("btn_min");
  EXPECT_EQ(Field(), "1");
  Box()->OnCommand("btn_max");
  EXPECT_EQ(Field(), "20");
  EXPECT_FALSE(Box()->OnCommand("btn_other"));
}

TEST_F(TransferBoxTest, APurchaseOffersTheAffordableAmount) {
  // The second argument is what the buyer can pay. It replaces the stack's 20 as the upper bound,
  // so "btn_max" goes back to 7.
  Box()->SetupForPurchase(501, 7);
  EXPECT_EQ(Field(), "7");
  Box()->m_pField->SetText("2");
  Box()->OnCommand("btn_max");
  EXPECT_EQ(Field(), "7");
  Box()->OnCommand("btn_min");
  EXPECT_EQ(Field(), "1");
  Box()->SetupForPurchase(501, 0);
  Box()->OnCommand("btn_min");
  EXPECT_EQ(Field(), "0") << "nothing affordable: no minimum";
  // The amount has a ceiling of its own: a stack of 20000 still offers at most 10000.
  m_pStack->m_iCount = 20000;
  Box()->SetupForItem(501);
  EXPECT_EQ(Box()->m_iMaximum, 10000);
  // With an empty stack the minimum falls from 1 to 0, since otherwise it would lie above the
  // maximum.
  m_pStack->m_iCount = 0;
  Box()->SetupForItem(501);
  EXPECT_EQ(Box()->m_iMinimum, 0);
  Box()->RepeatStep(true, 0.0);
  EXPECT_EQ(Field(), "0") << "a box of nothing steps to 0";
}

TEST_F(TransferBoxTest, AHeldStepRepeatsFasterAfterAPause) {
  UIDropPackShow(7, 501, nullptr);
  Box()->m_pField->SetText("5");
  // Frames of 1/16 s with the keypad's plus held: a step at once, none until 0.3 s have passed,
  // then a step each time more than 0.1 - 0.02 x t has gathered.
  const char* const shown[] = {"6", "6", "6", "6", "6", "6", "6", "7", "7", "8"};
  m_Keys.Hold(0x4E, true);
  for (const char* expected : shown) {
    Box()->Update(0.0625);
    EXPECT_EQ(Field(), expected);
  }
  m_Keys.Hold(0x4E, false);
  Box()->Update(0.0625);
  EXPECT_EQ(Box()->m_iRepeatState, 0) << "a release resets the repeat";
  m_Keys.Hold(0x4A, true);
  Box()->Update(0.0625);
  EXPECT_EQ(Field(), "7") << "the keypad's minus steps at once";
  m_Keys.Hold(0x4A, false);
  Box()->Update(0.0625);
  Box()->m_pField->SetText("1");
  m_Keys.Hold(0x4A, true);
  Box()->Update(0.0625);
  EXPECT_EQ(Field(), "1") << "not below 1";
  m_Keys.Hold(0x4A, false);
  // After five seconds of repeating a step comes every frame.
  Box()->m_pField->SetText("1");
  Box()->RepeatStep(true, 0.0);
  Box()->RepeatStep(true, 0.35);
  // At t = 5 the limit is 0.1 - 0.02 x 5 = 0, so even a frame of 0.001 s brings a step. The result
  // is compared with the value before it, as the number of steps made during the long frame does
  // not matter.
  Box()->RepeatStep(true, 5.0);
  const std::string before = Field();
  Box()->RepeatStep(true, 0.001);
  EXPECT_EQ(std::stoi(Field()), std::stoi(before) + 1);
}

TEST_F(TransferBoxTest, OkCancelsNothingIsRefusedOrSendsTheDrop) {
  // With nothing to move, OK acts as a cancel: the listener is told 1 with the old id and is not
  // asked about an amount.
  for (const char* amount : {"", "0", "-3"}) {
    UIDropPackShow(7, 501, new Listener_c(&m_Log, true));
    Box()->m_pField->SetText(amount);
    EXPECT_TRUE(Box()->OnCommand("btn_ok"));
    EXPECT_FALSE(Box()->IsVisible()) << amount;
  }
  EXPECT_EQ(m_Log, (std::vector<std::string>{"1:501", "1:501", "1:501"}));
  m_Log.clear();

  UIDropPackShow(7, 501, new Listener_c(&m_Log, false));
  Box()->m_pField->SetText("5");
  Box()->OnCommand("btn_ok");
  EXPECT_TRUE(Box()->IsVisible()) << "a refused purchase keeps the box open";
  EXPECT_TRUE(Sent().empty());
  Box()->OnCommand("btn_cancel");
  EXPECT_EQ(m_Log, (std::vector<std::string>{"asked 5", "1:501"}));
  m_Log.clear();

  UIDropPackShow(7, 501, new Listener_c(&m_Log, true));
  // No Update() runs between typing and OK, so the button has to apply the bounds itself. The
  // listener is asked about 20 and not 50.
  Box()->m_pField->SetText("50");
  Box()->OnCommand("btn_ok");
  EXPECT_EQ(Sent(), (std::vector<Bytes>{Drop(20)})) << "lowered to the stack";
  EXPECT_TRUE(Box()->IsVisible()) << "open until the server answers";
  UIDropPackItemDropped(777);
  EXPECT_FALSE(Box()->IsVisible());
  // The listener deleted itself when it heard of 777, so a second answer or a reset must not reach
  // it again.
  UIDropPackItemDropped(778);
  UIDropPackReset();
  EXPECT_EQ(m_Log, (std::vector<std::string>{"asked 20", "0:777"})) << "told once, then forgotten";
}

TEST_F(TransferBoxTest, AFailedDropAndASecondRequestCancelTheOpenBox) {
  UIDropPackShow(7, 501, new Listener_c(&m_Log, true));
  UIDropPackReset();
  EXPECT_FALSE(Box()->IsVisible());
  UIDropPackShow(7, 501, new Listener_c(&m_Log, true));
  // The box serves one request at a time. The second cancels the first and tells its listener
  // before taking over; the newest listener is still waiting at the end, hence two entries for
  // three requests.
  UIDropPackShow(7, 501, new Listener_c(&m_Log, true));
  EXPECT_TRUE(Box()->IsVisible());
  EXPECT_EQ(m_Log, (std::vector<std::string>{"1:501", "1:501"}));
}

TEST_F(TransferBoxTest, WhileTheBoxShowsNoDragStartsAndTheOtherWindowsTakeNoInput) {
  UIDropPackShow(7, 501, nullptr);
  // Opening the box does two separate things: it takes the active flag from the other frames and
  // marks a drag as pending, which is what makes BeginDrag() refuse. Closing has to undo both.
  EXPECT_FALSE(m_pOther->GetFlags() & FRAME_ACTIVE);
  EXPECT_TRUE(mq::DragDropPending());
  auto* dragged = new mq::DragObject_c(7, 1, 501, nullptr);
  EXPECT_FALSE(mq::BeginDrag(nullptr, dragged)) << "refused while the box is open";
  EXPECT_TRUE(Box()->OnKey(30, true, 0)) << "every key is taken";
  EXPECT_TRUE(Box()->OnKey(1, true, 0));
  EXPECT_FALSE(Box()->IsVisible()) << "Escape cancels";
  EXPECT_TRUE(m_pOther->GetFlags() & FRAME_ACTIVE);
  EXPECT_FALSE(mq::DragDropPending());
}

}  // namespace
