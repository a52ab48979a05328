// GameNetCharacterMessagesTest.cpp -- the character, order and client-state messages: each shape
// travels whole through the client's dispatcher; the wire bytes of a divide and of the creation's
// flags, counted arrays one past their length, a stat index out of range, the largest generator
// record in one packet, and the messages of an id alone.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "net/GameNetCharacterMessages.h"
#include "net/GameNetClientStateMessages.h"
#include "net/GameNetOrderMessages.h"
#include "net/ModuleGameNet.h"
#include "tests/net/GameNetRecordRoundTrip.h"
#include "net/NetPacket.h"

namespace {
using namespace gamenettest;

// Fills message records of many shapes and passes them through their descriptors in two ways.
// Sample builds a record as plain bytes that RoundTrip sends and compares, while Pack returns the
// packet's bytes and reports through an optional flag whether the record was accepted. Zeroed_t
// holds a blank record that a test changes field by field and may pack again, so two packets can
// be compared after a single change. The tests share no records, and their order does not matter.
class GameNetCharacterMessagesTest : public RecordTest {};

TEST_F(GameNetCharacterMessagesTest, EachShapeArrivesAsItWasSent) {
  // Records of different types stand in one list because each is kept as raw bytes. The id passed
  // to Sample selects the descriptor and the template argument gives the layout, so the two must
  // belong together; the compiler does not check that they do.
  const std::vector<Bytes> records = {
      Sample<NetMsgCharacter_t>(NET_MSG_CHARACTER_REMOVE, [](auto& r) { r.m_iCharacter = 70000; }),
      Sample<NetMsgCharacterValue_t>(NET_MSG_CHARACTER_DIE,
                                     [](auto& r) {
                                       r.m_iCharacter = 5;
                                       // A negative value has to keep its sign; -1 is also used
                                       // below for ids, so those fields must admit it in their
                                       // ranges.
                                       r.m_iValue = -1;
                                     }),
      Sample<NetMsgCharacterFloat_t>(NET_MSG_CHARACTER_SCARYPOINTS,
                                     [](auto& r) {
                                       r.m_iCharacter = 5;
                                       r.m_fValue = -2.5f;
                                     }),
      Sample<NetMsgSetChild_t>(NET_MSG_SET_CHILD,
                               [](auto& r) {
                                 // Child and parent get different ids, so swapping the two fields
                                 // on either side would show.
                                 r.m_iChild = 3;
                                 r.m_iParent = 4;
                                 r.m_bAttach = 1;
                               }),
      Sample<NetMsgCharacterSelection_t>(NET_MSG_CHARACTER_SELECTION,
                                         [](auto& r) {
                                           r.m_iCharacter = 1;
                                           // Two flags are set together to show that the field
                                           // travels as a bit mask and not as a single choice.
                                           r.m_uFlags = NET_SELECTION_SELECTED | NET_SELECTION_FOCUS;
                                         }),
      Sample<NetMsgCharacterCreate_t>(NET_MSG_CHARACTER_CREATE,
                                      [](auto& r) {
                                        r.m_iCharacter = 12;
                                        r.m_iParent = -1;
                                        r.m_iGroup = 3;
                                        r.m_iAlignment = 2;
                                        r.m_iRecord = 1;
                                        r.m_iUniqueName = -1;
                                        // One element is set in each of the three vectors, at
                                        // index 0, 2 and 1 in turn, so a vector read in another's
                                        // place or an element out of order gives a different
                                        // record.
                                        r.m_afSpawnPoint[0] = 10.0f;
                                        r.m_afFacing[2] = 1.0f;
                                        r.m_afPosition[1] = -4.5f;
                                        r.m_iChildCount = 2;
                                        // Five of the ten booleans are set in this record, these
                                        // three and the two further down. With some on and some
                                        // off, a bit that lands in its neighbour's place changes
                                        // the result.
                                        r.m_bPartyMember = r.m_bOwnedElsewhere = r.m_bSearch = 1;
                                        r.m_fSearchRadius = 8.0f;
                                        r.m_fSetupValue = 0.5f;
                                        r.m_bDead = r.m_bOnMinimap = 1;
                                        r.m_iSpellSlot = 3;
                                      }),
      Sample<NetMsgCharacterCreateMap_t>(NET_MSG_CHARACTER_CREATE_MAP,
                                         [](auto& r) {
                                           r.m_iCharacter = 9;
                                           r.m_iRecord = 2;
                                           r.m_iAppearance = -1;
                                           std::strcpy(r.m_szItems, "sword;shield");
                                         }),
      Sample<NetMsgCharacterCreateGame_t>(NET_MSG_CHARACTER_CREATE_GAME,
                                          [](auto& r) {
                                            r.m_iParent = 4;
                                            r.m_iRecord = 0;
                                            r.m_iAppearance = 6;
                                            r.m_afPosition[0] = 1.0f;
                                            r.m_iValue = 77;
                                            r.m_bSelfTransform = 1;
                                          }),
      Sample<NetMsgTeamScore_t>(NET_MSG_TEAM_SCORE,
                                [](auto& r) {
                                  r.m_iTeam = 1;
                                  r.m_iEntry = 7;
                                  // As a signed 32-bit number this would be -16, so the score must
                                  // be handled as unsigned all the way.
                                  r.m_uScore = 0xFFFFFFF0u;
                                }),
      Sample<NetMsgGeneratorCreateMap_t>(NET_MSG_GENERATOR_CREATE_MAP,
                                         [](auto& r) {
                                           r.m_bFirstFlag = 1;
                                           // The count decides how much of m_aiRecords travels. It
                                           // must match the entries filled below: with 2, elements
                                           // 0 and 1 are sent.
                                           r.m_iRecordCount = 2;
                                           r.m_aiRecords[0] = 4;
                                           // A record number of 0 inside the count is an ordinary
                                           // entry and does not end the list.
                                           r.m_aiRecords[1] = 0;
                                           std::strcpy(r.m_szStartEvent, "wolves_start");
                                           std::strcpy(r.m_szFifthName, "fifth");
                                           r.m_afAreaMax[0] = 32.0f;
                                           r.m_aiSettings[4] = 9;
                                           r.m_fGeneratorY = 3.0f;
                                           r.m_fLongestPeriod = 60.0f;
                                           r.m_iRespawnCount = -1;
                                           r.m_bUseZone = r.m_bTimeSmoothing = 1;
                                           r.m_afTimeSmoothing[1] = 0.25f;
                                         }),
      Sample<NetMsgCharacterTransparency_t>(NET_MSG_CHARACTER_SETTRANSPARENCY,
                                            [](auto& r) {
                                              r.m_iCharacter = 2;
                                              r.m_fOpacity = 0.5f;
                                              r.m_fTime = 1.5f;
                                            }),
      Sample<NetMsgCharacterDivide_t>(NET_MSG_CHARACTER_DIVIDE, [](auto& r) { r.m_iCharacter = 1000; }),
      Sample<NetMsgCharacterVariations_t>(NET_MSG_CHARACTER_VARIATIONS,
                                          [](auto& r) {
                                            r.m_iCharacter = 1;
                                            r.m_iSlot = 3;
                                            r.m_iVariant = 2;
                                            r.m_iExtra = -1;
                                          }),
      Sample<NetMsgCharacterDelays_t>(NET_MSG_CHARACTER_DELAYS,
                                      [](auto& r) {
                                        r.m_iCharacter = 1;
                                        r.m_iPage = 15;
                                        r.m_iIndex = 4;
                                        r.m_fFirst = 2.0f;
                                      }),
      Sample<NetMsgStatIncrease_t>(NET_MSG_STAT_INCREASE,
                                   [](auto& r) {
                                     r.m_iCharacter = 1;
                                     // 5 is the highest stat index that packs; 6 is refused in the
                                     // range test further down.
                                     r.m_uStat = 5;
                                     r.m_fAmount = 1.0f;
                                   }),
      Sample<NetMsgObjectPair_t>(NET_MSG_CHARACTER_CLICK_REQUEST,
                                 [](auto& r) {
                                   r.m_iFirst = 1;
                                   // 16383 is 0x3FFF, the largest number that 14 bits hold, beside
                                   // an id of 1 that fits a single byte.
                                   r.m_iSecond = 16383;
                                 }),
      Sample<NetMsgDamageInstant_t>(NET_MSG_DAMAGE_INSTANT,
                                    [](auto& r) {
                                      r.m_iTarget = 2;
                                      r.m_iSource = -1;
                                      r.m_iKind = 6;
                                      r.m_fAmount = 12.5f;
                                      r.m_bSecondFlag = 1;
                                    }),
      Sample<NetMsgObject_t>(NET_MSG_CHARACTER_DIGUP, [](auto& r) { r.m_iObject = 3; }),
      Sample<NetMsgPushBrain_t>(NET_MSG_CHARACTER_PUSHBRAIN,
                                [](auto& r) {
                                  r.m_iInitiator = 3;
                                  std::strcpy(r.m_szBrain, "guard_brain");
                                }),
      Sample<NetMsgAlertGenerator_t>(NET_MSG_ALERT_GENERATOR,
                                     [](auto& r) {
                                       r.m_iInitiator = 1;
                                       r.m_iCharacter = 2;
                                       r.m_iThird = -1;
                                     }),
      Sample<NetMsgPlayAnimation_t>(NET_MSG_PLAY_ANIMATION_REQUEST,
                                    [](auto& r) {
                                      r.m_iInitiator = 1;
                                      // The characters are stored lowest byte first: 0x77 is w,
                                      // 0x61 a, 0x6C l and 0x6B k.
                                      r.m_uAnimation = 0x6B6C6177;  // "walk"
                                      r.m_bFirstFlag = 1;
                                      r.m_fTime = 0.75f;
                                    }),
      Sample<NetMsgKnockback_t>(NET_MSG_KNOCKBACK,
                                [](auto& r) {
                                  r.m_iCharacter = 1;
                                  r.m_afPush[0] = -3.0f;
                                  r.m_afPush[1] = 1.0f;
                                }),
      Sample<NetMsgClientVariables_t>(NET_MSG_CLIENT_VARIABLES,
                                      [](auto& r) {
                                        r.m_fValue = 3.0f;
                                        std::strcpy(r.m_szName, "bridge_open");
                                      }),
      Sample<NetMsgPlayerUiState_t>(NET_MSG_PLAYER_UI_STATE,
                                    [](auto& r) {
                                      r.m_iCharacter = 1;
                                      r.m_iFirst = -5;
                                      r.m_iSecond = 6;
                                      // Flags 1 and 5 are set with clear ones between them, so the
                                      // array's order is tested as well as its values.
                                      r.m_abFlags[1] = r.m_abFlags[5] = 1;
                                    }),
      Sample<NetMsgClientUiState_t>(NET_MSG_CLIENT_UI_STATE,
                                    [](auto& r) {
                                      r.m_iTrackedQuest = -1;
                                      r.m_afCameraTarget[0] = 1.0f;
                                      r.m_fCameraBlend = 0.5f;
                                      // 8 is the full length of the portrait array, the largest
                                      // count that packs. The loop below fills all eight entries
                                      // with -1 before one gets a real id.
                                      r.m_iPortraitCount = 8;
                                      for (int32_t& id : r.m_aiPortraits) id = -1;
                                      r.m_aiPortraits[2] = 40;
                                    }),
      Sample<NetMsgCameraInfo_t>(NET_MSG_CAMERA_INFO,
                                 [](auto& r) {
                                   r.m_iValueCount = 16;
                                   // The values run from 0 to 15, all different, so a lost,
                                   // repeated or shifted element cannot pass unnoticed. A count of
                                   // 16 sends them all.
                                   for (int i = 0; i < 16; ++i) r.m_afValues[i] = static_cast<float>(i);
                                   r.m_fLast = 100.0f;
                                 }),
      Sample<NetMsgUiWindowOpen_t>(NET_MSG_UI_WINDOW_OPEN,
                                   [](auto& r) {
                                     r.m_bMark = 1;
                                     std::strcpy(r.m_szWindow, "btn_journal");
                                   }),
      Sample<NetMsgUiMessageBox_t>(NET_MSG_UI_MESSAGE_BOX,
                                   [](auto& r) {
                                     std::strcpy(r.m_szTitleKey, "title");
                                     std::strcpy(r.m_szTextKey, "text");
                                     std::strcpy(r.m_szAnswerEvent, "on_answer");
                                   }),
      Sample<NetMsgUiShowTip_t>(NET_MSG_UI_SHOW_TIP,
                                [](auto& r) {
                                  std::strcpy(r.m_szText, "tip");
                                  r.m_bShow = 1;
                                  // This is the largest finite float. The duration's range must
                                  // reach that far, or a tip with this duration could not be sent.
                                  r.m_fDuration = 3.4028235e38f;
                                }),
      Sample<NetMsgShowTextbox_t>(NET_MSG_SHOW_TEXTBOX,
                                  [](auto& r) {
                                    r.m_iCharacter = 1;
                                    std::strcpy(r.m_szText, "25");
                                    std::strcpy(r.m_szFormatKey, "experience_text");
                                    r.m_iColour = 0xFFCD28;
                                  }),
      Sample<NetMsgCheat_t>(NET_MSG_CHEAT_OFF,
                            [](auto& r) {
                              r.m_iCharacter = 1;
                              r.m_bImmortality = 1;
                            }),
      Sample<NetMsgCheatGive_t>(NET_MSG_CHEAT_GIVE,
                                [](auto& r) {
                                  r.m_iStatPoints = 4;
                                  r.m_iBookPoints12 = 2;
                                  std::strcpy(r.m_szItems, "potion");
                                  r.m_bNextLevel = 1;
                                }),
  };
  // A new message shape is covered by adding a sample to the list; this loop needs no change.
  for (const Bytes& record : records) RoundTrip(record);
}

TEST_F(GameNetCharacterMessagesTest, EveryIdOfTheFamiliesHasItsDescriptor) {
  // The ids are written as numbers, so renumbering a message constant does not quietly move this
  // list along with it. A message added to one of these families needs its id added here by hand.
  const int32_t ids[] = {19,  20,  21,  22,  25,  26,  27,  28,  29,  30,  31,  36,  37,  38,  39,  40,
                         41,  42,  43,  44,  45,  46,  47,  48,  50,  74,  112, 113, 114, 196, 15,  16,
                         17,  18,  23,  24,  32,  33,  34,  35,  171, 172, 173, 174, 175, 176, 178, 180,
                         184, 185, 186, 136, 137, 138, 139, 140, 141, 142, 179, 116, 117, 118};
  for (const int32_t id : ids) {
    const GameNetMsgHandler_c* descriptor = GameNetGetDescriptor(id);
    // An assertion that ends the test, because the next line dereferences the descriptor. The id
    // is printed to tell which entry of the list was missing.
    ASSERT_NE(descriptor, nullptr) << id;
    // Finding a descriptor is not enough: one placed under another message's number would be found
    // too, and would pack the wrong layout.
    EXPECT_EQ(descriptor->GetId(), id);
  }
}

TEST_F(GameNetCharacterMessagesTest, WireBytesOfTheFlagsAndTheEmptyMessages) {
  NetMsgCharacterDivide_t divide = {NET_MSG_CHARACTER_DIVIDE, 1000, 1};
  // After 0x0E comes the id, 74 or 0x4A. The record's last member, 1, goes ahead of the character
  // as 0x01. The character 1000 is 0x3E8 and takes two bytes, high byte first, with the top bit of
  // the first one set: 0x03 becomes 0x83, then 0xE8.
  EXPECT_EQ(Pack(&divide), (Bytes{0x0E, 0x4A, 0x01, 0x83, 0xE8}));

  // The creation's ten booleans are the two bytes after the id: party member is bit 0 of the
  // first, shown on the minimap bit 1 of the second.
  Zeroed_t<NetMsgCharacterCreate_t> create;
  create.m_pRecord->m_uId = NET_MSG_CHARACTER_CREATE;
  create.m_pRecord->m_bPartyMember = 1;
  Bytes packet = Pack(create.m_pRecord);
  // Bytes 0 and 1 are the lead byte and the id, so four bytes are needed before packet[2] and
  // packet[3] may be read. It is an assertion because indexing a shorter vector would be
  // undefined.
  ASSERT_GE(packet.size(), 4u);
  EXPECT_EQ(packet[2], 0x01);
  EXPECT_EQ(packet[3], 0x00);
  // The first flag is cleared again so that the second packet shows the minimap flag alone. That
  // flag is the tenth boolean: eight fill the first byte, the ninth is bit 0 of the next and the
  // tenth is bit 1, hence 0x02.
  create.m_pRecord->m_bPartyMember = 0;
  create.m_pRecord->m_bOnMinimap = 1;
  packet = Pack(create.m_pRecord);
  EXPECT_EQ(packet[2], 0x00);
  EXPECT_EQ(packet[3], 0x02);

  // A message without fields is just its id, so a pointer to the bare uint32_t serves as the
  // record, and the packet ends after two bytes.
  for (const uint32_t id : {NET_MSG_FOLLOW_EVENT, NET_MSG_PICKITEMS_EVENT})
    EXPECT_EQ(Pack(&id), (Bytes{0x0E, static_cast<uint8_t>(id)})) << id;
  NetMsgBrains_t brains = {NET_MSG_BRAINS, 0, 0};
  // Members that are zero are still written: the two after the id take one byte each, giving four
  // bytes in all.
  EXPECT_EQ(Pack(&brains), (Bytes{0x0E, NET_MSG_BRAINS, 0x00, 0x00}));
  // The camera's value count is an ordinary field among the others; the floats come after them.
  Zeroed_t<NetMsgCameraInfo_t> camera;
  camera.m_pRecord->m_uId = NET_MSG_CAMERA_INFO;
  camera.m_pRecord->m_iValueCount = 1;
  camera.m_pRecord->m_afValues[0] = 1.0f;
  camera.m_pRecord->m_fLast = 2.0f;
  // The count 1 follows the id as 0x01. Then m_fLast, 2.0f, is written as 00 00 00 40, lowest byte
  // first, and after it the one counted value, 1.0f, as 00 00 80 3F. The fifteen values beyond the
  // count are left out, so the packet is 11 bytes long.
  EXPECT_EQ(Pack(camera.m_pRecord),
            (Bytes{0x0E, NET_MSG_CAMERA_INFO, 0x01, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x80, 0x3F}));
}

TEST_F(GameNetCharacterMessagesTest, CountsPastTheirArraysAndAStatOutOfRangeDoNotPack) {
  // Starts as true, so the first expectation holds only if Pack itself reports the refusal.
  bool packed = true;
  Zeroed_t<NetMsgClientUiState_t> ui;
  ui.m_pRecord->m_uId = NET_MSG_CLIENT_UI_STATE;
  // The array has eight portraits and a count of 8 travels in the samples above, so 9 is the first
  // count that must be refused.
  ui.m_pRecord->m_iPortraitCount = 9;
  Pack(ui.m_pRecord, &packed);
  EXPECT_FALSE(packed);
  // A count of 0 is valid and gives the packet's size without portraits, against which the next
  // one is measured. It also shows that the refusal before it left nothing behind that stops this
  // record from packing.
  ui.m_pRecord->m_iPortraitCount = 0;
  const Bytes empty = Pack(ui.m_pRecord, &packed);
  EXPECT_TRUE(packed);
  ui.m_pRecord->m_iPortraitCount = 1;
  // The portrait sent is the zeroed entry 0, and an id of 0 takes one byte. The count keeps its
  // width between 0 and 1, so the packet grows by exactly that byte.
  EXPECT_EQ(Pack(ui.m_pRecord).size(), empty.size() + 1);  // one single-byte id more

  Zeroed_t<NetMsgGeneratorCreateMap_t> generator;
  generator.m_pRecord->m_uId = NET_MSG_GENERATOR_CREATE_MAP;
  // Five records are the most that pack, as the test of the largest generator shows, which makes 6
  // the first count past the end.
  generator.m_pRecord->m_iRecordCount = 6;
  Pack(generator.m_pRecord, &packed);
  EXPECT_FALSE(packed);

  NetMsgStatIncrease_t stat = {NET_MSG_STAT_INCREASE, 1, 6, 1.0f};
  Pack(&stat, &packed);
  EXPECT_FALSE(packed);
  // Only the stat changes between the two calls, so the refusal of 6 can be put down to the index
  // and to no other field.
  stat.m_uStat = 5;
  Pack(&stat, &packed);
  EXPECT_TRUE(packed);
}

TEST_F(GameNetCharacterMessagesTest, AGeneratorWithFiveRecordsAndFiveLongestTextsFitsOnePacket) {
  Zeroed_t<NetMsgGeneratorCreateMap_t> generator;
  NetMsgGeneratorCreateMap_t& r = *generator.m_pRecord;
  r.m_uId = NET_MSG_GENERATOR_CREATE_MAP;
  r.m_iRecordCount = 5;
  // The largest int32_t, since small record numbers take fewer bytes on the wire and would make
  // the packet look smaller than it can become.
  for (int32_t& record : r.m_aiRecords) record = 0x7FFFFFFF;
  // Each text gets 255 characters, 1275 over the five. memset writes no terminator, so the texts
  // end at the zero byte already in the blank record; filling one more character would remove that
  // end.
  for (char* text : {r.m_szStartEvent, r.m_szStopEvent, r.m_szThirdName, r.m_szFourthName, r.m_szFifthName})
    std::memset(text, 'n', 255);
  // Starts as false here, because this time success is expected and has to come from Pack.
  bool packed = false;
  const Bytes packet = Pack(&r, &packed);
  EXPECT_TRUE(packed);
  // Anyone who lengthens a text, raises the record count or adds a field to this message will see
  // here whether the largest record still fits.
  EXPECT_LE(packet.size(), static_cast<size_t>(kNetMaxPacketSize));
  // Fitting is only half of it: the same record must also be read back with its full count and its
  // longest texts intact.
  RoundTrip(generator.AsBytes());
}
}  // namespace
