// GameNetItemSpellMessagesTest.cpp -- the item and trade messages and the spell, cast, projectile
// and effect messages: each travels whole through the client's dispatcher; the bit-field bytes of
// the pick-drop and cast messages, the transform's 16 raw floats (17 refused) and four names of
// 255 characters in one packet.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

#include "net/GameNetItemMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/ModuleGameNet.h"
#include "tests/net/GameNetRecordRoundTrip.h"

namespace {
using namespace gamenettest;

// Takes the array by reference to exactly three floats, so a pointer or an array of another length
// fails to compile. The integer arguments many callers pass, such as 1, 2, 3, convert to float
// exactly.
void Vec(float (&v)[3], float x, float y, float z) {
  v[0] = x;
  v[1] = y;
  v[2] = z;
}

// Adds nothing of its own to RecordTest. The empty subclass gives the tests below their own suite
// name in GoogleTest.
class GameNetItemSpellMessagesTest : public RecordTest {};

// Builds one filled record per message id, then sends each through RoundTrip. Eighteen ids are
// covered by sixteen record types, because NetMsgTradePair_t and NetMsgTradePairFlag_t each serve
// two ids.
TEST_F(GameNetItemSpellMessagesTest, EveryItemAndTradeMessageArrivesAsItWasSent) {
  // The record types differ, so each sample is kept as a Bytes value and one vector can hold them
  // all. Sample gets the record type as its template argument, which lets the lambdas take auto&
  // and avoid repeating it.
  const std::vector<Bytes> records = {
      Sample<NetMsgItemCreate_t>(NET_MSG_ITEM_CREATE,
                                 [](auto& r) {
                                   r.m_iItem = 4000;
                                   r.m_iCount = 3;
                                   // A fraction, a large value and a negative one, all exactly
                                   // representable as floats, so an exact comparison is not upset
                                   // by decimal rounding.
                                   Vec(r.m_afPosition, 10.5f, 1024.0f, -3.0f);
                                   std::strcpy(r.m_szItemName, "potion_life");
                                   r.m_iDropKind = 2;
                                 }),
      Sample<NetMsgItemCreateInventory_t>(NET_MSG_ITEM_CREATE_INVENTORY,
                                          [](auto& r) {
                                            r.m_iItem = 4001;
                                            r.m_iOwner = 12;
                                            r.m_iCount = 1;
                                            std::strcpy(r.m_szItemName, "sword");
                                          }),
      Sample<NetMsgItemCreateMap_t>(NET_MSG_ITEM_CREATE_MAP,
                                    [](auto& r) {
                                      // A negative value in an integer field, so a sign lost on
                                      // the way would change the record.
                                      r.m_iCreationValue = -7;
                                      Vec(r.m_afPosition, 1, 2, 3);
                                      std::strcpy(r.m_szItemText, "sword,potion_life:3");
                                      // 600000 is above 65535, so a path that kept just 16 bits
                                      // would not return the same number.
                                      r.m_iValue = 600000;
                                      r.m_bFlag = 1;
                                    }),
      Sample<NetMsgItemPosition_t>(NET_MSG_ITEM_POSITION,
                                   [](auto& r) {
                                     r.m_iItem = 9;
                                     // The count travels in the record beside the array and says
                                     // how many values are used. It is set to the full capacity
                                     // here; the transform test below covers counts outside the
                                     // range.
                                     r.m_iValueCount = kItemPositionValues;
                                     // Multiples of 0.5 are exact in binary and each element gets
                                     // a different one (0, 0.5, 1, ...), so a dropped or swapped
                                     // value would show.
                                     for (int i = 0; i < kItemPositionValues; ++i) r.m_afValues[i] = 0.5f * i;
                                   }),
      Sample<NetMsgPickDropItem_t>(NET_MSG_PICKDROP_ITEM,
                                   [](auto& r) {
                                     r.m_bPick = 1;
                                     r.m_iCharacter = 3;
                                     // Also above 65535, this time for an item number; the count
                                     // of 10 and the new item of -1 next to it cover a small and a
                                     // negative integer in the same record.
                                     r.m_iItem = 70000;
                                     r.m_iCount = 10;
                                     r.m_iNewItem = -1;
                                     r.m_bLast = 1;
                                   }),
      Sample<NetMsgPickDropFailed_t>(NET_MSG_PICKDROP_FAILED, [](auto& r) { r.m_iCharacter = 5; }),
      Sample<NetMsgDropSpecialItem_t>(NET_MSG_DROP_SPECIAL_ITEM,
                                      [](auto& r) {
                                        r.m_iCharacter = 5;
                                        r.m_iItem = 81;
                                        r.m_iThird = 2;
                                        Vec(r.m_afPosition, 4, 5, 6);
                                        r.m_iAmount = 150;
                                        r.m_iDropKind = 1;
                                      }),
      Sample<NetMsgDestroyItem_t>(NET_MSG_DESTROY_ITEM, [](auto& r) { r.m_iItem = 16383; }),
      Sample<NetMsgSetItemCount_t>(NET_MSG_SET_ITEM_COUNT,
                                   [](auto& r) {
                                     r.m_iItem = 7;
                                     // Zero is a value the message has to carry like any other
                                     // count, not a sign that the field is absent.
                                     r.m_iCount = 0;
                                   }),
      Sample<NetMsgEquipItem_t>(NET_MSG_EQUIP_ITEM,
                                [](auto& r) {
                                  r.m_bEquip = 1;
                                  r.m_iCharacter = 3;
                                  r.m_iItem = 7;
                                  r.m_iSlot = 11;
                                }),
      Sample<NetMsgUseItem_t>(NET_MSG_USE_ITEM,
                              [](auto& r) {
                                r.m_iCharacter = 3;
                                r.m_iItem = 8;
                              }),
      Sample<NetMsgTradingBill_t>(NET_MSG_TRADING_BILL,
                                  [](auto& r) {
                                    r.m_iCharacter = 3;
                                    r.m_iValue = -250;
                                    r.m_bFlag = 1;
                                  }),
      Sample<NetMsgTradePair_t>(NET_MSG_TRADE_REQUEST,
                                [](auto& r) {
                                  // This record type is used again for NET_MSG_TRADING_END with
                                  // the same two numbers, so the message id is what tells those
                                  // two samples apart.
                                  r.m_iFirst = 3;
                                  r.m_iSecond = 4;
                                }),
      Sample<NetMsgTradePairFlag_t>(NET_MSG_TRADE_ACCEPT_DENY,
                                    [](auto& r) {
                                      r.m_iFirst = 3;
                                      r.m_iSecond = 4;
                                      r.m_bFlag = 1;
                                    }),
      Sample<NetMsgTradeAddRemoveItem_t>(NET_MSG_TRADE_ADDREMOVE_ITEM,
                                         [](auto& r) {
                                           r.m_iCharacter = 3;
                                           r.m_iItem = 8;
                                           r.m_bAdd = 1;
                                         }),
      Sample<NetMsgTradePairFlag_t>(NET_MSG_TRADE_AGREE,
                                    [](auto& r) {
                                      // The pair is the reverse of the one in the accept-deny
                                      // sample, which shares this record type, and the flag is not
                                      // assigned here. The two samples therefore differ in their
                                      // contents as well as in their id.
                                      r.m_iFirst = 4;
                                      r.m_iSecond = 3;
                                    }),
      Sample<NetMsgTradingStart_t>(NET_MSG_TRADING_START,
                                   [](auto& r) {
                                     r.m_iFirst = 3;
                                     r.m_iSecond = 4;
                                     r.m_bSecondFlag = 1;
                                   }),
      Sample<NetMsgTradePair_t>(NET_MSG_TRADING_END,
                                [](auto& r) {
                                  r.m_iFirst = 3;
                                  r.m_iSecond = 4;
                                }),
  };
  // Ties the list to its expected length: a sample added or removed without changing this number
  // stops the test before the loop runs.
  ASSERT_EQ(records.size(), 18u);
  for (const Bytes& record : records) RoundTrip(record);
}

TEST_F(GameNetItemSpellMessagesTest, EverySpellCastProjectileAndEffectMessageArrivesAsItWasSent) {
  // Three messages share NetMsgSpellFlag_t: select spell, spellbook memorize and spell memorize.
  // The lambda fills them identically, so their samples differ by the id passed in.
  auto spellFlag = [](uint32_t id) {
    return Sample<NetMsgSpellFlag_t>(id, [](auto& r) {
      r.m_iCharacter = 3;
      r.m_iPage = 15;
      r.m_iIndex = 31;
      r.m_bFlag = 1;
    });
  };
  // The four attached-cast messages enter, exit, attached and detached share one record type, so
  // one lambda builds them all with the same cast and character.
  auto castCharacter = [](uint32_t id) {
    return Sample<NetMsgAttachedCastCharacter_t>(id, [](auto& r) {
      r.m_iCast = 1023;
      r.m_iCharacter = 3;
    });
  };
  // Twenty-four samples from nineteen record types, since the two lambdas above supply seven of
  // the entries. As in the item test, all records are built before the first one is sent.
  const std::vector<Bytes> records = {
      Sample<NetMsgCastCreate_t>(NET_MSG_CAST_CREATE,
                                 [](auto& r) {
                                   r.m_iPage = 5;
                                   r.m_iIndex = 2;
                                   r.m_fFirst = 1.5f;
                                   r.m_fSecond = -2.0f;
                                   r.m_iCaster = 3;
                                   Vec(r.m_afPoint, 1, 2, 3);
                                   r.m_iVictim = -1;
                                   Vec(r.m_afCastPosition, 4, 5, 0);
                                   r.m_bManagedElsewhere = 1;
                                   r.m_iFirstSetting = -1;
                                   r.m_iSecondSetting = 9;
                                   r.m_iMode = 3;
                                   r.m_fCasterHealth = 80.0f;
                                   r.m_fCasterMana = 12.5f;
                                   // 2000 does not fit in one byte. The size check in the
                                   // bit-field test counts a single byte for this field because it
                                   // is zero there.
                                   r.m_iLast = 2000;
                                 }),
      Sample<NetMsgRequestCast_t>(NET_MSG_REQUEST_CAST,
                                  [](auto& r) {
                                    r.m_iCaster = 3;
                                    Vec(r.m_afFirst, 7, 8, 0);
                                    // The two points hold different coordinates, so an exchange of
                                    // the first and second vector would be noticed.
                                    Vec(r.m_afSecond, 9, 10, 0);
                                    r.m_iTarget = -1;
                                    // Page and index are both -1 here, as is the target, so
                                    // negative numbers are covered in fields that other samples
                                    // fill with zero or more.
                                    r.m_iPage = -1;
                                    r.m_iIndex = -1;
                                    r.m_bSecond = 1;
                                  }),
      Sample<NetMsgCastDamageDone_t>(NET_MSG_CAST_DAMAGE_DONE,
                                     [](auto& r) {
                                       r.m_iPage = 5;
                                       r.m_iIndex = 1;
                                       std::strcpy(r.m_szFirstClass, "arrow");
                                       r.m_iCharacter = 44;
                                     }),
      spellFlag(NET_MSG_SELECT_SPELL),
      Sample<NetMsgSpellbookChange_t>(NET_MSG_SPELLBOOK_CHANGE,
                                      [](auto& r) {
                                        r.m_iCharacter = 3;
                                        r.m_iPage = 0;
                                        r.m_iIndex = 4;
                                        r.m_iValue = 2;
                                      }),
      spellFlag(NET_MSG_SPELLBOOK_MEMORIZE),
      Sample<NetMsgSpellbookPoints_t>(NET_MSG_SPELLBOOK_SKILLSPELLPERK_POINTS,
                                      [](auto& r) {
                                        r.m_iCharacter = 3;
                                        r.m_iCount = 6;
                                        r.m_iKind = 12;
                                      }),
      Sample<NetMsgAttachedCastId_t>(NET_MSG_ATTACHED_CAST_DESTROY, [](auto& r) { r.m_iCast = 17; }),
      Sample<NetMsgAttachedCastAction_t>(NET_MSG_ATTACHED_CAST_PERFORM_ACTION,
                                         [](auto& r) {
                                           r.m_iCast = 17;
                                           Vec(r.m_afPoint, 1, 1, 1);
                                           r.m_iObject = -1;
                                         }),
      castCharacter(NET_MSG_ATTACHEDCAST_ENTER),
      castCharacter(NET_MSG_ATTACHEDCAST_EXIT),
      castCharacter(NET_MSG_ATTACHEDCAST_ATTACHED),
      castCharacter(NET_MSG_ATTACHEDCAST_DETTACHED),
      Sample<NetMsgProjectileHit_t>(NET_MSG_PROJECTILE_HIT,
                                    [](auto& r) {
                                      r.m_iProjectile = 600;
                                      Vec(r.m_afPosition, 1, 2, 3);
                                      // Position and direction are both three floats, and their
                                      // different values keep one from passing for the other.
                                      Vec(r.m_afDirection, 0, 0, 1);
                                      r.m_iObject = 44;
                                    }),
      Sample<NetMsgProjectileDestroy_t>(NET_MSG_PROJECTILE_DESTROY,
                                        [](auto& r) {
                                          r.m_iProjectile = 600;
                                          r.m_bVanish = 1;
                                        }),
      Sample<NetMsgProjectileFlyBy_t>(NET_MSG_PROJECTILE_FLYBY,
                                      [](auto& r) {
                                        r.m_iProjectile = 600;
                                        r.m_iObject = -1;
                                      }),
      Sample<NetMsgProjectileProduceCast_t>(NET_MSG_PROJECTILE_PRODUCECAST,
                                            [](auto& r) {
                                              r.m_iProjectile = 600;
                                              r.m_iTarget = 44;
                                              Vec(r.m_afPosition, 1, 2, 3);
                                              Vec(r.m_afDirection, 1, 0, 0);
                                              r.m_iValue = -5;
                                            }),
      spellFlag(NET_MSG_SPELL_MEMORIZE),
      Sample<NetMsgSpellComboSet_t>(NET_MSG_SPELL_COMBO_SET,
                                    [](auto& r) {
                                      r.m_iCharacter = 3;
                                      r.m_iSlot = 2;
                                      r.m_iPage = 1;
                                      r.m_iIndex = 3;
                                      r.m_iThird = 4;
                                      r.m_iFourth = 5;
                                    }),
      Sample<NetMsgGameEffectSeed_t>(NET_MSG_GAME_EFFECT_SEED, [](auto& r) { r.m_iNext = 4095; }),
      Sample<NetMsgGameEffectCreate_t>(NET_MSG_GAME_EFFECT_CREATE,
                                       [](auto& r) {
                                         r.m_iEffect = 12;
                                         std::strcpy(r.m_szEffectName, "fx_torch");
                                         Vec(r.m_afPosition, 1, 2, 3);
                                         r.m_fFirst = 0.25f;
                                         r.m_iValue = 3;
                                         // Two of the record's four names are filled here. The
                                         // last test fills all four to their full length.
                                         std::strcpy(r.m_szTagName, "torches");
                                         r.m_fOwn = 9.0f;
                                       }),
      Sample<NetMsgGameEffectDestroyed_t>(NET_MSG_GAME_EFFECT_DESTROYED, [](auto& r) { r.m_iEffect = 12; }),
      Sample<NetMsgPlayEffect_t>(NET_MSG_PLAY_EFFECT,
                                 [](auto& r) {
                                   r.m_iOwner = -1;
                                   r.m_iTarget = 44;
                                   std::strcpy(r.m_szEffectName, "fx_heal");
                                 }),
      Sample<NetMsgCameraShake_t>(NET_MSG_CAMERA_SHAKE,
                                  [](auto& r) {
                                    r.m_iCharacter = 3;
                                    r.m_fFirst = 0.5f;
                                    r.m_fSecond = 2.0f;
                                  }),
  };
  // The same guard as in the item test: a changed list needs this number changed with it.
  ASSERT_EQ(records.size(), 24u);
  for (const Bytes& record : records) RoundTrip(record);
}

TEST_F(GameNetItemSpellMessagesTest, BooleansFormOneBitFieldByteAheadOfTheOtherFields) {
  // Pick, second and last are bits 0 to 2, although last stands after the integers.
  NetMsgPickDropItem_t pick = {NET_MSG_PICKDROP_ITEM, 1, 0, 3, 9, 10, -1, 1};
  // With pick and last set and second clear, the byte is 1 + 4 = 0x05. It comes straight after the
  // message id, and the four integers follow in one byte each, with the new item of -1 as 0xFF.
  EXPECT_EQ(Pack(&pick), (Bytes{14, NET_MSG_PICKDROP_ITEM, 0x05, 3, 9, 10, 0xFF}));
  // The record is reused with all three booleans inverted, leaving just bit 1, hence 0x02. The
  // integer bytes must stay as they were.
  pick.m_bPick = 0;
  pick.m_bSecond = 1;
  pick.m_bLast = 0;
  EXPECT_EQ(Pack(&pick), (Bytes{14, NET_MSG_PICKDROP_ITEM, 0x02, 3, 9, 10, 0xFF}));

  // The cast's one boolean: a byte holding bit 0 alone, then its 14 other fields.
  NetMsgCastCreate_t cast = {};
  cast.m_uId = NET_MSG_CAST_CREATE;
  // Small integers take one byte each, and -1 does too, as the 0xFF above shows. The remaining
  // integers are zero from the initializer, which is what makes the size below predictable.
  cast.m_iCaster = cast.m_iVictim = cast.m_iFirstSetting = -1;
  cast.m_bManagedElsewhere = 1;
  const Bytes packed = Pack(&cast);
  // Must come before packed[2] is read: a failed ASSERT leaves the test, so a short result is
  // never indexed past its end.
  ASSERT_GE(packed.size(), 3u);
  // The 14 fields after this byte add up to 48 bytes: eight one-byte integers, four floats of 4
  // and two points of 12. With the three bytes up to and including this one, the packet is 51
  // bytes long.
  EXPECT_EQ(packed[2], 0x01);
  // Page, index (1 each), two floats (4 each), caster, point (12), victim, position (12), two
  // settings, mode, health, mana and the last value.
  EXPECT_EQ(packed.size(), 3u + 1 + 1 + 4 + 4 + 1 + 12 + 1 + 12 + 1 + 1 + 1 + 4 + 4 + 1);
}

TEST_F(GameNetItemSpellMessagesTest, AnItemTransformCarriesSixteenRawFloatsAndNotSeventeen) {
  NetMsgItemPosition_t position = {};
  position.m_uId = NET_MSG_ITEM_POSITION;
  position.m_iItem = 9;
  position.m_iValueCount = 16;
  // The added 0.25 makes every element non-zero, the first included, and it is exact in binary.
  for (int i = 0; i < 16; ++i) position.m_afValues[i] = static_cast<float>(i) + 0.25f;
  bool packed = false;
  const Bytes bytes = Pack(&position, &packed);
  ASSERT_TRUE(packed);
  // Four leading bytes plus 16 floats of 4 bytes give 68.
  ASSERT_EQ(bytes.size(), 4u + 16 * 4);
  // This record has no bit-field byte, so the item number stands at index 2, where the pick-drop
  // message has its booleans.
  EXPECT_EQ(bytes[2], 9);
  EXPECT_EQ(bytes[3], 16);
  // Compares bytes, not float values: the 64 bytes after the count must match the array as it lies
  // in memory, with no scaling or rounding.
  EXPECT_EQ(std::memcmp(bytes.data() + 4, position.m_afValues, 64), 0);
  // Just the count changes. The flag is still true from the successful call, so the false expected
  // below has to be written by this Pack.
  position.m_iValueCount = 17;
  Pack(&position, &packed);
  EXPECT_FALSE(packed);
  // A negative count is refused as well, so the accepted range is bounded at both ends.
  position.m_iValueCount = -1;
  Pack(&position, &packed);
  EXPECT_FALSE(packed);
}

TEST_F(GameNetItemSpellMessagesTest, AGameEffectWithFourNamesOf255CharactersFitsOnePacket) {
  // The record must start out zeroed, because the name loop below writes no terminators and relies
  // on the zero already standing after each name.
  Zeroed_t<NetMsgGameEffectCreate_t> effect;
  NetMsgGameEffectCreate_t& r = *effect.m_pRecord;
  r.m_uId = NET_MSG_GAME_EFFECT_CREATE;
  // The arrays decay to char pointers in this list, so sizeof(name) would give the size of a
  // pointer; the length is therefore written out. Indexes 0 to 254 are filled and index 255 keeps
  // its zero, the longest name that still has a terminator in the buffer.
  for (char* name : {r.m_szEffectName, r.m_szSecondName, r.m_szTagName, r.m_szFourthName})
    std::memset(name, 'n', 255);
  r.m_iEffect = 4095;
  bool packed = false;
  const Bytes bytes = Pack(&r, &packed);
  ASSERT_TRUE(packed);
  EXPECT_LE(bytes.size(), 12000u);
  // The names alone have 4 * 255 = 1020 characters. Requiring more than 1024 bytes rules out a
  // packet in which they were cut short, while the check above sets the upper limit.
  EXPECT_GT(bytes.size(), 4u * 256);
  // Has to run before the next step, which overwrites a terminator and leaves a record that can no
  // longer be packed.
  RoundTrip(effect.AsBytes());
  // Index 255 is the last element of the name buffer. Filling it leaves no zero within the array,
  // and Pack must report failure for such a name.
  r.m_szTagName[255] = 'n';  // no terminator inside the buffer
  Pack(&r, &packed);
  EXPECT_FALSE(packed);
}
}  // namespace
