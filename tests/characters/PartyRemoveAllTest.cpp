// PartyRemoveAllTest.cpp -- emptying the party: every member goes, and a pass that leaves as
// many members as before (a portrait hook that brings a new one in for each one leaving) ends
// the loop instead of hanging it.
#include <gtest/gtest.h>

#include "characters/NPC.h"
#include "characters/Party.h"

namespace {
uint32_t g_uNextId = 100;

void AddMember() {
  NPC_c* member = new NPC_c(g_uNextId++, "member");
  PartyAdd(member);
  member->Release();
}

// A new member for each one whose portrait goes.
void BringOneIn(NPC_c*) { AddMember(); }
}  // namespace

TEST(PartyRemoveAllTest, EveryMemberGoesAndAPassThatChangesNothingEndsIt) {
  const PartyPortraitHooks_t kept = g_PartyPortraitHooks;
  g_PartyPortraitHooks = {};
  for (int i = 0; i < 3; ++i) AddMember();
  PartyRemoveAll();
  EXPECT_EQ(PartyCount(), 0);
  PartyRemoveAll();  // an empty party stays empty
  EXPECT_EQ(PartyCount(), 0);

  for (int i = 0; i < 2; ++i) AddMember();
  g_PartyPortraitHooks.m_pfnRemove = BringOneIn;
  PartyRemoveAll();
  EXPECT_EQ(PartyCount(), 2);
  g_PartyPortraitHooks = {};
  PartyRemoveAll();
  EXPECT_EQ(PartyCount(), 0);
  g_PartyPortraitHooks = kept;
}
