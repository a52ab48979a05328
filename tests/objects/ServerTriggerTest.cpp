// ServerTriggerTest.cpp -- the game server's trigger zones on a running world: characters coming
// in and going out of event zones (each fired once until it left, a group zone for the first in
// and the last out, a character already fired after a load, a zone turned by 45 degrees), a
// character an enter event removes, a full link pool, a character or zone leaving its world with
// its links, and the area of a rectangle inside a zone's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/GameServer.h"
#include "objects/ServerObjectClasses.h"
#include "objects/ServerTrigger.h"
#include "objects/ServerWorld.h"
#include "rpg/rpgCharacter.h"
#include "tests/net/GameServerTestSupport.h"

namespace {

std::vector<std::string> g_Fired;
ServerWorld_c* g_pRemoveFrom = nullptr;  // an enter event takes its character out of this world

GameNetEvent_t Event(const char* name, int32_t kind = -1) {
  GameNetEvent_t event = {};
  std::snprintf(event.m_szName, sizeof(event.m_szName), "%s", name);
  event.m_iArgument = kind;
  return event;
}

class ServerTriggerTest : public GameServerTest {
 protected:
  void SetUp() override {
    g_Fired.clear();
    g_pRemoveFrom = nullptr;
    ServerObjectClassesRegister();
    ServerWorldInstallFactory();
    GameServerTest::SetUp();
    ASSERT_TRUE(StartGame());
    GenerateMap();
    m_pWorld = dynamic_cast<ServerWorld_c*>(Game()->GetWorld(0));
    ASSERT_NE(m_pWorld, nullptr);
    m_SavedHooks = g_GameServerHooks;
    g_GameServerHooks.m_pfnFireWorldEvent = [](GameServer_c*, const char* event, uint32_t kind, int32_t,
                                               GameServerCharacter_i* character, int32_t,
                                               const D3DXVECTOR4*) {
      std::string line = std::string(event) + " " + std::to_string(static_cast<int32_t>(kind));
      if (auto* who = dynamic_cast<rpgCharacter_c*>(character)) {
        line += " " + std::string(who->m_szName.Get());
        if (g_pRemoveFrom && std::strcmp(event, "remove_enter") == 0) g_pRemoveFrom->RemoveServerObject(who);
      }
      g_Fired.push_back(line);
    };
  }
  void TearDown() override {
    g_GameServerHooks = m_SavedHooks;
    for (rpgCharacter_c* character : m_Characters) character->Release();
    GameServerTest::TearDown();
    GameServerSetWorldFactory(nullptr);
  }

  // A character of the world standing at the point.
  rpgCharacter_c* AddCharacter(const char* name, float x, float z) {
    auto* character = new rpgCharacter_c(static_cast<uint32_t>(100 + m_Characters.size()), name);
    character->SetPosition(D3DXVECTOR4(x, 0.0f, z, 1.0f));
    character->AddRef();
    m_pWorld->AddObject(static_cast<ServerObject_c*>(character));
    m_Characters.push_back(character);
    return character;
  }
  static void MoveTo(rpgCharacter_c* character, float x, float z) {
    character->SetPosition(D3DXVECTOR4(x, 0.0f, z, 1.0f));
  }
  // An event zone over x and z from 10 to 14 (turned about its centre by the angle when given).
  ServerEventTrigger_c* AddZone(bool group, float degrees = 0.0f) {
    ServerEventTrigger_c* zone = nullptr;
    if (degrees == 0.0f) {
      zone = new ServerEventTrigger_c(BoundingBox_t(D3DXVECTOR4(10, -1, 10, 1), D3DXVECTOR4(14, 3, 14, 1)),
                                      nullptr, Event("hall_enter", 7), Event("hall_leave", 7), group);
    } else {
      const float centre[3] = {12.0f, 0.0f, 12.0f};
      const D3DXMATRIX placement = ServerTriggerPlacement(centre, degrees, 1.0f);
      zone = new ServerEventTrigger_c(BoundingBox_t(D3DXVECTOR4(-2, -1, -2, 1), D3DXVECTOR4(2, 3, 2, 1)),
                                      &placement, Event("hall_enter", 7), Event("hall_leave", 7), group);
    }
    m_pWorld->AddObject(static_cast<ServerObject_c*>(zone));
    return zone;
  }
  std::vector<std::string> Run(ServerTrigger_c* zone) {
    g_Fired.clear();
    zone->RunQueued(0.1);
    return g_Fired;
  }

  ServerWorld_c* m_pWorld = nullptr;
  GameServerHooks_t m_SavedHooks = {};
  std::vector<rpgCharacter_c*> m_Characters;
};

using Fired_t = std::vector<std::string>;

TEST_F(ServerTriggerTest, EachCharacterEntersAndLeavesOnceAndAGroupZoneFiresForTheFirstInAndTheLastOut) {
  for (bool group : {false, true}) {
    SCOPED_TRACE(group ? "group" : "each");
    ServerEventTrigger_c* zone = AddZone(group);
    rpgCharacter_c* ann = AddCharacter("ann", 30, 30);
    rpgCharacter_c* bob = AddCharacter("bob", 30, 30);
    EXPECT_TRUE(Run(zone).empty());
    MoveTo(ann, 12, 12);
    MoveTo(bob, 11, 13);
    const Fired_t entered = Run(zone);
    EXPECT_EQ(entered.size(), group ? 1u : 2u);
    EXPECT_EQ(zone->CountInside(), 2);
    EXPECT_TRUE(Run(zone).empty()) << "still inside";
    MoveTo(ann, 30, 30);
    EXPECT_EQ(Run(zone), group ? Fired_t{} : Fired_t{"hall_leave 7 ann"});
    EXPECT_FALSE(zone->IsInside(ann));
    MoveTo(bob, 30, 30);
    EXPECT_EQ(Run(zone), (Fired_t{"hall_leave 7 bob"}));
    EXPECT_EQ(zone->CountInside(), 0);
    MoveTo(ann, 12, 12);
    EXPECT_EQ(Run(zone), (Fired_t{"hall_enter 7 ann"})) << "in again after leaving";
    m_pWorld->RemoveServerObject(zone);
    EXPECT_EQ(m_pWorld->GetTriggerLinksInUse(), 0) << "the zone's links went with it";
    EXPECT_EQ(ann->m_pTriggerLinks, nullptr);
    for (rpgCharacter_c* character : {ann, bob}) m_pWorld->RemoveServerObject(character);
  }
}

TEST_F(ServerTriggerTest, ACharacterAlreadyFiredDoesNotFireAgainAndATurnedZoneTestsInItsOwnFrame) {
  ServerEventTrigger_c* zone = AddZone(false);
  rpgCharacter_c* ann = AddCharacter("ann", 12, 12);
  zone->m_Fired.Insert(ann->GetNetworkId(), 1);  // as a saved game brings it back
  EXPECT_TRUE(Run(zone).empty());
  EXPECT_TRUE(zone->IsInside(ann)) << "inside all the same";
  MoveTo(ann, 30, 30);
  EXPECT_EQ(Run(zone), (Fired_t{"hall_leave 7 ann"}));
  EXPECT_EQ(zone->m_Fired.Count(), 0);

  // A square of 4 turned by 45 degrees about (12, 12): its corners reach 2.83 along the axes.
  ServerEventTrigger_c* turned = AddZone(false, 45.0f);
  struct Case_t {
    float x, z;
    bool inside;
  };
  for (const Case_t c : {Case_t{14.7f, 12.0f, true}, Case_t{12.0f, 9.3f, true}, Case_t{14.4f, 14.4f, false},
                         Case_t{10.0f, 10.0f, false}, Case_t{12.0f, 12.0f, true}}) {
    SCOPED_TRACE(std::to_string(c.x) + " " + std::to_string(c.z));
    rpgCharacter_c* probe = AddCharacter("probe", c.x, c.z);
    // The character's own width counts: a small one keeps the test to its position.
    probe->m_Box = BoundingBox_t(D3DXVECTOR4(c.x - 0.01f, 0, c.z - 0.01f, 1),
                                 D3DXVECTOR4(c.x + 0.01f, 1.8f, c.z + 0.01f, 1));
    EXPECT_EQ(turned->Overlaps(probe), c.inside);
    m_pWorld->RemoveServerObject(probe);
  }
}

TEST_F(ServerTriggerTest, ACharacterAnEnterEventRemovesIsNotKeptAndAFullPoolKeepsNoMore) {
  auto* zone = new ServerEventTrigger_c(BoundingBox_t(D3DXVECTOR4(10, -1, 10, 1), D3DXVECTOR4(14, 3, 14, 1)),
                                        nullptr, Event("remove_enter"), Event("remove_leave"), false);
  m_pWorld->AddObject(static_cast<ServerObject_c*>(zone));
  AddCharacter("ann", 12, 12);
  AddCharacter("bob", 13, 13);
  g_pRemoveFrom = m_pWorld;
  EXPECT_EQ(Run(zone).size(), 2u);
  EXPECT_EQ(zone->CountInside(), 0) << "both left the world in their events";
  EXPECT_EQ(m_pWorld->GetTriggerLinksInUse(), 0);
  g_pRemoveFrom = nullptr;

  // Every link but one taken: the first character in is kept, the second is not (and is told of
  // again on the next run, once a link is free).
  ServerEventTrigger_c* hall = AddZone(false);
  rpgCharacter_c* cid = AddCharacter("cid", 12, 12);
  rpgCharacter_c* dan = AddCharacter("dan", 12, 13);
  rpgCharacter_c* far = AddCharacter("far", 40, 40);
  std::vector<ServerTriggerLink_t*> taken;
  while (m_pWorld->GetTriggerLinksInUse() < ServerWorld_c::kTriggerLinks - 1)
    taken.push_back(m_pWorld->NewTriggerLink(zone, far));
  EXPECT_EQ(Run(hall).size(), 2u);
  EXPECT_EQ(hall->CountInside(), 1);
  EXPECT_EQ(m_pWorld->NewTriggerLink(hall, far), nullptr) << "none left";
  for (ServerTriggerLink_t* link : taken) m_pWorld->ReturnTriggerLink(link);
  EXPECT_EQ(zone->CountInside(), 0);
  EXPECT_EQ(Run(hall).size(), 0u) << "already fired";
  EXPECT_EQ(hall->CountInside(), 2);
  m_pWorld->RemoveServerObject(cid);
  EXPECT_EQ(hall->CountInside(), 1) << "a character leaves its zones with its world";
  EXPECT_FALSE(hall->IsInside(cid));
  EXPECT_TRUE(hall->IsInside(dan));
}

}  // namespace

namespace {
TEST(ServerRectOverlapArea, TheAreaInsideTheZoneWhateverTheOrderOfItsCorners) {
  struct Case_t {
    const char* m_pszName;
    float m_afRect[4];
    float m_afZone[4];
    float m_fArea;
  };
  const Case_t cases[] = {
      {"wholly inside", {1, 1, 3, 2}, {0, 0, 10, 10}, 2.0f},
      {"wholly outside", {20, 20, 30, 30}, {0, 0, 10, 10}, 0.0f},
      {"half over the edge", {8, 0, 12, 2}, {0, 0, 10, 10}, 4.0f},
      {"the zone's corners reversed", {8, 0, 12, 2}, {10, 10, 0, 0}, 4.0f},
      {"the rectangle's corners reversed", {3, 2, 1, 1}, {0, 0, 10, 10}, 2.0f},
      {"covering the zone", {-5, -5, 15, 15}, {0, 0, 10, 10}, 100.0f},
      {"a zone of no area", {1, 1, 3, 2}, {4, 4, 4, 4}, 0.0f},
  };
  for (const Case_t& c : cases)
    EXPECT_FLOAT_EQ(ServerRectOverlapArea(c.m_afRect, c.m_afZone), c.m_fArea) << c.m_pszName;
}
}  // namespace
