// ClientCharacterHandlers.cpp -- the client's handlers of the server's character messages:
// creating a character, removing it, its life events (death, resurrection, level-up, cure,
// lifetime, time-out, fades), its role-playing values, groups and team scores, its family and its
// membership in the party.
//
// Indexes that come in a message (groups, teams, spell pages and indexes, part slots) are bounded
// before use; a message outside them writes its handler's log line and changes nothing.
#include "net/handlers/ClientCharacterHandlers.h"

#include <cfloat>
#include <cmath>

#include "characters/CharacterClasses.h"
#include "characters/CharacterRandomPlace.h"
#include "characters/Party.h"
#include "characters/UniqueNames.h"
#include "core/CurrentWorld.h"
#include "core/LinkList.h"
#include "core/LuaFuncArgs.h"
#include "core/ModuleQrnConfig.h"
#include "core/NamedRandomGenerators.h"
#include "core/RandomLcg.h"
#include "core/Report.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/TesselWorld.h"
#include "characters/ObjectIdTables.h"
#include "gameui/PlayScreen.h"
#include "gameui/StatsWindow.h"
#include "gameui/UIRecord.h"
#include "net/ClientReplicate.h"
#include "net/GameClient.h"
#include "net/GameNetCharacterMessages.h"
#include "net/ModuleGameNet.h"
#include "net/NetLog.h"
#include "net/handlers/ClientCharacters.h"
#include "net/handlers/ClientHandler.h"
#include "net/handlers/ClientMessageHandlers.h"
#include "rpg/CharacterQuestTable.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgCharacterTable.h"

namespace {
// Passes the question on to the world's own search, so that the table below can hold it as a plain
// function pointer.
bool FindBuildingZonePoint(NPC_c* character, const D3DXVECTOR4& point, D3DXVECTOR4* zonePoint) {
  return WorldFindBuildingZonePoint(character, point, zonePoint);
}
}  // namespace

// SearchPlace reaches the world through these pointers and tests each before its call, so an entry
// may be null: with no zone search and no random search the character stays at its spawn point, at
// the land's height there.
ClientCreationHooks_t g_ClientCreationHooks = {FindBuildingZonePoint, FindCharacterRandomPos, LandGetHeight};

// What the character handlers ask of the world, in the one list of links that the game's start is checked
// against.
namespace {
const Link_c kLinks[] = {
    LINK_ENTRY(g_ClientCreationHooks.m_pfnFindZonePoint),
    LINK_ENTRY(g_ClientCreationHooks.m_pfnFindRandomPosition),
    LINK_ENTRY(g_ClientCreationHooks.m_pfnLandHeight),
};
}  // namespace

namespace {
// A handler of one character found by the record's id: the log line when it is not found.
template <typename Record_t>
class CharacterHandler_c : public ClientHandler_c<Record_t> {
 public:
  // notFound is a printf format that receives the record's id as its one argument: it may hold a
  // single %i, or no conversion at all, in which case the id is ignored. The pointer is kept and
  // the text is not copied, so it has to outlive the handler; the handlers below pass literals.
  CharacterHandler_c(int32_t id, const char* notFound)
      : ClientHandler_c<Record_t>(id), m_pNotFound(notFound) {}

 protected:
  // The lookup happens here once for the derived handlers, which override Act instead of Run. Act
  // is therefore reached with a character that was found, and the handlers below use the pointer
  // without a null test.
  void Run(Record_t& r) override {
    NPC_c* character = ClientFindCharacter(r.m_iCharacter);
    if (!character) {
      NetLogHandlerPrintf(this, m_pNotFound, r.m_iCharacter);
      return;
    }
    Act(r, character);
  }
  virtual void Act(Record_t& r, NPC_c* character) = 0;

 private:
  const char* m_pNotFound;
};

// The home point is stored first and the character is placed from it. Its w is set to 1 whatever
// came in, so that the vector counts as a point and a matrix's translation applies to it.
void ShowAt(NPC_c* character, const D3DXVECTOR4& position) {
  character->m_Home = D3DXVECTOR4(position.x, position.y, position.z, 1.0f);
  character->PlaceAt(character->m_Home);
  character->SettleOnGround();
}

// A new character shows the marks the active party member keeps of it.
void ShowActiveMembersMarks(NPC_c* character) { ShowMarksOf(PartyGetActiveCharacter(), character); }

// Creation runs in a fixed order: the object is made and kept, its fields are filled, it is placed
// and enters the world, and then its id is registered and party and parent hear of it. A transform
// keeps the old character under the id until the new one stands in the world, and then passes the
// id over.
class ClientMessage_NET_MSG_CHARACTER_CREATE_c : public ClientHandler_c<NetMsgCharacterCreate_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_CREATE_c() : ClientHandler_c(NET_MSG_CHARACTER_CREATE) {}
  // The characters the client made go with the handlers.
  ~ClientMessage_NET_MSG_CHARACTER_CREATE_c() override { ClientCharactersReleaseAll(); }

  void Run(NetMsgCharacterCreate_t& r) override {
    // The record is looked up before anything is made, so an unknown one leaves no half-built
    // character behind.
    const RpgCharacterRecord_t* record = RpgCharacterRecordAt(r.m_iRecord);
    if (!record) {
      Warning("NET_MSG_CHARACTER_CREATE: table record %i isn't found", r.m_iRecord);
      return;
    }
    const char* tech = record->m_szTechName.Get();
    // Null or an empty text means no custom name: CreateCharacter then gets an empty string, and
    // the quest entry is looked up under the kind's name.
    const char* uniqueName = UniqueNameFind(r.m_iUniqueName);
    NPC_c* character = CreateCharacter(tech, uniqueName ? uniqueName : "", record->m_iClass, r.m_fSetupValue,
                                       r.m_bSetupFlag != 0);
    if (!character) {
      NetLogHandlerPrintf(this, "per for character %s not found", tech);
      Warning("NET_MSG_CHARACTER_CREATE: per for character %s not found", tech);
      return;
    }
    // Kept before the remaining steps, so that the handler's destructor releases the character
    // however this method ends.
    ClientCharactersKeep(character);
    character->m_iRecord = r.m_iRecord;
    // What the talk schemes test: the kind's record, the story's entry (under the custom name,
    // else the kind's) and the alignment.
    if (rpgCharacterInfo_c* rules = ClientCharacterRpg(character)) {
      rules->m_pCharacterRecord = record;
      rules->m_pQuestRecord = CharacterQuestIdByName(uniqueName && *uniqueName ? uniqueName : tech);
      rules->m_iAlignment = r.m_iAlignment;
    }
    NetLogHandlerPrintf(this, "object %s, id=%i created and belong to %s", tech, r.m_iCharacter,
                        r.m_bOwnedElsewhere ? "network" : "us");
    // The record says whether the character is owned elsewhere, the field whether it is owned
    // here, so the flag is turned round: 0 becomes 1, and a set flag becomes 0.
    character->m_bOwnedHere = r.m_bOwnedElsewhere ? 0 : 1;
    character->m_iParentId = r.m_iParent;
    // A starting value as sent; NET_MSG_SET_CHILD later moves it up or down by one.
    character->m_iChildCount = r.m_iChildCount;
    // A refused group is logged and no more: the character is still created and shown.
    if (!ClientSetCharacterGroup(character, r.m_iGroup))
      NetLogHandlerPrintf(this, "group %i refused", r.m_iGroup);
    character->m_iAlignment = r.m_iAlignment;
    character->m_bOnMinimap = r.m_bOnMinimap;

    const D3DXVECTOR4 spawn(r.m_afSpawnPoint[0], r.m_afSpawnPoint[1], r.m_afSpawnPoint[2], 1.0f);
    D3DXVECTOR4 position(r.m_afPosition[0], r.m_afPosition[1], r.m_afPosition[2], 1.0f);
    // A character with a parent tries the building zone first, one without (-1) goes straight to
    // the random search. Without m_bSearch the position sent stands.
    if (r.m_bSearch) position = SearchPlace(character, spawn, r.m_iParent != -1, r.m_fSearchRadius);
    NetLogHandlerPrintf(this, "Spawning character at %f %f %f", position.x, position.y, position.z);
    ShowAt(character, position);
    // w is 0 here, against 1 for the position: a facing is a direction, which a translation must
    // not move.
    character->m_Facing = D3DXVECTOR4(r.m_afFacing[0], r.m_afFacing[1], r.m_afFacing[2], 0.0f);
    if (r.m_bSearch) {
      // A searched place also gets a random facing in place of the one sent. Sine and cosine give
      // a level vector of length 1: angle 0 looks along +z, a quarter turn along +x. The range
      // spans two full circles, so no direction is left out. The draw advances g_LandRandom, so an
      // added or dropped draw changes the numbers that follow from it.
      const float angle = RandomLcgFloatRange(g_LandRandom.State(), -6.2831855f, 6.2831855f);
      // The factor is 180 divided by pi and serves the log alone: 3.1415927 is written as 180
      // degrees.
      NetLogHandlerPrintf(this, "Facing character at %f degrees", angle * 57.29578f);
      character->m_Facing = D3DXVECTOR4(std::sin(angle), 0.0f, std::cos(angle), 0.0f);
    }
    // Place and facing are already set at this point, so the world does not take the character in
    // at a default position first.
    character->ResetMotionState();
    character->EnterWorld();
    if (record->m_iClass == RPG_CLASS_TRADER) character->AttachEffect("TRADER_FX");
    // A dead character skips this fade and is put into its dead state near the end of the method.
    if (!r.m_bDead) character->FadeBetween(0.0f, 1.0f, 1.0f);
    Player_c* player = dynamic_cast<Player_c*>(character);
    if (r.m_bPartyMember && player) {
      if (rpgCharacterInfo_c* rpg = ClientCharacterRpg(player)) rpg->AllocLookupTables();
      NetLogHandlerPrintf(this, "player created");
    }

    // During a transform the id still belongs to the old character, so registration waits for the
    // hand-over further down.
    if (!r.m_bTransform) {
      if (NPC_c* old = static_cast<NPC_c*>(
              ObjectIdFind(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(r.m_iCharacter)))) {
        // The creature it replaces no longer counts for its summoner; the new one does below.
        if (NPC_c* summoner = ClientFindCharacter(old->m_iParentId); summoner && summoner != old)
          summoner->OnSummonDied(old);
        // The id leaves the table before the client gives up its hold on the old object. In the
        // other order the table could point at an object already gone, and the number has to be
        // free for Register anyway.
        ObjectIdUnregister(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(r.m_iCharacter));
        ClientCharactersDrop(old);
      }
      Register(character, r.m_iCharacter);
    }
    if (player) {
      // The current spell is applied again only when the player accepted the slot; a refused slot
      // leaves it alone.
      if (player->SetCurrentSpellSlot(r.m_iSpellSlot)) ClientReapplyCurrentSpell(player);
      if (r.m_bPartyMember) {
        // Set before PartyAdd, so that the party can already see whether its new member is dug in.
        // NET_MSG_CHARACTER_PARTY_ADD reads the same flag to bring the member back into play.
        player->m_bDugIn = r.m_bDugIn;
        PartyAdd(player);
      }
    }
    // An id of -1 or an unknown parent finds nobody and skips this. Outside a transform the child
    // is already registered here, so the parent can use its id. The second fade call gives a child
    // 0.5 where the first gave 1.0.
    if (NPC_c* parent = ClientFindCharacter(r.m_iParent)) {
      parent->OnChildCreated(character);
      character->FadeBetween(0.0f, 1.0f, 0.5f);
    }
    character->OnCharacterCreated();
    ShowActiveMembersMarks(character);
    if (r.m_bTransform) {
      // The new character is not registered yet, so the id still finds the one being replaced.
      NPC_c* old = ClientFindCharacter(r.m_iCharacter);
      if (!old) {
        NetLogHandlerPrintf(this, "character self transforming failed, no prev npc");
        return;
      }
      // The hand-over comes first, while the old character is still whole: in the world,
      // registered and carrying its id. Only then is it taken apart.
      old->HandOverTo(character);
      ObjectIdUnregister(OBJECT_IDS_CHARACTERS, static_cast<uint32_t>(r.m_iCharacter));
      // Read as a signed number this is -1, the value the messages use for no character. The old
      // object must not go on carrying the id that the new one is about to take.
      old->m_uNetworkId = 0xFFFFFFFFu;
      // Out of the world first, then out of the client's keeping: once dropped, the old object may
      // be gone and must not be touched.
      Remove(old);
      ClientCharactersDrop(old);
      Register(character, r.m_iCharacter);
    }
    character->ChooseMeshVariations();
    // Sent when the server asks for it and a game client exists, and after registration in both
    // paths, so the character has its id by then. The replicate lives on the stack, so
    // SendReplicate has to be finished with it when it returns.
    if (r.m_bReplicate && g_pGameClient) {
      ClientReplicateChar_c replicate(true);
      replicate.AddCharacter(character);
      g_pGameClient->SendReplicate(&replicate);
    }
    if (r.m_bDead) character->ShowDeadAtOnce();
    // Without a search this is the spawn point, not the position at which the character was shown;
    // the two come separately in the record.
    character->CharacterAppear(r.m_bSearch ? position : spawn);
  }

  // Taken from the world; the character stays registered.
  static void Remove(NPC_c* character) {
    // The client's list still keeps the object after this, so a caller may use the pointer until
    // it calls ClientCharactersDrop. The test of IsInWorld lets the method run for a character
    // that has already left the world.
    character->m_bRemoved = 1;
    character->DropDugReference();
    if (character->IsInWorld()) WorldDeleteObject(character);
  }

 private:
  static void Register(NPC_c* character, int32_t id) {
    IdTableAddCharacter(character, static_cast<uint32_t>(id));
  }

  // Takes the first that succeeds: a point in the building zone (byZone only), a random point
  // around the spawn within the radius, or the fallback with its height taken from the land. With
  // no search installed, a spawn at x 10, z 20 stays there and only y changes.
  static D3DXVECTOR4 SearchPlace(NPC_c* character, const D3DXVECTOR4& spawn, bool byZone, float radius) {
    const ClientCreationHooks_t& hooks = g_ClientCreationHooks;
    D3DXVECTOR4 place = spawn;
    if (byZone && hooks.m_pfnFindZonePoint && hooks.m_pfnFindZonePoint(character, spawn, &place))
      return place;
    // The zone search had access to place and may have written to it before failing, so the random
    // search starts from the spawn point again.
    place = spawn;
    if (!hooks.m_pfnFindRandomPosition ||
        !hooks.m_pfnFindRandomPosition(character, spawn.x, spawn.z, radius, -kClientPlacementHeightBand,
                                       kClientPlacementHeightBand, &place))
      if (hooks.m_pfnLandHeight) place.y = hooks.m_pfnLandHeight(place.x, place.z);
    return place;
  }
};

class ClientMessage_NET_MSG_CHARACTER_REMOVE_c : public CharacterHandler_c<NetMsgCharacter_t> {
  // The inventory's count: its occupied entries from the first.
  static int32_t LeadingItems(const NPC_c* character) {
    // Stops at the first empty entry: with entries 0, 1 and 3 occupied the count is 2, and entry 3
    // is not reached. The bound is tested before the entry is read, so a full inventory ends at
    // kCharacterInventory.
    int32_t count = 0;
    while (count < kCharacterInventory && character->m_aInventory[count].m_pItem) ++count;
    return count;
  }

 public:
  ClientMessage_NET_MSG_CHARACTER_REMOVE_c()
      : CharacterHandler_c(NET_MSG_CHARACTER_REMOVE, "npc not found") {}
  // Items and party membership go while the character is still in the world, and Remove comes
  // last. The object stays registered and kept by the client, so the id still finds it until a
  // later NET_MSG_CHARACTER_CREATE for the same id replaces it.
  void Act(NetMsgCharacter_t&, NPC_c* character) override {
    // What it wears comes off, entry by entry while the entries are occupied from the first.
    for (int32_t index = 0; index < LeadingItems(character); ++index) character->Unequip(index);
    // A player who is not in the party has index below 0 and is not taken out of it.
    if (auto* player = dynamic_cast<Player_c*>(character); player && PartyIndexOf(player) >= 0)
      PartyRemove(player);
    NetLogHandlerPrintf(this, "removing character %s, id=%i", character->m_szName.Get(),
                        NPC_c::IdOf(character));
    ClientMessage_NET_MSG_CHARACTER_CREATE_c::Remove(character);
  }
};

class ClientMessage_NET_MSG_CHARACTER_MAP_GOAWAY_c : public CharacterHandler_c<NetMsgCharacter_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_MAP_GOAWAY_c()
      : CharacterHandler_c(NET_MSG_CHARACTER_MAP_GOAWAY, "npc not found") {}
  // Unlike a removal, this takes nothing off the character and does not touch the party.
  // MapChangeBegin runs while the character is still in the world, before Remove.
  void Act(NetMsgCharacter_t&, NPC_c* character) override {
    NetLogHandlerPrintf(this, "character %s, id=%i goes away to another map", character->m_szName.Get(),
                        NPC_c::IdOf(character));
    character->MapChangeBegin();
    ClientMessage_NET_MSG_CHARACTER_CREATE_c::Remove(character);
  }
};

class ClientMessage_NET_MSG_CHARACTER_DIE_c : public CharacterHandler_c<NetMsgCharacterValue_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_DIE_c() : CharacterHandler_c(NET_MSG_CHARACTER_DIE, "npc not found") {}
  void Act(NetMsgCharacterValue_t& r, NPC_c* character) override {
    // Null when the value names nobody the client knows; the death goes ahead without a killer.
    NPC_c* killer = ClientFindCharacter(r.m_iValue);
    NetLogHandlerPrintf(this, "character %s, id=%i dead from character %i", character->m_szName.Get(),
                        NPC_c::IdOf(character), r.m_iValue);
    if (rpgCharacterInfo_c* rpg = ClientCharacterRpg(character)) {
      // Health is 0 before Die is called, so code reached from there already finds the character
      // without health.
      rpg->m_fHealth = 0.0f;
      // A party character keeps its level, experience and mana through death; for others these are
      // cleared along with the health. The flag decides, not the class: a Player_c that has not
      // joined the party loses them too.
      if (!character->m_bPartyCharacter) {
        rpg->m_fLevel = 0.0f;
        rpg->m_iExperience = 0;
        rpg->m_fMana = 0.0f;
      }
    }
    // Outside the party it belongs to no group from now on; the group keeps its count.
    if (!character->m_bPartyCharacter) character->m_iGroup = -1;
    // Last, after the values and the group have changed, so that Die works on the final state.
    character->Die(killer);
  }
};

class ClientMessage_NET_MSG_CHARACTER_RESURRECT_c : public CharacterHandler_c<NetMsgCharacterValue_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_RESURRECT_c()
      : CharacterHandler_c(NET_MSG_CHARACTER_RESURRECT, "no such character") {}
  void Act(NetMsgCharacterValue_t& r, NPC_c* character) override {
    // The value names the other character involved; if it is unknown here, null is passed and the
    // resurrection still runs.
    character->Resurrect(ClientFindCharacter(r.m_iValue));
  }
};

class ClientMessage_NET_MSG_CHARACTER_LEVELUP_c : public CharacterHandler_c<NetMsgCharacter_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_LEVELUP_c()
      : CharacterHandler_c(NET_MSG_CHARACTER_LEVELUP, "npc not found") {}
  void Act(NetMsgCharacter_t&, NPC_c* character) override {
    rpgCharacterInfo_c* rpg = ClientCharacterRpg(character);
    if (rpg) {
      // A level-up does not bring back the dead: health of 0 stays 0, anything above goes to the
      // maximum. Mana is filled in both cases.
      if (rpg->m_fHealth > 0.0f) rpg->m_fHealth = rpg->GetMaxHealth();
      rpg->m_fMana = rpg->GetMaxMana();
    }
    NetLogHandlerPrintf(this, "character %s, id=%i received levelup", character->m_szName.Get(),
                        NPC_c::IdOf(character));
    // The game guide's scripts hear of a player's new level.
    if (g_EngineSettings.m_bClGameGuide && dynamic_cast<Player_c*>(character)) {
      LuaFuncArgs_c arguments;
      arguments.AddNPC(character);
      // The level is kept as a float and cut to a whole number for the script: 7.9 is passed as 7.
      // The message carries no level, so this is the one the client holds at this moment; a
      // character without role-playing data reports 0.
      arguments.AddInt(rpg ? static_cast<int32_t>(rpg->m_fLevel) : 0);
      ClientRaiseEvent("player_levelup", &arguments);
    }
    character->OnLevelUp();
  }
};

class ClientMessage_NET_MSG_CHARACTER_CURE_c : public CharacterHandler_c<NetMsgCharacterValue_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_CURE_c()
      : CharacterHandler_c(NET_MSG_CHARACTER_CURE, "no character id=%i") {}
  void Act(NetMsgCharacterValue_t&, NPC_c* character) override {
    // The value in the record is not read. Health goes to the maximum from whatever it was,
    // without the test above 0 that a level-up makes.
    if (rpgCharacterInfo_c* rpg = ClientCharacterRpg(character)) rpg->m_fHealth = rpg->GetMaxHealth();
  }
};

class ClientMessage_NET_MSG_CHARACTER_TIMEOUT_c : public CharacterHandler_c<NetMsgCharacter_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_TIMEOUT_c()
      : CharacterHandler_c(NET_MSG_CHARACTER_TIMEOUT, "npc not found") {}
  void Act(NetMsgCharacter_t&, NPC_c* character) override {
    NetLogHandlerPrintf(this, "character %s, id=%i is timed out", character->m_szName.Get(),
                        NPC_c::IdOf(character));
    character->Timeout();
  }
};

class ClientMessage_NET_MSG_CHARACTER_SETLIFETIME_c : public CharacterHandler_c<NetMsgCharacterFloat_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_SETLIFETIME_c()
      : CharacterHandler_c(NET_MSG_CHARACTER_SETLIFETIME, "npc not found") {}
  void Act(NetMsgCharacterFloat_t& r, NPC_c* character) override {
    NetLogHandlerPrintf(this, "character %s, id=%i obtained new lifetime (%f sec)", character->m_szName.Get(),
                        NPC_c::IdOf(character), r.m_fValue);
    // The lifetime is part of the role-playing data, so for a character without it the message is
    // logged and changes nothing.
    if (rpgCharacterInfo_c* rpg = ClientCharacterRpg(character)) rpg->m_fLifetime = r.m_fValue;
  }
};

class ClientMessage_NET_MSG_CHARACTER_SETTRANSPARENCY_c
    : public CharacterHandler_c<NetMsgCharacterTransparency_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_SETTRANSPARENCY_c()
      : CharacterHandler_c(NET_MSG_CHARACTER_SETTRANSPARENCY, "npc not found") {}
  void Act(NetMsgCharacterTransparency_t& r, NPC_c* character) override {
    character->FadeTo(r.m_fOpacity, r.m_fTime);
  }
};

class ClientMessage_NET_MSG_CHARACTER_HIDECORPSE_c : public CharacterHandler_c<NetMsgCharacter_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_HIDECORPSE_c()
      : CharacterHandler_c(NET_MSG_CHARACTER_HIDECORPSE, "npc not found") {}
  void Act(NetMsgCharacter_t&, NPC_c* character) override { character->HideCorpse(); }
};

class ClientMessage_NET_MSG_DISSOLVE_c : public CharacterHandler_c<NetMsgCharacter_t> {
 public:
  ClientMessage_NET_MSG_DISSOLVE_c() : CharacterHandler_c(NET_MSG_DISSOLVE, "npc not found") {}
  void Act(NetMsgCharacter_t&, NPC_c* character) override {
    NetLogHandlerPrintf(this, "disappearing character %s, id=%i", character->m_szName.Get(),
                        NPC_c::IdOf(character));
    character->Dissolve();
  }
};

class ClientMessage_NET_MSG_CHARACTER_DIVIDE_c : public CharacterHandler_c<NetMsgCharacterDivide_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_DIVIDE_c()
      : CharacterHandler_c(NET_MSG_CHARACTER_DIVIDE, "npc not found") {}
  void Act(NetMsgCharacterDivide_t& r, NPC_c* character) override {
    character->Divide(r.m_bOwnedElsewhere != 0);
    NetLogHandlerPrintf(this, "object id=%i (%s) divided to %s.", r.m_iCharacter, character->m_szName.Get(),
                        r.m_bOwnedElsewhere ? "network" : "us");
  }
};

class ClientMessage_NET_MSG_CHARACTER_ALIGNMENT_c : public CharacterHandler_c<NetMsgCharacterValue_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_ALIGNMENT_c()
      : CharacterHandler_c(NET_MSG_CHARACTER_ALIGNMENT, "no such character") {}
  void Act(NetMsgCharacterValue_t& r, NPC_c* character) override { character->m_iAlignment = r.m_iValue; }
};

class ClientMessage_NET_MSG_CHARACTER_GROUP_c : public CharacterHandler_c<NetMsgCharacterValue_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_GROUP_c()
      : CharacterHandler_c(NET_MSG_CHARACTER_GROUP, "no such character") {}
  void Act(NetMsgCharacterValue_t& r, NPC_c* character) override {
    if (!ClientSetCharacterGroup(character, r.m_iValue))
      NetLogHandlerPrintf(this, "group %i refused", r.m_iValue);
  }
};

// The record names a team and a group instead of a character, hence the plain ClientHandler_c:
// there is nobody to look up first.
class ClientMessage_NET_MSG_TEAM_SCORE_c : public ClientHandler_c<NetMsgTeamScore_t> {
 public:
  ClientMessage_NET_MSG_TEAM_SCORE_c() : ClientHandler_c(NET_MSG_TEAM_SCORE) {}
  void Run(NetMsgTeamScore_t& r) override {
    if (!ClientAddTeamScore(r.m_iTeam, r.m_iEntry, r.m_uScore))
      NetLogHandlerPrintf(this, "team %i of group %i refused", r.m_iTeam, r.m_iEntry);
  }
};

class ClientMessage_NET_MSG_CHARACTER_SCORE_c : public CharacterHandler_c<NetMsgCharacterValue_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_SCORE_c()
      : CharacterHandler_c(NET_MSG_CHARACTER_SCORE, "no character id=%i") {}
  // The value sent replaces the score, where NET_MSG_CHARACTER_SCARYPOINTS adds its value to what
  // is there.
  void Act(NetMsgCharacterValue_t& r, NPC_c* character) override { character->m_iScore = r.m_iValue; }
};

class ClientMessage_NET_MSG_CHARACTER_SCARYPOINTS_c : public CharacterHandler_c<NetMsgCharacterFloat_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_SCARYPOINTS_c()
      : CharacterHandler_c(NET_MSG_CHARACTER_SCARYPOINTS, "no character id=%i") {}
  void Act(NetMsgCharacterFloat_t& r, NPC_c* character) override {
    // The value is a change and may be negative: 3 points and -5 make -2, which is stored as 0. A
    // NaN fails the comparison with 0 and is stored as 0 as well.
    const float points = character->m_fScaryPoints + r.m_fValue;
    // Never below 0 (nor a number that is not one).
    character->m_fScaryPoints = points > 0.0f ? points : 0.0f;
  }
};

class ClientMessage_NET_MSG_CHARACTER_DELAYS_c : public CharacterHandler_c<NetMsgCharacterDelays_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_DELAYS_c()
      : CharacterHandler_c(NET_MSG_CHARACTER_DELAYS, "no such character") {}
  void Act(NetMsgCharacterDelays_t& r, NPC_c* character) override {
    // Page and index go straight into a fixed array, so both are held to 0 up to one below their
    // limits; outside them the writes below would hit other memory.
    if (r.m_iPage < 0 || r.m_iPage >= kCharacterSpellPages || r.m_iIndex < 0 ||
        r.m_iIndex >= kCharacterSpellsPerPage) {
      NetLogHandlerPrintf(this, "spell %i of page %i refused", r.m_iIndex, r.m_iPage);
      return;
    }
    character->m_aafSpellDelays[0][r.m_iPage][r.m_iIndex] = r.m_fFirst;
    // A second value of 0 means the same as the first: 4 and 0 are stored as 4 and 4, while 4 and
    // 10 stay as they are.
    character->m_aafSpellDelays[1][r.m_iPage][r.m_iIndex] = r.m_fSecond == 0.0f ? r.m_fFirst : r.m_fSecond;
  }
};

class ClientMessage_NET_MSG_CHARACTER_VARIATIONS_c : public CharacterHandler_c<NetMsgCharacterVariations_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_VARIATIONS_c()
      : CharacterHandler_c(NET_MSG_CHARACTER_VARIATIONS, "no such character") {}
  void Act(NetMsgCharacterVariations_t& r, NPC_c* character) override {
    // Part variations belong to players; for another character the message ends here without a log
    // line, even if its slot is out of range.
    Player_c* player = dynamic_cast<Player_c*>(character);
    if (!player) return;
    if (r.m_iSlot < 0 || r.m_iSlot >= kCharacterParts) {
      NetLogHandlerPrintf(this, "part slot %i refused", r.m_iSlot);
      return;
    }
    // The slot has been bounded above because it indexes this array too. A part with no variants
    // is passed over silently.
    if (player->m_aiPartVariantCounts[r.m_iSlot] >= 1)
      player->SetPartVariation(r.m_iSlot, r.m_iVariant, r.m_iExtra);
  }
};

// NET_MSG_STAT_INCREASE and NET_MSG_AUTOASSIGN_STATS: the values come by replication; the stats
// window starts its assignment over.
template <typename Record_t>
class ClientStatsRestart_c : public CharacterHandler_c<Record_t> {
 public:
  // One class serves both messages: Record_t needs no more than the m_iCharacter that the base
  // reads, and the id tells the two apart.
  explicit ClientStatsRestart_c(int32_t id) : CharacterHandler_c<Record_t>(id, "unknown character id") {}
  void Act(Record_t&, NPC_c* character) override {
    if (!dynamic_cast<Player_c*>(character)) return;
    // Counted before the window is told, so that StatsWindowAnswered already finds the new number.
    ++GetGameUIRecord().m_iStatsRestarts;
    StatsWindowAnswered(character);
  }
};

class ClientMessage_NET_MSG_SET_CHILD_c : public ClientHandler_c<NetMsgSetChild_t> {
 public:
  ClientMessage_NET_MSG_SET_CHILD_c() : ClientHandler_c(NET_MSG_SET_CHILD) {}
  void Run(NetMsgSetChild_t& r) override {
    NPC_c* child = ClientFindCharacter(r.m_iChild);
    NPC_c* parent = ClientFindCharacter(r.m_iParent);
    // Both have to be known here; with one of them missing neither the count nor the parent id
    // changes, so the two do not drift apart.
    if (!child || !parent) return;
    if (r.m_bAttach) {
      ++parent->m_iChildCount;
      child->m_iParentId = NPC_c::IdOf(parent);
    } else if (child->m_iParentId == NPC_c::IdOf(parent)) {
      --parent->m_iChildCount;
      child->m_iParentId = -1;
    }
  }
};

class ClientMessage_NET_MSG_CHARACTER_SELECTION_c : public ClientHandler_c<NetMsgCharacterSelection_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_SELECTION_c() : ClientHandler_c(NET_MSG_CHARACTER_SELECTION) {}
  // Selection is settled first, one way or the other, and then the active member and the focus.
  // The flags are independent: a record without NET_SELECTION_SELECTED can still make the player
  // active. A clear active or focus flag takes nothing away.
  void Run(NetMsgCharacterSelection_t& r) override {
    Player_c* player = ClientFindPlayer(r.m_iCharacter);
    if (!player) return;
    if (r.m_uFlags & NET_SELECTION_SELECTED)
      PartySelect(player, false);
    else
      PartyDeselect(player, false);
    if (r.m_uFlags & NET_SELECTION_ACTIVE) PartySetActive(player);
    if (r.m_uFlags & NET_SELECTION_FOCUS) PartySetFocus(player);
  }
};

class ClientMessage_NET_MSG_CHARACTER_PARTY_ADD_c : public CharacterHandler_c<NetMsgCharacter_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_PARTY_ADD_c()
      : CharacterHandler_c(NET_MSG_CHARACTER_PARTY_ADD, "npc not found") {}
  void Act(NetMsgCharacter_t&, NPC_c* character) override {
    NetLogHandlerPrintf(this, "adding character to party %s, id=%i", character->m_szName.Get(),
                        NPC_c::IdOf(character));
    Player_c* player = dynamic_cast<Player_c*>(character);
    if (!player) return;
    // Marks the player as a party character before it joins. NET_MSG_CHARACTER_DIE reads this flag
    // to decide whether level, mana and group survive.
    player->m_bPartyCharacter = 1;
    PartyAdd(player);
    ClientReapplyCurrentSpell(player);
    if (player->m_bRunning) player->SetRunning(false);
    // Back in play: the reference it held of itself while dug in goes.
    if (player->m_bDugIn) {
      // The player remains in the client's keeping, so the pointer stays usable after this
      // reference goes.
      player->DropDugReference();
      if (UIPlayScreen_c* screen = GetPlayScreen()) screen->m_PlayersIcons.AddPlayer(player);
      // With the flag cleared, a second message for the same player skips this block and does not
      // drop the reference twice.
      player->m_bDugIn = 0;
    }
  }
};

class ClientMessage_NET_MSG_CHARACTER_PARTY_REMOVE_c : public CharacterHandler_c<NetMsgCharacter_t> {
 public:
  ClientMessage_NET_MSG_CHARACTER_PARTY_REMOVE_c()
      : CharacterHandler_c(NET_MSG_CHARACTER_PARTY_REMOVE, "npc not found") {}
  // Ends the membership and nothing more: the character is not taken from the world or
  // unregistered here, which NET_MSG_CHARACTER_REMOVE handles as far as the world goes.
  void Act(NetMsgCharacter_t&, NPC_c* character) override {
    NetLogHandlerPrintf(this, "removing character from party %s, id=%i", character->m_szName.Get(),
                        NPC_c::IdOf(character));
    if (Player_c* player = dynamic_cast<Player_c*>(character)) PartyRemove(player);
  }
};
}  // namespace

// Fills the two script hooks and then makes and registers the handlers. A further call would
// create a second set of handler objects.
void ClientRegisterCharacterHandlers() {
  // The scripts' burying and digging out of a party member by name.
  g_GameClientHooks.m_pfnDigCharacter = [](const char* name) {
    // An unknown name gives null, which dynamic_cast passes through, so nothing happens. Testing
    // m_bDugIn keeps a member already dug in from digging again; the hook below tests the
    // opposite.
    if (auto* player = dynamic_cast<Player_c*>(PartyFindByName(name)); player && !player->m_bDugIn)
      player->Dig();
  };
  // position has to point at three floats, x, y and z; it is read only when a dug-in member of
  // that name is found.
  g_GameClientHooks.m_pfnDigOutCharacter = [](const char* name, const float* position) {
    if (auto* player = dynamic_cast<Player_c*>(PartyFindByName(name)); player && player->m_bDugIn)
      player->DigOut(D3DXVECTOR4(position[0], position[1], position[2], 1.0f));
  };
  // The array is local and holds plain pointers, so the handlers themselves outlive it. A new
  // handler class has to be added here, or its message is never registered by this function.
  ClientMessage_c* const handlers[] = {
      new ClientMessage_NET_MSG_CHARACTER_PARTY_REMOVE_c,
      new ClientMessage_NET_MSG_CHARACTER_PARTY_ADD_c,
      new ClientMessage_NET_MSG_SET_CHILD_c,
      new ClientMessage_NET_MSG_CHARACTER_SELECTION_c,
      new ClientMessage_NET_MSG_CHARACTER_CREATE_c,
      new ClientMessage_NET_MSG_CHARACTER_ALIGNMENT_c,
      new ClientMessage_NET_MSG_CHARACTER_RESURRECT_c,
      new ClientMessage_NET_MSG_CHARACTER_SCARYPOINTS_c,
      new ClientMessage_NET_MSG_CHARACTER_SCORE_c,
      new ClientMessage_NET_MSG_CHARACTER_GROUP_c,
      new ClientMessage_NET_MSG_TEAM_SCORE_c,
      new ClientMessage_NET_MSG_CHARACTER_HIDECORPSE_c,
      new ClientMessage_NET_MSG_CHARACTER_DIE_c,
      new ClientMessage_NET_MSG_CHARACTER_LEVELUP_c,
      new ClientMessage_NET_MSG_CHARACTER_MAP_GOAWAY_c,
      new ClientMessage_NET_MSG_CHARACTER_REMOVE_c,
      new ClientMessage_NET_MSG_CHARACTER_TIMEOUT_c,
      new ClientMessage_NET_MSG_CHARACTER_SETLIFETIME_c,
      new ClientMessage_NET_MSG_CHARACTER_SETTRANSPARENCY_c,
      new ClientMessage_NET_MSG_DISSOLVE_c,
      new ClientMessage_NET_MSG_CHARACTER_CURE_c,
      new ClientMessage_NET_MSG_CHARACTER_DIVIDE_c,
      new ClientMessage_NET_MSG_CHARACTER_VARIATIONS_c,
      new ClientMessage_NET_MSG_CHARACTER_DELAYS_c,
      new ClientStatsRestart_c<NetMsgStatIncrease_t>(NET_MSG_STAT_INCREASE),
      new ClientStatsRestart_c<NetMsgCharacterValue_t>(NET_MSG_AUTOASSIGN_STATS),
  };
  for (ClientMessage_c* handler : handlers) GameNetRegisterClientMessage(handler);
}
