// GameNetCharacterMessages.cpp -- the descriptors of the character messages.
#include "net/GameNetCharacterMessages.h"

#include "net/GameNetFieldList_local.h"
#include "net/ModuleGameNet.h"

namespace {
// Short names for the field tables below. They copy the type pointers when this file's statics are
// initialised, so the globals must already be set by then, and a later change to them is not seen
// here.
GameNetType_c* const kInt = g_pGameNetType_int32;
GameNetType_c* const kFloat = g_pGameNetType_float;
GameNetType_c* const kBool = g_pGameNetType_bool;
GameNetType_c* const kText = g_pGameNetTypeString;
// One entry of this type stands for a whole float[3] member, so positions, facings and area
// corners each take a single line in the tables.
GameNetType_c* const kVector = g_pGameNetTypeVector3slow;

// Builds the descriptor for the eight messages that carry a character alone. The id and the name
// are passed separately and nothing here compares them, so each call must give a matching pair.
GameNetMsgHandler_c* Character(int32_t id, const char* name) {
  return GameNetDescribe<NetMsgCharacter_t>(id, name, {GAMENET_SPEC(kInt, NetMsgCharacter_t, m_iCharacter)});
}
// Shared by eight messages with the same layout. What m_iValue means depends on the id: the killer
// for NET_MSG_CHARACTER_DIE, an amount for NET_MSG_CHARACTER_EXP. A message that needs a second
// value must get its own record type.
GameNetMsgHandler_c* CharacterValue(int32_t id, const char* name) {
  using R = NetMsgCharacterValue_t;
  return GameNetDescribe<R>(id, name, {GAMENET_SPEC(kInt, R, m_iCharacter), GAMENET_SPEC(kInt, R, m_iValue)});
}
// The float counterpart of CharacterValue, used for scary points and for the lifetime in seconds.
GameNetMsgHandler_c* CharacterFloat(int32_t id, const char* name) {
  using R = NetMsgCharacterFloat_t;
  return GameNetDescribe<R>(id, name,
                            {GAMENET_SPEC(kInt, R, m_iCharacter), GAMENET_SPEC(kFloat, R, m_fValue)});
}

GameNetMsgHandler_c* Create() {
  using R = NetMsgCharacterCreate_t;
  // Read the table row by row, left to right: that is the order of the record's members and of the
  // fields on the wire, so both ends must share it. m_bUnused keeps its entry for that reason;
  // without it m_iSpellSlot and m_bOnMinimap would move up one place.
  return GameNetDescribe<R>(
      NET_MSG_CHARACTER_CREATE, "NET_MSG_CHARACTER_CREATE",
      {GAMENET_SPEC(kInt, R, m_iCharacter),       GAMENET_SPEC(kInt, R, m_iParent),
       GAMENET_SPEC(kInt, R, m_iGroup),           GAMENET_SPEC(kInt, R, m_iAlignment),
       GAMENET_SPEC(kInt, R, m_iRecord),          GAMENET_SPEC(kInt, R, m_iUniqueName),
       GAMENET_SPEC(kVector, R, m_afSpawnPoint),  GAMENET_SPEC(kVector, R, m_afFacing),
       GAMENET_SPEC(kVector, R, m_afPosition),    GAMENET_SPEC(kInt, R, m_iChildCount),
       GAMENET_SPEC(kBool, R, m_bPartyMember),    GAMENET_SPEC(kBool, R, m_bDugIn),
       GAMENET_SPEC(kBool, R, m_bOwnedElsewhere), GAMENET_SPEC(kBool, R, m_bTransform),
       GAMENET_SPEC(kBool, R, m_bReplicate),      GAMENET_SPEC(kBool, R, m_bSearch),
       GAMENET_SPEC(kFloat, R, m_fSearchRadius),  GAMENET_SPEC(kFloat, R, m_fSetupValue),
       GAMENET_SPEC(kBool, R, m_bSetupFlag),      GAMENET_SPEC(kBool, R, m_bDead),
       GAMENET_SPEC(kBool, R, m_bUnused),         GAMENET_SPEC(kInt, R, m_iSpellSlot),
       GAMENET_SPEC(kBool, R, m_bOnMinimap)});
}

// The only message here with an array of variable length, so it is built in two steps: first the
// plain fields, then the record list.
GameNetMsgHandler_c* GeneratorCreateMap() {
  using R = NetMsgGeneratorCreateMap_t;
  // The pointer is kept as the listed type because WithArray is called on it below. m_aiRecords is
  // missing from this table on purpose, although it follows m_iRecordCount in the record. The five
  // settings and the two smoothing values are fixed in number, so each element gets its own entry,
  // written out as type, offset and size.
  GameNetListedDescriptor_c* descriptor =
      GameNetDescribe<R>(NET_MSG_GENERATOR_CREATE_MAP, "NET_MSG_GENERATOR_CREATE_MAP",
                         {GAMENET_SPEC(kBool, R, m_bFirstFlag),
                          GAMENET_SPEC(kInt, R, m_iRecordCount),
                          GAMENET_SPEC(kText, R, m_szStartEvent),
                          GAMENET_SPEC(kText, R, m_szStopEvent),
                          GAMENET_SPEC(kText, R, m_szThirdName),
                          GAMENET_SPEC(kText, R, m_szFourthName),
                          GAMENET_SPEC(kText, R, m_szFifthName),
                          GAMENET_SPEC(kVector, R, m_afAreaMin),
                          GAMENET_SPEC(kVector, R, m_afAreaMax),
                          GAMENET_SPEC(kBool, R, m_bAreaFlag),
                          {kInt, offsetof(R, m_aiSettings[0]), sizeof(int32_t)},
                          {kInt, offsetof(R, m_aiSettings[1]), sizeof(int32_t)},
                          {kInt, offsetof(R, m_aiSettings[2]), sizeof(int32_t)},
                          {kInt, offsetof(R, m_aiSettings[3]), sizeof(int32_t)},
                          {kInt, offsetof(R, m_aiSettings[4]), sizeof(int32_t)},
                          GAMENET_SPEC(kFloat, R, m_fSetting),
                          GAMENET_SPEC(kFloat, R, m_fGeneratorX),
                          GAMENET_SPEC(kFloat, R, m_fGeneratorY),
                          GAMENET_SPEC(kFloat, R, m_fSettingAfter),
                          GAMENET_SPEC(kBool, R, m_bPeriodFlag),
                          GAMENET_SPEC(kFloat, R, m_fShortestPeriod),
                          GAMENET_SPEC(kFloat, R, m_fLongestPeriod),
                          GAMENET_SPEC(kInt, R, m_iRespawnCount),
                          GAMENET_SPEC(kBool, R, m_bRespawnSet),
                          GAMENET_SPEC(kBool, R, m_bUseZone),
                          GAMENET_SPEC(kBool, R, m_bTimeSmoothing),
                          {kFloat, offsetof(R, m_afTimeSmoothing[0]), sizeof(float)},
                          {kFloat, offsetof(R, m_afTimeSmoothing[1]), sizeof(float)}});
  // Ties m_aiRecords to the count in m_iRecordCount, with room for at most kNetMsgGeneratorRecords
  // elements. The same constant sizes the array in the record, so changing it there changes this
  // limit as well; a count of 3 means that three of the five places are in use.
  return descriptor->WithArray(kInt, offsetof(R, m_aiRecords), offsetof(R, m_iRecordCount),
                               kNetMsgGeneratorRecords);
}
}  // namespace

// Builds all the descriptors first and enters them afterwards in one loop. The aliases only keep
// the table lines short.
bool GameNetRegisterCharacterDescriptors() {
  using Child = NetMsgSetChild_t;
  using Selection = NetMsgCharacterSelection_t;
  using CreateMap = NetMsgCharacterCreateMap_t;
  using CreateGame = NetMsgCharacterCreateGame_t;
  using Team = NetMsgTeamScore_t;
  using Transparency = NetMsgCharacterTransparency_t;
  using Divide = NetMsgCharacterDivide_t;
  using Variations = NetMsgCharacterVariations_t;
  using Delays = NetMsgCharacterDelays_t;
  using Stat = NetMsgStatIncrease_t;
  // Holds one entry for each id of GameNetCharacterMessageId_t, in rising order of id, from 19 to
  // 196. A new message needs its id, a record and a line here; without the line it is never
  // entered. Flags and team scores use the DWORD type because their members are unsigned, and the
  // stat index of NET_MSG_STAT_INCREASE has a type of its own.
  GameNetMsgHandler_c* const descriptors[] = {
      Character(NET_MSG_CHARACTER_PARTY_REMOVE, "NET_MSG_CHARACTER_PARTY_REMOVE"),
      Character(NET_MSG_CHARACTER_PARTY_ADD, "NET_MSG_CHARACTER_PARTY_ADD"),
      GameNetDescribe<Child>(NET_MSG_SET_CHILD, "NET_MSG_SET_CHILD",
                             {GAMENET_SPEC(kInt, Child, m_iChild), GAMENET_SPEC(kInt, Child, m_iParent),
                              GAMENET_SPEC(kBool, Child, m_bAttach)}),
      GameNetDescribe<Selection>(NET_MSG_CHARACTER_SELECTION, "NET_MSG_CHARACTER_SELECTION",
                                 {GAMENET_SPEC(kInt, Selection, m_iCharacter),
                                  GAMENET_SPEC(g_pGameNetTypeDWORD, Selection, m_uFlags)}),
      Create(),
      GameNetDescribe<CreateMap>(
          NET_MSG_CHARACTER_CREATE_MAP, "NET_MSG_CHARACTER_CREATE_MAP",
          {GAMENET_SPEC(kInt, CreateMap, m_iCharacter), GAMENET_SPEC(kInt, CreateMap, m_iRecord),
           GAMENET_SPEC(kInt, CreateMap, m_iAppearance), GAMENET_SPEC(kText, CreateMap, m_szItems)}),
      GameNetDescribe<CreateGame>(
          NET_MSG_CHARACTER_CREATE_GAME, "NET_MSG_CHARACTER_CREATE_GAME",
          {GAMENET_SPEC(kInt, CreateGame, m_iParent), GAMENET_SPEC(kInt, CreateGame, m_iRecord),
           GAMENET_SPEC(kInt, CreateGame, m_iAppearance), GAMENET_SPEC(kVector, CreateGame, m_afPosition),
           GAMENET_SPEC(kInt, CreateGame, m_iValue), GAMENET_SPEC(kBool, CreateGame, m_bSelfTransform)}),
      CharacterValue(NET_MSG_CHARACTER_ALIGNMENT, "NET_MSG_CHARACTER_ALIGNMENT"),
      CharacterValue(NET_MSG_CHARACTER_RESURRECT, "NET_MSG_CHARACTER_RESURRECT"),
      CharacterFloat(NET_MSG_CHARACTER_SCARYPOINTS, "NET_MSG_CHARACTER_SCARYPOINTS"),
      CharacterValue(NET_MSG_CHARACTER_SCORE, "NET_MSG_CHARACTER_SCORE"),
      CharacterValue(NET_MSG_CHARACTER_GROUP, "NET_MSG_CHARACTER_GROUP"),
      GameNetDescribe<Team>(NET_MSG_TEAM_SCORE, "NET_MSG_TEAM_SCORE",
                            {GAMENET_SPEC(kInt, Team, m_iTeam), GAMENET_SPEC(kInt, Team, m_iEntry),
                             GAMENET_SPEC(g_pGameNetTypeDWORD, Team, m_uScore)}),
      GeneratorCreateMap(),
      Character(NET_MSG_CHARACTER_HIDECORPSE, "NET_MSG_CHARACTER_HIDECORPSE"),
      CharacterValue(NET_MSG_CHARACTER_DIE, "NET_MSG_CHARACTER_DIE"),
      Character(NET_MSG_CHARACTER_LEVELUP, "NET_MSG_CHARACTER_LEVELUP"),
      CharacterValue(NET_MSG_CHARACTER_EXP, "NET_MSG_CHARACTER_EXP"),
      Character(NET_MSG_CHARACTER_MAP_GOAWAY, "NET_MSG_CHARACTER_MAP_GOAWAY"),
      Character(NET_MSG_CHARACTER_REMOVE, "NET_MSG_CHARACTER_REMOVE"),
      Character(NET_MSG_CHARACTER_TIMEOUT, "NET_MSG_CHARACTER_TIMEOUT"),
      CharacterFloat(NET_MSG_CHARACTER_SETLIFETIME, "NET_MSG_CHARACTER_SETLIFETIME"),
      GameNetDescribe<Transparency>(
          NET_MSG_CHARACTER_SETTRANSPARENCY, "NET_MSG_CHARACTER_SETTRANSPARENCY",
          {GAMENET_SPEC(kInt, Transparency, m_iCharacter), GAMENET_SPEC(kFloat, Transparency, m_fOpacity),
           GAMENET_SPEC(kFloat, Transparency, m_fTime)}),
      Character(NET_MSG_DISSOLVE, "NET_MSG_DISSOLVE"),
      CharacterValue(NET_MSG_CHARACTER_CURE, "NET_MSG_CHARACTER_CURE"),
      GameNetDescribe<Divide>(
          NET_MSG_CHARACTER_DIVIDE, "NET_MSG_CHARACTER_DIVIDE",
          {GAMENET_SPEC(kInt, Divide, m_iCharacter), GAMENET_SPEC(kBool, Divide, m_bOwnedElsewhere)}),
      GameNetDescribe<Variations>(
          NET_MSG_CHARACTER_VARIATIONS, "NET_MSG_CHARACTER_VARIATIONS",
          {GAMENET_SPEC(kInt, Variations, m_iCharacter), GAMENET_SPEC(kInt, Variations, m_iSlot),
           GAMENET_SPEC(kInt, Variations, m_iVariant), GAMENET_SPEC(kInt, Variations, m_iExtra)}),
      GameNetDescribe<Delays>(NET_MSG_CHARACTER_DELAYS, "NET_MSG_CHARACTER_DELAYS",
                              {GAMENET_SPEC(kInt, Delays, m_iCharacter), GAMENET_SPEC(kInt, Delays, m_iPage),
                               GAMENET_SPEC(kInt, Delays, m_iIndex), GAMENET_SPEC(kFloat, Delays, m_fFirst),
                               GAMENET_SPEC(kFloat, Delays, m_fSecond)}),
      GameNetDescribe<Stat>(
          NET_MSG_STAT_INCREASE, "NET_MSG_STAT_INCREASE",
          {GAMENET_SPEC(kInt, Stat, m_iCharacter), GAMENET_SPEC(g_pGameNetTypeCharacterStats, Stat, m_uStat),
           GAMENET_SPEC(kFloat, Stat, m_fAmount)}),
      CharacterValue(NET_MSG_AUTOASSIGN_STATS, "NET_MSG_AUTOASSIGN_STATS"),
  };
  // Becomes false at the first refusal and stays false, whatever the later descriptors return.
  bool entered = true;
  // The register call stands to the left of &&, so it runs for every descriptor even after a
  // refusal. If the fifth of the thirty is refused, the other twenty-five are still offered and
  // the result is false; with the operands swapped the loop would stop entering descriptors at
  // that point.
  for (GameNetMsgHandler_c* descriptor : descriptors)
    entered = GameNetRegisterDescriptor(descriptor) && entered;
  // False means that at least one was refused, not that none were entered: those accepted are not
  // taken back.
  return entered;
}
