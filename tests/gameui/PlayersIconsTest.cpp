// PlayersIconsTest.cpp -- the party's portrait row: each character once with one reference, places
// exchanged, a missing portrait warned of; and the party showing and hiding its members in the
// play screen's row while the play screen exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/CallbackLists.h"
#include "gameui/PlayScreen.h"
#include "gameui/PlayersIcons.h"

namespace {
std::vector<std::string> g_warnings;

std::vector<NPC_c*> Row(const UIPlayersIcons_c& row) {
  std::vector<NPC_c*> order;
  for (int32_t place = 0; place < row.Count(); ++place) order.push_back(row.At(place));
  return order;
}

class PlayersIconsTest : public testing::Test {
 protected:
  void SetUp() override {
    g_warnings.clear();
    g_WarningCallbacks.Add(OnWarning);
    for (uint32_t i = 0; i < 4; ++i)
      m_apCharacters[i] = new NPC_c(10 + i, std::string(1, char('a' + i)).c_str());
  }
  void TearDown() override {
    PlayScreenDestroy();
    while (PartyCount() > 0) PartyRemove(PartyMember(0));
    for (NPC_c* character : m_apCharacters) {
      EXPECT_EQ(character->GetRefCount(), 1u) << character->m_szName.Get();
      character->Release();
    }
    g_WarningCallbacks.Unregister(OnWarning);
  }
  static void OnWarning(const char* text) { g_warnings.emplace_back(text); }

  NPC_c* m_apCharacters[4] = {};
};

TEST_F(PlayersIconsTest, TheRowShowsEachCharacterOnceAndExchangesPlaces) {
  NPC_c* const a = m_apCharacters[0];
  NPC_c* const b = m_apCharacters[1];
  NPC_c* const c = m_apCharacters[2];
  NPC_c* const stranger = m_apCharacters[3];
  UIPlayersIcons_c row;
  for (NPC_c* character : {a, b, a, c}) row.AddPlayer(character);
  EXPECT_EQ(Row(row), (std::vector<NPC_c*>{a, b, c}));
  EXPECT_EQ(a->GetRefCount(), 2u);

  const struct {
    NPC_c* character;
    int32_t place;
    std::vector<NPC_c*> order;
  } moves[] = {
      {c, 0, {c, b, a}},         // exchanged with the first
      {c, 0, {c, b, a}},         // already there
      {a, 3, {c, b, a}},         // past the row
      {a, -1, {c, b, a}},        // before it
      {stranger, 1, {c, b, a}},  // not shown
      {a, 1, {c, a, b}},
  };
  for (const auto& move : moves) {
    row.MoveIcon(move.character, move.place);
    EXPECT_EQ(Row(row), move.order) << move.character->m_szName.Get() << " to " << move.place;
  }

  row.RemovePlayer(b);
  EXPECT_EQ(Row(row), (std::vector<NPC_c*>{c, a}));
  EXPECT_TRUE(g_warnings.empty());
  row.RemovePlayer(b);
  EXPECT_EQ(
      g_warnings,
      (std::vector<std::string>{"[UIPlayersIcons_c::RemovePlayer] There is no such icon for player [b]"}));
  row.Clear();
  EXPECT_EQ(row.Count(), 0);
}

TEST_F(PlayersIconsTest, ThePartyShowsItsMembersInThePlayScreensRowWhileItExists) {
  NPC_c* const a = m_apCharacters[0];
  NPC_c* const b = m_apCharacters[1];
  NPC_c* const c = m_apCharacters[2];
  b->m_bDugIn = 1;
  PartyAdd(a);
  PartyAdd(b);
  // The members in play when the screen is made, then those that join.
  UIPlayScreen_c* screen = PlayScreenCreate();
  EXPECT_EQ(Row(screen->m_PlayersIcons), (std::vector<NPC_c*>{a}));
  PartyAdd(c);
  EXPECT_EQ(Row(screen->m_PlayersIcons), (std::vector<NPC_c*>{a, c}));
  PartyRemove(a);
  EXPECT_EQ(Row(screen->m_PlayersIcons), (std::vector<NPC_c*>{c}));
  // A member going out of play hands its flags over and leaves the row; back, it is shown
  // selected, and focused and active while no member is.
  c->m_uPartyFlags = NPC_PARTY_SELECTED | NPC_PARTY_FOCUS | NPC_PARTY_ACTIVE;
  PartyAdd(a);
  PartyHideMember(c);
  EXPECT_EQ(Row(screen->m_PlayersIcons), (std::vector<NPC_c*>{a}));
  EXPECT_EQ(c->m_uPartyFlags, 0);
  EXPECT_EQ(a->m_uPartyFlags, NPC_PARTY_SELECTED | NPC_PARTY_FOCUS | NPC_PARTY_ACTIVE);
  a->m_uPartyFlags = 0;
  PartyShowMember(c);
  EXPECT_EQ(Row(screen->m_PlayersIcons), (std::vector<NPC_c*>{a, c}));
  EXPECT_EQ(c->m_uPartyFlags, NPC_PARTY_SELECTED | NPC_PARTY_FOCUS | NPC_PARTY_ACTIVE);
  PartyRemove(a);
  // A dug-in member leaves without a portrait to remove.
  PartyRemove(b);
  EXPECT_TRUE(g_warnings.empty());
  // Without the screen the party goes on alone.
  PlayScreenDestroy();
  PartyAdd(a);
  PartyRemove(c);
  EXPECT_EQ(a->GetRefCount(), 3u) << "the test's, the party's and the tracked objects'";
}
}  // namespace
