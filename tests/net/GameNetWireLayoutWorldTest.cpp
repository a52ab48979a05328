// GameNetWireLayoutWorldTest.cpp -- the wire bytes of the map, travel, game flow and time
// messages, the client state and interface messages, the character messages and the click,
// damage, brain, alert and animation messages, written out by hand from their field tables: each
// fixture unpacks into the record it was made from and the record packs into it byte for byte.
//
// Every integer field holds a value of the two-byte form and every field a value of its own, so
// a field read with another wire type, or in another place, changes the bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/GameNetBrainsMessage.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetClientStateMessages.h"
#include "net/GameNetMapMessages.h"
#include "net/GameNetOrderMessages.h"
#include "tests/net/GameNetWireLayout.h"

namespace {
using namespace gamenetwire;

// Builds the row for messages whose whole payload is one boolean. Even a lone flag goes through
// the bit field, so m_bFlag = 1 sets bit 0 and the fixture is the single byte 0x01. Messages with
// different ids share this record type, so a change to NetMsgFlag_t shows up in each row built
// here.
WireCase_t FlagCase(const char* name, uint32_t id) {
  return Case<NetMsgFlag_t>(name, id, [](NetMsgFlag_t& r) { r.m_bFlag = 1; }, {0x01});
}

// Map and navigation messages share the seeds: eight integers after the namespace.
void SetSeeds(NetMsgIdSeeds_t& seeds) {
  // The pointer order is the wire order of the seeds, and SeedBytes relies on it: the first
  // pointer gets 0x110 and the last 0x117. Reordering this list without a matching change in the
  // descriptor makes both MAP and NAVIGATE_MAP fail.
  int32_t* values[] = {&seeds.m_iCharacter, &seeds.m_iItem,  &seeds.m_iProjectile, &seeds.m_iAttachedCast,
                       &seeds.m_iContainer, &seeds.m_iLever, &seeds.m_iGameEffect, &seeds.m_iMover};
  // Consecutive values keep the eight seeds distinct, so two swapped seeds change the bytes. All
  // of them lie between 128 and 2047, which selects the two-byte integer code. The bound 8 has to
  // match the length of the pointer list.
  for (int i = 0; i < 8; ++i) *values[i] = 0x110 + i;
}
// Byte-side twin of SetSeeds. I2 takes just the low byte of a value whose high part is 0x100, so
// 0x110 + i in the record pairs with I2(0x10 + i) here.
Bytes SeedBytes() {
  Bytes out;
  // Appends one two-byte code per pass, giving sixteen bytes: 0x81 0x10, 0x81 0x11 and so on up to
  // 0x81 0x17. The start value and count must stay in step with the loop in SetSeeds.
  for (uint8_t i = 0; i < 8; ++i) out = Cat({out, I2(0x10 + i)});
  return out;
}

// Each row pairs a function that fills a record with the bytes expected for it. When adding a row,
// put the booleans first in the fixture as packed bits, whatever their place in the record, then
// the other fields in descriptor order, then the elements of any counted array.
std::vector<WireCase_t> MapCases() {
  return {
      // The flag first as the bit field, then the text, the raw seed and the integers.
      Case<NetMsgMap_t>(
          "MAP", NET_MSG_MAP,
          [](NetMsgMap_t& r) {
            std::strcpy(r.m_szMapName, "loc01");
            // The seed travels as four raw bytes, not as a variable-length integer. Its four bytes
            // all differ, so a change of byte order is visible, and its top bit is set, so the
            // value uses the full unsigned range.
            r.m_uSeed = 0xA1B2C3D4u;
            // 0x101 is 257, too large for the one-byte code that ends at 127. It becomes 0x81
            // 0x01, which the fixture writes as I2(0x01).
            r.m_iEventNamespace = 0x101;
            SetSeeds(r.m_Seeds);
            // Assigned last yet expected first: the order of assignments in these functions has no
            // effect on the bytes, only the descriptor does.
            r.m_bStaticOnly = 1;
          },
          Cat({{0x01}, Text("loc01"), U32(0xA1B2C3D4u), I2(0x01), SeedBytes()})),
      Case<NetMsgMapProperties_t>(
          "MAP_PROPERTIES", NET_MSG_MAP_PROPERTIES,
          [](NetMsgMapProperties_t& r) {
            // Width and height differ by one so that exchanging them turns 0x81 0x01, 0x81 0x02
            // into the reverse and fails.
            r.m_iWidth = 0x101;
            r.m_iHeight = 0x102;
            r.m_fValue = 1025.5f;
            r.m_bFlag = 1;
            // The script name closes the message, after the raw float, unlike the map name in MAP,
            // which precedes the numbers.
            std::strcpy(r.m_szMapScript, "levels/loc01.cs");
          },
          Cat({{0x01}, I2(0x01), I2(0x02), F32(1025.5f), Text("levels/loc01.cs")})),
      Case<NetMsgMapGenerated_t>(
          "MAP_GENERATED", NET_MSG_MAP_GENERATED,
          [](NetMsgMapGenerated_t& r) {
            SetV3(r.m_afPosition, 1.5f, -2.5f, 3.25f);
            // The flag byte comes before the twelve bytes of the position, so the payload is
            // thirteen bytes long.
            r.m_bTravelled = 1;
          },
          Cat({{0x01}, V3(1.5f, -2.5f, 3.25f)})),
      Case<NetMsgBeforeNavigate_t>(
          "BEFORE_NAVIGATE", NET_MSG_BEFORE_NAVIGATE,
          [](NetMsgBeforeNavigate_t& r) {
            std::strcpy(r.m_szMapName, "loc02");
            std::strcpy(r.m_szTargetName, "gate");
          },
          Cat({Text("loc02"), Text("gate")})),
      Case<NetMsgNavigateMapRequest_t>("NAVIGATE_MAP_REQUEST", NET_MSG_NAVIGATE_MAP_REQUEST,
                                       [](NetMsgNavigateMapRequest_t& r) { r.m_iPortal = -1; }, {0xFF}),
      Case<NetMsgNavigateMap_t>(
          "NAVIGATE_MAP", NET_MSG_NAVIGATE_MAP,
          [](NetMsgNavigateMap_t& r) {
            std::strcpy(r.m_szMapName, "loc02");
            // The portal sits between the map name and the raw seed, which is where this layout
            // departs from MAP. Two neighbouring integers would hide less if they were equal, so
            // the namespace below takes 0x102 instead.
            r.m_iPortal = 0x101;
            // A small seed still costs four bytes. As a variable-length integer 7 would shrink to
            // the single byte 0x07, so this value tells the two wire types apart by length alone.
            r.m_uSeed = 7;
            r.m_iEventNamespace = 0x102;
            SetSeeds(r.m_Seeds);
            // A false flag is not left out: its bit-field byte is still sent, as 0x00, and the map
            // name starts at the second byte.
            r.m_bStaticOnly = 0;
          },
          Cat({{0x00}, Text("loc02"), I2(0x01), U32(7), I2(0x02), SeedBytes()})),
      EmptyCase("NAVIGATE_MAP_FORCED", NET_MSG_NAVIGATE_MAP_FORCED),
      EmptyCase("START_GAME", NET_MSG_START_GAME),
      FlagCase("GAME_PAUSE", NET_MSG_GAME_PAUSE),
      FlagCase("PAUSE_SERVER", NET_MSG_PAUSE_SERVER),
      FlagCase("GAME_OVER_START", NET_MSG_GAME_OVER_START),
      EmptyCase("GAME_OVER_END", NET_MSG_GAME_OVER_END),
      FlagCase("GAMEPLAY_PAUSE", NET_MSG_GAMEPLAY_PAUSE),
      FlagCase("GAME_ACTIVATE", NET_MSG_GAME_ACTIVATE),
      Case<NetMsgGameTimeOfDay_t>(
          "GAME_TIME_OF_DAY", NET_MSG_GAME_TIME_OF_DAY,
          [](NetMsgGameTimeOfDay_t& r) { r.m_dTime = 43200.125; }, F64(43200.125)),
      FlagCase("TURN_CLOCK", NET_MSG_TURN_CLOCK),
      Case<NetMsgTimeShift_t>(
          "TIMESHIFT", NET_MSG_TIMESHIFT,
          [](NetMsgTimeShift_t& r) {
            // Both times are doubles of eight bytes, so with the flag byte the payload is 1 + 8 +
            // 8 = 17 bytes. Differing values expose an exchange of duration and hours.
            r.m_dDuration = 2.5;
            r.m_dHours = 6.75;
            r.m_bFade = 1;
          },
          Cat({{0x01}, F64(2.5), F64(6.75)})),
      Case<NetMsgRest_t>(
          "REST", NET_MSG_REST,
          [](NetMsgRest_t& r) {
            // 0x108 is 264 and encodes as 0x81 0x08, placed behind the flag byte although the flag
            // is assigned after it.
            r.m_iHours = 0x108;
            r.m_bSpawnMonsters = 1;
          },
          Cat({{0x01}, I2(0x08)})),
      Case<NetMsgTeleportRequest_t>(
          "TELEPORT_REQUEST", NET_MSG_TELEPORT_REQUEST,
          [](NetMsgTeleportRequest_t& r) {
            std::strcpy(r.m_szTargetName, "altar");
            r.m_iTargetId = 0x101;
          },
          Cat({Text("altar"), I2(0x01)})),
      Case<NetMsgPortalVisit_t>(
          "PORTAL_VISIT", NET_MSG_PORTAL_VISIT,
          [](NetMsgPortalVisit_t& r) {
            r.m_iPortal = 0x101;
            r.m_iCharacter = 0x102;
          },
          Cat({I2(0x01), I2(0x02)})),
      // Locked is bit 0, announce bit 1.
      Case<NetMsgPortalSetLock_t>(
          "PORTAL_SET_LOCK", NET_MSG_PORTAL_SET_LOCK,
          [](NetMsgPortalSetLock_t& r) {
            r.m_iPortal = 0x101;
            // Only the second flag is set, so the byte is 0x02. If the two flags traded places it
            // would become 0x01 and the row would fail.
            r.m_bLocked = 0;
            r.m_bAnnounce = 1;
          },
          Cat({{0x02}, I2(0x01)})),
      EmptyCase("WAR_FOG_REQUEST", NET_MSG_WAR_FOG_REQUEST),
      EmptyCase("WAR_FOG_RESPONSE", NET_MSG_WAR_FOG_RESPONSE),
  };
}

// Switching a cheat on and off uses the same record and bytes; only the message id differs, so one
// helper serves both rows.
WireCase_t CheatCase(const char* name, uint32_t id) {
  // God mode bit 0, unlimited chi bit 1, immortality bit 2.
  return Case<NetMsgCheat_t>(
      name, id,
      [](NetMsgCheat_t& r) {
        r.m_iCharacter = 0x101;
        // With the middle flag clear, bits 0 and 2 give 1 + 4 = 0x05. That pattern reads the same
        // in both directions, while moving the clear flag to either end would give 0x06 or 0x03.
        r.m_bGodMode = 1;
        r.m_bUnlimitedChi = 0;
        r.m_bImmortality = 1;
      },
      Cat({{0x05}, I2(0x01)}));
}

// Covers layouts with no flags, several flags in one byte, and counted arrays. The counted ones
// need care: the count stays among the fields, while the elements move to the end of the message.
std::vector<WireCase_t> ClientStateCases() {
  return {
      Case<NetMsgClientVariables_t>(
          "CLIENT_VARIABLES", NET_MSG_CLIENT_VARIABLES,
          [](NetMsgClientVariables_t& r) {
            r.m_fValue = 0.75f;
            std::strcpy(r.m_szName, "cl_volume");
          },
          Cat({F32(0.75f), Text("cl_volume")})),
      // Six flags as bits 0..5 of one byte.
      Case<NetMsgPlayerUiState_t>(
          "PLAYER_UI_STATE", NET_MSG_PLAYER_UI_STATE,
          [](NetMsgPlayerUiState_t& r) {
            r.m_iCharacter = 0x101;
            r.m_iFirst = 0x102;
            r.m_iSecond = 0x103;
            // The record keeps one byte per flag, and packing folds them into bits: 1 + 4 + 8 + 32
            // = 0x2D for flags 0, 2, 3 and 5. The copy length must equal the number of flags, six
            // here.
            const uint8_t flags[6] = {1, 0, 1, 1, 0, 1};
            std::memcpy(r.m_abFlags, flags, 6);
          },
          Cat({{0x2D}, I2(0x01), I2(0x02), I2(0x03)})),
      // The portrait count among the fields, its three ids after every field.
      Case<NetMsgClientUiState_t>(
          "CLIENT_UI_STATE", NET_MSG_CLIENT_UI_STATE,
          [](NetMsgClientUiState_t& r) {
            // Just the first of the two flags is set, so the leading byte is 0x01; an exchange
            // would make it 0x02.
            r.m_bFirstFlag = 1;
            r.m_bSecondFlag = 0;
            r.m_iTrackedQuest = 0x101;
            SetV3(r.m_afCameraTarget, 10.0f, 20.0f, 30.0f);
            r.m_fCameraFirst = 0.5f;
            r.m_fCameraSecond = 1.25f;
            r.m_fCameraBlend = -3.0f;
            // The count decides how many portrait ids follow, so it must agree with the elements
            // filled below. At 3 it takes the one-byte code 0x03 and is followed by exactly three
            // integers.
            r.m_iPortraitCount = 3;
            r.m_aiPortraits[0] = 0x102;
            r.m_aiPortraits[1] = 0x103;
            // Elements use the same variable-length code as plain fields, so their sizes can
            // differ within one array: the first two ids take two bytes each and -1 takes the
            // single byte 0xFF.
            r.m_aiPortraits[2] = -1;
          },
          Cat({{0x01},
               I2(0x01),
               V3(10.0f, 20.0f, 30.0f),
               F32(0.5f),
               F32(1.25f),
               F32(-3.0f),
               {0x03},
               I2(0x02),
               I2(0x03),
               {0xFF}})),
      // The value count among the fields, then the last value, then the counted floats.
      Case<NetMsgCameraInfo_t>(
          "CAMERA_INFO", NET_MSG_CAMERA_INFO,
          [](NetMsgCameraInfo_t& r) {
            // Two elements are announced by 0x02, but m_fLast still comes between that count and
            // the floats. On the wire the order is therefore 2, 9.0, 1.5, 2.5, although the record
            // is filled in another order.
            r.m_iValueCount = 2;
            r.m_afValues[0] = 1.5f;
            r.m_afValues[1] = 2.5f;
            r.m_fLast = 9.0f;
          },
          Cat({{0x02}, F32(9.0f), F32(1.5f), F32(2.5f)})),
      Case<NetMsgUiWindowOpen_t>(
          "UI_WINDOW_OPEN", NET_MSG_UI_WINDOW_OPEN,
          [](NetMsgUiWindowOpen_t& r) {
            // Open is bit 0 and mark is bit 1, so a clear first flag and a set second one give
            // 0x02.
            r.m_bOpen = 0;
            r.m_bMark = 1;
            std::strcpy(r.m_szWindow, "journal");
          },
          Cat({{0x02}, Text("journal")})),
      Case<NetMsgUiMessageBox_t>(
          "UI_MESSAGE_BOX", NET_MSG_UI_MESSAGE_BOX,
          [](NetMsgUiMessageBox_t& r) {
            // The three strings differ in content, so a descriptor that lists them in another
            // order produces different bytes.
            std::strcpy(r.m_szTitleKey, "title");
            std::strcpy(r.m_szTextKey, "text");
            std::strcpy(r.m_szAnswerEvent, "OnAnswer");
          },
          Cat({Text("title"), Text("text"), Text("OnAnswer")})),
      Case<NetMsgUiShowTip_t>(
          "UI_SHOW_TIP", NET_MSG_UI_SHOW_TIP,
          [](NetMsgUiShowTip_t& r) {
            std::strcpy(r.m_szText, "Press F1");
            r.m_bShow = 1;
            // The duration separates the two strings on the wire: text, raw float, then name, all
            // behind the byte of the show flag.
            r.m_fDuration = 4.5f;
            std::strcpy(r.m_szName, "help");
          },
          Cat({{0x01}, Text("Press F1"), F32(4.5f), Text("help")})),
      // The colour 0xFFCD28 takes the four-byte form.
      Case<NetMsgShowTextbox_t>(
          "SHOW_TEXTBOX", NET_MSG_SHOW_TEXTBOX,
          [](NetMsgShowTextbox_t& r) {
            r.m_iCharacter = 0x101;
            std::strcpy(r.m_szText, "25");
            std::strcpy(r.m_szFormatKey, "experience_text");
            // An empty string still takes its place in the fixture through Text(""). Dropping it
            // would shift the colour that follows.
            std::strcpy(r.m_szStyle, "");
            // 0xFFCD28 is 16764200, beyond the three-byte code, whose value has 20 bits. The
            // four-byte code starts with 0xA0 and carries the value as 0xFF 0xCD 0x28.
            r.m_iColour = 0xFFCD28;
          },
          Cat({I2(0x01), Text("25"), Text("experience_text"), Text(""), {0xA0, 0xFF, 0xCD, 0x28}})),
      CheatCase("CHEAT_ON", NET_MSG_CHEAT_ON),
      CheatCase("CHEAT_OFF", NET_MSG_CHEAT_OFF),
      Case<NetMsgCheatGive_t>(
          "CHEAT_GIVE", NET_MSG_CHEAT_GIVE,
          [](NetMsgCheatGive_t& r) {
            r.m_iCharacter = 0x101;
            // The seven integers run from 0x101 to 0x107 in wire order, so the fixture is a plain
            // count from I2(0x01) to I2(0x07), and any two fields exchanged in the descriptor
            // break the sequence.
            r.m_iStatPoints = 0x102;
            r.m_iLevels = 0x103;
            r.m_iBookPoints0 = 0x104;
            r.m_iBookPoints2 = 0x105;
            r.m_iBookPoints12 = 0x106;
            r.m_iExperience = 0x107;
            std::strcpy(r.m_szItems, "sword");
            // Although it is the last assignment, the flag becomes the first byte, 0x01, ahead of
            // the integers and the item text.
            r.m_bNextLevel = 1;
          },
          Cat({{0x01}, I2(0x01), I2(0x02), I2(0x03), I2(0x04), I2(0x05), I2(0x06), I2(0x07), Text("sword")})),
  };
}

// Serves the messages that carry nothing but a character id. The payload is two bytes, 0x81 0x01,
// and there is no flag byte because the record has no boolean.
WireCase_t CharacterCase(const char* name, uint32_t id) {
  return Case<NetMsgCharacter_t>(
      name, id, [](NetMsgCharacter_t& r) { r.m_iCharacter = 0x101; }, I2(0x01));
}
// Serves messages made of a character id and one integer. The two values differ, so sending the
// value before the id would be caught.
WireCase_t CharacterValueCase(const char* name, uint32_t id) {
  return Case<NetMsgCharacterValue_t>(
      name, id,
      [](NetMsgCharacterValue_t& r) {
        r.m_iCharacter = 0x101;
        r.m_iValue = 0x102;
      },
      Cat({I2(0x01), I2(0x02)}));
}
// Differs from the integer variant in its second field, which is a raw four-byte float: the
// payload is 2 + 4 = 6 bytes instead of 4.
WireCase_t CharacterFloatCase(const char* name, uint32_t id) {
  return Case<NetMsgCharacterFloat_t>(
      name, id,
      [](NetMsgCharacterFloat_t& r) {
        r.m_iCharacter = 0x101;
        r.m_fValue = 12.5f;
      },
      Cat({I2(0x01), F32(12.5f)}));
}

std::vector<WireCase_t> CharacterCases() {
  return {
      CharacterCase("CHARACTER_PARTY_REMOVE", NET_MSG_CHARACTER_PARTY_REMOVE),
      CharacterCase("CHARACTER_PARTY_ADD", NET_MSG_CHARACTER_PARTY_ADD),
      Case<NetMsgSetChild_t>(
          "SET_CHILD", NET_MSG_SET_CHILD,
          [](NetMsgSetChild_t& r) {
            // Child goes before parent. Giving them 0x101 and 0x102 makes a reversed pair visible,
            // which matters because both are plain integers of the same type.
            r.m_iChild = 0x101;
            r.m_iParent = 0x102;
            r.m_bAttach = 1;
          },
          Cat({{0x01}, I2(0x01), I2(0x02)})),
      Case<NetMsgCharacterSelection_t>(
          "CHARACTER_SELECTION", NET_MSG_CHARACTER_SELECTION,
          [](NetMsgCharacterSelection_t& r) {
            r.m_iCharacter = 0x101;
            // The mask is sent as four raw bytes, and the fixture fixes the combined value at 10.
            // Renumbering either selection constant therefore fails this row even if the
            // descriptor is untouched.
            r.m_uFlags = NET_SELECTION_SELECTED | NET_SELECTION_FOCUS;
          },
          Cat({I2(0x01), U32(10)})),
      // Ten booleans in two bytes: party member, dug in, owned elsewhere, replaces, replicate,
      // search, setup flag, dead in bits 0..7, then the unused flag and the minimap in bits 0, 1.
      Case<NetMsgCharacterCreate_t>(
          "CHARACTER_CREATE", NET_MSG_CHARACTER_CREATE,
          [](NetMsgCharacterCreate_t& r) {
            // The ids and record numbers are numbered in the order they travel, 0x101 to 0x106,
            // with the child count and spell slot continuing at 0x107 and 0x108 after the vectors
            // and floats.
            r.m_iCharacter = 0x101;
            r.m_iParent = 0x102;
            r.m_iGroup = 0x103;
            r.m_iAlignment = 0x104;
            r.m_iRecord = 0x105;
            r.m_iUniqueName = 0x106;
            // Three vectors of the same type follow each other, so each holds different numbers;
            // spawn point, facing and position could otherwise trade places unnoticed.
            SetV3(r.m_afSpawnPoint, 1.0f, 2.0f, 3.0f);
            SetV3(r.m_afFacing, 0.0f, 0.0f, -1.0f);
            SetV3(r.m_afPosition, 4.0f, 5.0f, 6.0f);
            r.m_iChildCount = 0x107;
            // The booleans are scattered through the record but fill the two leading bytes. Party
            // member, owned elsewhere, search and setup flag give 1 + 4 + 32 + 64 = 0x65.
            r.m_bPartyMember = 1;
            r.m_bDugIn = 0;
            r.m_bOwnedElsewhere = 1;
            r.m_bTransform = 0;
            r.m_bReplicate = 0;
            r.m_bSearch = 1;
            r.m_fSearchRadius = 8.5f;
            r.m_fSetupValue = 0.25f;
            r.m_bSetupFlag = 1;
            r.m_bDead = 0;
            r.m_bUnused = 0;
            r.m_iSpellSlot = 0x108;
            // As the tenth boolean this spills into the second flag byte. The unused flag ahead of
            // it holds bit 0 there, so the minimap becomes bit 1 and the byte is 0x02; removing
            // the unused flag would change it to 0x01.
            r.m_bOnMinimap = 1;
          },
          Cat({{0x65, 0x02},
               I2(0x01),
               I2(0x02),
               I2(0x03),
               I2(0x04),
               I2(0x05),
               I2(0x06),
               V3(1.0f, 2.0f, 3.0f),
               V3(0.0f, 0.0f, -1.0f),
               V3(4.0f, 5.0f, 6.0f),
               I2(0x07),
               F32(8.5f),
               F32(0.25f),
               I2(0x08)})),
      Case<NetMsgCharacterCreateMap_t>(
          "CHARACTER_CREATE_MAP", NET_MSG_CHARACTER_CREATE_MAP,
          [](NetMsgCharacterCreateMap_t& r) {
            r.m_iCharacter = 0x101;
            r.m_iRecord = 0x102;
            // -1 fits the one-byte code as 0xFF, so this field is one byte long between two-byte
            // neighbours and the item text.
            r.m_iAppearance = -1;
            std::strcpy(r.m_szItems, "gold 10");
          },
          Cat({I2(0x01), I2(0x02), {0xFF}, Text("gold 10")})),
      Case<NetMsgCharacterCreateGame_t>(
          "CHARACTER_CREATE_GAME", NET_MSG_CHARACTER_CREATE_GAME,
          [](NetMsgCharacterCreateGame_t& r) {
            r.m_iParent = 0x101;
            r.m_iRecord = 0x102;
            r.m_iAppearance = 0x103;
            SetV3(r.m_afPosition, 7.0f, 8.0f, 9.0f);
            // This integer comes after the position, not with the three ids ahead of it, and the
            // self-transform flag leads the message as 0x01.
            r.m_iValue = 0x104;
            r.m_bSelfTransform = 1;
          },
          Cat({{0x01}, I2(0x01), I2(0x02), I2(0x03), V3(7.0f, 8.0f, 9.0f), I2(0x04)})),
      CharacterValueCase("CHARACTER_ALIGNMENT", NET_MSG_CHARACTER_ALIGNMENT),
      CharacterValueCase("CHARACTER_RESURRECT", NET_MSG_CHARACTER_RESURRECT),
      CharacterFloatCase("CHARACTER_SCARYPOINTS", NET_MSG_CHARACTER_SCARYPOINTS),
      CharacterValueCase("CHARACTER_SCORE", NET_MSG_CHARACTER_SCORE),
      CharacterValueCase("CHARACTER_GROUP", NET_MSG_CHARACTER_GROUP),
      Case<NetMsgTeamScore_t>(
          "TEAM_SCORE", NET_MSG_TEAM_SCORE,
          [](NetMsgTeamScore_t& r) {
            r.m_iTeam = 0x101;
            r.m_iEntry = 0x102;
            // 300 would be 0x81 0x2C as a variable-length integer. The score is a raw unsigned
            // value, so the fixture expects four bytes, unlike the team and entry before it.
            r.m_uScore = 300;
          },
          Cat({I2(0x01), I2(0x02), U32(300)})),
      // Six booleans (first, area, period, respawn set, use zone, time smoothing) in one byte; the
      // record count among the fields, its two records after every field.
      Case<NetMsgGeneratorCreateMap_t>(
          "GENERATOR_CREATE_MAP", NET_MSG_GENERATOR_CREATE_MAP,
          [](NetMsgGeneratorCreateMap_t& r) {
            r.m_bFirstFlag = 1;
            // The count is the first field after the flag byte, yet its two records are the very
            // last bytes of the message. Raising it means filling another record and adding its
            // code at the end of the fixture.
            r.m_iRecordCount = 2;
            r.m_aiRecords[0] = 0x10A;
            r.m_aiRecords[1] = 0x10B;
            std::strcpy(r.m_szStartEvent, "start");
            std::strcpy(r.m_szStopEvent, "stop");
            // The five names vary in length as well as content, so a misplaced one also shifts the
            // bytes behind it.
            std::strcpy(r.m_szThirdName, "c");
            std::strcpy(r.m_szFourthName, "dd");
            std::strcpy(r.m_szFifthName, "eee");
            SetV3(r.m_afAreaMin, -1.0f, -2.0f, -3.0f);
            SetV3(r.m_afAreaMax, 1.0f, 2.0f, 3.0f);
            r.m_bAreaFlag = 0;
            // Fills 0x101 to 0x105 for the five settings. The fixture lists them one by one, since
            // this fixed-size array is written in place and has no count, in contrast to the
            // records.
            for (int i = 0; i < 5; ++i) r.m_aiSettings[i] = 0x101 + i;
            r.m_fSetting = 0.5f;
            r.m_fGeneratorX = 100.0f;
            r.m_fGeneratorY = 200.0f;
            r.m_fSettingAfter = 0.75f;
            r.m_bPeriodFlag = 1;
            r.m_fShortestPeriod = 5.0f;
            r.m_fLongestPeriod = 50.0f;
            r.m_iRespawnCount = 0x106;
            // The six flags read 1, 0, 1, 1, 0, 1 in descriptor order, which gives 1 + 4 + 8 + 32
            // = 0x2D. They are set at different points here but share the one leading byte.
            r.m_bRespawnSet = 1;
            r.m_bUseZone = 0;
            r.m_bTimeSmoothing = 1;
            // The smoothing pair has a fixed size, so it stays with the fields and is written
            // before the counted records 0x10A and 0x10B.
            r.m_afTimeSmoothing[0] = 0.125f;
            r.m_afTimeSmoothing[1] = 0.375f;
          },
          Cat({{0x2D},
               {0x02},
               Text("start"),
               Text("stop"),
               Text("c"),
               Text("dd"),
               Text("eee"),
               V3(-1.0f, -2.0f, -3.0f),
               V3(1.0f, 2.0f, 3.0f),
               I2(0x01),
               I2(0x02),
               I2(0x03),
               I2(0x04),
               I2(0x05),
               F32(0.5f),
               F32(100.0f),
               F32(200.0f),
               F32(0.75f),
               F32(5.0f),
               F32(50.0f),
               I2(0x06),
               F32(0.125f),
               F32(0.375f),
               I2(0x0A),
               I2(0x0B)})),
      CharacterCase("CHARACTER_HIDECORPSE", NET_MSG_CHARACTER_HIDECORPSE),
      CharacterValueCase("CHARACTER_DIE", NET_MSG_CHARACTER_DIE),
      CharacterCase("CHARACTER_LEVELUP", NET_MSG_CHARACTER_LEVELUP),
      CharacterValueCase("CHARACTER_EXP", NET_MSG_CHARACTER_EXP),
      CharacterCase("CHARACTER_MAP_GOAWAY", NET_MSG_CHARACTER_MAP_GOAWAY),
      CharacterCase("CHARACTER_REMOVE", NET_MSG_CHARACTER_REMOVE),
      CharacterCase("CHARACTER_TIMEOUT", NET_MSG_CHARACTER_TIMEOUT),
      CharacterFloatCase("CHARACTER_SETLIFETIME", NET_MSG_CHARACTER_SETLIFETIME),
      Case<NetMsgCharacterTransparency_t>(
          "CHARACTER_SETTRANSPARENCY", NET_MSG_CHARACTER_SETTRANSPARENCY,
          [](NetMsgCharacterTransparency_t& r) {
            r.m_iCharacter = 0x101;
            r.m_fOpacity = 0.5f;
            r.m_fTime = 1.5f;
          },
          Cat({I2(0x01), F32(0.5f), F32(1.5f)})),
      CharacterCase("DISSOLVE", NET_MSG_DISSOLVE),
      CharacterValueCase("CHARACTER_CURE", NET_MSG_CHARACTER_CURE),
      Case<NetMsgCharacterDivide_t>(
          "CHARACTER_DIVIDE", NET_MSG_CHARACTER_DIVIDE,
          [](NetMsgCharacterDivide_t& r) {
            r.m_iCharacter = 0x101;
            // One flag and one id: the flag byte comes first, so the payload is 0x01 0x81 0x01.
            r.m_bOwnedElsewhere = 1;
          },
          Cat({{0x01}, I2(0x01)})),
      Case<NetMsgCharacterVariations_t>(
          "CHARACTER_VARIATIONS", NET_MSG_CHARACTER_VARIATIONS,
          [](NetMsgCharacterVariations_t& r) {
            // Four integers of the same type can be told apart only by value, hence the run from
            // 0x101 to 0x104 in wire order.
            r.m_iCharacter = 0x101;
            r.m_iSlot = 0x102;
            r.m_iVariant = 0x103;
            r.m_iExtra = 0x104;
          },
          Cat({I2(0x01), I2(0x02), I2(0x03), I2(0x04)})),
      Case<NetMsgCharacterDelays_t>(
          "CHARACTER_DELAYS", NET_MSG_CHARACTER_DELAYS,
          [](NetMsgCharacterDelays_t& r) {
            r.m_iCharacter = 0x101;
            r.m_iPage = 0x102;
            r.m_iIndex = 0x103;
            // The two raw floats follow the three integers, so the payload is 3 * 2 + 2 * 4 = 14
            // bytes.
            r.m_fFirst = 1.5f;
            r.m_fSecond = 2.5f;
          },
          Cat({I2(0x01), I2(0x02), I2(0x03), F32(1.5f), F32(2.5f)})),
      // The stat index is one byte.
      Case<NetMsgStatIncrease_t>(
          "STAT_INCREASE", NET_MSG_STAT_INCREASE,
          [](NetMsgStatIncrease_t& r) {
            r.m_iCharacter = 0x101;
            r.m_uStat = 4;
            r.m_fAmount = 2.5f;
          },
          Cat({I2(0x01), {0x04}, F32(2.5f)})),
      CharacterValueCase("AUTOASSIGN_STATS", NET_MSG_AUTOASSIGN_STATS),
  };
}

// Serves messages that name two objects. First and second get different ids because their order
// carries the meaning and a reversed pair would have the same length.
WireCase_t PairCase(const char* name, uint32_t id) {
  return Case<NetMsgObjectPair_t>(
      name, id,
      [](NetMsgObjectPair_t& r) {
        r.m_iFirst = 0x101;
        r.m_iSecond = 0x102;
      },
      Cat({I2(0x01), I2(0x02)}));
}
WireCase_t ObjectCase(const char* name, uint32_t id) {
  return Case<NetMsgObject_t>(
      name, id, [](NetMsgObject_t& r) { r.m_iObject = 0x101; }, I2(0x01));
}
// The request and the animation message itself share this layout, so both rows expect the same
// eleven bytes: one for the flags, two for the initiator, four for the animation and four for the
// time.
WireCase_t AnimationCase(const char* name, uint32_t id) {
  return Case<NetMsgPlayAnimation_t>(
      name, id,
      [](NetMsgPlayAnimation_t& r) {
        r.m_iInitiator = 0x101;
        // The four-character tag is sent as a raw 32-bit value, so it takes four bytes whatever
        // its characters are.
        r.m_uAnimation = 0x77616C6Bu;  // 'walk'
        r.m_bFirstFlag = 0;
        r.m_bSecondFlag = 1;
        r.m_fTime = 0.5f;
      },
      Cat({{0x02}, I2(0x01), U32(0x77616C6Bu), F32(0.5f)}));
}

// Rows for clicks, damage, brains, alerts and animations. Requests and their answers often share a
// record type, so one change to a shared descriptor can fail several rows at once.
std::vector<WireCase_t> OrderCases() {
  return {
      PairCase("CHARACTER_CLICK", NET_MSG_CHARACTER_CLICK),
      PairCase("CHARACTER_CLICK_REQUEST", NET_MSG_CHARACTER_CLICK_REQUEST),
      PairCase("CHARACTER_CLICK_APPROVE", NET_MSG_CHARACTER_CLICK_APPROVE),
      Case<NetMsgDamageInstant_t>(
          "DAMAGE_INSTANT", NET_MSG_DAMAGE_INSTANT,
          [](NetMsgDamageInstant_t& r) {
            r.m_iTarget = 0x101;
            r.m_iSource = 0x102;
            // A kind of 3 lies within the one-byte range of -64 to 127 and is sent as 0x03,
            // between the two-byte source id and the raw amount.
            r.m_iKind = 3;
            r.m_fAmount = 12.5f;
            r.m_bFirstFlag = 0;
            r.m_bSecondFlag = 1;
          },
          Cat({{0x02}, I2(0x01), I2(0x02), {0x03}, F32(12.5f)})),
      ObjectCase("CHARACTER_DIG", NET_MSG_CHARACTER_DIG),
      ObjectCase("CHARACTER_DIGUP", NET_MSG_CHARACTER_DIGUP),
      Case<NetMsgPushBrain_t>(
          "CHARACTER_PUSHBRAIN", NET_MSG_CHARACTER_PUSHBRAIN,
          [](NetMsgPushBrain_t& r) {
            r.m_iInitiator = 0x101;
            std::strcpy(r.m_szBrain, "guard_brain");
          },
          Cat({I2(0x01), Text("guard_brain")})),
      PairCase("CHARACTER_POPBRAIN", NET_MSG_CHARACTER_POPBRAIN),
      ObjectCase("CHARACTER_BRAIN_ACTIVATE", NET_MSG_CHARACTER_BRAIN_ACTIVATE),
      Case<NetMsgBrains_t>(
          "BRAINS", NET_MSG_BRAINS,
          [](NetMsgBrains_t& r) {
            r.m_iSerial = 0x101;
            // With a length of zero nothing follows the length byte, so the whole payload is 0x81
            // 0x01 0x00.
            r.m_iLength = 0;
          },
          Cat({I2(0x01), {0x00}})),
      Case<NetMsgAlertGenerator_t>(
          "ALERT_GENERATOR", NET_MSG_ALERT_GENERATOR,
          [](NetMsgAlertGenerator_t& r) {
            r.m_iInitiator = 0x101;
            r.m_iCharacter = 0x102;
            // The third id is -1, sent as 0xFF, which makes the payload five bytes rather than
            // six.
            r.m_iThird = -1;
          },
          Cat({I2(0x01), I2(0x02), {0xFF}})),
      PairCase("ALERT_GENERATOR_REQUEST", NET_MSG_ALERT_GENERATOR_REQUEST),
      PairCase("ALERT_CRY", NET_MSG_ALERT_CRY),
      PairCase("ALERT_CRY_REQUEST", NET_MSG_ALERT_CRY_REQUEST),
      AnimationCase("PLAY_ANIMATION", NET_MSG_PLAY_ANIMATION),
      AnimationCase("PLAY_ANIMATION_REQUEST", NET_MSG_PLAY_ANIMATION_REQUEST),
      PairCase("SHOW_MISS", NET_MSG_SHOW_MISS),
      Case<NetMsgKnockback_t>(
          "KNOCKBACK", NET_MSG_KNOCKBACK,
          [](NetMsgKnockback_t& r) {
            r.m_iCharacter = 0x101;
            SetV3(r.m_afPush, 0.5f, 1.0f, -0.5f);
          },
          Cat({I2(0x01), V3(0.5f, 1.0f, -0.5f)})),
      ObjectCase("BEHAVIOR_EVENT", NET_MSG_BEHAVIOR_EVENT),
      EmptyCase("FOLLOW_EVENT", NET_MSG_FOLLOW_EVENT),
      EmptyCase("PICKITEMS_EVENT", NET_MSG_PICKITEMS_EVENT),
  };
}

// Adds nothing to WireLayoutTest; it gives the tests below a suite name of their own, as TEST_F
// takes the fixture class name for the suite.
class GameNetWireLayoutWorldTest : public WireLayoutTest {};
}  // namespace

// Each table has its own test, so a failure in one group of messages does not keep the other
// groups from running.
TEST_F(GameNetWireLayoutWorldTest, MapTravelGameFlowAndTimeMessages) { Check(MapCases()); }
TEST_F(GameNetWireLayoutWorldTest, ClientStateInterfaceAndCheatMessages) { Check(ClientStateCases()); }
TEST_F(GameNetWireLayoutWorldTest, CharacterCreationLifeStatsAndPartyMessages) { Check(CharacterCases()); }
TEST_F(GameNetWireLayoutWorldTest, ClickDamageBrainAlertAndAnimationMessages) { Check(OrderCases()); }
