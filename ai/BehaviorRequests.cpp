// BehaviorRequests.cpp -- the state-changing and request behaviours, and the words that make
// them.
#include "ai/BehaviorRequests.h"

#include <cctype>
#include <cstring>

#include "ai/AILinks.h"
#include "ai/BehaviorCasting.h"
#include "ai/BehaviorMoves.h"
#include "ai/BehaviorWords.h"
#include "ai/PerceptionReads.h"
#include "characters/CharacterRequests.h"
#include "characters/NPC.h"
#include "characters/SenseCache.h"
#include "core/FloatToInt.h"
#include "core/LuaFuncArgs.h"
#include "core/Report.h"
#include "net/GameClient.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetClientStateMessages.h"
#include "net/GameNetItemMessages.h"
#include "objects/hxItem.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/rpgCharacterTable.h"
#include "spells/hxSpell.h"

namespace ai {
namespace {
// The selected target when it is a character still in play; null otherwise.
NPC_c* PresentTarget(AIContext* context) {
  NPC_c* target = SelectedCharacter(context);
  // A selection can still hold a character already marked as removed; the test keeps such a one
  // out of the requests below.
  return target && !target->m_bRemoved ? target : nullptr;
}

// Lets a behaviour act on its owner when nothing usable is selected, as SetHomepoint does.
NPC_c* TargetOrOwner(AIContext* context) {
  NPC_c* target = PresentTarget(context);
  return target ? target : BehaviorOwner(context);
}

// A character marked m_bNetworkManaged is refused, as is any request while there is no game
// client.
bool MaySend(const NPC_c* character) { return character && !character->m_bNetworkManaged && g_pGameClient; }

void SendValue(uint32_t id, NPC_c* character, int32_t value) {
  // Callers pass the result of PresentTarget unchecked and rely on this test: without a target
  // nothing is sent.
  if (!character || !g_pGameClient) return;
  NetMsgCharacterValue_t message = {id, NPC_c::IdOf(character), value};
  g_pGameClient->SendMessage(&message);
}
}  // namespace

// Takes two updates: the first pushes the brain and answers false, the next finds the flag set and
// finishes. Without an owner the flag is set all the same, so the behaviour still ends.
bool BehaviorPushBrain_c::Update(double, AIContext* context) {
  if (m_bPushed) return true;
  m_bPushed = true;
  if (NPC_c* owner = BehaviorOwner(context)) owner->PushBrain(m_szBrainName.Get());
  return false;
}

bool BehaviorPopBrain_c::Update(double, AIContext* context) {
  // Unlike the push, this finishes on the same update.
  if (NPC_c* owner = BehaviorOwner(context)) owner->PopBrains(m_iCount);
  return true;
}

bool BehaviorIncreaseExp_c::Update(double, AIContext* context) {
  // The amount goes to the selected target, not to the owner; with no target the behaviour
  // completes and sends nothing.
  SendValue(NET_MSG_CHARACTER_EXP, PresentTarget(context), m_iAmount);
  return true;
}

bool BehaviorAddScaryPoints_c::Update(double, AIContext* context) {
  NPC_c* target = PresentTarget(context);
  if (target && g_pGameClient) {
    // Builds its own message because the points are a float and SendValue carries an integer.
    NetMsgCharacterFloat_t message = {NET_MSG_CHARACTER_SCARYPOINTS, NPC_c::IdOf(target), m_fPoints};
    g_pGameClient->SendMessage(&message);
  }
  return true;
}

BehaviorSetAlignment_c::BehaviorSetAlignment_c(const char* alignment) : Behavior_c("SetAlignment") {
  // A copy, since the name is lower-cased in place and the argument is const. Null becomes the
  // empty string, which matches no name and ends in the warning.
  String_T<256> name(alignment ? alignment : "");
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
  // plain char may hold.
  for (char* c = name.GetBuffer(); *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
  // The position in this list is the alignment value itself, both sent to the server and compared
  // with AlignmentOf. "Evil" is lower-cased, matches the second entry and gives 1, so reordering
  // the names would change what is sent.
  static const char* const kNames[] = {"good", "evil", "neutral", "chatter"};
  for (int32_t i = 0; i < 4; ++i)
    if (std::strcmp(name.Get(), kNames[i]) == 0) {
      m_iAlignment = i;
      return;
    }
  Warning("BehaviorSetAlignment_c::BehaviorSetAlignment_c(): invalid alignment '%s'", alignment ? alignment : "");
  // A zero own weight makes GetWeight answer 0 and keeps Update from sending a value for a name
  // that was not recognised.
  m_fOwnWeight = 0.0f;
}

bool BehaviorSetAlignment_c::Stop(AIContext*) {
  // Undoes the zero that Update leaves behind, so the behaviour can be chosen again after its run.
  m_fOwnWeight = 1.0f;
  return true;
}

float BehaviorSetAlignment_c::GetWeight(AIContext* context) {
  NPC_c* target = PresentTarget(context);
  // A target that already has the alignment gives nothing to do, so the weight is 0 whatever the
  // own weight is. With no target the own weight decides alone.
  if (target && AlignmentOf(target) == m_iAlignment) return 0.0f;
  return m_fOwnWeight;
}

bool BehaviorSetAlignment_c::Update(double, AIContext* context) {
  // The exact comparison is sound because the weight is assigned only the literals 0.0 and 1.0
  // here.
  if (m_fOwnWeight != 0.0f) SendValue(NET_MSG_CHARACTER_ALIGNMENT, PresentTarget(context), m_iAlignment);
  // Cleared after the first update, so further updates send no second request before Stop.
  m_fOwnWeight = 0.0f;
  return true;
}

void BehaviorSetImmortality_c::Run(AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  if (!g_pGameClient || !owner) return;
  // Zeroed first, so that no cheat is named but the one set below.
  NetMsgCheat_t cheat = {};
  // Whether immortality goes on or off lies in the message id alone; m_bImmortality only says
  // which cheat is meant and is 1 in both cases.
  cheat.m_uId = m_bImmortal ? NET_MSG_CHEAT_ON : NET_MSG_CHEAT_OFF;
  cheat.m_iCharacter = NPC_c::IdOf(owner);
  cheat.m_bImmortality = 1;
  g_pGameClient->SendMessage(&cheat);
}

bool BehaviorSetImmortality_c::Start(AIContext* context) {
  Run(context);
  // Set even when Run had no client or owner and sent nothing, so the behaviour does not wait for
  // a request that never went.
  m_bDone = true;
  return true;
}

bool BehaviorGenerateEvent_c::Start(AIContext* context) {
  m_bDone = true;
  LuaFuncArgs_c arguments;
  // The order is what the event's receiver sees: the owner first, then the target. An absent one
  // is left out and not passed as a blank, so without an owner the target comes first.
  if (NPC_c* owner = BehaviorOwner(context)) arguments.AddNPC(owner);
  if (NPC_c* target = PresentTarget(context)) arguments.AddNPC(target);
  // The hook may be unset, and then the event is dropped. The arguments live on this stack frame,
  // so the pointer is valid only during the call.
  if (g_AILinks.m_pfnGenerateEvent) g_AILinks.m_pfnGenerateEvent(m_szEventName.Get(), &arguments);
  return true;
}

// Ends the generator form only; a plain cry is not completed by this notice. The test of m_pRaiser
// keeps a notice with a null first character from matching while no alert is out.
void BehaviorCry_c::OnGeneratorAlert(AIContext*, const CharacterBrainNotice_t& notice) {
  // Only the answer to this owner's own alert counts.
  if (m_bGenerator && m_pRaiser && notice.m_pFirst == m_pRaiser) m_bDone = true;
}

void BehaviorCry_c::SelectDefaultTarget(AIContext* context) {
  if (context) context->SenseFindTargets();
}

bool BehaviorCry_c::Start(AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  // m_pRaiser doubles as the mark of a run in progress: a second Start before Stop is refused, so
  // one run raises one alert.
  if (m_pRaiser || !owner) return false;
  m_pRaiser = owner;
  NPC_c* menace = PresentTarget(context);
  // Falls back on the enemy the senses hold. That may be null too, and the alert is then requested
  // without a menace.
  if (!menace) menace = context->m_pEnemy;
  if (m_bGenerator)
    RequestAlertGenerator(owner, menace);
  else
    RequestAlertCry(owner, menace);
  return true;
}

bool BehaviorCry_c::Stop(AIContext*) {
  // Releases the mark that Start tests; without this the behaviour could cry only once.
  m_pRaiser = nullptr;
  m_bDone = false;
  return true;
}

bool RequestProduceCharacter(NPC_c* owner, const char* name, const char* quest, int32_t number, bool flag) {
  // One production at a time for each owner: while an earlier request is pending, a new one is
  // refused without a warning.
  if (!owner || !g_pGameClient || owner->m_bProductionPending) return false;
  const int32_t record = RpgCharacterRecordFind(name ? name : "");
  // Checked before the pending flag is set, so an unknown name does not block later productions by
  // the same owner.
  if (record < 0) {
    Warning("Request_ProduceCharacter: character %s isn't found in hash", name ? name : "");
    return false;
  }
  // An unknown quest is no failure, unlike an unknown character: the request goes out with -1 in
  // m_iAppearance.
  const CharacterQuestRecord_t* questRecord = CharacterQuestIdByName(quest ? quest : "");
  const D3DXVECTOR4& at = *owner->GetPosition();
  // Zeroed so that the fields not set below go out with a defined value.
  NetMsgCharacterCreateGame_t request = {};
  request.m_uId = NET_MSG_CHARACTER_CREATE_GAME;
  request.m_iParent = NPC_c::IdOf(owner);
  request.m_iRecord = record;
  request.m_iAppearance = questRecord ? questRecord->m_iRow : -1;
  request.m_afPosition[0] = at.x;
  request.m_afPosition[1] = at.y;
  request.m_afPosition[2] = at.z;
  request.m_iValue = number;
  request.m_bSelfTransform = flag ? 1 : 0;
  // Set before the send, so anything that runs during it already finds the production pending.
  owner->m_bProductionPending = 1;
  g_pGameClient->SendMessage(&request);
  return true;
}

bool BehaviorProduceCharacter_c::Start(AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  // Start answers true even when nothing may be sent, and the result of the request below is
  // ignored too: a refused production does not refuse the behaviour.
  if (!MaySend(owner)) return true;
  RequestProduceCharacter(owner, m_szCharacterName.Get(), m_szQuestName.Get(), m_iNumber, m_bFlag);
  return true;
}

BehaviorSelectSpell_c::BehaviorSelectSpell_c(const char* spell) : Behavior_c("SelectSpell") {
  // A null or empty name is accepted without a warning and leaves the page and index at their
  // initial values.
  if (!spell || !spell[0]) return;
  const hxSpell_c* found = SpellFindByName(spell);
  // The page and index come from m_pInfo, so a spell without it is treated as not found.
  if (!found || !found->m_pInfo) {
    Warning("BehaviorSelectSpell_c::BehaviorSelectSpell_c(): no spell '%s'", spell);
    return;
  }
  // The spell is kept as its place in the table, not as a pointer; Update selects by these two
  // numbers.
  m_iPage = found->m_pInfo->m_iPage;
  m_iIndex = found->m_pInfo->m_iIndex;
}

bool BehaviorSelectSpell_c::Update(double, AIContext* context) {
  if (NPC_c* owner = BehaviorOwner(context)) SelectCharacterSpell(owner, m_iPage, m_iIndex);
  return true;
}

bool EquipItem(NPC_c* character, SceneObject_c* item, int32_t slot, bool equip) {
  // The cast gives null both for a null item and for an object that is no hxItem_c, so one test
  // below covers the two.
  auto* thing = dynamic_cast<hxItem_c*>(item);
  if (!character || !thing || !g_pGameClient) return false;
  NetMsgEquipItem_t request = {NET_MSG_EQUIP_ITEM, static_cast<uint8_t>(equip ? 1 : 0), NPC_c::IdOf(character),
                               thing->m_iNetworkId, slot};
  g_pGameClient->SendMessage(&request);
  // True means that the request was sent, not that the item has changed its place.
  return true;
}

bool BehaviorEquip_c::Update(double, AIContext* context) {
  NPC_c* owner = BehaviorOwner(context);
  if (!owner) return true;
  // The leading occupied entries, counted again after each: a request may change the inventory.
  auto leading = [owner] {
    // Counting stops at the first empty entry. With items in entries 0, 1 and 3 the result is 2,
    // and the item in entry 3 is not visited.
    int32_t n = 0;
    while (n < kCharacterInventory && owner->m_aInventory[n].m_pItem) ++n;
    return n;
  };
  // The count is taken anew on each pass, so the loop never reads past the occupied entries if a
  // request has shortened the list.
  for (int32_t i = 0; i < leading() && i < kCharacterInventory; ++i) {
    const CharacterInventoryEntry_t& entry = owner->m_aInventory[i];
    // An m_iValue of -1 marks an item that is carried but not worn.
    const bool worn = entry.m_iValue != -1;
    // Only items in the other state are asked for. When wearing, an entry with -1 gets a request
    // and one with 3 is skipped; when taking off, it is the reverse.
    if (worn != m_bWear) EquipItem(owner, entry.m_pItem, -1, m_bWear);
  }
  return true;
}

bool BehaviorSetHomepoint_c::Start(AIContext* context) {
  if (NPC_c* character = TargetOrOwner(context)) {
    const D3DXVECTOR4& at = *character->GetPosition();
    // Built anew with w set to 1, whatever w the position carries.
    character->m_Home = D3DXVECTOR4(at.x, at.y, at.z, 1.0f);
  }
  return true;
}
}  // namespace ai

namespace {
using namespace ai::words;

// One word with one message for both cases: the arguments' test, then the brain's.
template <typename Make>
int Simple(lua_State* state, const char* message, bool argumentsOk, Make make) {
  // The make callback runs only after both tests have passed. Its lambda may therefore read the
  // arguments without checking them, and a refused word allocates no behaviour.
  ai::DefinitionState_t* definition = Open(state);
  if (!argumentsOk || !definition) return Fail(state, message);
  Define(definition, make(), -1);
  return Answer(state, true);
}

int BehaviorPushBrain(lua_State* state) {
  return Simple(state, "Behavior_PushBrain error", Count(state) == 1 && IsString(state, 1),
                [state] { return new ai::BehaviorPushBrain_c(lua_tostring(state, 1)); });
}

// Any arguments: a single number is the count, anything else pops one.
int BehaviorPopBrain(lua_State* state) {
  // PopBrain(3) pops three; PopBrain(), PopBrain("x") and PopBrain(1, 2) each pop one. The
  // argument test passed on is therefore simply true.
  const int32_t count = Count(state) == 1 && IsFinite(state, 1) ? FloatToInt(Number(state, 1)) : 1;
  return Simple(state, "Behavior_PopBrain error", true, [count] { return new ai::BehaviorPopBrain_c(count); });
}

int BehaviorIncreaseExp(lua_State* state) {
  const bool ok = Count(state) == 1 && IsFinite(state, 1);
  return Simple(state, "Behavior_IncreaseExp error", ok,
                [state] { return new ai::BehaviorIncreaseExp_c(FloatToInt(Number(state, 1))); });
}

int BehaviorAddScaryPoints(lua_State* state) {
  // Tested apart from the brain so that the script gets a different message for wrong arguments
  // than for a word in the wrong place.
  if (Count(state) != 1 || !IsFinite(state, 1)) return Fail(state, "Behavior_AddScaryPoints args error");
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, "Behavior_AddScaryPoints unexpected here");
  Define(definition, new ai::BehaviorAddScaryPoints_c(Number(state, 1)), -1);
  return Answer(state, true);
}

int BehaviorSetAlignment(lua_State* state) {
  return Simple(state, "Behavior_SetAlignment: error", Count(state) == 1 && IsString(state, 1),
                [state] { return new ai::BehaviorSetAlignment_c(lua_tostring(state, 1)); });
}

int BehaviorSetImmortality(lua_State* state) {
  return Simple(state, "Behavior_SetImmortality: error", Count(state) == 1 && IsBoolean(state, 1),
                [state] { return new ai::BehaviorSetImmortality_c("SetImmortality", Flag(state, 1)); });
}

int BehaviorGenerateEvent(lua_State* state) {
  return Simple(state, "Behavior_GenerateEvent error", Count(state) == 1 && IsString(state, 1),
                [state] { return new ai::BehaviorGenerateEvent_c(lua_tostring(state, 1)); });
}

int BehaviorCry(lua_State* state) {
  // Cry and RaiseGeneratorAlert share one class; the flag chooses which alert Start requests and
  // whether a generator's answer ends it.
  return Simple(state, "Behavior_Cry error", Count(state) == 0, [] { return new ai::BehaviorCry_c(false); });
}

int BehaviorRaiseGeneratorAlert(lua_State* state) {
  return Simple(state, "Behavior_RaiseGeneratorAlert error", Count(state) == 0,
                [] { return new ai::BehaviorCry_c(true); });
}

// (character, quest, number, flag); the brain test logs why before its error.
int BehaviorProduceCharacter(lua_State* state) {
  // The count comes first, so each type test looks at an argument that exists.
  const bool ok = Count(state) == 4 && IsString(state, 1) && IsString(state, 2) && IsFinite(state, 3) &&
                  IsBoolean(state, 4);
  if (!ok) return Fail(state, "Behavior_ProduceCharacter: error");
  // Looks the state up directly, where the other words use Open, in order to tell a missing brain
  // from a behaviour still open and log the matching reason.
  ai::DefinitionState_t* definition = DefinitionStateOf(state);
  // May be null; then the reason is not logged, but the word fails with the same error.
  ScriptSystem_c* system = ScriptSystemFind(state);
  if (!definition || !definition->m_pBrain) {
    if (system) system->Log("Behavior_ProduceCharacter: Brain not defined - cannot define behavior!");
    return Fail(state, "Behavior_ProduceCharacter: error");
  }
  if (definition->m_pBehavior) {
    if (system) system->Log("Behavior_ProduceCharacter: Previous behavior not closed - cannot define new one!");
    return Fail(state, "Behavior_ProduceCharacter: error");
  }
  Define(definition,
         new ai::BehaviorProduceCharacter_c(lua_tostring(state, 1), lua_tostring(state, 2),
                                            FloatToInt(Number(state, 3)), Flag(state, 4)),
         -1);
  return Answer(state, true);
}

// SelectPrimary and SelectSecondary make the same behaviour and differ only in their error
// message.
int MakeSelect(lua_State* state, const char* message) {
  return Simple(state, message, Count(state) == 1 && IsString(state, 1),
                [state] { return new ai::BehaviorSelectSpell_c(lua_tostring(state, 1)); });
}
int BehaviorSelectPrimary(lua_State* state) { return MakeSelect(state, "Behavior_SelectPrimary: error"); }
int BehaviorSelectSecondary(lua_State* state) { return MakeSelect(state, "Behavior_SelectSecondary: error"); }

int BehaviorSetHomepoint(lua_State* state) {
  return Simple(state, "Behavior_SetHomepoint: error", Count(state) == 0,
                [] { return new ai::BehaviorSetHomepoint_c(); });
}

int BehaviorEquip(lua_State* state) {
  // Wrong arguments and a wrong place are reported separately, as in AddScaryPoints.
  if (Count(state) != 1 || !IsBoolean(state, 1)) return Fail(state, "Behavior_Equip args error");
  ai::DefinitionState_t* definition = Open(state);
  if (!definition) return Fail(state, "Behavior_Equip unexpected here");
  Define(definition, new ai::BehaviorEquip_c(Flag(state, 1)), -1);
  return Answer(state, true);
}
}  // namespace

// Links each script name to its function; a word left out here cannot be reached through this
// table, and the null pair must stay last.
const luaL_Reg g_BehaviorRequestWords[] = {
    {"PushBrain", BehaviorPushBrain},
    {"PopBrain", BehaviorPopBrain},
    {"IncreaseExp", BehaviorIncreaseExp},
    {"AddScaryPoints", BehaviorAddScaryPoints},
    {"SetAlignment", BehaviorSetAlignment},
    {"SetImmortality", BehaviorSetImmortality},
    {"GenerateEvent", BehaviorGenerateEvent},
    {"Cry", BehaviorCry},
    {"RaiseGeneratorAlert", BehaviorRaiseGeneratorAlert},
    {"ProduceCharacter", BehaviorProduceCharacter},
    {"SelectPrimary", BehaviorSelectPrimary},
    {"SelectSecondary", BehaviorSelectSecondary},
    {"SetHomepoint", BehaviorSetHomepoint},
    {"Equip", BehaviorEquip},
    {nullptr, nullptr},
};
