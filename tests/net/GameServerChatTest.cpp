// GameServerChatTest.cpp -- the chat registry: joining and leaving, delivery to lobby members and
// member servers, the excepted sender, member names and the order of recent use.
#include <string>

#include "net/GameServerChat.h"
#include "tests/net/ServerTestSupport.h"

namespace {
// Gives every test a fresh chat registry behind the global pointer. The two helpers turn the
// registry's name lists into string vectors, so a test compares content and order in one step.
class GameServerChatTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // Comes after the base set-up and before a test adds its servers, since adding a server
    // already makes a channel in this registry.
    g_pGameServerChat = new GameServerChat_c;
  }
  void TearDown() override {
    ServerTest::TearDown();  // the servers remove their channels while the registry exists
    delete g_pGameServerChat;
    g_pGameServerChat = nullptr;
  }
  // Lists the lobby's channels, most recently used first. Channels that belong to a server are
  // left out: a later test gets only "b" while the channel of "alpha" still exists.
  static std::vector<std::string> Names() {
    ChatNameList_t list;
    ChannelNames(&list);
    std::vector<std::string> names;
    for (const String256_c& name : list) names.emplace_back(name.Get());
    return names;
  }
  static std::vector<std::string> Members(const char* channel) {
    ChatNameList_t list;
    MemberNames(&list, channel);
    std::vector<std::string> names;
    for (const String256_c& name : list) names.emplace_back(name.Get());
    return names;
  }
};
}  // namespace

TEST_F(GameServerChatTest, LobbyChannelsLiveFromTheFirstJoinToTheLastPart) {
  JoinChannel(3, "tavern", -1);
  // Repeats the first join under another negative id, so the member count below stays 1.
  JoinChannel(3, "tavern", -7);   // any negative server id is the lobby
  JoinChannel(-1, "tavern", -1);  // no negative slot
  ServerChatChannel_c* tavern = g_pGameServerChat->FindByName("tavern");
  ASSERT_NE(tavern, nullptr);
  EXPECT_EQ(tavern->GetMembers().Count(), 1);
  // The same slot on server 0 is a different member. With slot 4 the channel has three, and the
  // first part removes only the lobby's slot 3.
  JoinChannel(3, "tavern", 0);
  JoinChannel(4, "tavern", -1);
  PartChannel(-1, 3, "tavern");
  ASSERT_EQ(tavern->GetMembers().Count(), 2);
  EXPECT_EQ(tavern->GetMembers()[0], (ChatMember_t{0, 3}));  // removal keeps the order
  EXPECT_EQ(tavern->GetMembers()[1], (ChatMember_t{-1, 4}));
  PartChannel(0, 3, "tavern");
  PartChannel(-1, 4, "tavern");
  // The last member has left and the channel is gone, so the tavern pointer must not be used from
  // here on.
  EXPECT_EQ(g_pGameServerChat->FindByName("tavern"), nullptr);
}

TEST_F(GameServerChatTest, AServerChannelReachesLobbyMembersAndOtherServersNotItsOwnClients) {
  AddServer("singleplayerserver", -1, "lobbyist");
  TestServer_c* alpha = AddServer("alpha", 0, "own");
  AddServer("beta", 1, "far");
  CreateServerChannel(0);
  JoinChannel(0, "alpha", -1);
  JoinChannel(0, "alpha", 1);
  // All three clients sit in slot 0; only the server id tells them apart.
  JoinChannel(0, "alpha", 0);  // its own server's clients are never listed
  ASSERT_EQ(g_pGameServerChat->FindByName("alpha")->GetMembers().Count(), 2);
  // Every server sends on the link's one connection: the packets arrive in member order.
  SayInServerChannel(0, "hi", 2);
  // The lobby member's packet comes first and carries the channel name, beta's follows. ToClient
  // hands over only what arrived since its previous call, so each later check sees just its own
  // line.
  EXPECT_EQ(ToClient(), (std::vector<Bytes>{Chat(10, "alpha", "hi"), Chat(10, "", "hi")}));

  SayInNamedChannel(1, 0, "alpha", "yo", 2);  // beta's member is the sender
  EXPECT_EQ(ToClient(), (std::vector<Bytes>{Chat(10, "alpha", "yo")}));
  SayInNamedChannel(-1, 0, "alpha", "yo", 2);
  EXPECT_EQ(ToClient(), (std::vector<Bytes>{Chat(10, "", "yo")}));
  SayInNamedChannel(-1, 0, "nowhere", "yo", 2);
  EXPECT_TRUE(ToClient().empty());

  // The server's own client is named first although it is not in the member list; the joined
  // members follow in joining order.
  EXPECT_EQ(Members("alpha"), (std::vector<std::string>{"own", "lobbyist", "far"}));
  // Setting the state directly skips the logout, so the memberships stay and only the name of the
  // client that is no longer logged in drops out.
  alpha->m_Client.m_iState = SERVER_CLIENT_LOGGING_IN;
  EXPECT_EQ(Members("alpha"), (std::vector<std::string>{"lobbyist", "far"}));
}

TEST_F(GameServerChatTest, ALobbyChannelNamedLikeTheLobbyGoesOutWithoutAName) {
  AddServer("singleplayerserver", -1, "lobbyist");
  JoinChannel(0, "singleplayerserver", -1);
  // The sender, slot 0 on server 2, is not a member, so nobody is excepted and the lobby member
  // gets the line.
  SayInNamedChannel(2, 0, "singleplayerserver", "hey", 3);
  EXPECT_EQ(ToClient(), (std::vector<Bytes>{Chat(10, "", "hey")}));
}

TEST_F(GameServerChatTest, UseMovesAChannelToTheHead) {
  for (const char* name : {"a", "b", "c"}) JoinChannel(1, name, -1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"c", "b", "a"}));
  // The only member is the sender, so the channel moves to the head even when nobody else is there
  // to receive the line.
  SayInNamedChannel(-1, 1, "a", "x", 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "c", "b"}));
  SayInNamedChannel(-1, 1, "b", "x", 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(GameServerChatTest, LeavingEverythingDeletesEveryChannelLeftEmptyInOneWalk) {
  AddServer("alpha", 0);
  CreateServerChannel(0);
  JoinChannel(5, "a", -1);
  JoinChannel(5, "b", -1);
  JoinChannel(6, "b", -1);
  JoinChannel(5, "c", -1);
  JoinChannel(5, "alpha", -1);
  // Slot 5 is the only member of "a" and "c", so both go during the walk; "b" survives through
  // slot 6.
  LeaveAllChannels(-1, 5);
  EXPECT_EQ(Names(), (std::vector<std::string>{"b"}));
  ASSERT_NE(g_pGameServerChat->FindByServerId(0), nullptr);  // a server channel stays, empty
  EXPECT_EQ(g_pGameServerChat->FindByServerId(0)->GetMembers().Count(), 0);
  // Removes the lobby's channels even when they have members: slot 6 is still in "b".
  RemoveServerChannels(-1);
  EXPECT_TRUE(Names().empty());
  RemoveServerChannels(0);
  EXPECT_EQ(g_pGameServerChat->GetHead(), nullptr);
}

TEST_F(GameServerChatTest, AServerMakesItsChannelAndALoggedInClientLeavesAllOnLogout) {
  TestServer_c* alpha = AddServer("alpha", 0, "hero");
  // CreateServerChannel is not called in this test, so the channel comes from adding the server.
  ASSERT_NE(g_pGameServerChat->FindByServerId(0), nullptr);
  JoinChannel(0, "solo", 0);
  alpha->LogoutClient(0);
  EXPECT_TRUE(Names().empty());
  EXPECT_TRUE(Logged("[hero] was logged out from [alpha]"));
}
