// GameNetScriptMessagesTest.cpp -- the script, dialogue, quest, event and marker messages: each
// travels whole through the client's dispatcher; the event's two counted arrays with their own
// counts (8 arguments packed byte for byte, 9 refused, unequal counts carried), event names of 31
// and 32 characters, and three texts of 255 characters in one script order.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/GameNetLobbyMessages.h"
#include "net/GameNetScriptMessages.h"
#include "net/ModuleGameNet.h"
#include "tests/net/GameNetRecordRoundTrip.h"

namespace {
using namespace gamenettest;

// Adds nothing of its own. The base class starts the module before each test and shuts it down
// afterwards, and it supplies Pack and RoundTrip.
class GameNetScriptMessagesTest : public RecordTest {};

TEST_F(GameNetScriptMessagesTest, EveryScriptDialogueQuestAndMarkerMessageArrivesAsItWasSent) {
  // Sample fills each record over zeroed bytes, so a member that is not set stays zero and the
  // whole record, padding included, can be compared. The entries are plain bytes, which lets
  // records of different types share one list.
  const std::vector<Bytes> records = {
      Sample<NetMsgScriptEvent_t>(NET_MSG_EVENT,
                                  [](auto& r) {
                                    std::strcpy(r.m_Event.m_szName, "bridge_opened");
                                    r.m_Event.m_iArgument = -3;
                                    // Types and values each have a count, and both must cover the
                                    // elements filled below. An element beyond its count would not
                                    // be sent and would come back as zero, so the comparison would
                                    // fail.
                                    r.m_iTypeCount = 3;
                                    r.m_aiTypes[0] = NET_EVENT_CHARACTER;
                                    r.m_aiTypes[1] = NET_EVENT_FLOAT;
                                    r.m_aiTypes[2] = NET_EVENT_INT;
                                    r.m_iValueCount = 3;
                                    r.m_auValues[0] = 7;
                                    r.m_auValues[1] = 0x3FC00000u;  // 1.5
                                    // Each value is four raw bytes whatever its type says. Here
                                    // all bits are set, which read as a signed integer is -1.
                                    r.m_auValues[2] = 0xFFFFFFFFu;
                                  }),
      Sample<NetMsgPlayDialog_t>(NET_MSG_PLAY_DIALOG,
                                 [](auto& r) {
                                   r.m_iFirst = -1;
                                   r.m_iSecond = 12;
                                   r.m_iDialog = 4095;
                                 }),
      Sample<NetMsgFillingDialog_t>(NET_MSG_PLAY_FILLINGDIALOG,
                                    [](auto& r) {
                                      r.m_iListener = -1;
                                      r.m_iSpeaker = 3;
                                      r.m_iDialog = 20;
                                      // A boolean arrives as 0 or 1 whatever nonzero value was
                                      // sent, so a sample has to use exactly 1 to compare equal.
                                      r.m_bForce = 1;
                                    }),
      Sample<NetMsgFillingDialog_t>(NET_MSG_PLAY_FILLINGDIALOG_REQUEST,
                                    [](auto& r) {
                                      // The same record type under a second id, which needs a
                                      // descriptor of its own. The boolean is left at zero here,
                                      // so both of its states are sent once.
                                      r.m_iSpeaker = 3;
                                      r.m_iListener = 4;
                                      r.m_iDialog = 0;
                                    }),
      Sample<NetMsgText_t>(NET_MSG_SHOW_DIALOG_TEXT,
                           [](auto& r) { std::strcpy(r.m_szText, "Halt! Who goes there?"); }),
      Sample<NetMsgDialogFinished_t>(NET_MSG_DIALOG_FINISHED,
                                     [](auto& r) {
                                       // The -1 checks that a negative number keeps its sign on
                                       // the way, next to the much larger positive 16383.
                                       r.m_iCharacter = -1;
                                       r.m_iAlternative = 16383;
                                       std::strcpy(r.m_szDialog, "smith_greeting");
                                       r.m_iValue = 2;
                                     }),
      Sample<NetMsgDialogDecision_t>(NET_MSG_DIALOG_DECISION,
                                     [](auto& r) {
                                       // Two negative numbers, a positive one and a text share
                                       // this record, so a mistake in the order or width of one
                                       // field would also show in the others.
                                       r.m_iDecision = -1;
                                       std::strcpy(r.m_szFunction, "smith_has_ore");
                                       r.m_iCharacter = 5;
                                       r.m_iAlternative = -1;
                                     }),
      Sample<NetMsgQuestJournal_t>(NET_MSG_QUEST_JOURNAL_OPEN,
                                   [](auto& r) {
                                     r.m_iCharacter = 1;
                                     r.m_iQuest = 17;
                                     // The comparison goes by bytes, so the time may not be
                                     // rounded on the way: 86400.125 has to come back bit for bit.
                                     r.m_dTime = 86400.125;
                                   }),
      Sample<NetMsgQuestJournal_t>(NET_MSG_QUEST_JOURNAL_CLOSE,
                                   [](auto& r) {
                                     r.m_iCharacter = 1;
                                     r.m_iQuest = 17;
                                     // The closing message shares its record type with the opening
                                     // one; its sample carries a negative time instead.
                                     r.m_dTime = -1.0;
                                   }),
      Sample<NetMsgQuestJournalDesc_t>(NET_MSG_QUEST_JOURNAL_DESC,
                                       [](auto& r) {
                                         r.m_iCharacter = 1;
                                         r.m_iQuest = 2;
                                         r.m_iDescription = 300;
                                         r.m_dTime = 12.5;
                                         r.m_bAdd = 1;
                                       }),
      Sample<NetMsgQuestJournalState_t>(NET_MSG_QUEST_JOURNAL_STATE,
                                        [](auto& r) {
                                          r.m_iCharacter = 1;
                                          r.m_iQuest = 2;
                                          r.m_iState = 3;
                                          // A large round time, where the other samples have a
                                          // fraction or a negative value.
                                          r.m_dTime = 1e9;
                                        }),
      Sample<NetMsgScriptPair_t>(NET_MSG_SCRIPT_TALKTO,
                                 [](auto& r) {
                                   r.m_iCharacter = 8;
                                   // Target 0 is an ordinary value here and looks the same as a
                                   // member nobody set; the follow sample below repeats it in
                                   // another record type.
                                   r.m_iTarget = 0;
                                   std::strcpy(r.m_szBrain, "villager");
                                   std::strcpy(r.m_szBehavior, "Talk");
                                 }),
      Sample<NetMsgScriptPlace_t>(NET_MSG_SCRIPT_WALKTOPLACE,
                                  [](auto& r) {
                                    r.m_iCharacter = 8;
                                    std::strcpy(r.m_szBrain, "villager");
                                    std::strcpy(r.m_szBehavior, "walk");
                                    // This record holds three texts. Each must end where its own
                                    // length says, or the next one would start at the wrong byte.
                                    std::strcpy(r.m_szPlace, "well");
                                  }),
      Sample<NetMsgScriptTarget_t>(NET_MSG_SCRIPT_FOLLOW,
                                   [](auto& r) {
                                     r.m_iCharacter = 8;
                                     std::strcpy(r.m_szBrain, "dog");
                                     std::strcpy(r.m_szBehavior, "follow");
                                     r.m_iTarget = 0;
                                   }),
      Sample<NetMsgScriptPlace_t>(NET_MSG_SCRIPT_WALKONROAD,
                                  [](auto& r) {
                                    r.m_iCharacter = 9;
                                    std::strcpy(r.m_szBrain, "guard");
                                    std::strcpy(r.m_szBehavior, "patrol");
                                    std::strcpy(r.m_szPlace, "road_north");
                                  }),
      Sample<NetMsgScriptTarget_t>(NET_MSG_SCRIPT_ATTACK,
                                   [](auto& r) {
                                     r.m_iCharacter = 9;
                                     std::strcpy(r.m_szBrain, "guard");
                                     std::strcpy(r.m_szBehavior, "attack");
                                     // 70000 does not fit in 16 bits. A target cut to two bytes
                                     // would arrive as 70000 - 65536 = 4464 and fail the
                                     // comparison.
                                     r.m_iTarget = 70000;
                                   }),
      Sample<NetMsgScriptTarget_t>(NET_MSG_SCRIPT_CHAT,
                                   [](auto& r) {
                                     r.m_iCharacter = 9;
                                     std::strcpy(r.m_szBrain, "guard");
                                     std::strcpy(r.m_szBehavior, "chat");
                                     // The same record type as the attack order, this time with a
                                     // negative target.
                                     r.m_iTarget = -1;
                                   }),
      Sample<NetMsgScriptPair_t>(NET_MSG_SCRIPT_CUSTOMCHARACTER,
                                 [](auto& r) {
                                   r.m_iCharacter = 9;
                                   r.m_iTarget = 10;
                                   // The behaviour text is not set and stays zeroed, so an empty
                                   // text makes the trip as well.
                                   std::strcpy(r.m_szBrain, "guard");
                                 }),
      Sample<NetMsgScriptHomePoint_t>(NET_MSG_SCRIPT_SETHOMEPOINT,
                                      [](auto& r) {
                                        r.m_iCharacter = 9;
                                        std::strcpy(r.m_szPlace, "barracks");
                                      }),
      Sample<NetMsgPlayerNoteAdd_t>(NET_MSG_PLAYER_NOTEADD,
                                    [](auto& r) {
                                      r.m_iFirst = 1;
                                      r.m_iNote = 12;
                                      // Only the first two arguments are sent; the rest of the
                                      // array must be zero, as it is in the received record.
                                      r.m_iArgumentCount = 2;
                                      r.m_aiArguments[0] = 25;
                                      // A negative argument that needs more than 16 bits, so both
                                      // its sign and its width are tested inside an array.
                                      r.m_aiArguments[1] = -70000;
                                    }),
      Sample<NetMsgCharacterMark_t>(NET_MSG_SET_EXCLAMATION,
                                    [](auto& r) {
                                      r.m_iPlayer = 0;
                                      r.m_iUniqueName = 4095;
                                      r.m_iValue = 2;
                                    }),
      Sample<NetMsgCharacterUnmark_t>(NET_MSG_RESET_EXCLAMATION,
                                      [](auto& r) {
                                        r.m_iPlayer = 0;
                                        // The two pairs of mark and unmark messages share their
                                        // record types. Between them the samples give the name a
                                        // large value, a small one and -1.
                                        r.m_iUniqueName = -1;
                                      }),
      Sample<NetMsgCharacterMark_t>(NET_MSG_MARK_CHARACTER,
                                    [](auto& r) {
                                      r.m_iPlayer = 1;
                                      r.m_iUniqueName = 3;
                                      r.m_iValue = -1;
                                    }),
      Sample<NetMsgCharacterUnmark_t>(NET_MSG_UNMARK_CHARACTER,
                                      [](auto& r) {
                                        r.m_iPlayer = 1;
                                        r.m_iUniqueName = 3;
                                      }),
      Sample<NetMsgMarkPlace_t>(NET_MSG_MARK_PLACE,
                                [](auto& r) {
                                  r.m_iOwner = 0;
                                  std::strcpy(r.m_szPlace, "old_mill");
                                  r.m_iValue = 1;
                                  // Has to be 1 for the same reason as the other booleans: it is
                                  // the value a set flag arrives with.
                                  r.m_bEffect = 1;
                                }),
      Sample<NetMsgUnmarkPlace_t>(NET_MSG_UNMARK_PLACE,
                                  [](auto& r) {
                                    r.m_iOwner = -1;
                                    std::strcpy(r.m_szPlace, "old_mill");
                                  }),
  };
  // Guards the list itself: adding or dropping a sample means changing this number too.
  ASSERT_EQ(records.size(), 26u);
  // A fatal assertion inside RoundTrip leaves only that function, so the remaining records are
  // still tried. Each call registers a handler for the id of its record.
  for (const Bytes& record : records) RoundTrip(record);
}

TEST_F(GameNetScriptMessagesTest, AnEventsTwoArraysKeepTheirOwnCountsUpToEight) {
  NetMsgScriptEvent_t event = {};
  event.m_uId = NET_MSG_EVENT;
  std::strcpy(event.m_Event.m_szName, "ev");
  event.m_Event.m_iArgument = 1;
  // Eight is the full length of both arrays, so this is the largest event that can be packed.
  event.m_iTypeCount = event.m_iValueCount = 8;
  for (int i = 0; i < 8; ++i) {
    event.m_aiTypes[i] = i % 4;
    // The four bytes of each value differ from one another, which makes the byte order visible in
    // the packet.
    event.m_auValues[i] = 0x01020300u + static_cast<uint32_t>(i);
  }
  // The event (length, name, value), both counts, then eight variable-length types and eight raw
  // four-byte values.
  Bytes expected = {14, NET_MSG_EVENT, 2, 'e', 'v', 1, 8, 8, 0, 1, 2, 3, 0, 1, 2, 3};
  // Values go out low byte first: 0x01020305 becomes 5, 3, 2, 1. With the 16 bytes above, the
  // packet is 16 + 8 * 4 = 48 bytes long.
  for (int i = 0; i < 8; ++i) expected.insert(expected.end(), {static_cast<uint8_t>(i), 3, 2, 1});
  EXPECT_EQ(Pack(&event), expected);

  bool packed = true;
  // One count too high, then the other, then a negative one. In each pair the second number is
  // within bounds or the first is, so each count has to be checked by itself.
  for (const auto& [types, values] : {std::pair{9, 8}, std::pair{8, 9}, std::pair{-1, 0}}) {
    SCOPED_TRACE(std::to_string(types) + " types, " + std::to_string(values) + " values");
    event.m_iTypeCount = types;
    event.m_iValueCount = values;
    Pack(&event, &packed);
    EXPECT_FALSE(packed);
  }
  // Unequal counts pack and arrive as they were sent: receivers refuse them.
  Zeroed_t<NetMsgScriptEvent_t> unequal;
  unequal.m_pRecord->m_uId = NET_MSG_EVENT;
  // The elements stay zero because only the counts matter here. The record is built over zeroed
  // bytes, unlike the event above, since RoundTrip compares the padding too.
  unequal.m_pRecord->m_iTypeCount = 3;
  unequal.m_pRecord->m_iValueCount = 2;
  RoundTrip(unequal.AsBytes());
}

TEST_F(GameNetScriptMessagesTest, AnEventNameFitsItsBufferWithOneCharacterToSpare) {
  NetMsgScriptEvent_t event = {};
  event.m_uId = NET_MSG_EVENT;
  // The 32nd byte is still zero from the initialisation and ends the name.
  std::memset(event.m_Event.m_szName, 'a', 31);
  bool packed = false;
  const Bytes bytes = Pack(&event, &packed);
  ASSERT_TRUE(packed);
  // Two bytes of header, the length, 31 characters, then one byte each for the argument and the
  // two zero counts: 37 in all.
  EXPECT_EQ(bytes.size(), 2u + 1 + 31 + 1 + 1 + 1);
  // 32 characters leave no terminator in the 32 bytes.
  event.m_Event.m_szName[31] = 'a';
  // Packing must refuse a name without an end instead of reading on into the member behind it.
  Pack(&event, &packed);
  EXPECT_FALSE(packed);
}

TEST_F(GameNetScriptMessagesTest, AScriptOrderCarriesThreeTextsOf255Characters) {
  NetMsgScriptPlace_t order = {};
  order.m_uId = NET_MSG_SCRIPT_WALKTOPLACE;
  order.m_iCharacter = 5;
  // 255 is the largest length that one byte can express. The zero that ends each text comes from
  // the initialisation, not from this line.
  for (char* text : {order.m_szBrain, order.m_szBehavior, order.m_szPlace}) std::memset(text, 'x', 255);
  bool packed = false;
  // The character number takes one byte, and each text takes one for its length and 255 for its
  // characters: 2 + 1 + 768 = 771.
  EXPECT_EQ(Pack(&order, &packed).size(), 2u + 1 + 3 * 256);
  EXPECT_TRUE(packed);
}
}  // namespace
