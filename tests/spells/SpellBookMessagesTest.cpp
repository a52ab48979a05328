// SpellBookMessagesTest.cpp -- how the server keeps its clients' copy of a character's spell book:
// the whole book to one client (whole levels only, set marks, the points that are not 0 in the
// order skill, spell, perk), the notices of single changes only in a world, the learnable marks of
// a player character announced once each, and the choice of the plain attack that tells a
// switched spell it is left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/GameNetSpellMessages.h"
#include "spells/ServerSpellTable.h"
#include "tests/spells/CastObjectsTestSupport.h"

namespace {
// A behaviour that notes the late notices it hears.
class NoticedSpell_c : public rpgSpell_c {
 public:
  explicit NoticedSpell_c(uint32_t flags) : rpgSpell_c(new rpgSpellInfo_c) { m_pInfo->m_uFlags = flags; }
  void LateNotice(int32_t hook, rpgCast_c* cast, void* first, void* second) override {
    m_Notices.push_back(std::to_string(hook) + " " + std::to_string(*static_cast<float*>(first)) +
                        (cast ? " cast" : "") + (second == m_pExpected ? " by the character" : ""));
  }
  std::vector<std::string> m_Notices;
  void* m_pExpected = nullptr;
};

class SpellBookMessagesTest : public test::CastObjectsTest {
 protected:
  void SetUp() override {
    test::CastObjectsTest::SetUp();
    ServerSpellTableDelete();
    m_pHero->m_bHasSpellBook = 1;
    m_pHero->m_SpellBook = rpgSpellBook_c();
    ToClient();
  }
  void TearDown() override {
    ServerSpellTableDelete();
    test::CastObjectsTest::TearDown();
  }
  // The spell book messages among the packets, each as a short text.
  static std::vector<std::string> BookMessages(const std::vector<Bytes>& packets) {
    std::vector<std::string> texts;
    for (const Bytes& packet : packets) {
      if (packet.size() < 2 || packet[0] != kGameNetMessageTag) continue;
      const std::vector<Bytes> one = {packet};
      if (packet[1] == NET_MSG_SPELLBOOK_CHANGE) {
        NetMsgSpellbookChange_t change;
        if (Unpack(one, NET_MSG_SPELLBOOK_CHANGE, &change))
          texts.push_back("change " + std::to_string(change.m_iPage) + " " + std::to_string(change.m_iIndex) +
                          " " + std::to_string(change.m_iValue));
      } else if (packet[1] == NET_MSG_SPELLBOOK_MEMORIZE || packet[1] == NET_MSG_SELECT_SPELL) {
        NetMsgSpellFlag_t flag;
        if (Unpack(one, packet[1], &flag))
          texts.push_back(std::string(packet[1] == NET_MSG_SELECT_SPELL ? "select " : "mark ") +
                          std::to_string(flag.m_iPage) + " " + std::to_string(flag.m_iIndex) + " " +
                          std::to_string(flag.m_bFlag));
      } else if (packet[1] == NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS) {
        NetMsgSpellbookPoints_t points;
        if (Unpack(one, NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS, &points))
          texts.push_back("points " + std::to_string(points.m_iCount) + " " + std::to_string(points.m_iKind));
      }
    }
    return texts;
  }
};
}  // namespace

TEST_F(SpellBookMessagesTest, TheWholeBookSendsWholeLevelsSetMarksAndThePointsThatAreNotZero) {
  struct Level_t {
    int32_t m_iPage, m_iIndex;
    float m_fLevel;
  };
  struct Case_t {
    std::vector<Level_t> m_Levels;
    std::vector<std::pair<int32_t, int32_t>> m_Marks;
    int32_t m_aiPoints[3];  // skill, spell, perk
    std::vector<std::string> m_Sent;
  };
  const Case_t cases[] = {
      {{{1, 2, 0.5f}, {3, 4, 2.7f}}, {}, {0, 0, 0}, {"change 3 4 2"}},
      {{}, {{5, 1}}, {0, 0, 3}, {"mark 5 1 1", "points 3 12"}},
      {{{12, 78, 1.0f}}, {{0, 0}}, {1, 2, 3}, {"mark 0 0 1", "change 12 78 1", "points 1 0", "points 2 2", "points 3 12"}},
  };
  for (const Case_t& c : cases) {
    m_pHero->m_SpellBook = rpgSpellBook_c();
    for (const Level_t& level : c.m_Levels) m_pHero->m_SpellBook.Change(level.m_iPage, level.m_iIndex, level.m_fLevel);
    for (const auto& mark : c.m_Marks) m_pHero->m_SpellBook.Memorize(mark.first, mark.second, true);
    for (int32_t i = 0; i < 3; ++i) m_pHero->m_SpellBook.m_aiPoints[i] = c.m_aiPoints[i];
    m_pHero->SendSpellBookToOwner();
    EXPECT_EQ(BookMessages(ToClient()), c.m_Sent) << c.m_Sent.size();
  }
  // Without a book nothing goes.
  m_pHero->m_bHasSpellBook = 0;
  m_pHero->SendSpellBook(Game(), 0);
  EXPECT_TRUE(ToClient().empty());
}

TEST_F(SpellBookMessagesTest, SingleChangesAreToldOnlyInAWorldAndSetTheirFlags) {
  m_pHero->m_SpellBook.Change(2, 3, 4.0f);
  m_pHero->m_abChangeFlags[3] = m_pHero->m_abChangeFlags[5] = 0;
  m_pHero->OnSpellChanged(2, 3);
  m_pHero->OnPerkPointsChanged(5);
  m_pHero->OnSpellPointsChanged(2);
  m_pHero->OnSpellMemorized(2, 3);
  EXPECT_EQ(BookMessages(ToClient()),
            (std::vector<std::string>{"change 2 3 4", "points 5 12", "points 2 2", "mark 2 3 0"}));
  EXPECT_EQ(m_pHero->m_abChangeFlags[3], 1);
  EXPECT_EQ(m_pHero->m_abChangeFlags[5], 1);

  // Out of its world: nothing is told; the next whole book carries it.
  m_pHero->LeaveWorld();
  m_pHero->OnSpellChanged(2, 3);
  m_pHero->OnSkillPointsChanged(1);
  EXPECT_TRUE(BookMessages(ToClient()).empty());
}

TEST_F(SpellBookMessagesTest, APlayerCharactersMarksFollowWhatItMayLearnAndEachChangeIsToldOnce) {
  // No spell of the (empty) table may be learned: the marks set go, each told once.
  m_pHero->m_SpellBook.Memorize(1, 2, true);
  m_pHero->m_SpellBook.Memorize(1, 3, true);
  m_pHero->m_bPartyCharacter = 1;
  const int32_t refreshes = m_pHero->m_iLearnableRefreshes;
  m_pHero->UpdateLearnableMarks();
  EXPECT_EQ(BookMessages(ToClient()), (std::vector<std::string>{"mark 1 2 0", "mark 1 3 0"}));
  m_pHero->UpdateLearnableMarks();
  EXPECT_TRUE(BookMessages(ToClient()).empty());
  EXPECT_EQ(m_pHero->m_iLearnableRefreshes, refreshes + 2);
  // A non-player character keeps its marks.
  m_pHero->m_SpellBook.Memorize(1, 2, true);
  m_pHero->m_bPartyCharacter = 0;
  m_pHero->UpdateLearnableMarks();
  EXPECT_TRUE(m_pHero->m_SpellBook.IsMemorized(1, 2));
  EXPECT_TRUE(BookMessages(ToClient()).empty());
}

TEST_F(SpellBookMessagesTest, ThePlainAttackLeavesASwitchedSpellWithItsNotice) {
  auto* switched = new NoticedSpell_c(kSpellInfoSwitched);
  switched->m_pExpected = m_pHero;
  ServerSpellTableFill(switched);  // every place: the table deletes it once
  m_pHero->m_SpellBook.Change(3, 5, 4.0f);
  m_pHero->m_aiSelectedAttack[0] = 3, m_pHero->m_aiSelectedAttack[1] = 5;

  m_pHero->SelectAttackSpell(3, 5);
  EXPECT_TRUE(switched->m_Notices.empty()) << "the same spell: nothing";
  m_pHero->SelectAttackSpell(2, 1);
  EXPECT_EQ(switched->m_Notices, std::vector<std::string>{"49 4.000000 by the character"});
  EXPECT_EQ(BookMessages(ToClient()), std::vector<std::string>{"select 3 5 0"});
  EXPECT_EQ(m_pHero->m_aiSelectedAttack[0], 2);
  EXPECT_EQ(m_pHero->m_aiSelectedAttack[1], 1);

  // A spell without the flag is left without a word; a place off the pages is no spell.
  switched->m_pInfo->m_uFlags = 0;
  switched->m_Notices.clear();
  for (const auto& place : {std::pair<int32_t, int32_t>{16, 0}, std::pair<int32_t, int32_t>{1, 19}}) {
    m_pHero->m_aiSelectedAttack[0] = 2, m_pHero->m_aiSelectedAttack[1] = 1;
    m_pHero->SelectAttackSpell(place.first, place.second);
    EXPECT_EQ(m_pHero->m_aiSelectedAttack[0], -1) << place.first;
    EXPECT_EQ(m_pHero->m_aiSelectedAttack[1], -1) << place.second;
  }
  EXPECT_TRUE(switched->m_Notices.empty());
  EXPECT_TRUE(BookMessages(ToClient()).empty());
}
