// ServerScriptHandlersTest.cpp -- the game server's handlers of script events, dialogues and
// filling dialogues over the in-process link, with the game's server scripts: an event's
// arguments by type with the current player and world, its refusals, the ends and decisions of
// dialogues (a decision only ever a global function) and the filling dialogue sent to the world.
#include <cstring>
#include <string>
#include <vector>

#include "core/CallbackLists.h"
#include "core/LuaFuncArgs.h"
#include "core/LuaMetaTable.h"
#include "core/LuaStateMachine.h"
#include "core/TriggerSet.h"
#include "net/GameNetScriptMessages.h"
#include "rpg/rpgCharacter.h"
#include "scripting/ServerScriptSystem.h"
#include "tests/net/GameServerTestSupport.h"
#include "tests/net/ScriptEventRecord.h"

namespace {
// Drives the server's handlers of script events and dialogue messages by sending client records
// and checking what reaches the scripts and the client. The fixture starts a game, puts Tell in
// place as the event teller and draws off the start-up traffic. Each test then sends a record
// through Request, which also runs a frame, and reads the result from g_Told, the packets to the
// client, the log or a Lua global. The lists are file globals because the teller and the warning
// callback are plain functions, so a test must clear g_Told before the request it measures.
std::vector<std::string> g_Told;
std::vector<std::string> g_Warnings;
ServerScriptSystem_c* g_pScripts = nullptr;

// Tries each element against the typed classes in turn. Null arguments give an empty text, and a
// character element holding null gives "nobody".
std::string Describe(const LuaFuncArgs_c* arguments) {
  std::string text;
  for (int i = 0; arguments && i < arguments->GetCount(); ++i) {
    Element_t* element = arguments->GetElement(i);
    if (auto* character = dynamic_cast<ElementTyped_t<rpgCharacter_c*>*>(element))
      text +=
          character->m_Value ? "character " + std::to_string(character->m_Value->GetNetworkId()) : "nobody";
    else if (auto* number = dynamic_cast<ElementTyped_t<float>*>(element))
      text += "float " + std::to_string(number->m_Value);
    else if (auto* flag = dynamic_cast<ElementTyped_t<bool>*>(element))
      text += flag->m_Value ? "true" : "false";
    else if (auto* integer = dynamic_cast<ElementTyped_t<int>*>(element))
      text += "int " + std::to_string(integer->m_Value);
    // The separator follows the last argument too, so expected texts end in a comma and a space.
    text += ", ";
  }
  return text;
}

// What the scripts were told of each event: its name, the current player and world, and the
// arguments.
bool Tell(ServerScriptSystem_c* scripts, const char* name, const LuaFuncArgs_c* arguments, int32_t) {
  // The player and world are read during the call, since they are the scripts' current ones for
  // this event.
  g_Told.push_back(std::string(name) + " player " + std::to_string(scripts->GetCurrentPlayer()) + " world " +
                   std::to_string(scripts->GetCurrentWorld()) + ": " + Describe(arguments));
  return true;
}

void CollectWarning(const char* text) { g_Warnings.push_back(text); }

class ServerScriptHandlersTest : public GameServerTest {
 protected:
  void SetUp() override {
    GameServerTest::SetUp();
    g_Told.clear();
    g_Warnings.clear();
    // Registered before the game starts, so a warning raised while starting also lands in
    // g_Warnings and would break a test that compares the whole list.
    g_WarningCallbacks.Add(CollectWarning);
    ASSERT_TRUE(StartGame());
    // The game's own server scripts, told of events through the test's teller.
    g_pScripts = dynamic_cast<ServerScriptSystem_c*>(Game()->m_pScripts);
    ASSERT_NE(g_pScripts, nullptr);
    // The teller needs the scripts of the started game, and it is set before the map is generated,
    // so events told during generation may already be in g_Told.
    g_pScripts->SetEventTeller(Tell);
    GenerateMap();
    ToClient();
    TakeLines();
  }
  void TearDown() override {
    g_WarningCallbacks.Unregister(CollectWarning);
    g_pScripts = nullptr;
    GameServerTest::TearDown();
  }
  static rpgCharacter_c* Hero() { return static_cast<rpgCharacter_c*>(Game()->GetGameClient().m_Party[0]); }
  // A character of the game on world 0 that no client simulates.
  static rpgCharacter_c* Stranger() {
    // The test never deletes this character; it is handed to the game by KeepCharacter below.
    auto* character = new rpgCharacter_c(0xFFFFFFFFu, "guard");
    character->SetWorld(0);
    Game()->KeepCharacter(character);
    return character;
  }
  bool RunScript(const std::string& script) {
    LuaStateMachine_c* machine = g_pScripts->GetStateMachine();
    // A chunk that fails to load is not run. The leading "=" makes Lua use the rest of the name as
    // it stands in its messages.
    return machine->LoadBuffer(script.data(), script.size(), "=test") && machine->Run();
  }
  // The result of GetInt is ignored: a global it does not fill reads as the missing value, -1000,
  // which is how a test shows that a script did not set one.
  int Global(const char* name, int missing = -1000) {
    int value = missing;
    g_pScripts->GetStateMachine()->GetGlobals()->GetInt(name, &value);
    return value;
  }
  template <typename R>
  void Request(const R& record) {
    // Sending alone only queues the record on the link; the frame of no length lets the server
    // handle it without game time passing.
    Send(record);
    Step(0.0);
  }
};

TEST_F(ServerScriptHandlersTest, AnEventsArgumentsFollowTheirTypesAndAPartyCharacterNamesThePlayer) {
  const uint32_t guard = Stranger()->GetNetworkId();
  struct Case_t {
    const char* m_pName;
    NetMsgScriptEvent_t m_Event;
    std::string m_Told;
  };
  // The type codes are 0 for a character, 1 for the bits of a float, 2 for a flag and 3 for an
  // integer. The bits 0x3FC00000 are 1.5, any value but 0 is a true flag (here 7), and 0xFFFFFFFE
  // is read as signed, -2. The party character comes second in its event, yet the player is
  // already 0 when the event is told.
  const Case_t cases[] = {
      {"every type", MakeScriptEvent("ev", {{0, guard}, {1, 0x3FC00000u}, {2, 7}, {2, 0}, {3, 0xFFFFFFFEu}}),
       "ev player -1 world 0: character " + std::to_string(guard) +
           ", float 1.500000, true, false, int -2, "},
      {"a party member", MakeScriptEvent("ev", {{3, 1}, {0, 0}}),
       "ev player 0 world 0: int 1, character 0, "},
      {"a missing character", MakeScriptEvent("ev", {{0, 999}}), "ev player -1 world 0: nobody, "},
      {"no arguments", MakeScriptEvent("ev", {}), "ev player -1 world 0: "},
  };
  for (const Case_t& each : cases) {
    SCOPED_TRACE(each.m_pName);
    g_Told.clear();
    Request(each.m_Event);
    EXPECT_EQ(g_Told, std::vector<std::string>{each.m_Told});
  }
  // The warnings gather over all the cases, so this one entry also shows that the other three
  // raised none. The event with the missing character is still told, with a null argument.
  EXPECT_EQ(g_Warnings, std::vector<std::string>{"NET_MSG_EVENT ev: no character 999"});
}

TEST_F(ServerScriptHandlersTest, AnEventIsRefusedWholeForUnequalCountsAnUnknownTypeOrASenderOutOfGame) {
  NetMsgScriptEvent_t unequal = MakeScriptEvent("ev", {{3, 1}, {3, 2}, {3, 3}});
  // Three types now stand against two values.
  unequal.m_iValueCount = 2;
  // The first argument is valid and the second is not, so an empty g_Told shows that nothing is
  // told in part. The refusal counts arguments from 0, hence "no1".
  const NetMsgScriptEvent_t unknown = MakeScriptEvent("ev", {{3, 1}, {4, 2}});
  struct Case_t {
    NetMsgScriptEvent_t m_Event;
    int32_t m_iFlags;
    std::string m_Line;
  };
  // The malformed events come from a playing and a paused client, so their form is what refuses
  // them. The last event is well formed, and only the generating state can refuse it.
  const Case_t cases[] = {
      {unequal, GAME_CLIENT_PLAYING, "\tIncorrect event msg"},
      {unknown, GAME_CLIENT_PAUSED, "\tInvalid argument no1 type 4"},
      {MakeScriptEvent("ev", {}), GAME_CLIENT_GENERATING, "\tinvalid client id"},
  };
  for (const Case_t& each : cases) {
    SCOPED_TRACE(each.m_Line);
    Game()->GetGameClient().m_iFlags = each.m_iFlags;
    g_Told.clear();
    Request(each.m_Event);
    EXPECT_TRUE(Logged(each.m_Line));
    EXPECT_TRUE(g_Told.empty());
  }
}

TEST_F(ServerScriptHandlersTest, AFinishedDialogueSetsItsTriggerAndFiresItsEndEventCutTo31) {
  // The server's scripts make the set "dialogs" with their other trigger sets.
  ASSERT_NE(g_pScripts->GetTriggerManager()->FindSet("dialogs"), nullptr);
  ASSERT_TRUE(RunScript("function smith_end(value) ended = value end"));
  const uint32_t guard = Stranger()->GetNetworkId();
  struct Case_t {
    int32_t m_iCharacter;
    int32_t m_iAlternative;
    const char* m_pDialog;
    std::vector<std::string> m_Told;
  };
  // The event's name is the dialogue's name with "_end" added, cut to 31 characters: 40 letters
  // leave 31 letters and no ending, while 29 letters leave room for "_e". The cases keep pointers
  // into these strings, so they must outlive the table.
  const std::string longName(40, 'd'), shortName(29, 'd');
  // The first number is the character and the second the alternative used when there is no such
  // character. With neither found, no event is told.
  const Case_t cases[] = {
      {0, 999, "smith", {"smith_end player 0 world 0: int 7, "}},
      {-1, static_cast<int32_t>(guard), "smith", {"smith_end player -1 world 0: int 7, "}},
      {-1, 999, "smith", {}},
      {0, -1, longName.c_str(), {std::string(31, 'd') + " player 0 world 0: int 7, "}},
      {0, -1, shortName.c_str(), {shortName + "_e player 0 world 0: int 7, "}},
  };
  for (const Case_t& each : cases) {
    SCOPED_TRACE(each.m_pDialog);
    g_Told.clear();
    NetMsgDialogFinished_t finished = {NET_MSG_DIALOG_FINISHED, each.m_iCharacter, each.m_iAlternative, "",
                                       7};
    std::strcpy(finished.m_szDialog, each.m_pDialog);
    Request(finished);
    EXPECT_EQ(g_Told, each.m_Told);
  }
  int value = 0;
  // The trigger is filed under the dialogue's own name, without the ending of the event.
  EXPECT_TRUE(g_pScripts->GetTriggerManager()->GetValue("dialogs", "smith", &value));
  EXPECT_EQ(value, 7);
  // Tell only records, so this global shows that the Lua handler itself ran as well.
  EXPECT_EQ(Global("ended"), 7);
}

TEST_F(ServerScriptHandlersTest, ADecisionIsTheGlobalFunctionsBooleanSentToTheOwner) {
  ASSERT_TRUE(
      RunScript("function yes(flag) return not flag end\n"
                "function no(flag) return flag end\n"
                "function number() return 1 end\n"
                "function broken() error('no ore') end\n"));
  struct Case_t {
    const char* m_pFunction;
    int32_t m_iDecision;
  };
  // The function yes negates its argument and no returns it unchanged, so answers of 1 and 0 show
  // that false is passed in. A result that is not a boolean, an error or a name that is no global
  // function gives -1, and the client is still answered.
  const Case_t cases[] = {{"yes", 1},      {"no", 0},           {"number", -1}, {"broken", -1},
                          {"missing", -1}, {"touched = 1", -1}, {"", -1}};
  for (const Case_t& each : cases) {
    SCOPED_TRACE(each.m_pFunction);
    // The -1 is the place of the character's id, which the loop at the end fills with 999 and the
    // guard's id; with -1 the sender gets the answer.
    NetMsgDialogDecision_t decision = {NET_MSG_DIALOG_DECISION, 5, "", -1, 0};
    std::strcpy(decision.m_szFunction, each.m_pFunction);
    Request(decision);
    NetMsgDialogDecision_t answer;
    ASSERT_TRUE(Unpack(ToClient(), NET_MSG_DIALOG_DECISION, &answer));
    EXPECT_EQ(answer.m_iDecision, each.m_iDecision);
    EXPECT_STREQ(answer.m_szFunction, each.m_pFunction);
  }
  // The text is never run as code; the stack is as it was.
  EXPECT_EQ(Global("touched"), -1000);
  // The broken and missing functions were among the calls, so failed calls must also leave nothing
  // on the Lua stack.
  EXPECT_EQ(g_pScripts->GetStateMachine()->GetTop(), 0);
  // Nobody to decide for, or a character no client owns: no answer.
  const uint32_t guard = Stranger()->GetNetworkId();
  for (int32_t id : {999, static_cast<int32_t>(guard)}) {
    NetMsgDialogDecision_t decision = {NET_MSG_DIALOG_DECISION, 5, "yes", id, -1};
    Request(decision);
    EXPECT_TRUE(MessageIds(ToClient()).empty());
  }
}

TEST_F(ServerScriptHandlersTest, AFillingDialogueRequestGoesToTheSpeakersWorld) {
  // The listener first (-1: to nobody), the speaker second: the speaker must exist.
  for (int32_t listener : {4, -1}) {
    const NetMsgFillingDialog_t request = {NET_MSG_PLAY_FILLINGDIALOG_REQUEST, listener, 0, 12, 1};
    Request(request);
    NetMsgFillingDialog_t play;
    // The answer carries a different message id from the request, with the four fields unchanged.
    ASSERT_TRUE(Unpack(ToClient(), NET_MSG_PLAY_FILLINGDIALOG, &play)) << listener;
    EXPECT_EQ(play.m_iListener, listener);
    EXPECT_EQ(play.m_iSpeaker, 0);
    EXPECT_EQ(play.m_iDialog, 12);
    EXPECT_EQ(play.m_bForce, 1);
  }
  // The same listener, dialogue and force flag were accepted above, so only the unknown speaker
  // can stop this one.
  const NetMsgFillingDialog_t nobody = {NET_MSG_PLAY_FILLINGDIALOG_REQUEST, 4, 999, 12, 1};
  Request(nobody);
  EXPECT_TRUE(MessageIds(ToClient()).empty());
  // A forged request for a character the sender does not simulate is refused.
  const int32_t stranger = static_cast<int32_t>(Stranger()->GetNetworkId());
  // A listener of -1 was accepted above, which leaves the speaker as the reason for the refusal.
  const NetMsgFillingDialog_t forged = {NET_MSG_PLAY_FILLINGDIALOG_REQUEST, -1, stranger, 12, 1};
  Request(forged);
  EXPECT_TRUE(MessageIds(ToClient()).empty());
}
}  // namespace
