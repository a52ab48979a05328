// DragDropTest.cpp -- one drag between windows of kinds: same-kind drops, the answers of the two
// passes, a refusal at the drag's beginning, a pending drop, and windows that cancel the drag or
// go away while they are told of it (run under the address sanitizer).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "characters/Player.h"
#include "gameui/DragDrop.h"

namespace {
using namespace mq;

// Shared by all the windows, so a test sees the order of notices across them and not just within
// one.
std::vector<std::string> g_Log;

// A window of a kind, a mask and a same-kind switch that logs what it hears and answers as told.
class Window_c : public UIDragDropBase_c {
 public:
  Window_c(std::string name, uint32_t kind, uint32_t mask, bool sameKind = false)
      : m_sName(std::move(name)), m_uKind(kind), m_uMask(mask), m_bSameKind(sameKind) {}
  // One common bit is enough: the screen's mask 31 takes 1 as well as 5, while the inventory's
  // mask 1 refuses 4.
  bool AcceptsKind(uint32_t bits) override { return (bits & m_uMask) != 0; }
  uint32_t GetDragDropKind() override { return m_uKind; }
  bool AcceptsSameKind() override { return m_bSameKind; }
  // StartDrag ends up here. The value 42 lets a test tell this drag's object from another; no test
  // deletes an object it has handed to BeginDrag.
  void BeginDragFrom(const char* object) override {
    BeginDrag(this, new DragObject_c(kNoPlayer, DRAG_KIND_ITEM, 42, nullptr));
  }
  int32_t DropOnObject(UIDragDropCapable_i*, DragObject_c*, const char* object) override {
    g_Log.push_back(m_sName + " object " + object);
    return m_iObjectAnswer;
  }
  int32_t DropOnZone(UIDragDropCapable_i*, DragObject_c*, const char* zone) override {
    g_Log.push_back(m_sName + " zone " + zone);
    return m_iZoneAnswer;
  }
  // Told to the drag's source, not to the window that took the drop: the inventory hears of a drop
  // on the screen.
  void OnDropped(UIDragDropCapable_i*, DragObject_c*, bool pending) override {
    g_Log.push_back(m_sName + (pending ? " dropped pending" : " dropped"));
  }
  // The hook runs before the answer is read from the member, so it may delete another window but
  // not this one.
  bool OnDragBegin(UIDragDropCapable_i*, DragObject_c*) override {
    g_Log.push_back(m_sName + " begin");
    if (m_OnBegin) m_OnBegin();
    return m_bBeginAnswer;
  }
  // Logged before the hook runs, so whatever a nested cancel adds would follow this entry.
  void OnDragEnd(UIDragDropCapable_i*, DragObject_c*, bool accepted) override {
    g_Log.push_back(m_sName + (accepted ? " end accepted" : " end"));
    if (m_OnEnd) m_OnEnd();
  }

  std::string m_sName;
  uint32_t m_uKind, m_uMask;
  bool m_bSameKind;
  int32_t m_iObjectAnswer = DROP_REFUSED, m_iZoneAnswer = DROP_REFUSED;
  bool m_bBeginAnswer = true;
  std::function<void()> m_OnBegin, m_OnEnd;
};

class DragDropTest : public testing::Test {
 protected:
  // Notices reach the windows in the order they are made here, inventory before screen; the
  // expected logs depend on it.
  void SetUp() override {
    g_Log.clear();
    m_pInventory = std::make_unique<Window_c>("inventory", 1, 1);
    m_pScreen = std::make_unique<Window_c>("screen", 5, 31, true);
  }
  // The drag is kept outside the fixture and would run on into the next test. The windows are
  // still alive here, so the cancel can tell them.
  void TearDown() override {
    DragDropCancel(false);
    DragDropSetPending(false);
    EXPECT_EQ(CurrentDragObject(), nullptr);
  }
  // Takes the entries and leaves the log empty, so each comparison covers only what happened since
  // the last call. A bare call throws the entries away.
  std::vector<std::string> Log() {
    std::vector<std::string> log;
    log.swap(g_Log);
    return log;
  }
  std::unique_ptr<Window_c> m_pInventory, m_pScreen;
};
}  // namespace

TEST_F(DragDropTest, ADropOnTheSourcesOwnKindEndsTheDragUnlessTheTargetTakesSameKindDrops) {
  ASSERT_TRUE(m_pInventory->StartDrag("item", nullptr));
  EXPECT_EQ(Log(), (std::vector<std::string>{"inventory begin", "screen begin"}));
  EXPECT_TRUE(m_pInventory->DropFirstPass("item", "slot_3")) << "the release is taken";
  EXPECT_EQ(CurrentDragObject(), nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{"inventory end", "screen end"})) << "never offered to it";

  // The play screen takes its own kind's drops.
  ASSERT_TRUE(m_pScreen->StartDrag("player_drag1", nullptr));
  Log();
  m_pScreen->m_iObjectAnswer = DROP_ACCEPTED;
  EXPECT_TRUE(m_pScreen->DropFirstPass("player_drag1", "player_drop2"));
  // The offer comes first, then the source's notice, here to the screen itself, and last the end,
  // which tells every window that the drop was accepted.
  EXPECT_EQ(Log(), (std::vector<std::string>{"screen object player_drop2", "screen dropped",
                                             "inventory end accepted", "screen end accepted"}));
}

TEST_F(DragDropTest, ARefusedFirstPassLeavesTheSecondAndAPendingDropBlocksANewDrag) {
  ASSERT_TRUE(m_pInventory->StartDrag("item", nullptr));
  Log();
  // False leaves the drag running, which is what lets the second pass offer the zone.
  EXPECT_FALSE(m_pScreen->DropFirstPass("item", "portrait"));
  m_pScreen->m_iZoneAnswer = DROP_PENDING;
  // A pending answer takes the release, but the log holds no end: the drag object stays until
  // someone ends the drag.
  EXPECT_TRUE(m_pScreen->DropSecondPass("item", "playscreen_drop_zone"));
  EXPECT_EQ(Log(), (std::vector<std::string>{"screen object portrait", "screen zone playscreen_drop_zone",
                                             "inventory dropped pending"}));
  EXPECT_TRUE(DragDropPending());
  ASSERT_NE(CurrentDragObject(), nullptr);
  EXPECT_EQ(CurrentDragObject()->m_iValue, 42);
  EXPECT_FALSE(m_pInventory->StartDrag("item", nullptr)) << "a drag runs";
  // Calls BeginDrag directly, past StartDrag. The object with 7 must not replace the one with 42
  // that the pending drop still needs.
  EXPECT_FALSE(BeginDrag(m_pInventory.get(), new DragObject_c(kNoPlayer, DRAG_KIND_ITEM, 7, nullptr)))
      << "a drop is pending";
  EXPECT_EQ(CurrentDragObject()->m_iValue, 42);
  // Its owner ends it when the count is chosen.
  DragDropCancel(true);
  EXPECT_FALSE(DragDropPending());
  EXPECT_EQ(Log(), (std::vector<std::string>{"inventory end accepted", "screen end accepted"}));
}

TEST_F(DragDropTest, ARefusalOrACancelAtTheBeginningStopsTheDragAndEndsThePass) {
  m_pInventory->m_bBeginAnswer = false;
  EXPECT_FALSE(m_pInventory->StartDrag("item", nullptr));
  EXPECT_EQ(CurrentDragObject(), nullptr);
  // The screen hears an end without having heard a beginning, so OnDragEnd must not count on an
  // earlier OnDragBegin.
  EXPECT_EQ(Log(), (std::vector<std::string>{"inventory begin", "inventory end", "screen end"}));

  // A cancel from inside the first window's notice: the second hears nothing of the beginning.
  m_pInventory->m_bBeginAnswer = true;
  // The answer is true again, so only the cancel can stop this drag. The round of notices has to
  // look after each window whether the drag still stands.
  m_pInventory->m_OnBegin = [] { DragDropCancel(false); };
  EXPECT_FALSE(m_pInventory->StartDrag("item", nullptr));
  EXPECT_EQ(CurrentDragObject(), nullptr);
  EXPECT_EQ(Log(), (std::vector<std::string>{"inventory begin", "inventory end", "screen end"}));
}

TEST_F(DragDropTest, AWindowGoneDuringANoticeIsSkippedAndACancelInsideTheEndFindsNoDrag) {
  auto doll = std::make_unique<Window_c>("doll", 4, 3, true);
  // The doll was made last and is deleted before its turn. A round that had kept a pointer to it
  // would touch freed memory.
  m_pInventory->m_OnBegin = [&doll] { doll.reset(); };
  ASSERT_TRUE(m_pInventory->StartDrag("item", nullptr));
  EXPECT_EQ(Log(), (std::vector<std::string>{"inventory begin", "screen begin"}));

  // Cancelling again from within the end must find the drag already gone; otherwise the screen
  // would be told again, and cancel again, without end.
  m_pScreen->m_OnEnd = [] { DragDropCancel(false); };
  // The source goes before the drag ends: the others hear of it from the empty source.
  m_pInventory.reset();
  // Deleting the source empties the pointer to it but does not end the drag; that takes the cancel
  // below.
  EXPECT_EQ(CurrentDragSource(), nullptr);
  DragDropCancel(false);
  EXPECT_EQ(Log(), (std::vector<std::string>{"screen end"}));
}

TEST(DragIconInfo, APortraitDragHoldsItsCharacterUntilTheDragEnds) {
  auto* hero = new Player_c(7, "hero");
  ASSERT_TRUE(
      BeginDrag(nullptr, new DragObject_c(kNoPlayer, DRAG_KIND_PORTRAIT, -1, new DragIconInfo_c(hero))));
  // One reference from new and one held by the icon information. Ending the drag gives back the
  // second, and the Release at the end drops the last.
  EXPECT_EQ(hero->GetRefCount(), 2u);
  DragDropCancel(false);
  EXPECT_EQ(hero->GetRefCount(), 1u);
  hero->Release();
}
