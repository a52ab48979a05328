// ServerClientStateHandlersTest.cpp -- the game server's handlers of the client's presentation
// state, the cheats and the logout over the in-process link: the variables' 32 entries and the
// party members' 8, emptied by the interface state; the cheat modes with their lines; the gifts
// to the selected characters in their order; the logout packet.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetClientStateMessages.h"
#include "net/GameNetLobbyMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/NetPacket.h"
#include "rpg/rpgCharacter.h"
#include "tests/net/GameServerTestSupport.h"

namespace {
// Sends a client's requests to the server one at a time and checks what each leaves behind: the
// state kept for that client, the changed characters, the handler's own lines, the warnings and
// the packets sent back. Every test starts on a running game whose start-up packets and lines have
// been taken away. Warnings are gathered in this one list, because the callback is a plain
// function with no object to write to. Taking lines or packets empties them, so the order of the
// checks matters.
std::vector<std::string> g_Warnings;
// The text is copied into a string, so it does not matter how long the caller's pointer stays
// valid.
void CollectWarning(const char* text) { g_Warnings.push_back(text); }

class ServerClientStateHandlersTest : public GameServerTest {
 protected:
  // The collector is registered before the game starts and the list is not emptied afterwards, so
  // a test that expects no warnings covers the start-up as well.
  void SetUp() override {
    GameServerTest::SetUp();
    g_Warnings.clear();
    g_WarningCallbacks.Add(CollectWarning);
    ASSERT_TRUE(StartGame());
    GenerateMap();
    ToClient();
    TakeLines();
  }
  // The callback list outlives the test, so the collector has to be taken out again; otherwise
  // each further test would add it once more.
  void TearDown() override {
    g_WarningCallbacks.Unregister(CollectWarning);
    GameServerTest::TearDown();
  }
  static rpgCharacter_c* Hero() { return static_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]); }
  // The handlers' own lines since the last call.
  static std::vector<std::string> HandlerLines() {
    // Handler lines are recognised by their leading tab. TakeLines() hands over everything, so
    // lines of other kinds are dropped here and cannot be read afterwards.
    std::vector<std::string> lines;
    for (const std::string& line : TakeLines())
      if (!line.empty() && line[0] == '\t') lines.push_back(line);
    return lines;
  }
  template <typename R>
  void Request(const R& record) {
    // Sending alone changes nothing yet. The step lets the server handle the message, and its
    // length of zero keeps game time from adding effects of its own.
    Send(record);
    Step(0.0);
  }
  static NetMsgClientVariables_t Variable(const std::string& name, float value) {
    NetMsgClientVariables_t variable = {NET_MSG_CLIENT_VARIABLES, value, ""};
    // Copies without a length check, so the name and its closing zero must fit the message's
    // field. The longest one used here has 40 characters, more than the server keeps.
    std::strcpy(variable.m_szName, name.c_str());
    return variable;
  }
};

TEST_F(ServerClientStateHandlersTest, VariablesTakeTheFirstFreeEntryAndTheInterfaceStateEmptiesThem) {
  GameClient_t& client = Game()->GetGameClient();
  // There are 33 names for 32 entries: var0 to var31 fill them in order, and var32 is dropped
  // without replacing an earlier one.
  for (int i = 0; i < 33; ++i) Request(Variable("var" + std::to_string(i), static_cast<float>(i)));
  EXPECT_STREQ(client.m_aVariables[0].m_szName, "var0");
  EXPECT_STREQ(client.m_aVariables[31].m_szName, "var31");
  EXPECT_EQ(client.m_aVariables[31].m_fValue, 31.0f);
  for (const GameClientVariable_t& variable : client.m_aVariables) EXPECT_STRNE(variable.m_szName, "var32");

  // The party members' states: the entry of the id, else the first free one, in one pass.
  NetMsgPlayerUiState_t state = {NET_MSG_PLAYER_UI_STATE, 40, 1, 2, {1, 0, 0, 0, 0, 1}};
  Request(state);
  state.m_iCharacter = 41;
  Request(state);
  // The id 40 is already stored, so this request overwrites entry 0 with the new value 9 and
  // leaves entry 2 free, which its id of -1 shows.
  state.m_iCharacter = 40;
  state.m_iFirst = 9;
  Request(state);
  EXPECT_EQ(client.m_aPlayerUiStates[0].m_iCharacter, 40);
  EXPECT_EQ(client.m_aPlayerUiStates[0].m_aiValues[0], 9);
  EXPECT_EQ(client.m_aPlayerUiStates[0].m_abFlags[5], 1);
  EXPECT_EQ(client.m_aPlayerUiStates[1].m_iCharacter, 41);
  EXPECT_EQ(client.m_aPlayerUiStates[2].m_iCharacter, -1);
  // Eight more ids meet six free entries: 42 to 47 take entries 2 to 7.
  for (int32_t id = 42; id < 50; ++id) {
    state.m_iCharacter = id;
    Request(state);
  }
  EXPECT_EQ(client.m_aPlayerUiStates[7].m_iCharacter, 47);  // 48 and 49 find no entry

  NetMsgClientUiState_t ui = {};
  ui.m_uId = NET_MSG_CLIENT_UI_STATE;
  ui.m_iTrackedQuest = 6;
  ui.m_afCameraTarget[1] = 2.5f;
  ui.m_fCameraFirst = 10.0f;
  ui.m_fCameraBlend = 0.5f;
  ui.m_iPortraitCount = 2;
  ui.m_aiPortraits[0] = 41;
  ui.m_aiPortraits[1] = 40;
  // This one request stores the interface state and also empties both lists filled above, so a
  // client has to send it before its variables and party states, not after them.
  Request(ui);
  EXPECT_EQ(client.m_UiState.m_iTrackedQuest, 6);
  EXPECT_EQ(client.m_UiState.m_afCameraTarget[1], 2.5f);
  EXPECT_EQ(client.m_UiState.m_afCameraView[0], 10.0f);
  EXPECT_EQ(client.m_UiState.m_fCameraBlend, 0.5f);
  EXPECT_EQ(client.m_aiUiIds[0], 41);
  EXPECT_EQ(client.m_aiUiIds[1], 40);
  // The count was 2, so the places behind the second portrait are marked empty with -1.
  EXPECT_EQ(client.m_aiUiIds[2], -1);
  // An empty name marks a free variable entry, as an id of -1 does for a party member's state.
  for (const GameClientVariable_t& variable : client.m_aVariables) EXPECT_EQ(variable.m_szName[0], '\0');
  for (const GameClientPlayerUiState_t& each : client.m_aPlayerUiStates) EXPECT_EQ(each.m_iCharacter, -1);
  // A name keeps its first 31 characters.
  Request(Variable(std::string(40, 'n'), 1.0f));
  // The name is back in entry 0, because the interface state has just freed it.
  EXPECT_EQ(std::string(client.m_aVariables[0].m_szName), std::string(31, 'n'));

  NetMsgCameraInfo_t camera = {NET_MSG_CAMERA_INFO, 16, {}, 250.0f};
  for (int i = 0; i < 16; ++i) camera.m_afValues[i] = static_cast<float>(i);
  Request(camera);
  EXPECT_EQ(client.m_afCamera[15], 15.0f);
  EXPECT_EQ(client.m_fFarDistance, 250.0f);
}

TEST_F(ServerClientStateHandlersTest, ACameraThatIsNoNumberOrLooksOffTheMapIsRefused) {
  GameClient_t& client = Game()->GetGameClient();
  NetMsgCameraInfo_t good = {NET_MSG_CAMERA_INFO, 16, {}, 250.0f};
  // Every fifth value is 1, that is 0, 5, 10 and 15, which gives the 4 by 4 identity matrix.
  for (int i = 0; i < 16; ++i) good.m_afValues[i] = i % 5 == 0 ? 1.0f : 0.0f;
  Request(good);
  // NaN and the infinities are refused wherever they stand. The view distances -1 and 1.0e30 are
  // ordinary finite numbers, so testing for finite values is not enough: the distance also has a
  // range.
  struct Case_t {
    int32_t m_iValue;  // the matrix value changed; -1 the view distance
    float m_fValue;
  } const cases[] = {
      {0, NAN}, {7, INFINITY}, {15, -INFINITY}, {-1, NAN}, {-1, INFINITY}, {-1, -1.0f}, {-1, 1.0e30f},
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(std::to_string(c.m_iValue) + " = " + std::to_string(c.m_fValue));
    // Each case starts from the accepted camera and spoils a single value, so a refusal can be
    // traced to that value.
    NetMsgCameraInfo_t camera = good;
    (c.m_iValue < 0 ? camera.m_fLast : camera.m_afValues[c.m_iValue]) = c.m_fValue;
    Request(camera);
    const std::vector<std::string> lines = HandlerLines();
    // Exactly one line per refusal. The accepted camera must not have logged anything either,
    // since its line would be counted in the first case.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("\tcamera refused", 0), 0u) << lines[0];
    // The whole matrix is compared byte by byte with the accepted one, so a refused message may
    // not leave even part of its values behind.
    EXPECT_EQ(std::memcmp(client.m_afCamera, good.m_afValues, sizeof(good.m_afValues)), 0);
    EXPECT_EQ(client.m_fFarDistance, 250.0f);
  }
}

TEST_F(ServerClientStateHandlersTest, CheatModesSwitchWithTheirLinesAndAMissingCharacterIsRefused) {
  rpgCharacter_c* hero = Hero();
  // The three switches follow the character's id in the order of the lines: god mode, unlimited
  // chi, immortality. The middle one is 0 here, so it gets no line and stays as it was.
  Request(NetMsgCheat_t{NET_MSG_CHEAT_ON, 0, 1, 0, 1});
  EXPECT_EQ(HandlerLines(), (std::vector<std::string>{"\tGod mode: on", "\tImmortality: on"}));
  EXPECT_EQ(hero->m_bImmortal, 1);
  EXPECT_EQ(hero->m_bInfiniteMana, 0);
  EXPECT_EQ(hero->m_bCannotDie, 1);
  // Unlimited chi was never on, yet it gets its line: a line follows from the switch being named
  // in the message, not from a change of state.
  Request(NetMsgCheat_t{NET_MSG_CHEAT_OFF, 0, 1, 1, 1});
  EXPECT_EQ(HandlerLines(),
            (std::vector<std::string>{"\tGod mode: off", "\tUnlimited chi: off", "\tImmortality: off"}));
  EXPECT_EQ(hero->m_bImmortal + hero->m_bInfiniteMana + hero->m_bCannotDie, 0);

  // A character the sender does not simulate is not switched.
  auto* stranger = new rpgCharacter_c(0xFFFFFFFFu, "guard");
  stranger->SetWorld(0);
  // From here the game holds the character, and the id it returns is the one the refusal line must
  // show.
  const std::string strangerId = std::to_string(Game()->KeepCharacter(stranger));
  // The sender is client 0. An owner of -1 means that nobody simulates the character, 1 that
  // another client does, and both are refused alike.
  for (const int32_t owner : {-1, 1}) {
    stranger->SetOwner(owner);
    for (const uint32_t id : {NET_MSG_CHEAT_ON, NET_MSG_CHEAT_OFF}) {
      Request(NetMsgCheat_t{id, static_cast<int32_t>(stranger->GetNetworkId()), 1, 1, 1});
      EXPECT_EQ(HandlerLines(),
                std::vector<std::string>{"\tclient 0 wants to cheat for not owned character " + strangerId});
    }
    stranger->m_bImmortal = 0;
  }
  EXPECT_EQ(stranger->m_bInfiniteMana + stranger->m_bCannotDie, 0);
  EXPECT_TRUE(g_Warnings.empty());

  // No character has this id. Both messages log the same line, but switching off also raises a
  // warning, so the list is checked between the two.
  Request(NetMsgCheat_t{NET_MSG_CHEAT_ON, 999, 1, 1, 1});
  EXPECT_EQ(HandlerLines(), std::vector<std::string>{"\tunknown character id"});
  EXPECT_TRUE(g_Warnings.empty());
  Request(NetMsgCheat_t{NET_MSG_CHEAT_OFF, 999, 1, 1, 1});
  EXPECT_EQ(HandlerLines(), std::vector<std::string>{"\tunknown character id"});
  EXPECT_EQ(g_Warnings, std::vector<std::string>{"NET_MSG_CHEAT_OFF rejected!!!"});
  EXPECT_EQ(hero->m_bImmortal, 0);
}

TEST_F(ServerClientStateHandlersTest, GiftsGoToSelectedCharactersInTheirOrder) {
  rpgCharacter_c* hero = Hero();
  rpgLevelTable_t table;
  // Row i asks for 1000 * i experience, so different levels have different costs.
  for (int i = 0; i < kRpgLevelTableRows; ++i) table.m_aiExperience[i] = 1000 * i;
  hero->m_pLevelTable = &table;
  hero->m_bHasSpellBook = 1;
  hero->m_iStatStrategy = 1;
  NetMsgCheatGive_t give = {NET_MSG_CHEAT_GIVE, 999, 5, 2, 3, 0, 4, 150, "sword,shield", 1};

  // Not selected: nothing.
  hero->m_uSelection = 0;
  // Without the selection mark the whole gift passes the hero by: no recompute and no message.
  Request(give);
  EXPECT_EQ(hero->m_iRecalculations, 0);
  EXPECT_TRUE(MessageIds(ToClient()).empty());

  hero->m_uSelection = NET_SELECTION_SELECTED;
  Request(give);
  // Five free points, four of them spent on the first stat; level 1 + 2; then the experience the
  // next level takes, which buys it: level 4 with its stat, skill and spell point.
  EXPECT_EQ(hero->m_iStatPoints, 2);
  EXPECT_EQ(hero->m_afAddedStats[rpgCharacter_c::AddedStatSlot(RPG_STAT_STR)], 4.0f);
  EXPECT_EQ(hero->m_fLevel, 4.0f);
  // The experience given is used up by the level it buys, so none remains.
  EXPECT_EQ(hero->m_iExperience, 0);
  // The book ends with 3 + 1, 0 + 1 and 4 points: the gift's own numbers, and one each for skill
  // and spell from the new level.
  EXPECT_EQ(hero->m_SpellBook.m_aiPoints[0], 4);
  EXPECT_EQ(hero->m_SpellBook.m_aiPoints[1], 1);
  EXPECT_EQ(hero->m_SpellBook.m_aiPoints[2], 4);
  EXPECT_EQ(hero->m_SpellBook.m_iLearnableUpdates, 1);
  EXPECT_STREQ(hero->m_szLastItemText.Get(), "sword,shield");
  EXPECT_EQ(hero->m_iRecalculations, 3) << "the strategy's spending, the gift's, then its replicate's";
  // The experience's text box, then the two point counts of the kinds given, in order (the gift's
  // display refresh and its body-part variations aside).
  std::vector<Bytes> packets = ToClient();
  // The size is tested first, so the two bytes read after it exist. These packets are taken out
  // because the list below is compared as a whole.
  std::erase_if(packets, [](const Bytes& packet) {
    return packet.size() >= 2 && packet[0] == kGameNetMessageTag && packet[1] == NET_MSG_CHARACTER_VARIATIONS;
  });
  // Three kinds of points could be given, but the second is zero and gets no message, so two
  // counts are sent.
  EXPECT_EQ(MessageIds(packets),
            (std::vector<int>{NET_MSG_SHOW_TEXTBOX, NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS,
                              NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS}));
  NetMsgSpellbookPoints_t points;
  ASSERT_TRUE(Unpack(packets, NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS, &points));
  EXPECT_EQ(points.m_iCharacter, 0);
  // The count is 3 although the book ends at 4: it was sent before the new level added its point.
  EXPECT_EQ(points.m_iCount, 3);
  EXPECT_EQ(points.m_iKind, 0);

  // The next level reads the table only within its rows; without a spell book no points.
  hero->m_bHasSpellBook = 0;
  hero->m_fLevel = 100.0f;
  // Remembered before the request, so that the check shows nothing was added at a level the table
  // has no row for.
  const int32_t experience = hero->m_iExperience;
  NetMsgCheatGive_t next = {NET_MSG_CHEAT_GIVE, 0, 0, 0, 3, 3, 3, 0, "", 1};
  Request(next);
  EXPECT_EQ(hero->m_iExperience, experience);
  EXPECT_EQ(hero->m_SpellBook.m_aiPoints[0], 4);
  // One recompute more than before: the gift is still handled for a selected hero, even when none
  // of its parts can be given.
  EXPECT_EQ(hero->m_iRecalculations, 4);
  EXPECT_TRUE(MessageIds(ToClient()).empty());
}

TEST_F(ServerClientStateHandlersTest, GiftsStopAtTheLargestCountInsteadOfOverflowing) {
  rpgCharacter_c* hero = Hero();
  hero->m_uSelection = NET_SELECTION_SELECTED;
  hero->m_bHasSpellBook = 1;
  // Without a strategy the given points stay unspent, so the count itself shows where it stops.
  hero->m_iStatStrategy = 0;
  hero->m_iStatPoints = INT32_MAX - 1;
  // The points are reached by kind, and the kinds 0, 2 and 12 are not positions in the array. Each
  // starts two below the largest count, so gifts of 7, 8 and 9 would all overflow.
  for (const int32_t kind : {0, 2, 12}) *hero->m_SpellBook.FindPoints(kind) = INT32_MAX - 2;
  const NetMsgCheatGive_t give = {NET_MSG_CHEAT_GIVE, 0, 5, 0, 7, 8, 9, 0, "", 0};
  // Compared as a difference, because the game's start may already have refreshed the marks.
  const int32_t refreshes = hero->m_iLearnableRefreshes;
  Request(give);
  EXPECT_EQ(hero->m_iLearnableRefreshes, refreshes + 1) << "given points refresh the marks they open";
  // INT32_MAX - 1 + 5 does not fit, so the count stops at the limit instead of turning negative.
  EXPECT_EQ(hero->m_iStatPoints, INT32_MAX);
  for (const int32_t kind : {0, 2, 12}) EXPECT_EQ(*hero->m_SpellBook.FindPoints(kind), INT32_MAX) << kind;
  // The same gift again, now with the count already full: it must stay where it is.
  Request(give);
  EXPECT_EQ(hero->m_iStatPoints, INT32_MAX);
  // With a strategy the points are spent four at a time, and however many there are the spending
  // ends.
  hero->m_iStatStrategy = 1;
  hero->m_iStatPoints = 0;
  // Cleared so that the sum below holds nothing but this gift's spending.
  for (float& added : hero->m_afAddedStats) added = 0.0f;
  const NetMsgCheatGive_t most = {NET_MSG_CHEAT_GIVE, 0, INT32_MAX, 0, 0, 0, 0, 0, "", 0};
  // Adding 4 at a time cannot simply go on in a float: from 67108864 upwards neighbouring values
  // lie 8 apart and a further 4 is lost. The spending must therefore end by the number of points
  // and not by the stat reaching a value.
  Request(most);
  // INT32_MAX is 4 * 536870911 + 3, so three points are too few for another round and remain.
  EXPECT_EQ(hero->m_iStatPoints, 3);
  double spent = 0.0;
  for (const float added : hero->m_afAddedStats) spent += added;
  // The division is done in integers and drops those 3 points, which leaves 2147483644. The
  // tolerance is needed because floats of this size lie up to 128 apart and cannot hold every sum
  // exactly.
  EXPECT_NEAR(spent, 4.0 * (INT32_MAX / 4), 1000.0);
}

TEST_F(ServerClientStateHandlersTest, ALogoutMarksTheClientLeavingAndSendsTheLogoutPacket) {
  Request(NetMsgEmpty_t{NET_MSG_LOGOUT});
  // Equality, not a test of one bit: no other flag may be set along with it.
  EXPECT_EQ(Game()->GetGameClient().m_iFlags, GAME_CLIENT_LEAVING);
  const std::vector<Bytes> packets = ToClient();
  ASSERT_FALSE(packets.empty());
  // The first packet is compared whole, so it has exactly these two bytes. Others may follow it.
  EXPECT_EQ(packets[0], (Bytes{NET_PACKET_LOGOUT, 1}));
}
}  // namespace

namespace {
TEST_F(ServerClientStateHandlersTest, APortraitCountOutsideTheEightPlacesNeverCrossesTheWire) {
  GameClient_t& client = Game()->GetGameClient();
  NetMsgClientUiState_t ui = {};
  ui.m_uId = NET_MSG_CLIENT_UI_STATE;
  ui.m_iTrackedQuest = 6;
  ui.m_iPortraitCount = kNetMsgPortraits;
  // The places hold 40 to 47, all different, so the last one shows that the full array arrived in
  // order.
  for (int32_t i = 0; i < kNetMsgPortraits; ++i) ui.m_aiPortraits[i] = 40 + i;
  // The counted array of the message holds at most the eight places: a longer or negative count
  // is neither packed nor read.
  for (const int32_t count : {kNetMsgPortraits + 1, -1, 1 << 30}) {
    SCOPED_TRACE(count);
    NetMsgClientUiState_t bad = ui;
    bad.m_iPortraitCount = count;
    // The buffer has the full packet size, so a failure to pack comes from the count and not from
    // a lack of room.
    Bytes data(kNetMaxPacketSize);
    GameNetBuffer_t buffer = GameNetWriteBuffer(NET_LOG_CLIENT, data.data(), kNetMaxPacketSize);
    // Packing is called directly, because a message that cannot be packed would never reach the
    // server's handler through Request().
    EXPECT_FALSE(GameNetPackMessage(&bad, &buffer));
  }
  // All eight places are taken.
  Request(ui);
  EXPECT_EQ(client.m_UiState.m_iTrackedQuest, 6);
  // Place 7 holds 40 + 7 = 47: a count equal to the limit is still accepted, and only one above it
  // is too long.
  EXPECT_EQ(client.m_aiUiIds[7], 47);
}
}  // namespace
