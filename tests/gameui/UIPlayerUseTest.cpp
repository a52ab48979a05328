// UIPlayerUseTest.cpp -- a window's binding to a character: only ids of the character table, a
// removed character reads as none, the change notice only on a new id, the following window's
// silent clearing when it hides; the requests a binding sends; and the money digits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "gameui/UIPlayerUse.h"
#include "net/GameNetItemMessages.h"
#include "scene/SceneObject.h"
#include "tests/net/handlers/ClientHandlersTestSupport.h"
#include "ui/FramePictures.h"

namespace {
using mq::kNoPlayer;

// Logs the previous id of each change notice, so the tests can tell both how often a binding
// notified and what it was bound to before. The fixture registers two characters that bindings
// find by id, and outgoing requests are read back through Sent().
class Binding_c : public mq::UIPlayerUseImpl_c {
 public:
  void OnPlayerChanged(NPC_c* previous, uint32_t previousId) override { m_Changes.push_back(previousId); }
  std::vector<uint32_t> m_Changes;
};

// A following window without a layout.
class FollowingWindow_c : public mq::UIPlayerUse_t<UIFrame_i> {
 public:
  // With m_bFollowsActive set, the window binds itself to the party's active character, so the
  // test never calls SetPlayer on it.
  FollowingWindow_c() : UIPlayerUse_t(UIFrameEmpty_t{}, "following.ui") { m_bFollowsActive = true; }
  void OnPlayerChanged(NPC_c* previous, uint32_t previousId) override { ++m_iChanges; }
  int m_iChanges = 0;
};

// m_Players[0] is "hero" with id 7 and m_Players[1] is "friend" with id 8. No other id is
// registered here, which is why 99 binds nothing.
class UIPlayerUseTest : public ClientHandlersTest {
 protected:
  void SetUp() override {
    ClientHandlersTest::SetUp();
    for (uint32_t id : {7u, 8u}) {
      auto* player = new Player_c(id, id == 7 ? "hero" : "friend");
      ASSERT_TRUE(ObjectIdRegister(OBJECT_IDS_CHARACTERS, id, player));
      m_Players.push_back(player);
    }
    // Reading the sent messages also empties them, so each test starts with none.
    Sent();
  }
  // The party lets go of the characters first. Each id is then unregistered before the release,
  // since the id is read from the player itself.
  void TearDown() override {
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    for (Player_c* player : m_Players) {
      ObjectIdUnregister(OBJECT_IDS_CHARACTERS, player->m_uNetworkId);
      player->Release();
    }
    ClientHandlersTest::TearDown();
  }
  std::vector<Player_c*> m_Players;
};
}  // namespace

// The changes add up over the steps. Id 99 is not in the table, so it binds none and tells the
// previous id 8; asking for none after that changes nothing and adds no entry.
TEST_F(UIPlayerUseTest, OnlyANewIdNotifiesAndARemovedCharacterBindsNothing) {
  Binding_c binding;
  struct Step {
    uint32_t id;
    uint32_t bound;
    std::vector<uint32_t> changes;  // the previous ids told so far
  };
  const Step steps[] = {{7, 7, {kNoPlayer}},
                        {7, 7, {kNoPlayer}},
                        {8, 8, {kNoPlayer, 7}},
                        {99, kNoPlayer, {kNoPlayer, 7, 8}},
                        {kNoPlayer, kNoPlayer, {kNoPlayer, 7, 8}}};
  for (const Step& s : steps) {
    binding.SetPlayer(s.id);
    EXPECT_EQ(binding.GetPlayerId(), s.bound) << s.id;
    EXPECT_EQ(binding.m_Changes, s.changes) << s.id;
  }
  binding.SetPlayer(7);
  EXPECT_EQ(binding.GetPlayer(), m_Players[0]);
  EXPECT_STREQ(binding.GetPlayerName().Get(), "hero");
  EXPECT_NE(binding.GetInventory(), nullptr);
  // Removed from its world after it was bound: none at each use; bound anew: nothing at all.
  m_Players[0]->m_uFlags |= SCENE_OBJECT_REMOVED;
  // The binding keeps the id and looks the character up at each use, so a removal shows at once,
  // without a new SetPlayer.
  EXPECT_EQ(binding.GetPlayer(), nullptr);
  EXPECT_EQ(binding.GetInventory(), nullptr);
  EXPECT_STREQ(binding.GetPlayerName().Get(), "");
  binding.m_Changes.clear();
  // The same id 7 now resolves to none, and that differs from the bound 7, so a notice is given.
  binding.SetPlayer(7);
  EXPECT_EQ(binding.GetPlayerId(), kNoPlayer);
  EXPECT_EQ(binding.m_Changes, std::vector<uint32_t>{7}) << "a character was bound before";
  m_Players[0]->m_uFlags &= ~SCENE_OBJECT_REMOVED;
}

TEST_F(UIPlayerUseTest, AFollowingWindowClearsItsBindingSilentlyWhenHiddenAndRebindsWhenShown) {
  PartyAdd(m_Players[0]);
  PartySetActive(m_Players[0]);
  // Throws away whatever the party calls may have sent.
  Sent();
  auto window = std::make_unique<FollowingWindow_c>();
  window->Update(0.1);
  EXPECT_EQ(window->GetPlayerId(), 7u);
  EXPECT_EQ(window->m_iChanges, 1);
  window->OnHide();
  EXPECT_EQ(window->GetPlayerId(), kNoPlayer);
  EXPECT_EQ(window->m_iChanges, 1) << "hiding clears without a notice";
  // Showing binds at once, without waiting for the next Update.
  window->OnShow();
  EXPECT_EQ(window->GetPlayerId(), 7u);
  EXPECT_EQ(window->m_iChanges, 2) << "the id changed from none";
}

// Item 555 is in no inventory. Equipping looks it up and sends nothing, while the use and pick or
// drop requests go out with the id as given.
TEST_F(UIPlayerUseTest, ARequestCarriesTheBoundCharacterAndAGiveDropsBeforeItPicks) {
  Binding_c binding;
  binding.SetPlayer(7);
  EXPECT_EQ(binding.EquipInventoryItem(555, 2, true), 200) << "not in the inventory";
  EXPECT_EQ(binding.GetPlayerItem(-1), nullptr);
  EXPECT_TRUE(Sent().empty());
  binding.SendUseItem(555);
  binding.SendPickDropItem(true, 555, 3);
  // Becomes two messages whose order matters: character 7 drops the item (0 in the second field),
  // then character 8 picks it up (1).
  mq::SendGiveItem(7, 8, 555);
  const std::vector<Bytes> expected = {
      Packed(NetMsgUseItem_t{NET_MSG_USE_ITEM, 7, 555}),
      Packed(NetMsgPickDropItem_t{NET_MSG_PICKDROP_ITEM, 1, 0, 7, 555, 3, -1, 0}),
      Packed(NetMsgPickDropItem_t{NET_MSG_PICKDROP_ITEM, 0, 0, 7, 555, 1, -1, 0}),
      Packed(NetMsgPickDropItem_t{NET_MSG_PICKDROP_ITEM, 1, 0, 8, 555, 1, -1, 0})};
  EXPECT_EQ(Sent(), expected);
  Binding_c none;
  none.SendUseItem(555);
  EXPECT_TRUE(Sent().empty()) << "no character, no use";
}

// Object mp_digit_0 is the lowest digit. Each picture has ten texture sets, so its current index
// is the digit it shows.
TEST(MoneyDigits, TheLowDigitsShowAndADebtShowsZeros) {
  struct DigitsFrame_c : Frame_c {};
  DigitsFrame_c frame;
  std::vector<FrameMultiPicture_c*> pictures;
  for (int i = 0; i < 6; ++i) {
    auto* digit = new FrameMultiPicture_c();
    digit->SetName(("mp_digit_" + std::to_string(i)).c_str());
    for (int n = 0; n < 10; ++n) {
      FrameTexcoordSet_t set = {0.1f * n, 0.0f, 0.1f * n + 0.1f, 1.0f, "", ""};
      digit->AddTexcoords(set);
    }
    frame.AddObject(digit, true);
    pictures.push_back(digit);
  }
  // Reads from the highest object down, giving the digits in written order.
  auto shown = [&](int count) {
    std::string text;
    for (int i = count - 1; i >= 0; --i) text += static_cast<char>('0' + pictures[i]->m_iCurrent);
    return text;
  };
  mq::MoneyDigits_t digits;
  mq::InitMoneyDigits(digits, &frame);
  mq::SetMoneyDigits(1234567, digits);
  EXPECT_EQ(shown(6), "234567");
  mq::SetMoneyDigits(-5, digits);
  EXPECT_EQ(shown(6), "000000");
  // The true value is kept even though a debt is drawn as zeros.
  EXPECT_EQ(digits.m_iValue, -5);
  // With three digit objects only the three lowest digits show.
  pictures[3]->SetName("other");
  mq::InitMoneyDigits(digits, &frame);
  mq::SetMoneyDigits(1234567, digits);
  EXPECT_EQ(shown(3), "567");
  // Digit 4 of 1234567 would be 3. It keeps the 0 drawn for the debt because mp_digit_3 is missing
  // and the search never reached mp_digit_4.
  EXPECT_EQ(pictures[4]->m_iCurrent, 0) << "the search stopped at the first missing digit";
}
