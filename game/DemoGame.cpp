// DemoGame.cpp -- the demo's single game: the front end's choice, the loading screen's click and
// the play steps.
#include "game/DemoGame.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "HXRender/rmode.h"
#include "HXWorld/EarthQuake.h"
#include "HXWorld/ScreenFade.h"
#include "HXWorld/TesselBuildingInfo.h"
#include "ai/BehaviorCombat.h"
#include "ai/BehaviorFollowing.h"
#include "ai/BehaviorSpellKinds.h"
#include "ai/Brain.h"
#include "ai/BrainRegistry.h"
#include "ai/ClientVariables.h"
#include "ai/Perception.h"
#include "characters/KeyBindings.h"
#include "characters/MoveController.h"
#include "characters/NPCWalker.h"
#include "characters/TurnRequests.h"
#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "HXWorld/LandGrid.h"
#include "HXWorld/Water.h"
#include "characters/NavGrid.h"
#include "game/AppPhase.h"
#include "game/DemoWorld.h"
#include "game/LandPlacement.h"
#include "game/Game.h"
#include "game/InGameMenu.h"
#include "game/LoadingScreen.h"
#include "game/MenuChoices.h"
#include "game/MenuFrameSet.h"
#include "game/MenuMovies.h"
#include "game/PlayerProfiles.h"
#include "game/Application.h"
#include "HXRender/FMVPlayer.h"
#include "scripting/ServerScriptSystem.h"
#include "sound/FMSound.h"
#include "sound/SoundTables.h"
#include "game/PlayScreenPanels.h"
#include "game/SaveLoadScreens.h"
#include "game/SaveSlots.h"
#include "game/DemoControlsSteps.h"
#include "game/DemoWindowSteps.h"
#include "game/DemoScenerySteps.h"
#include "game/DemoSummonerSteps.h"
#include "game/DemoMullogSteps.h"
#include "game/DemoZoneSteps.h"
#include "gameui/Credits.h"
#include "gameui/DialogWindow.h"
#include "gameui/FloatingText.h"
#include "gameui/GameControls.h"
#include "gameui/GameMap.h"
#include "gameui/GameWindows.h"
#include "gameui/InputBlock.h"
#include "gameui/ItemLabels.h"
#include "gameui/MessageBox.h"
#include "gameui/PlayScreen.h"
#include "gameui/PlayerQuickSlots.h"
#include "gameui/RestWindow.h"
#include "platform/win32/Win32VirtualKeys.h"
#include "platform/win32/Win32WindowRecord.h"
#include "gameui/TradingWindows.h"
#include "gameui/TransferBox.h"
#include "objects/hxItem.h"
#include "ui/FrameTextInput.h"
#include "ui/FrameButtons.h"
#include "ui/FrameTextWidgets.h"
#include "characters/ObjectIdTables.h"
#include "core/CallbackLists.h"
#include "core/CommandLineSwitches.h"
#include "core/ModuleQrnConfig.h"
#include "core/Path.h"
#include "core/EventManager.h"
#include "core/LuaMetaTable.h"
#include "core/LuaStateMachine.h"
#include "core/ScriptSystem.h"
#include "core/TriggerSet.h"
#include "net/GameClient.h"
#include "net/GameNetCharacterMessages.h"
#include "net/GameNetItemMessages.h"
#include "net/GameNetOrderMessages.h"
#include "net/GameNetSpellMessages.h"
#include "net/GameNetWorldObjectMessages.h"
#include "net/GameServer.h"
#include "net/ServerList.h"
#include "net/ServerReplicate.h"
#include "level/GameCamera.h"
#include "objects/hxLever.h"
#include "objects/hxMover.h"
#include "scene/MeshParts.h"
#include "scene/SceneGravityObject.h"
#include "platform/win32/Win32File.h"
#include "platform/win32/Win32Headless.h"
#include "scene/Camera.h"
#include "scene/CameraInputLinks.h"
#include "scene/CameraRegistry.h"
#include "scene/CameraView.h"
#include "rpg/rpgCharacter.h"
#include "scripting/ClientDialogManager.h"
#include "scripting/ClientScriptSystem.h"
#include "rpg/rpgItemTable.h"
#include "rpg/rpgServerItem.h"
#include "rpg/rpgTrade.h"
#include "rpg/rpgCharacterSpawn.h"
#include "rpg/rpgCharacterTable.h"
#include "rpg/rpgVocabulary.h"
#include "rpg/RpgSpellLinks.h"
#include "scripting/ClientScriptSystem.h"
#include "scripting/DialogManager.h"
#include "scripting/DialogStates.h"
#include "spells/hxSpell.h"
#include "spells/hxSpellEarth.h"

namespace {
// The time the demo spends in the menu before it chooses a new game.
constexpr double kMenuSeconds = 0.5;
// The demo figure: its row of the character table, how far around the world's centre the client
// looks for a free place to show it, and how long the demo waits for the client to show it and
// to take it into the party.
constexpr const char* kFigureName = "demo_figure";
constexpr float kFigureSearchRadius = 4.0f;
constexpr double kFigureWaitSeconds = 1.0;
constexpr const char* kMonsterName = "wolf";
constexpr float kMonsterDistance = 12.0f;
constexpr int32_t kMonsterWaitFrames = 10;  // for the client to show it

// The client asks the server for the caster's cast of (page, index) on the target, from the
// caster's place to the target's, as the player's controls ask.
void RequestCastOn(rpgCharacter_c* caster, rpgCharacter_c* target, int32_t page, int32_t index) {
  const D3DXVECTOR4 from = caster->GetPosition(), to = target->GetPosition();
  const NetMsgRequestCast_t cast = {NET_MSG_REQUEST_CAST,
                                    static_cast<int32_t>(caster->GetNetworkId()),
                                    {from.x, from.y, from.z},
                                    {to.x, to.y, to.z},
                                    static_cast<int32_t>(target->GetNetworkId()),
                                    page,
                                    index,
                                    0,
                                    0};
  g_pGameClient->SendMessage(&cast);
}

enum DemoStage_t {
  DEMO_MENU,      // the intro plays, then the menu time runs
  DEMO_STARTING,  // a new game is chosen; the map loads
  DEMO_READY,     // the game waits on the loading screen
  DEMO_PLAYING,   // the play steps run
  DEMO_CREDITS,   // the won game was left: the outro, the credits clip and the credits window
  DEMO_LEFT,      // the game was left
};

// The play steps.

GameServer_c* FirstGameServer();

// Play begins: the map and the party the player leads.
bool DemoBeginPlay(DemoStep_t&) {
  const Game_c* game = GetGame();
  DemoGameLog("playing the map %s with a party of %d", game ? game->m_szMapName.Get() : "", PartyCount());
  if (NPC_c* hero = PartyMember(0)) DemoGameLog("%s leads the party", hero->m_szName.Get());
  DemoLogRandomContainers(FirstGameServer());
  DemoLogMapObjectTwins(FirstGameServer());
  return true;
}

// The member the demo plays with: the party's active character (the demo figure once it joined),
// else the first member.
NPC_c* DemoLeader() {
  NPC_c* active = PartyGetActiveCharacter();
  return active ? active : PartyMember(0);
}

uint32_t g_uFigureId = kGameServerNoId;  // the server's demo figure

// The demo figure appears and joins the party: the game server spawns it at the centre of the
// demo landscape, the client shows it (NET_MSG_CHARACTER_CREATE, placed on the ground within the
// search radius), then the game server has it join the party (NET_MSG_CHARACTER_PARTY_ADD) and the
// client's party takes it. The step's value counts the stages; the object is the server's figure.
bool DemoFigureJoins(DemoStep_t& step) {
  GameServer_c* server = FirstGameServer();
  if (!server) return true;
  auto* figure = static_cast<rpgCharacter_c*>(step.m_pObject);
  if (!figure) {
    figure = SpawnServerCharacter(server, server->GetGameClient().m_iWorld, kFigureName,
                                  LandGetCentreHeight(), nullptr, true, kFigureSearchRadius, 3.4028235e38f);
    if (!figure) {
      DemoGameLog("the character table has no %s", kFigureName);
      return true;
    }
    DemoGameLog("the game server spawns %s, id=%u", kFigureName, figure->GetNetworkId());
    g_uFigureId = figure->GetNetworkId();
    step.m_pObject = figure;
    return false;
  }
  auto* shown = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, figure->GetNetworkId()));
  if (step.m_iValue == 0 && shown) {
    const D3DXMATRIX& at = shown->GetTransform();
    DemoGameLog("the client shows %s at %.1f %.1f %.1f", kFigureName, at._41, at._42, at._43);
    PartyAddServerCharacter(server, figure);
    step.m_iValue = 1;
  } else if (step.m_iValue == 1 && PartyIndexOf(shown) >= 0) {
    DemoGameLog("%s joins the party of %d", kFigureName, PartyCount());
    // The player picks it, as a click on its portrait does: the demo plays with it from here on.
    PartySelect(shown, true);
    PartySetActive(shown);
    PartySetFocus(shown);
    // Its role-playing data comes from its row of the character table, on both sides alike.
    const RpgCharacterRecord_t* record = figure->m_pCharacterRecord;
    const auto* client = dynamic_cast<const rpgCharacterInfo_c*>(shown->m_pRpgData);
    const RpgCharacterRecord_t* shownRecord = client ? client->m_pCharacterRecord : nullptr;
    DemoGameLog("%s is %s, level %.0f, %s; on the client %s, level %.0f", kFigureName,
                record ? record->m_szName.Get() : "no record", figure->m_fLevel,
                RpgAlignmentToStr(figure->m_iAlignment),
                shownRecord ? shownRecord->m_szName.Get() : "no record", client ? client->m_fLevel : 0.0f);
    return true;
  }
  if (step.m_dStepTime < kFigureWaitSeconds) return false;
  DemoGameLog(step.m_iValue == 0 ? "the client did not show %s" : "%s did not join the party", kFigureName);
  return true;
}

// Two villagers of one pers: the game server spawns them beside the party's hero, the client
// makes each by name from the villager's pers (its network id picking its tunic) and each
// settles on the ground by its body. The step's value counts the villagers shown.
constexpr const char* kVillagerName = "villager";
constexpr int32_t kVillagers = 2;
uint32_t g_auVillagerIds[kVillagers] = {};

bool DemoVillagersSettle(DemoStep_t& step) {
  GameServer_c* server = FirstGameServer();
  NPC_c* hero = DemoLeader();
  if (!server || !hero) return true;
  if (step.m_iFrame == 0) {
    const D3DXMATRIX& at = hero->GetTransform();
    for (int32_t i = 0; i < kVillagers; ++i) {
      const D3DXVECTOR4 place(at._41 + (i == 0 ? -2.0f : 2.0f), at._42, at._43 + 2.0f, 1.0f);
      rpgCharacter_c* villager = SpawnServerCharacter(server, server->GetGameClient().m_iWorld, kVillagerName,
                                                      place, nullptr, false, 0.0f, 3.4028235e38f);
      if (!villager) {
        DemoGameLog("the character table has no %s", kVillagerName);
        return true;
      }
      g_auVillagerIds[i] = villager->GetNetworkId();
    }
    DemoGameLog("the game server spawns two villagers, ids %u and %u", g_auVillagerIds[0],
                g_auVillagerIds[1]);
    return false;
  }
  NPC_c* shown[kVillagers] = {};
  for (int32_t i = 0; i < kVillagers; ++i)
    shown[i] = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, g_auVillagerIds[i]));
  if (shown[0] && shown[1]) {
    for (NPC_c* villager : shown) {
      const int tunic = MeshPartFindIndex("tunic");
      DemoGameLog("the client makes %s %u of the pers %s, tunic %d", villager->m_szName.Get(),
                  villager->m_uNetworkId, villager->GetPersName(),
                  tunic > 0 && tunic < kCharacterMeshParts ? villager->m_aiMeshVariants[tunic] : -1);
    }
    const bool settled = shown[0]->SettleOnGround() && shown[1]->SettleOnGround();
    DemoGameLog(settled ? "the villagers settle on the ground" : "the villagers have no body to settle");
    // Their set came with the server's "villager_init": the client script list defined it.
    const bool brains = shown[0]->m_iBrainCount > 0 && shown[1]->m_iBrainCount > 0;
    if (brains)
      DemoGameLog("the villagers get their brain set, %s first", shown[0]->m_apBrains[0]->GetBrainName());
    else
      DemoGameLog("the villagers have no brains (the client %s the set \"%s\")",
                  BrainSetFind(kVillagerName) ? "holds" : "has not", kVillagerName);
    return true;
  }
  if (step.m_dStepTime < kFigureWaitSeconds) return false;
  DemoGameLog("the client did not make the villagers");
  return true;
}

// The item and the spell: the server lays a sword by the hero, who picks it up, drops it again and
// casts the steam shield on itself. The hero is the first character of the player's party on the
// game server; the client shows what the server tells it.

constexpr double kItemStepSeconds = 3.0;  // a step that sees nothing happen by then goes on
constexpr int32_t kDemoSpellPage = 1;     // water_steam_shield
constexpr int32_t kDemoSpellIndex = 3;

// The sword the demo laid, by its network id; -1 none.
int32_t g_iDemoItem = -1;

rpgCharacter_c* DemoHero() {
  GameServer_c* server = FirstGameServer();
  if (!server || server->GetGameClient().m_Party.Count() == 0) return nullptr;
  return dynamic_cast<rpgCharacter_c*>(server->GetGameClient().m_Party[0]);
}

rpgServerItem_c* DemoItem() {
  GameServer_c* server = FirstGameServer();
  return server ? static_cast<rpgServerItem_c*>(FindById(server->m_Items, static_cast<uint32_t>(g_iDemoItem)))
                : nullptr;
}

// True once the step's time is up, with the line that says what did not happen.
bool GiveUp(const DemoStep_t& step, const char* what) {
  if (step.m_dStepTime < kItemStepSeconds) return false;
  DemoGameLog("%s did not happen", what);
  return true;
}

// The server lays the media's sword on the ground beside the hero and tells the client.
bool DemoLayItem(DemoStep_t& step) {
  if (step.m_iFrame == 0) {
    GameServer_c* server = FirstGameServer();
    rpgCharacter_c* hero = DemoHero();
    rpgServerItem_c* sword =
        server && hero ? CreateServerItem(server, rpgItemClassFind("sword"), 0, 0) : nullptr;
    if (!sword) {
      DemoGameLog("no sword to lay");
      return true;
    }
    const D3DXVECTOR4 at = hero->GetPosition();
    sword->MoveTo(D3DXVECTOR4(at.x + 1.5f, at.y, at.z, 1.0f));
    g_iDemoItem = static_cast<int32_t>(sword->GetNetworkId());
    SendItemInfo(server, sword, 0, false, -1, true);
    DemoGameLog("the server lays a sword (item %d) beside the hero", g_iDemoItem);
  }
  if (ObjectIdFind(OBJECT_IDS_ITEMS, static_cast<uint32_t>(g_iDemoItem))) {
    DemoGameLog("the client shows the sword on the ground");
    return true;
  }
  return GiveUp(step, "the sword on the client");
}

// An item on the ground shows its name over it once the scene has drawn it lit, as the option to
// see every item keeps them for the step (only where a device draws the scene).
bool DemoItemLabelShows(DemoStep_t& step) {
  static uint8_t s_bSeeItems = 0;
  if (!g_pD3DDevice) {
    if (step.m_iFrame == 0) DemoGameLog("the items' names show only where the scene is drawn");
    return true;
  }
  if (step.m_iFrame == 0) {
    s_bSeeItems = g_EngineSettings.m_bClAlwaysSeeItems;
    g_EngineSettings.m_bClAlwaysSeeItems = 1;
  }
  const UIItems_c* labels = GetItemLabels();
  bool done = false;
  if (labels && labels->IsVisible() && labels->m_iCount > 0) {
    DemoGameLog("an item on the ground shows its name \"%s\" over it",
                labels->m_aLabels[0].m_pName->GetText());
    done = true;
  }
  done = done || GiveUp(step, "an item's name");
  if (done) g_EngineSettings.m_bClAlwaysSeeItems = s_bSeeItems;
  return done;
}

// What the client sends for the hero: the sword picked up, or dropped from the inventory slot.
void SendPickDrop(rpgCharacter_c* hero, bool pick, int32_t slot) {
  const NetMsgPickDropItem_t record = {
      NET_MSG_PICKDROP_ITEM, pick, 0, static_cast<int32_t>(hero->GetNetworkId()), g_iDemoItem, slot, -1, 0};
  g_pGameClient->SendMessage(&record);
}

// The player's click on the sword: the hero picks it up, and wears it.
bool DemoPickItem(DemoStep_t& step) {
  rpgCharacter_c* hero = DemoHero();
  rpgServerItem_c* sword = DemoItem();
  if (!hero || !sword || !g_pGameClient) return true;
  if (step.m_iFrame == 0) SendPickDrop(hero, true, 0);
  const int32_t slot = hero->FindInventorySlot(sword);
  if (slot >= 0) {
    DemoGameLog("the hero picks up the sword into slot %d, worn in place %d", slot, hero->m_aiPlace[slot]);
    return true;
  }
  return GiveUp(step, "the pick");
}

// The sword dragged out of the inventory: the hero drops it at its feet.
bool DemoDropItem(DemoStep_t& step) {
  rpgCharacter_c* hero = DemoHero();
  rpgServerItem_c* sword = DemoItem();
  if (!hero || !sword || !g_pGameClient) return true;
  const int32_t slot = hero->FindInventorySlot(sword);
  if (step.m_iFrame == 0 && slot >= 0) SendPickDrop(hero, false, slot);
  if (slot < 0 && sword->m_iOwnerId == -1) {
    DemoGameLog("the hero drops the sword");
    return true;
  }
  return GiveUp(step, "the drop");
}

// The demo figure's goods, the smith's stock and a split stack: what the item script generated.
rpgCharacter_c* DemoFigure() {
  GameServer_c* server = FirstGameServer();
  return server ? dynamic_cast<rpgCharacter_c*>(server->FindCharacter(g_uFigureId)) : nullptr;
}

// The inventory as text: each item's name, its count where it stacks, and its place where it is worn.
void DescribeInventory(const rpgCharacter_c* character, char (&text)[256]) {
  text[0] = '\0';
  size_t used = 0;
  for (int32_t slot = 0; slot < character->GetCount() && used < sizeof(text); ++slot) {
    rpgServerItem_c* item = character->m_apInventory[slot];
    char count[16] = "", worn[24] = "";
    if (item->m_pClass && item->m_pClass->m_bStackable)
      std::snprintf(count, sizeof(count), " x%d", item->m_iCount);
    if (character->m_auEquipBits[slot])
      std::snprintf(worn, sizeof(worn), " (worn at %d)", character->m_aiPlace[slot]);
    const int written = std::snprintf(text + used, sizeof(text) - used, "%s%s%s%s", used ? ", " : "",
                                      item->GetReplicateName(), count, worn);
    used += written > 0 ? static_cast<size_t>(written) : 0;
  }
}

// The demo figure starts with the goods of its list ("demo_figure_kit"), wearing what it may; the
// step ends once the client knows every one of them.
bool DemoFigureKit(DemoStep_t& step) {
  rpgCharacter_c* figure = DemoFigure();
  if (!figure) return true;
  char goods[256];
  DescribeInventory(figure, goods);
  if (step.m_iFrame == 0) {
    DemoGameLog("%s carries %s", kFigureName, goods[0] ? goods : "nothing");
    char worn[256] = "";
    size_t used = 0;
    for (int32_t slot = 0; slot < figure->GetCount() && used < sizeof(worn); ++slot) {
      if (!figure->m_auEquipBits[slot]) continue;
      const int written =
          std::snprintf(worn + used, sizeof(worn) - used, "%s%s at %d", used ? ", " : "",
                        figure->m_apInventory[slot]->GetReplicateName(), figure->m_aiPlace[slot]);
      used += written > 0 ? static_cast<size_t>(written) : 0;
    }
    DemoGameLog("%s wears %s", kFigureName, worn[0] ? worn : "nothing");
  }
  int32_t known = 0;
  for (int32_t slot = 0; slot < figure->GetCount(); ++slot)
    if (ObjectIdFind(OBJECT_IDS_ITEMS, figure->m_apInventory[slot]->GetNetworkId())) ++known;
  if (known == figure->GetCount()) {
    DemoGameLog("the client knows the %d goods of %s", known, kFigureName);
    return true;
  }
  return GiveUp(step, "the goods on the client");
}

// A trader beside the hero: asked to trade, the smith stocks its shelves from its list
// ("smith_stock"), then leaves the game again.
bool DemoTraderStock(DemoStep_t&) {
  GameServer_c* server = FirstGameServer();
  rpgCharacter_c* figure = DemoFigure();
  if (!server || !figure) return true;
  const D3DXVECTOR4 at = figure->GetPosition();
  rpgCharacter_c* smith =
      SpawnServerCharacter(server, server->GetGameClient().m_iWorld, "demo_smith",
                           D3DXVECTOR4(at.x + 3.0f, at.y, at.z, 1.0f), nullptr, false, 0.0f, 3.4028235e38f);
  if (!smith) {
    DemoGameLog("the character table has no demo_smith");
    return true;
  }
  smith->TradeRequest(server, static_cast<int32_t>(figure->GetNetworkId()));
  char goods[256];
  DescribeInventory(smith, goods);
  DemoGameLog("the smith offers %d goods: %s", smith->GetCount(), goods);
  smith->TradeAnswer();
  smith->Delete(server);
  return true;
}

// The player drags one bolt out of the figure's stack: the stack splits, the rest stays worn.
bool DemoSplitStack(DemoStep_t& step) {
  GameServer_c* server = FirstGameServer();
  rpgCharacter_c* figure = DemoFigure();
  rpgServerItem_c* bolts = figure ? figure->FindByName("bolts") : nullptr;
  if (!server || !bolts || !g_pGameClient) {
    DemoGameLog("no stack to split");
    return true;
  }
  if (step.m_iFrame == 0) {
    step.m_iValue = bolts->m_iCount;
    const int32_t slot = figure->FindInventorySlot(bolts);
    const NetMsgPickDropItem_t drop = {NET_MSG_PICKDROP_ITEM,
                                       0,
                                       0,
                                       static_cast<int32_t>(figure->GetNetworkId()),
                                       static_cast<int32_t>(bolts->GetNetworkId()),
                                       slot,
                                       -1,
                                       0};
    g_pGameClient->SendMessage(&drop);
  }
  if (bolts->m_iCount < step.m_iValue) {
    int32_t ground = -1;
    for (uint32_t id = 0; id < server->m_Items.m_uNextId && ground < 0; ++id) {
      auto* item = static_cast<rpgServerItem_c*>(FindById(server->m_Items, id));
      if (item && item != bolts && item->m_iOwnerId == -1 && item->m_pClass == bolts->m_pClass)
        ground = item->m_iItemId;
    }
    DemoGameLog("%s drops %d of its %d bolts: %d stay, item %d lies on the ground", kFigureName,
                step.m_iValue - bolts->m_iCount, step.m_iValue, bolts->m_iCount, ground);
    return true;
  }
  return GiveUp(step, "the split");
}

// The demo party trades with the merchant: the smith comes to the figure with its goods to be
// renewed and the map's server script starts the trade at his stall (the smith restocks and its
// goods are priced for the figure); the client opens the trading windows; the player buys 5
// of the smith's arrows through them (the transfer box asks how many) and closes them, which ends
// the trade and runs the smith's "_trade_end" script. The step's value: 0 until the trade runs, 1
// while the arrows are bought, 2 until the trade has ended.
int32_t g_iDemoMoneyBefore = 0;
int32_t g_iDemoWindowState = -1;  // the play screen's, before the trade opened its windows
// The smith that stays at his stall after a trade that ended, with his goods and money then: the
// loaded game finds him so.
uint32_t g_uDemoSmithId = kGameServerNoId;
int32_t g_iDemoSmithGoods = 0;
int32_t g_iDemoSmithMoney = 0;
constexpr int32_t kDemoTradeMoney = 100;  // the figure brings it to the smith
constexpr const char* kSmithTradeEvent = "demo_smith_trade";
constexpr int32_t kDemoArrowsBought = 5;
int32_t g_iDemoArrowsBefore = 0;

// The arrows a server character holds, in all its stacks.
int32_t DemoArrowCount(rpgCharacter_c* character) {
  int32_t count = 0;
  for (rpgServerItem_c* item : character->m_apInventory)
    if (item && item->m_pClass && std::strcmp(item->m_pClass->m_szName.Get(), "arrows") == 0) count += item->m_iCount;
  return count;
}

// The inventory index of a client character's stack of arrows, -1 none.
int32_t DemoArrowsIndex(const NPC_c* character) {
  for (int32_t index = 0; character && index < kCharacterInventory; ++index) {
    auto* item = dynamic_cast<const hxItem_c*>(character->m_aInventory[index].m_pItem);
    if (item && item->m_pClass && std::strcmp(item->m_pClass->m_szName.Get(), "arrows") == 0 && item->m_iCount > 1)
      return index;
  }
  return -1;
}

bool DemoMerchantTrade(DemoStep_t& step) {
  GameServer_c* server = FirstGameServer();
  rpgCharacter_c* figure = DemoFigure();
  if (!server || !figure || !g_pGameClient) {
    DemoGameLog("no merchant to trade with");
    return true;
  }
  auto* smith = static_cast<rpgCharacter_c*>(step.m_pObject);
  if (!smith) {
    const D3DXVECTOR4 at = figure->GetPosition();
    smith =
        SpawnServerCharacter(server, server->GetGameClient().m_iWorld, "demo_smith",
                             D3DXVECTOR4(at.x + 3.0f, at.y, at.z, 1.0f), nullptr, false, 0.0f, 3.4028235e38f);
    if (!smith) {
      DemoGameLog("the character table has no demo_smith to trade with");
      return true;
    }
    smith->m_dRestockMark = -1.0;
    step.m_pObject = smith;
    figure->AddMoney(kDemoTradeMoney);
    // The money goes into the party's purse, the main hero's, whom the clients hear of at once:
    // the trading windows weigh the prices against it.
    if (rpgCharacter_c* hero = DemoHero()) {
      ServerReplicateChar_c purse(true);
      purse.AppendEntry(hero, 0);
      if (purse.Build() > 0) server->SendReplicateToAll(&purse, GAME_CLIENT_IN_GAME, hero->GetWorld(), -1);
    }
    UIPlayScreen_c* screen = GetPlayScreen();
    g_iDemoWindowState = screen ? screen->m_iWindowState : -1;
    // The smith's stall offers the trade: the map's server script starts it, the smith first, so
    // the client binds its merchant window to him; a client only moves a trade the server began.
    server->FireEvent(kSmithTradeEvent, smith, kNoEventValue, figure->GetOwner(), figure);
    // A game without the map's server script (the scripts' list not read) starts it the same way.
    if (figure->m_iTradePartner == -1) {
      const auto smithId = static_cast<int32_t>(smith->GetNetworkId());
      ServerStartTrade(server, smith->GetWorld(), smithId, static_cast<int32_t>(figure->GetNetworkId()), false,
                       false);
    }
    return false;
  }
  const auto smithId = static_cast<int32_t>(smith->GetNetworkId());
  const auto finish = [&](const char* line, bool stays = false) {
    if (line) DemoGameLog("%s", line);
    // The player closes the trading windows: the play screen is as it was before.
    if (UIPlayScreen_c* screen = GetPlayScreen()) {
      screen->HideWindow(PLAYSCREEN_WINDOW_TRADING);
      if (g_iDemoWindowState >= 0) screen->m_iWindowState = g_iDemoWindowState;
    }
    UITrading().m_iPartner = -1;
    UITrading().m_bMerchantShown = false;
    if (figure->m_iTradePartner != -1) EndTrade(figure, smith, server);
    if (!stays) {
      smith->Delete(server);
      return true;
    }
    g_uDemoSmithId = smith->GetNetworkId();
    g_iDemoSmithGoods = smith->GetCount();
    g_iDemoSmithMoney = smith->GetMoney();
    DemoGameLog("the smith holds %d goods and %d gold", g_iDemoSmithGoods, g_iDemoSmithMoney);
    DemoGameLog("the smith stays at his stall with his goods and gold");
    return true;
  };
  const bool timeUp = step.m_dStepTime >= kItemStepSeconds;
  if (step.m_iValue == 0) {
    if (figure->m_iTradePartner != smithId)
      return timeUp ? finish("the trade with the smith does not start") : false;
    // The trading windows show the smith's goods once the client has them.
    UITradeMerchant_c* merchant = GetTradeMerchantWindow();
    UITradePlayer_c* player = GetTradePlayerWindow();
    if (!merchant || !player) return finish("no trading windows to buy through", true);
    const int32_t arrows = merchant && merchant->IsVisible() && merchant->GetPlayerId() == smith->GetNetworkId()
                               ? DemoArrowsIndex(merchant->GetPlayer())
                               : -1;
    if (arrows < 0) return timeUp ? finish("the trading windows do not show the smith's arrows") : false;
    DemoGameLog("the trading windows show the smith's goods, arrows among them, beside %s's",
                player && player->GetPlayer() ? player->GetPlayer()->m_szName.Get() : "nobody");
    DemoGameLog("the smith shows %d goods, %d arrows", merchant->CountShownItems(),
                merchant->InventoryItem(arrows)->m_iCount);
    g_iDemoMoneyBefore = figure->GetMoney();
    g_iDemoArrowsBefore = DemoArrowCount(figure);
    // The player selects the smith's arrows and buys: the transfer box asks how many.
    merchant->ToggleSelection(arrows);
    merchant->OnCommand("btn_sell_text");
    UIDropPack_c* box = GetDropPackBox();
    if (!box || !box->IsVisible()) return finish("the transfer box does not ask how many arrows");
    DemoGameLog("the transfer box asks how many arrows, the main hero having %d gold", PartyMainHeroCall());
    char amount[16];
    std::snprintf(amount, sizeof(amount), "%d", kDemoArrowsBought);
    box->m_pField->SetText(amount);
    box->OnCommand("btn_ok");
    step.m_iValue = 1;
    step.m_dStepTime = 0.0;
    return false;
  }
  if (step.m_iValue == 1) {
    const int32_t bought = DemoArrowCount(figure) - g_iDemoArrowsBefore;
    const bool paid = figure->GetMoney() != g_iDemoMoneyBefore;
    if (!(bought > 0 && paid) && !timeUp) return false;
    if (bought > 0)
      DemoGameLog("%s buys %d arrows from the smith for %d gold", kFigureName, bought,
                  g_iDemoMoneyBefore - figure->GetMoney());
    else
      DemoGameLog("the smith's arrows do not reach %s", kFigureName);
    if (UIDropPack_c* box = GetDropPackBox(); box && box->IsVisible()) box->Cancel();
    // The player closes the trading windows: each ends the trade.
    if (UIPlayScreen_c* screen = GetPlayScreen()) screen->HideWindow(PLAYSCREEN_WINDOW_TRADING);
    step.m_iValue = 2;
    step.m_dStepTime = 0.0;
    return false;
  }
  if (figure->m_iTradePartner != -1 && !timeUp) return false;
  const bool ended = figure->m_iTradePartner == -1;
  return finish(ended ? "the trade with the smith ends" : "the trade with the smith does not end", ended);
}

// The player's spell on the hero: the steam shield of the water page, which the server teaches the
// hero first when its book lacks it.
bool DemoCastSpell(DemoStep_t& step) {
  rpgCharacter_c* hero = DemoHero();
  const hxSpell_c* spell = SpellTableGet(kDemoSpellPage, kDemoSpellIndex);
  if (!hero || !spell || !g_pGameClient) {
    DemoGameLog("no spell to cast");
    return true;
  }
  if (step.m_iFrame == 0) {
    if (!(hero->GetSpellLevel(kDemoSpellPage, kDemoSpellIndex) > 0.0f)) {
      hero->CreateSpellBook();
      hero->m_SpellBook.Change(kDemoSpellPage, kDemoSpellIndex, 1.0f);
    }
    RequestCastOn(hero, hero, kDemoSpellPage, kDemoSpellIndex);
  }
  // The server casts it: the spell's delay runs.
  if (!hero->IsSpellReady(kDemoSpellPage, kDemoSpellIndex)) {
    DemoGameLog("the hero casts %s", spell->m_pInfo->m_szName.Get());
    return true;
  }
  return GiveUp(step, "the cast");
}

// A villager walks round the demo's wall and through its house: once the wall's fences stand in
// the navigation grid it is sent behind the wall, then onto the house's floor, which it enters by
// the door's entry waypoint, then behind the house, which it leaves along the waypoints by the
// exit at the back. Its own walking step moves it by the motion its controller sets, on the ground.
enum DemoWalkLeg_t : int32_t { WALK_WAIT, WALK_WALL, WALK_IN, WALK_OUT };
// The walk begins a little after the spell, once the running game's reference frame is taken.
constexpr double kWalkWaitSeconds = 3.0;
constexpr double kWalkLegSeconds = 60.0;  // a leg that takes longer is given up
// The villager's start: north of the wall's west end, on the valley's floor.
constexpr float kWalkStartX = 3.0f, kWalkStartZ = 3.5f;  // from the wall's first end
double g_dWalkLegStart = 0.0;

D3DXVECTOR4 OnGround(float x, float z) { return D3DXVECTOR4(x, WorldGetGroundHeight(x, z), z, 1.0f); }

// The villagers stand on the hill's steep side, where no route begins: a villager about to walk
// steps down into the valley north of the wall first (false when the world has no wall).
bool StepIntoValley(NPC_c* villager, float north) {
  float x0 = 0.0f, z0 = 0.0f, x1 = 0.0f, z1 = 0.0f;
  if (!DemoWorldWallEnds(&x0, &z0, &x1, &z1)) return false;
  villager->PlaceAt(OnGround(x0 + kWalkStartX, z0 + kWalkStartZ + north));
  return true;
}

// The house's point at (x, z) in its own frame.
D3DXVECTOR4 HousePoint(const TesselBuildingInfo_c* house, float x, float z) {
  const D3DXMATRIX& m = house->GetTransform();
  return OnGround(m._41 + x * m._11 + z * m._31, m._43 + x * m._13 + z * m._33);
}

// Starts the next leg toward the goal; false (logged) when no route was made.
bool WalkLeg(DemoStep_t& step, NPC_c* villager, DemoWalkLeg_t leg, const D3DXVECTOR4& goal) {
  step.m_iValue = leg;
  g_dWalkLegStart = step.m_dStepTime;
  if (MoveCtlGoTo(&villager->m_MoveCtl, goal)) return true;
  DemoGameLog("villager %u finds no way to (%.1f, %.1f)", villager->m_uNetworkId, goal.x, goal.z);
  return false;
}

bool DemoVillagerWalks(DemoStep_t& step) {
  NPC_c* villager = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, g_auVillagerIds[0]));
  TesselBuildingInfo_c* house = DemoWorldHouse();
  float x0 = 0.0f, z0 = 0.0f, x1 = 0.0f, z1 = 0.0f;
  if (!villager || !house || !DemoWorldWallEnds(&x0, &z0, &x1, &z1)) {
    DemoGameLog("no villager, wall or house to walk round and through");
    return true;
  }
  MoveController_t* ctl = &villager->m_MoveCtl;
  if (step.m_iValue != WALK_WAIT) {
    if (!ctl->Has(MOVECTL_IDLE)) {
      if (step.m_dStepTime - g_dWalkLegStart < kWalkLegSeconds) return false;
      DemoGameLog("villager %u stopped on its way", villager->m_uNetworkId);
      MoveCtlStop(ctl);
      return true;
    }
  }
  const D3DXVECTOR4& at = *villager->GetPosition();
  switch (step.m_iValue) {
    case WALK_WAIT: {
      if (step.m_dStepTime < kWalkWaitSeconds) return false;
      DemoGameLog("the wall's %d fences stand in the navigation grid", DemoWorldWallToGrid());
      StepIntoValley(villager, 0.0f);
      if (!WalkLeg(step, villager, WALK_WALL, OnGround(x0 + 2.0f, z0 - 2.0f))) return true;
      DemoGameLog("villager %u walks round the wall by %d waypoints", villager->m_uNetworkId,
                  ctl->m_iRouteCount);
      return false;
    }
    case WALK_WALL: {
      DemoGameLog("villager %u is past the wall at (%.1f, %.1f)", villager->m_uNetworkId, at.x, at.z);
      if (!WalkLeg(step, villager, WALK_IN, HousePoint(house, 0.0f, 0.0f))) return true;
      if (ctl->Has(MOVECTL_TRANSIT) && ctl->m_bEntering)
        DemoGameLog("villager %u walks to the house's door", villager->m_uNetworkId);
      return false;
    }
    case WALK_IN: {
      DemoGameLog("villager %u stands in the house at (%.1f, %.1f)", villager->m_uNetworkId, at.x, at.z);
      if (!WalkLeg(step, villager, WALK_OUT, HousePoint(house, 0.0f, 4.5f))) return true;
      if (ctl->Has(MOVECTL_TRANSIT) && !ctl->m_bEntering)
        DemoGameLog("villager %u leaves the house by the exit at its back, %d waypoints on",
                    villager->m_uNetworkId, ctl->m_iRouteCount);
      return false;
    }
    default:
      DemoGameLog("villager %u stands behind the house at (%.1f, %.1f)", villager->m_uNetworkId, at.x, at.z);
      return true;
  }
}

// The second villager's life: it idles, turns round, walks a few steps, then the game server
// burns it (NET_MSG_DAMAGE_INSTANT of the fire kind), kills it (NET_MSG_CHARACTER_DIE) and raises
// it (NET_MSG_CHARACTER_RESURRECT, then NET_MSG_CHARACTER_CURE for its health). The step's value
// is the stage; each stage that sees nothing happen in its time gives up.
enum DemoLifeStage_t : int32_t {
  LIFE_IDLE,
  LIFE_TURN,
  LIFE_TURNED,
  LIFE_WALK,
  LIFE_WALKING,
  LIFE_BURN,
  LIFE_DIE,
  LIFE_RAISE
};
constexpr double kLifeStageSeconds = 6.0;
constexpr double kLifeWalkSeconds = 3.0;  // the walk is cut short then, wherever it is
constexpr float kLifeWalkDistance = 3.0f;
constexpr float kLifeBurnAmount = 4.0f;
constexpr float kLifeStartNorth = 4.0f;  // beyond the first villager's start, clear of the wall
double g_dLifeStageStart = 0.0;
D3DXVECTOR4 g_vLifeWalkGoal;

void NextLifeStage(DemoStep_t& step, DemoLifeStage_t stage) {
  step.m_iValue = stage;
  g_dLifeStageStart = step.m_dStepTime;
}

// The game server's word about the villager to every client in the game.
void SendLife(GameServer_c* server, const void* message) {
  server->SendMessageToAll(message, GAME_CLIENT_IN_GAME, server->GetGameClient().m_iWorld, -1);
}

void SendBurn(DemoStep_t& step, GameServer_c* server, uint32_t id) {
  const NetMsgDamageInstant_t burn = {
      NET_MSG_DAMAGE_INSTANT, static_cast<int32_t>(id), -1, RPG_FIRE_DAMAGE, kLifeBurnAmount, 0, 0};
  SendLife(server, &burn);
  NextLifeStage(step, LIFE_BURN);
}

bool DemoVillagerLives(DemoStep_t& step) {
  GameServer_c* server = FirstGameServer();
  const uint32_t id = g_auVillagerIds[1];
  auto* villager = dynamic_cast<NPC_Walker_c*>(static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, id)));
  if (!server || !villager) {
    DemoGameLog("no villager to live and die");
    return true;
  }
  if (step.m_iFrame == 0) {
    // Where the first villager began its walk, now that it stands behind the house.
    StepIntoValley(villager, kLifeStartNorth);
    NextLifeStage(step, LIFE_IDLE);
  }
  const int32_t state = villager->m_MainState;
  const double inStage = step.m_dStepTime - g_dLifeStageStart;
  switch (step.m_iValue) {
    case LIFE_IDLE: {
      // Whatever its brain had it do, it stops and stands first.
      if (state != WALKER_STATE_IDLE) {
        if (!villager->m_MoveCtl.Has(MOVECTL_IDLE)) MoveCtlStop(&villager->m_MoveCtl);
        break;
      }
      DemoGameLog("villager %u idles", id);
      D3DXVECTOR4 facing;
      villager->GetDirection(&facing);
      RequestTurnTo(villager, D3DXVECTOR4(-facing.x, 0.0f, -facing.z, 0.0f));
      NextLifeStage(step, LIFE_TURN);
      return false;
    }
    case LIFE_TURN:
      if (state != WALKER_STATE_TURN_LEFT && state != WALKER_STATE_TURN_RIGHT) break;
      DemoGameLog("villager %u turns %s", id, state == WALKER_STATE_TURN_LEFT ? "left" : "right");
      NextLifeStage(step, LIFE_TURNED);
      return false;
    case LIFE_TURNED: {
      // The walk is ordered once the turn is over, or after a while of it (the walk then waits
      // for the turn's end).
      const bool turning = state == WALKER_STATE_TURN_LEFT || state == WALKER_STATE_TURN_RIGHT;
      if (turning && inStage < kLifeWalkSeconds) return false;
      // Turned round, it walks a few steps the way it faces now, or to a side where that way is
      // closed.
      D3DXVECTOR4 facing;
      villager->GetTargetDirection(&facing);
      const D3DXVECTOR4 at = *villager->GetPosition();
      const float ways[][2] = {{facing.x, facing.z}, {facing.z, -facing.x}, {-facing.z, facing.x}};
      for (const auto& way : ways) {
        const float x = at.x + way[0] * kLifeWalkDistance, z = at.z + way[1] * kLifeWalkDistance;
        g_vLifeWalkGoal = OnGround(x, z);
        if (!MoveCtlGoTo(&villager->m_MoveCtl, g_vLifeWalkGoal)) continue;
        NextLifeStage(step, LIFE_WALK);
        return false;
      }
      DemoGameLog("villager %u finds no way ahead", id);
      SendBurn(step, server, id);
      return false;
    }
    case LIFE_WALK:
      if (state != WALKER_STATE_WALK) {
        // The turn toward the goal ends by stopping the controller: the walk is ordered again
        // once the villager stands.
        if (state == WALKER_STATE_IDLE && villager->m_MoveCtl.Has(MOVECTL_IDLE))
          MoveCtlGoTo(&villager->m_MoveCtl, g_vLifeWalkGoal);
        if (inStage < kLifeStageSeconds) return false;
        DemoGameLog("villager %u does not walk", id);
        SendBurn(step, server, id);
        return false;
      }
      DemoGameLog("villager %u walks", id);
      NextLifeStage(step, LIFE_WALKING);
      return false;
    case LIFE_WALKING:
      if (!villager->m_MoveCtl.Has(MOVECTL_IDLE) && inStage < kLifeWalkSeconds) return false;
      MoveCtlStop(&villager->m_MoveCtl);
      SendBurn(step, server, id);
      return false;
    case LIFE_BURN: {
      if (villager->m_iLastDamageType != RPG_FIRE_DAMAGE) break;
      DemoGameLog("villager %u burns", id);
      const NetMsgCharacterValue_t die = {NET_MSG_CHARACTER_DIE, static_cast<int32_t>(id), -1};
      SendLife(server, &die);
      NextLifeStage(step, LIFE_DIE);
      return false;
    }
    case LIFE_DIE: {
      if (state != WALKER_STATE_CORPSE) break;
      DemoGameLog("villager %u dies", id);
      // Raised, and its health given back (the raising alone leaves it at none).
      const NetMsgCharacterValue_t raise = {NET_MSG_CHARACTER_RESURRECT, static_cast<int32_t>(id), -1};
      SendLife(server, &raise);
      const NetMsgCharacterValue_t cure = {NET_MSG_CHARACTER_CURE, static_cast<int32_t>(id), 0};
      SendLife(server, &cure);
      NextLifeStage(step, LIFE_RAISE);
      return false;
    }
    default:
      if (state != WALKER_STATE_IDLE || villager->m_bDead || !villager->IsLiving()) break;
      DemoGameLog("villager %u is raised", id);
      return true;
  }
  if (inStage < kLifeStageSeconds) return false;
  DemoGameLog("villager %u stopped living at stage %d", id, step.m_iValue);
  return true;
}

// The game plays on by itself.
// The spells its record's "Spells" names, with the levels its book holds: "a 1, b 2".
void DescribeSpells(const rpgCharacter_c* character, char (&text)[256]) {
  text[0] = '\0';
  const RpgNamedIntList_t* names =
      character->m_pCharacterRecord ? &character->m_pCharacterRecord->m_Spells : nullptr;
  size_t used = 0;
  for (int32_t i = 0; names && i < names->Count() && used < sizeof(text); ++i) {
    String64_c name;
    names->Get(i, &name, nullptr);
    const rpgSpellInfo_c* info = g_RpgSpellLinks.m_pfnFindByName(name.Get());
    int32_t page = -1, index = -1;
    if (info) g_RpgSpellLinks.m_pfnPlace(info, &page, &index);
    const int written = std::snprintf(text + used, sizeof(text) - used, "%s%s %.0f", used ? ", " : "",
                                      name.Get(), info ? character->m_SpellBook.Level(page, index) : 0.0f);
    used += written > 0 ? static_cast<size_t>(written) : 0;
  }
}

// A wolf comes out of the wood with the spells of its record, as the demo figure has its own;
// once the client shows it, it leaves the game again, so that the rest of the play is the same.
bool DemoMonsterComes(DemoStep_t& step) {
  GameServer_c* server = FirstGameServer();
  NPC_c* hero = DemoLeader();
  if (!server || !hero) return true;
  auto* monster = static_cast<rpgCharacter_c*>(step.m_pObject);
  if (!monster) {
    const D3DXMATRIX& at = hero->GetTransform();
    monster = SpawnServerCharacter(server, server->GetGameClient().m_iWorld, kMonsterName,
                                   D3DXVECTOR4(at._41 + kMonsterDistance, at._42, at._43, 1.0f), nullptr,
                                   false, 0.0f, 3.4028235e38f);
    if (!monster) {
      DemoGameLog("the character table has no %s", kMonsterName);
      return true;
    }
    char spells[256];
    DescribeSpells(monster, spells);
    DemoGameLog("the game server spawns the monster %s, id=%u, with spells %s", kMonsterName,
                monster->GetNetworkId(), spells);
    if (auto* figure = dynamic_cast<rpgCharacter_c*>(server->FindCharacter(hero->m_uNetworkId))) {
      DescribeSpells(figure, spells);
      DemoGameLog("%s carries spells %s", kFigureName, spells);
    }
    step.m_pObject = monster;
    return false;
  }
  const bool shown = ObjectIdFind(OBJECT_IDS_CHARACTERS, monster->GetNetworkId()) != nullptr;
  if (!shown && step.m_iFrame < kMonsterWaitFrames) return false;
  DemoGameLog(shown ? "the client shows the monster %s" : "the client never showed the monster %s",
              kMonsterName);
  monster->Delete(server);
  return true;
}

// The party's spells at an enemy: the game server spawns a wolf beside the demo figure, teaches the
// figure the spell when its book lacks it, and the figure casts it at the wolf (again while the
// server has not cast it). Once the server casts it the client shows it: the ray of frost and the
// fire ball hit when the wolf's health on the server drops (the managing client reports the hit,
// the server deals its damage); the hold holds once the client's wolf carries its effect. The
// step's value: 0 until the server casts, then 1. The wolf leaves the game after the hold, so that
// the rest of the play is the same.
constexpr double kAtEnemySeconds = 6.0;
uint32_t g_uShotEnemyId = kGameServerNoId;  // the server's wolf of these steps
float g_fShotEnemyHealth = 0.0f;            // its health when the spell was cast

struct AtEnemy_t {
  int32_t m_iPage, m_iIndex;
  const char* m_pszDone;    // "hits", "holds"
  const char* m_pszFailed;  // "does not hit", ...
  bool m_bHold;             // done when the client's wolf carries the effect, else by the damage
  bool m_bLast;             // the wolf leaves the game after it
};

// The wolf's place: on the ground a few steps from the figure, on the first side where the figure
// sees its middle over the land and whatever stands on it.
constexpr float kEnemyDistance = 4.0f;
constexpr float kEnemyMiddle = 1.0f;  // above its feet

D3DXVECTOR4 EnemySpot(NPC_c* seer, const D3DXVECTOR4& at) {
  const float sides[][2] = {{1.0f, 0.0f},        {-1.0f, 0.0f},       {0.0f, 1.0f},
                            {0.0f, -1.0f},       {0.7071f, 0.7071f},  {-0.7071f, 0.7071f},
                            {0.7071f, -0.7071f}, {-0.7071f, -0.7071f}};
  D3DXVECTOR4 first;
  for (size_t i = 0; i < sizeof(sides) / sizeof(sides[0]); ++i) {
    const D3DXVECTOR4 spot =
        OnGround(at.x + sides[i][0] * kEnemyDistance, at.z + sides[i][1] * kEnemyDistance);
    if (i == 0) first = spot;
    if (!seer || seer->ViewClear(D3DXVECTOR4(spot.x, spot.y + kEnemyMiddle, spot.z, 1.0f))) return spot;
  }
  return first;
}

bool DemoSpellAtEnemy(DemoStep_t& step, const AtEnemy_t& spellAt) {
  GameServer_c* server = FirstGameServer();
  auto* figure = server ? dynamic_cast<rpgCharacter_c*>(server->FindCharacter(g_uFigureId)) : nullptr;
  const int32_t page = spellAt.m_iPage, index = spellAt.m_iIndex;
  const hxSpell_c* spell = SpellTableGet(page, index);
  if (!figure || !spell || !g_pGameClient || !ObjectIdFind(OBJECT_IDS_CHARACTERS, g_uFigureId)) {
    DemoGameLog("no %s to cast at an enemy", kFigureName);
    return true;
  }
  const char* name = spell->m_pInfo->m_szName.Get();
  auto* enemy = dynamic_cast<rpgCharacter_c*>(server->FindCharacter(g_uShotEnemyId));
  if (step.m_iFrame == 0) {
    if (!enemy) {
      const D3DXVECTOR4 spot = EnemySpot(
          static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, g_uFigureId)), figure->GetPosition());
      enemy = SpawnServerCharacter(server, figure->GetWorld(), kMonsterName, spot, nullptr, false, 0.0f,
                                   3.4028235e38f);
      if (!enemy) {
        DemoGameLog("the character table has no %s", kMonsterName);
        return true;
      }
      g_uShotEnemyId = enemy->GetNetworkId();
      DemoGameLog("the game server spawns the enemy %s, id=%u", kMonsterName, g_uShotEnemyId);
    }
    if (!(figure->GetSpellLevel(page, index) > 0.0f)) {
      figure->CreateSpellBook();
      figure->m_SpellBook.Change(page, index, 1.0f);
    }
  }
  const auto done = [&](bool happened) {
    DemoGameLog("%s's %s %s the %s", kFigureName, name, happened ? spellAt.m_pszDone : spellAt.m_pszFailed,
                kMonsterName);
    if (spellAt.m_bLast && enemy) enemy->Delete(server);
    if (spellAt.m_bLast) g_uShotEnemyId = kGameServerNoId;
    return true;
  };
  if (!enemy || !enemy->IsAlive()) return done(false);
  auto* shown = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, enemy->GetNetworkId()));
  const bool ready = figure->IsSpellReady(page, index);
  if (step.m_iValue == 0 && ready && shown) {
    g_fShotEnemyHealth = enemy->GetHealth();
    RequestCastOn(figure, enemy, page, index);
  } else if (step.m_iValue == 0 && !ready) {
    DemoGameLog("%s casts %s at the %s", kFigureName, name, kMonsterName);
    step.m_iValue = 1;
  } else if (step.m_iValue == 1) {
    const bool happened = spellAt.m_bHold ? shown && shown->CarriesCast(page << 16 | index)
                                          : enemy->GetHealth() < g_fShotEnemyHealth;
    if (happened) return done(true);
  }
  return step.m_dStepTime < kAtEnemySeconds ? false : done(false);
}

bool DemoRayOfFrost(DemoStep_t& step) {
  return DemoSpellAtEnemy(step, {1, 1, "hits", "does not hit", false, false});
}
bool DemoFireBall(DemoStep_t& step) {
  return DemoSpellAtEnemy(step, {4, 8, "hits", "does not hit", false, false});
}
bool DemoHold(DemoStep_t& step) {
  return DemoSpellAtEnemy(step, {2, 8, "holds", "does not hold", true, true});
}

// The demo figure heals itself: the game server wounds it by half its health, the figure casts
// the kiss of Eva at itself, and the step ends when its health on the server rises by more than
// the margin.
constexpr int32_t kHealPage = 1, kHealIndex = 0;  // water_kiss_of_eva
constexpr float kHealMargin = 2.0f;
float g_fWoundedHealth = 0.0f;

bool DemoHealMember(DemoStep_t& step) {
  GameServer_c* server = FirstGameServer();
  auto* figure = server ? dynamic_cast<rpgCharacter_c*>(server->FindCharacter(g_uFigureId)) : nullptr;
  const hxSpell_c* spell = SpellTableGet(kHealPage, kHealIndex);
  if (!figure || !spell || !g_pGameClient || !figure->IsAlive() ||
      !ObjectIdFind(OBJECT_IDS_CHARACTERS, g_uFigureId)) {
    DemoGameLog("no %s to heal", kFigureName);
    return true;
  }
  if (step.m_iFrame == 0) {
    rpgDamageRecord_t wound;
    wound.m_aChannels[RPG_PHYSICAL_DAMAGE].m_fValue = figure->GetHealth() * 0.5f;
    figure->DamageDirect(wound, nullptr, false);
    g_fWoundedHealth = figure->GetHealth();
    DemoGameLog("%s is wounded: %.0f of %.0f health", kFigureName, g_fWoundedHealth, figure->GetMaxHealth());
    if (!(figure->GetSpellLevel(kHealPage, kHealIndex) > 0.0f)) {
      figure->CreateSpellBook();
      figure->m_SpellBook.Change(kHealPage, kHealIndex, 1.0f);
    }
  }
  // More than its own slow regeneration gives it within the step.
  if (figure->GetHealth() > g_fWoundedHealth + kHealMargin) {
    DemoGameLog("%s's %s heals the wounded %s", kFigureName, spell->m_pInfo->m_szName.Get(), kFigureName);
    return true;
  }
  if (figure->IsSpellReady(kHealPage, kHealIndex)) {
    RequestCastOn(figure, figure, kHealPage, kHealIndex);
  }
  if (step.m_dStepTime < kAtEnemySeconds) return false;
  DemoGameLog("%s was not healed", kFigureName);
  return true;
}

// The demo figure shakes the ground: the game server fills its mana (the spells before spent it)
// and the figure casts the earth quake at itself; the step ends when the client's ground quakes,
// and tells whether the current camera shakes with it.
constexpr int32_t kQuakePage = 3, kQuakeIndex = 12;  // earth_earthquake
// The start time of a quake that ran before the step.
float g_fQuakeBefore = 0.0f;

bool DemoQuake(DemoStep_t& step) {
  GameServer_c* server = FirstGameServer();
  auto* figure = server ? dynamic_cast<rpgCharacter_c*>(server->FindCharacter(g_uFigureId)) : nullptr;
  const hxSpell_c* spell = SpellTableGet(kQuakePage, kQuakeIndex);
  if (!figure || !spell || !g_pGameClient || !ObjectIdFind(OBJECT_IDS_CHARACTERS, g_uFigureId)) {
    DemoGameLog("no %s to shake the ground", kFigureName);
    return true;
  }
  const char* name = spell->m_pInfo->m_szName.Get();
  if (step.m_iFrame == 0) {
    g_fQuakeBefore = g_EarthQuake.m_fStartTime;
    figure->m_fMana = figure->GetMaxMana();
    if (!(figure->GetSpellLevel(kQuakePage, kQuakeIndex) > 0.0f)) {
      figure->CreateSpellBook();
      figure->m_SpellBook.Change(kQuakePage, kQuakeIndex, 1.0f);
    }
  }
  if (g_EarthQuake.m_bActive && g_EarthQuake.m_fStartTime != g_fQuakeBefore) {
    const Camera_c* camera = CameraGetCurrent();
    const bool shakes = camera && camera->m_pfnShakeCurve == EarthQuakeShakeCurve;
    DemoGameLog("%s's %s shakes the ground%s", kFigureName, name, shakes ? " and the camera" : "");
    return true;
  }
  if (figure->IsSpellReady(kQuakePage, kQuakeIndex)) RequestCastOn(figure, figure, kQuakePage, kQuakeIndex);
  if (step.m_dStepTime < kAtEnemySeconds) return false;
  DemoGameLog("%s's %s does not shake the ground", kFigureName, name);
  return true;
}

// The demo figure's fire on an enemy: the game server spawns a wolf beside the figure, the client
// shows it, the figure casts the flame strike at it whenever the spell is ready, and the step ends
// when the client hears of the wolf's death (NET_MSG_CHARACTER_DIE). The object is the server's wolf.
constexpr int32_t kFirePage = 4, kFireIndex = 9;  // fire_flame_strike
constexpr double kFightSeconds = 10.0;
// The figure's experience and level before the fight.
int32_t g_iFigureExperience = 0;
float g_fFigureLevel = 0.0f;

bool DemoFireKillsEnemy(DemoStep_t& step) {
  GameServer_c* server = FirstGameServer();
  auto* figure = server ? dynamic_cast<rpgCharacter_c*>(server->FindCharacter(g_uFigureId)) : nullptr;
  // The figure fights only where the client shows it.
  if (!figure || !g_pGameClient || !ObjectIdFind(OBJECT_IDS_CHARACTERS, g_uFigureId)) {
    DemoGameLog("no %s to fight", kFigureName);
    return true;
  }
  auto* enemy = static_cast<rpgCharacter_c*>(step.m_pObject);
  if (!enemy) {
    const D3DXVECTOR4 at = figure->GetPosition();
    enemy =
        SpawnServerCharacter(server, figure->GetWorld(), kMonsterName,
                             D3DXVECTOR4(at.x + 3.0f, at.y, at.z, 1.0f), nullptr, false, 0.0f, 3.4028235e38f);
    if (!enemy) {
      DemoGameLog("the character table has no %s", kMonsterName);
      return true;
    }
    DemoGameLog("the game server spawns the enemy %s, id=%u", kMonsterName, enemy->GetNetworkId());
    g_iFigureExperience = figure->m_iExperience;
    g_fFigureLevel = figure->m_fLevel;
    step.m_pObject = enemy;
    return false;
  }
  auto* shown = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, enemy->GetNetworkId()));
  if (shown && shown->m_bDead) {
    DemoGameLog("%s's fire kills the %s", kFigureName, kMonsterName);
    return true;
  }
  if (shown && enemy->IsAlive() && figure->IsSpellReady(kFirePage, kFireIndex)) {
    RequestCastOn(figure, enemy, kFirePage, kFireIndex);
  }
  if (step.m_dStepTime < kFightSeconds) return false;
  DemoGameLog("the kill did not happen");
  return true;
}

// The figure grows after its kill: the log tells the experience the kill earned it, then the
// client chooses the statistics window's strategy 1 for it (NET_MSG_AUTOASSIGN_STATS) and the game
// server spends its free points four at a time by the strategy's shares.
constexpr int32_t kGrowthStrategy = 1;
constexpr double kGrowthSeconds = 2.0;

bool DemoFigureGrows(DemoStep_t& step) {
  GameServer_c* server = FirstGameServer();
  auto* figure = server ? dynamic_cast<rpgCharacter_c*>(server->FindCharacter(g_uFigureId)) : nullptr;
  if (!figure || !g_pGameClient) {
    DemoGameLog("no %s to grow", kFigureName);
    return true;
  }
  if (step.m_iValue == 0) {
    const bool levelled = figure->m_fLevel != g_fFigureLevel;
    DemoGameLog(levelled || figure->m_iExperience > g_iFigureExperience
                    ? "%s gains experience from the kill"
                    : "%s gains no experience from the kill",
                kFigureName);
    DemoGameLog("%s has %d experience at level %.0f and %d free stat points", kFigureName,
                figure->m_iExperience, figure->m_fLevel, figure->m_iStatPoints);
    const NetMsgCharacterValue_t strategy = {NET_MSG_AUTOASSIGN_STATS, static_cast<int32_t>(g_uFigureId),
                                             kGrowthStrategy};
    g_pGameClient->SendMessage(&strategy);
    step.m_iValue = 1;
    return false;
  }
  if (figure->m_iStatStrategy == kGrowthStrategy && figure->m_iStatPoints < 4) {
    const float* spent = figure->m_afAddedStats;
    const auto at = [spent](int32_t stat) { return spent[rpgCharacter_c::AddedStatSlot(stat)]; };
    DemoGameLog("%s spends its points by strategy %d", kFigureName, kGrowthStrategy);
    DemoGameLog("%s's spent points: STR %.0f INT %.0f CON %.0f DEX %.0f PER %.0f LUC %.0f, %d left",
                kFigureName, at(RPG_STAT_STR), at(RPG_STAT_INT), at(RPG_STAT_CON), at(RPG_STAT_DEX),
                at(RPG_STAT_PER), at(RPG_STAT_LUC), figure->m_iStatPoints);
    return true;
  }
  if (step.m_dStepTime < kGrowthSeconds) return false;
  DemoGameLog("%s did not spend its points", kFigureName);
  return true;
}

// Saving into a slot and loading it back: the first slot, and how long the demo waits for the
// server's answer to the save.
constexpr const char* kDemoSlot = "slot1";
constexpr double kSaveWaitSeconds = 5.0;
bool g_bDemoLoadAsked = false;  // the load step left the game to load the slot

void EnterStage(DemoStage_t stage);

// The in-game menu as the play screen's menu button opens it from play: a picture of the game for
// the save, the menu shown, the screen in its exit-game state.
UIIngameMenu_c* OpenInGameMenu() {
  UIPlayScreen_c* screen = GetPlayScreen();
  UIIngameMenu_c* menu = GetInGameMenu();
  if (!screen || !menu || screen->m_iWindowState != PLAYSCREEN_GAME) return nullptr;
  screen->CaptureThumbnail();
  ShowExitGame();
  screen->m_iWindowState = PLAYSCREEN_EXIT_GAME;
  return menu;
}

// The map the save's header names (its level script), or "" when the save has no readable one.
String256_c SavedMapScript(const char* save) {
  String256_c folder;
  return CurrentProfileFolder(&folder) ? SaveHeaderMapScript(save, folder.Get()) : String256_c();
}

// The player saves into the first slot from the in-game menu's save screen (a slot saved before,
// in an earlier run, is written over: the question is answered yes) and goes back to play once
// the server has answered.
bool DemoSaveIntoSlot(DemoStep_t& step) {
  MenuFrameSet_c* menus = GetMenuFrameSet();
  auto* save = menus ? dynamic_cast<mq::UISave_c*>(menus->Frame(MENU_SAVE)) : nullptr;
  if (step.m_iFrame == 0) {
    UIIngameMenu_c* menu = save ? OpenInGameMenu() : nullptr;
    if (!menu) {
      DemoGameLog("the save screen did not open");
      return true;
    }
    menu->OnCommand("btn_save");
    if (save->m_pList) save->m_pList->SetSelected(0, true);
    save->OnCommand("btn_select");
    if (UIMessageBoxYesNo_c* question = GetYesNoMessageBox(); question && question->IsVisible())
      question->Answer(1);
    return false;
  }
  // The server's answer closes the save screen back to the in-game menu.
  if (save->IsVisible() && step.m_dStepTime < kSaveWaitSeconds) return false;
  const String256_c script = SavedMapScript(kDemoSlot);
  if (save->IsVisible() || !script.Get()[0])
    DemoGameLog("the game was not saved into %s", kDemoSlot);
  else
    DemoGameLog("saved the game into %s on the map %s", kDemoSlot, script.Get());
  if (save->IsVisible()) save->OnCommand("btn_back");
  if (UIIngameMenu_c* menu = GetInGameMenu(); menu && menu->IsVisible()) menu->OnCommand("btn_cancel");
  return true;
}

// The player loads that slot back from the in-game menu's load screen: the game is left and
// loaded again, and the demo goes back to the loading road; its steps go on with the next once
// play begins again.
bool DemoLoadFromSlot(DemoStep_t&) {
  MenuFrameSet_c* menus = GetMenuFrameSet();
  auto* load = menus ? dynamic_cast<mq::UILoad_c*>(menus->Frame(MENU_LOAD)) : nullptr;
  UIIngameMenu_c* menu = load ? OpenInGameMenu() : nullptr;
  if (!menu) {
    DemoGameLog("the load screen did not open");
    return true;
  }
  menu->OnCommand("btn_load");
  int32_t row = -1;
  for (size_t i = 0; i < load->m_Entries.size() && row < 0; ++i) {
    String256_c name;
    PathGetBaseName(load->m_Entries[i].m_szPath.Get(), name);
    if (std::strcmp(name.Get(), kDemoSlot) == 0) row = static_cast<int32_t>(i);
  }
  if (row < 0 || !load->m_pList) {
    DemoGameLog("the load screen does not list %s", kDemoSlot);
    load->OnCommand("btn_back");
    menu->OnCommand("btn_cancel");
    return true;
  }
  load->m_pList->SetSelected(row, true);
  DemoGameLog("loading %s from the load screen", kDemoSlot);
  // The load leaves the game at once: the demo waits for the loaded game as for a new one.
  g_bDemoLoadAsked = true;
  EnterStage(DEMO_STARTING);
  load->OnCommand("btn_select");
  return true;
}

// Play goes on in the loaded game once the client has its saved party again.
constexpr double kPartyWaitSeconds = 1.0;
bool DemoLoadedGamePlays(DemoStep_t& step) {
  if (!g_bDemoLoadAsked) return true;
  if (PartyCount() == 0 && step.m_dStepTime < kPartyWaitSeconds) return false;
  const Game_c* game = GetGame();
  DemoGameLog("the loaded game plays the map %s with a party of %d", game ? game->m_szMapName.Get() : "",
              PartyCount());
  // The smith's stall and the map's values are as they were saved.
  GameServer_c* server = FirstGameServer();
  auto* smith = server ? dynamic_cast<rpgCharacter_c*>(server->FindCharacter(g_uDemoSmithId)) : nullptr;
  if (smith) DemoGameLog("the smith holds %d goods and %d gold", smith->GetCount(), smith->GetMoney());
  if (smith && smith->GetCount() == g_iDemoSmithGoods && smith->GetMoney() == g_iDemoSmithMoney)
    DemoGameLog("the smith is at his stall again with the goods and gold he had");
  else if (g_uDemoSmithId != kGameServerNoId)
    DemoGameLog("the smith's stall is not as it was saved");
  // Then he leaves the game, as after a trade of a game that goes on unsaved.
  if (smith) smith->Delete(server);
  TriggerSet_c* map =
      server && server->m_pScripts ? server->m_pScripts->GetTriggerManager()->FindSet("map") : nullptr;
  struct Kept_t {
    int32_t m_iSales = -1;
    String_T<32> m_szStall;
  } kept;
  if (map)
    map->GetTable()->ForEach(
        [](const LuaMetaTable_c::Entry_t& entry, void* context) {
          auto* found = static_cast<Kept_t*>(context);
          if (std::strcmp(entry.m_pKey, "smith_sales") == 0 && entry.m_uKind == LuaMetaTable_c::ENTRY_INTEGER)
            found->m_iSales = entry.m_iInteger;
          if (std::strcmp(entry.m_pKey, "smith_stall") == 0 && entry.m_uKind == LuaMetaTable_c::ENTRY_TEXT)
            found->m_szStall = entry.m_pText;
        },
        &kept);
  if (kept.m_iSales >= 0 && kept.m_szStall.Get()[0])
    DemoGameLog("the map remembers %d sale of the smith and his stall %s", kept.m_iSales,
                kept.m_szStall.Get());
  else
    DemoGameLog("the map forgot the smith's sales");
  return true;
}

// The villagers take up their day: the client variables of their brain set say which part of it
// is on, one after the other -- the road, a calm wait with wandering, home -- and the first villager's
// brain shows each (its current behaviour and a walk under way or a step taken), or the part is
// given up after a while. At the end the day is over again and the brains give no orders.
enum DemoDayPart_t : int32_t { DAY_ROAD, DAY_WAIT, DAY_HOME };
constexpr double kDayPartSeconds = 10.0;
double g_dDayPartStart = 0.0;

void SetDayPart(DemoStep_t& step, int32_t part) {
  step.m_iValue = part;
  g_dDayPartStart = step.m_dStepTime;
  ClientVariableSet("villager_road", part == DAY_ROAD ? 1.0f : 0.0f);
  ClientVariableSet("villager_wait", part == DAY_WAIT ? 1.0f : 0.0f);
  ClientVariableSet("villager_home", part == DAY_HOME ? 1.0f : 0.0f);
}

void EndDay() {
  for (const char* name :
       {"villagers_day", "villager_road", "villager_wait", "villager_home", "villagers_talk"})
    ClientVariableSet(name, 0.0f);
}

bool DemoVillagersDay(DemoStep_t& step) {
  const uint32_t id = g_auVillagerIds[0];
  auto* villager = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, id));
  if (!villager || villager->m_iBrainCount == 0) {
    DemoGameLog("no villager to take up its day");
    return true;
  }
  auto* brain = dynamic_cast<ai::Brain_c*>(villager->m_pActiveBrain);
  if (!brain) {
    DemoGameLog("villager %u has no brain to run its day", id);
    return true;
  }
  if (step.m_iFrame == 0) {
    ClientVariableSet("villagers_day", 1.0f);
    SetDayPart(step, DAY_ROAD);
    DemoGameLog("the villagers take up their day");
    return false;
  }
  static const struct {
    const char* m_pszBehavior;
    const char* m_pszShown;
  } kParts[] = {
      {"WalkOnRoad", "walks the road"}, {"Wait", "waits and wanders"}, {"GotoHomepoint", "goes home"}};
  const auto& part = kParts[step.m_iValue];
  const ai::Behavior_c* current = brain->GetCurrent();
  // Each change of what the villager does is shown (a sight of an enemy makes it run away).
  if (current && current != step.m_pObject)
    DemoGameLog("villager %u takes to \"%s\"", id, current->m_szDisplayName.Get());
  step.m_pObject = const_cast<ai::Behavior_c*>(current);
  const bool shown = current && std::strcmp(current->m_szName.Get(), part.m_pszBehavior) == 0 &&
                     !villager->m_MoveCtl.Has(MOVECTL_IDLE);
  if (!shown && step.m_dStepTime - g_dDayPartStart < kDayPartSeconds) return false;
  if (shown)
    DemoGameLog("villager %u %s", id, part.m_pszShown);
  else
    DemoGameLog("villager %u does not show that it %s", id, part.m_pszShown);
  if (step.m_iValue == DAY_HOME) {
    EndDay();
    return true;
  }
  SetDayPart(step, step.m_iValue + 1);
  return false;
}

// The village bell: the client pulls the bell rope (the script event "village_bell_rope"), which
// goes up to the game server, where the map's script rings the bell: its event "village_bell" comes
// to the clients as NET_MSG_EVENT; the villagers' "stop at the bell" (an
// AfterEvent term, which hears script events whichever brain runs) rises to the top, and the first
// villager stops where it stands. The step's value: 1 once the bell has rung, 2 once the villager
// has heard it.
constexpr const char* kBellEvent = "village_bell_rope";
constexpr const char* kBellBehavior = "stop at the bell";
constexpr double kBellSeconds = 4.0;
double g_dBellStart = 0.0;

bool DemoVillageBell(DemoStep_t& step) {
  const uint32_t id = g_auVillagerIds[0];
  auto* villager = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, id));
  auto* brain = villager ? dynamic_cast<ai::Brain_c*>(villager->m_pActiveBrain) : nullptr;
  if (!brain) {
    DemoGameLog("no villager to hear the village bell");
    return true;
  }
  if (step.m_iValue == 0) {
    auto* scripts = g_pGameClient ? dynamic_cast<ClientScriptSystem_c*>(g_pGameClient->m_pScripts) : nullptr;
    if (!scripts || !scripts->GenerateEvent(kBellEvent, nullptr)) {
      DemoGameLog("the village bell cannot ring");
      return true;
    }
    DemoGameLog("the village bell rings");
    step.m_iValue = 1;
    g_dBellStart = step.m_dStepTime;
    return false;
  }
  // The bell's term hears the event once it is back from the server, then the brain's choice
  // follows.
  ai::Behavior_c* bell = BrainFindBehavior(brain, kBellBehavior);
  ai::Perception_c* heard = bell && bell->m_iTermCount > 0 ? bell->m_apTerms[0] : nullptr;
  if (step.m_iValue == 1 && heard && heard->Evaluate(&villager->m_AIContext) > 0.0f) {
    DemoGameLog("villager %u hears the village bell", id);
    step.m_iValue = 2;
  }
  const ai::Behavior_c* current = brain->GetCurrent();
  if (current && current == bell) {
    DemoGameLog("villager %u stops at the village bell", id);
    return true;
  }
  if (step.m_dStepTime - g_dBellStart < kBellSeconds) return false;
  DemoGameLog(step.m_iValue == 2 ? "villager %u does not stop at the village bell"
                                 : "villager %u does not hear the village bell",
              id);
  return true;
}

// The villagers chat: the client variable "villagers_talk" lets their brains take up the chat, and
// one villager asks the other, who listens; the two take turns with the phrases of the scheme
// "village_chat", each said by the server to everyone. Each phrase is shown as it comes back to the
// client, with its speaker; the step ends when the chat has run its course or after a while.
constexpr double kTalkSeconds = 16.0;
constexpr int32_t kTalkPhrases = 3;
int32_t g_aiVillagerPhrases[kVillagers] = {};

bool DemoVillagersTalk(DemoStep_t& step) {
  NPC_c* villagers[kVillagers] = {};
  for (int32_t i = 0; i < kVillagers; ++i)
    villagers[i] = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, g_auVillagerIds[i]));
  if (!villagers[0] || !villagers[1]) {
    DemoGameLog("no two villagers to chat");
    return true;
  }
  if (step.m_iFrame == 0) {
    for (int32_t i = 0; i < kVillagers; ++i) g_aiVillagerPhrases[i] = villagers[i]->m_iFillingDialogs;
    ClientVariableSet("villagers_talk", 1.0f);
    DemoGameLog("the villagers may chat");
    return false;
  }
  for (int32_t i = 0; i < kVillagers; ++i) {
    if (villagers[i]->m_iFillingDialogs == g_aiVillagerPhrases[i]) continue;
    g_aiVillagerPhrases[i] = villagers[i]->m_iFillingDialogs;
    ++step.m_iValue;
    DemoGameLog("villager %u says \"%s\"", villagers[i]->m_uNetworkId, villagers[i]->m_szFillingDialog.Get());
  }
  if (step.m_iValue < kTalkPhrases && step.m_dStepTime < kTalkSeconds) return false;
  DemoGameLog(step.m_iValue >= kTalkPhrases ? "the villagers have had their chat"
                                            : "the villagers did not finish their chat");
  ClientVariableSet("villagers_talk", 0.0f);
  return true;
}

// The guard: the game server brings one in on open ground a little way from the hero, and its
// brain (the client's "guard" set, given at its initialisation) sends it straight at the nearest
// enemy, the hero. Then the server wounds it to a fifth of its health, and the guard turns away:
// its brain runs from the hero, its walk leading farther from the hero than it stands. The step's value: 0 while it goes
// at the hero, 1 once wounded. The guard leaves the game after, so that the rest of the play is
// the same.
constexpr const char* kGuardName = "guard";
constexpr float kGuardDistance = 10.0f;
constexpr float kGuardWound = 0.8f;         // of its health
constexpr double kGuardStageSeconds = 8.0;  // a stage that shows nothing by then is given up
double g_dGuardStageStart = 0.0;
bool g_bGuardFights = false;  // its fight brain was seen on top

// The guard on its watch: the game server brings one in on even ground far from the party, and
// with no enemy in sight its brain walks it round its homepoint (where it came in): out to the
// circle first, then on along it, one step after another. The step ends once the guard, on its
// circle, walks on to the next point of it. The guard leaves the game after.
constexpr float kGuardWatchDistances[] = {26.0f, 30.0f, 34.0f, 38.0f};  // from the leader, out of sight
constexpr float kGuardCircle = 3.0f;                                    // its brain's radius
constexpr float kGuardOnCircle = 0.5f;                                  // off the radius by no more
constexpr float kGuardWatchRise = 1.0f;  // the most the land rises or falls round the circle
constexpr double kGuardWatchSeconds = 20.0;

bool AboveLake(float x, float z) { return !WaterIsActive() || LandGetHeight(x, z) > WaterGetHeight(); }

// Whether the land's cell at (x, z) is open to walkers and above the lake.
bool OpenGround(float x, float z) {
  const uint8_t* cell = NavGridCell(static_cast<int32_t>(x * kNavCellsPerLandCell),
                                    static_cast<int32_t>(z * kNavCellsPerLandCell));
  return cell && *cell == kNavCellFree && AboveLake(x, z);
}

// Whether the circle round (x, z) lies on land above the lake and no higher or lower than its
// middle by more than the rise.
bool EvenCircle(float x, float z) {
  constexpr int kCirclePoints = 8;
  const float centre = LandGetHeight(x, z);
  for (int k = 0; k < kCirclePoints; ++k) {
    const float b = 6.2831855f * static_cast<float>(k) / kCirclePoints;
    const float px = x + kGuardCircle * std::cos(b), pz = z + kGuardCircle * std::sin(b);
    if (!AboveLake(px, pz) || std::fabs(LandGetHeight(px, pz) - centre) > kGuardWatchRise) return false;
  }
  return true;
}

// The guard's watch: the first place round the leader, far off, on open ground with its circle on
// even land above the lake; false when there is none.
bool GuardWatchSpot(const D3DXVECTOR4& leader, D3DXVECTOR4* spot) {
  constexpr int kWays = 16;
  for (const float distance : kGuardWatchDistances)
    for (int way = 0; way < kWays; ++way) {
      const float a = 6.2831855f * static_cast<float>(way) / kWays;
      const float x = leader.x + distance * std::cos(a), z = leader.z + distance * std::sin(a);
      if (!OpenGround(x, z) || !EvenCircle(x, z)) continue;
      *spot = OnGround(x, z);
      return true;
    }
  return false;
}

// The place of the guard that goes at the leader: that far from it on open ground above the lake,
// west of it first, then on round it; false when there is none.
bool GuardFightSpot(const D3DXVECTOR4& leader, D3DXVECTOR4* spot) {
  constexpr int kWays = 16;
  for (int way = 0; way < kWays; ++way) {
    const float a = 3.1415927f + 6.2831855f * static_cast<float>(way) / kWays;
    const float x = leader.x + kGuardDistance * std::cos(a), z = leader.z + kGuardDistance * std::sin(a);
    if (!OpenGround(x, z)) continue;
    *spot = OnGround(x, z);
    return true;
  }
  return false;
}

bool DemoGuardCircles(DemoStep_t& step) {
  GameServer_c* server = FirstGameServer();
  NPC_c* leader = DemoLeader();
  if (!server || !leader) return true;
  auto* guard = static_cast<rpgCharacter_c*>(step.m_pObject);
  if (!guard) {
    D3DXVECTOR4 spot;
    if (!GuardWatchSpot(*leader->GetPosition(), &spot)) {
      DemoGameLog("no place for the %s's watch", kGuardName);
      return true;
    }
    guard = SpawnServerCharacter(server, server->GetGameClient().m_iWorld, kGuardName, spot, nullptr, false,
                                 0.0f, 3.4028235e38f);
    if (!guard) {
      DemoGameLog("the character table has no %s", kGuardName);
      return true;
    }
    DemoGameLog("the game server brings in the %s on its watch, id=%u", kGuardName, guard->GetNetworkId());
    step.m_pObject = guard;
    return false;
  }
  const auto leave = [&](const char* line) {
    DemoGameLog(line, kGuardName);
    guard->Delete(server);
    return true;
  };
  auto* shown = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, guard->GetNetworkId()));
  const auto* brain = shown ? dynamic_cast<const ai::Brain_c*>(shown->m_pActiveBrain) : nullptr;
  const ai::Behavior_c* current = brain ? brain->GetCurrent() : nullptr;
  if (current && std::strcmp(current->m_szName.Get(), "RunAroundHomepoint") == 0 &&
      !shown->m_MoveCtl.Has(MOVECTL_IDLE)) {
    const D3DXVECTOR4& home = shown->m_Home;
    const auto fromHome = [&home](const D3DXVECTOR4& p) { return std::hypot(p.x - home.x, p.z - home.z); };
    const D3DXVECTOR4& at = *shown->GetPosition();
    const D3DXVECTOR4& goal = shown->m_MoveCtl.m_vGoal;
    const bool onCircle = std::fabs(fromHome(at) - kGuardCircle) < kGuardOnCircle;
    const bool toCircle = std::fabs(fromHome(goal) - kGuardCircle) < kGuardOnCircle;
    if (step.m_iValue == 0 && toCircle && !onCircle) {
      DemoGameLog("the %s walks out to the circle round its homepoint", kGuardName);
      step.m_iValue = 1;
    }
    if (onCircle && toCircle && std::hypot(goal.x - at.x, goal.z - at.z) > kGuardOnCircle)
      return leave("the %s circles its homepoint");
  }
  return step.m_dStepTime >= kGuardWatchSeconds ? leave("the %s does not circle its homepoint") : false;
}

bool DemoGuardTurnsAway(DemoStep_t& step) {
  GameServer_c* server = FirstGameServer();
  NPC_c* hero = DemoLeader();
  if (!server || !hero) return true;
  auto* guard = static_cast<rpgCharacter_c*>(step.m_pObject);
  if (!guard) {
    D3DXVECTOR4 spot;
    if (!GuardFightSpot(*hero->GetPosition(), &spot)) {
      DemoGameLog("no open ground for the %s beside %s", kGuardName, hero->m_szName.Get());
      return true;
    }
    guard = SpawnServerCharacter(server, server->GetGameClient().m_iWorld, kGuardName, spot, nullptr, false,
                                 0.0f, 3.4028235e38f);
    if (!guard) {
      DemoGameLog("the character table has no %s", kGuardName);
      return true;
    }
    DemoGameLog("the game server brings in the %s, id=%u", kGuardName, guard->GetNetworkId());
    g_bGuardFights = false;
    step.m_pObject = guard;
    g_dGuardStageStart = step.m_dStepTime;
    return false;
  }
  auto* shown = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, guard->GetNetworkId()));
  const auto* brain = shown ? dynamic_cast<const ai::Brain_c*>(shown->m_pActiveBrain) : nullptr;
  const ai::Behavior_c* current = brain ? brain->GetCurrent() : nullptr;
  const auto doing = [current](const char* name) {
    return current && std::strcmp(current->m_szName.Get(), name) == 0;
  };
  const auto leave = [&](const char* line) {
    DemoGameLog(line, kGuardName, hero->m_szName.Get());
    guard->Delete(server);
    return true;
  };
  const bool timeUp = step.m_dStepTime - g_dGuardStageStart >= kGuardStageSeconds;
  if (step.m_iValue == 0) {
    if (doing("GotoCharacterStraight") && shown->m_pApproachTarget == hero) {
      DemoGameLog("the %s goes at the nearest enemy, %s", kGuardName, hero->m_szName.Get());
      rpgDamageRecord_t wound;
      wound.m_aChannels[RPG_PHYSICAL_DAMAGE].m_fValue = guard->GetHealth() * kGuardWound;
      guard->DamageDirect(wound, nullptr, false);
      DemoGameLog("the %s is wounded: %.0f of %.0f health", kGuardName, guard->GetHealth(),
                  guard->GetMaxHealth());
      step.m_iValue = 1;
      g_dGuardStageStart = step.m_dStepTime;
      return false;
    }
    return timeUp ? leave("the %s does not go at %s") : false;
  }
  // The blow's interrupt puts its fight brain on top at once.
  if (!g_bGuardFights && shown && std::strcmp(ActiveBrainName(shown), "guard_fight") == 0) {
    g_bGuardFights = true;
    DemoGameLog("the %s switches to its fight brain", kGuardName);
  }
  // Turned away: it runs from the hero, and its walk's goal lies farther from the hero than it does.
  const D3DXVECTOR4& there = *hero->GetPosition();
  const auto fromHero = [&there](const D3DXVECTOR4& p) { return std::hypot(p.x - there.x, p.z - there.z); };
  if (doing("Runaway") && !shown->m_MoveCtl.Has(MOVECTL_IDLE) &&
      fromHero(shown->m_MoveCtl.m_vGoal) > fromHero(*shown->GetPosition()))
    return leave("the %s turns away from %s at low health");
  return timeUp ? leave("the %s does not turn away from %s at low health") : false;
}

// The companion: the game server brings one in beside the hero and teaches it the teleport skill;
// its brain (the client's "companion" set) follows the party's active character, the hero. Then
// the hero steps far ahead, and the companion, left behind, teleports after it
// rather than walk. The step's value: 0 until it follows, 1 once left behind. The companion leaves
// the game after, so that the rest of the play is the same.
constexpr const char* kCompanionName = "companion";
constexpr float kCompanionLeftBehind = 30.0f;  // beyond its brain's teleport distance of 20
constexpr float kCompanionCaughtUp = 10.0f;
constexpr double kCompanionStageSeconds = 6.0;  // a stage that shows nothing by then is given up
double g_dCompanionStageStart = 0.0;

bool DemoCompanionTeleports(DemoStep_t& step) {
  GameServer_c* server = FirstGameServer();
  NPC_c* hero = DemoLeader();
  if (!server || !hero) return true;
  auto* companion = static_cast<rpgCharacter_c*>(step.m_pObject);
  const D3DXVECTOR4 there = *hero->GetPosition();
  if (!companion) {
    companion = SpawnServerCharacter(server, server->GetGameClient().m_iWorld, kCompanionName,
                                     D3DXVECTOR4(there.x + 3.0f, there.y, there.z, 1.0f), nullptr, false,
                                     0.0f, 3.4028235e38f);
    if (!companion) {
      DemoGameLog("the character table has no %s", kCompanionName);
      return true;
    }
    companion->CreateSpellBook();
    companion->m_SpellBook.Change(0, 0, 1.0f);
    DemoGameLog("the game server brings in the %s, id=%u", kCompanionName, companion->GetNetworkId());
    step.m_pObject = companion;
    g_dCompanionStageStart = step.m_dStepTime;
    return false;
  }
  auto* shown = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, companion->GetNetworkId()));
  const auto* brain = shown ? dynamic_cast<const ai::Brain_c*>(shown->m_pActiveBrain) : nullptr;
  const ai::Behavior_c* current = brain ? brain->GetCurrent() : nullptr;
  const bool following = current && std::strcmp(current->m_szName.Get(), "FollowWithTeleport") == 0;
  const auto leave = [&](const char* line) {
    DemoGameLog(line, kCompanionName, hero->m_szName.Get());
    companion->Delete(server);
    return true;
  };
  const bool timeUp = step.m_dStepTime - g_dCompanionStageStart >= kCompanionStageSeconds;
  if (step.m_iValue == 0) {
    if (following && shown->m_MoveCtl.m_pFollowTarget == hero) {
      DemoGameLog("the %s follows %s", kCompanionName, hero->m_szName.Get());
      // The hero steps far ahead, away from the companion.
      const D3DXVECTOR4& at = *shown->GetPosition();
      const float dx = there.x - at.x, dz = there.z - at.z, d = std::max(std::hypot(dx, dz), 0.01f);
      hero->PlaceAt(
          OnGround(there.x + kCompanionLeftBehind * dx / d, there.z + kCompanionLeftBehind * dz / d));
      DemoGameLog("%s leaves the %s behind", hero->m_szName.Get(), kCompanionName);
      step.m_iValue = 1;
      g_dCompanionStageStart = step.m_dStepTime;
      return false;
    }
    return timeUp ? leave("the %s does not follow %s") : false;
  }
  // It asked for its teleport (the behaviour's cooldown runs) and stands close to the hero again.
  const D3DXVECTOR4 at = shown ? *shown->GetPosition() : there;
  const auto* follow =
      following ? static_cast<const ai::BehaviorFollowCharacterWithTeleport_c*>(current) : nullptr;
  if (follow && follow->m_dCooldown > 0.0 && std::hypot(at.x - there.x, at.z - there.z) < kCompanionCaughtUp)
    return leave("the %s teleports after %s");
  return timeUp ? leave("the %s does not teleport after %s") : false;
}

// The pack wolf: the game server brings one in away from the hero, and its brain (the client's
// "pack_wolf" set, given at its initialisation) spits fire at the hero from afar; the hero steps
// up to it, and it bites the hero while the fire cools down. Then the server wounds it to a fifth of its
// health, and the wolf runs from the hero. The step's value: 0 until it casts from afar, 1 until it strikes
// close by, 2 once wounded. The wolf leaves the game after, so that the rest of the play is the same.
constexpr const char* kPackWolfName = "pack_wolf";
constexpr const char* kPackWolfFire = "fire_splash";
constexpr float kPackWolfDistance = 12.0f;
constexpr float kPackWolfBite = 0.45f;  // within its reach
constexpr float kPackWolfWound = 0.8f;  // of its health
constexpr double kPackWolfStageSeconds = 15.0;
constexpr const char* kPackWolfSpit =
    "spit fire from afar";  // a stage that shows nothing by then is given up
double g_dPackWolfStageStart = 0.0;

bool DemoPackWolfHunts(DemoStep_t& step) {
  GameServer_c* server = FirstGameServer();
  NPC_c* hero = DemoLeader();
  if (!server || !hero) return true;
  auto* wolf = static_cast<rpgCharacter_c*>(step.m_pObject);
  const D3DXVECTOR4 there = *hero->GetPosition();
  if (!wolf) {
    wolf = SpawnServerCharacter(server, server->GetGameClient().m_iWorld, kPackWolfName,
                                D3DXVECTOR4(there.x, there.y, there.z + kPackWolfDistance, 1.0f), nullptr,
                                false, 0.0f, 3.4028235e38f);
    if (!wolf) {
      DemoGameLog("the character table has no %s", kPackWolfName);
      return true;
    }
    // It learns its fire as the companion learns its teleport.
    if (const hxSpell_c* fire = SpellFindByName(kPackWolfFire)) {
      wolf->CreateSpellBook();
      wolf->m_SpellBook.Change(fire->m_pInfo->m_iPage, fire->m_pInfo->m_iIndex, 1.0f);
      const NetMsgSpellbookChange_t learnt = {NET_MSG_SPELLBOOK_CHANGE,
                                              static_cast<int32_t>(wolf->GetNetworkId()),
                                              fire->m_pInfo->m_iPage, fire->m_pInfo->m_iIndex, 1};
      server->SendMessageToAll(&learnt, GAME_CLIENT_IN_GAME, server->GetGameClient().m_iWorld, -1);
    }
    DemoGameLog("the game server brings in the %s, id=%u", kPackWolfName, wolf->GetNetworkId());
    step.m_pObject = wolf;
    g_dPackWolfStageStart = step.m_dStepTime;
    return false;
  }
  auto* shown = static_cast<NPC_c*>(ObjectIdFind(OBJECT_IDS_CHARACTERS, wolf->GetNetworkId()));
  const auto* brain = shown ? dynamic_cast<const ai::Brain_c*>(shown->m_pActiveBrain) : nullptr;
  const ai::Behavior_c* current = brain ? brain->GetCurrent() : nullptr;
  const auto leave = [&](const char* line) {
    DemoGameLog(line, kPackWolfName, hero->m_szName.Get());
    wolf->Delete(server);
    return true;
  };
  const bool timeUp = step.m_dStepTime - g_dPackWolfStageStart >= kPackWolfStageSeconds;
  const auto next = [&](const char* line) {
    DemoGameLog(line, kPackWolfName, hero->m_szName.Get());
    ++step.m_iValue;
    g_dPackWolfStageStart = step.m_dStepTime;
    return false;
  };
  if (step.m_iValue == 0) {
    // The fire's cooldown runs once the cast was asked for.
    auto* spit = brain ? dynamic_cast<const ai::BehaviorSpellKind_c*>(
                             BrainFindBehavior(const_cast<ai::Brain_c*>(brain), kPackWolfSpit))
                       : nullptr;
    if (spit && spit->m_fCooldown > 0.0f && shown) {
      // The hero steps up to the wolf, within its bite.
      const D3DXVECTOR4& at = *shown->GetPosition();
      const float dx = there.x - at.x, dz = there.z - at.z, d = std::max(std::hypot(dx, dz), 0.01f);
      hero->PlaceAt(OnGround(at.x + kPackWolfBite * dx / d, at.z + kPackWolfBite * dz / d));
      return next("the %s spits fire at %s from afar");
    }
    return timeUp ? leave("the %s does not spit fire at %s") : false;
  }
  if (step.m_iValue == 1) {
    const auto* bite = dynamic_cast<const ai::BehaviorAttack_c*>(current);
    if (bite && bite->m_iStep == ai::COMBAT_STEP_STRIKE) {
      DemoGameLog("the %s strikes %s close by", kPackWolfName, hero->m_szName.Get());
      rpgDamageRecord_t wound;
      wound.m_aChannels[RPG_PHYSICAL_DAMAGE].m_fValue = wolf->GetHealth() * kPackWolfWound;
      wolf->DamageDirect(wound, nullptr, false);
      return next("the %s is wounded and turns from %s");
    }
    return timeUp ? leave("the %s does not strike %s") : false;
  }
  if (current && std::strcmp(current->m_szName.Get(), "Runaway") == 0 && !shown->m_MoveCtl.Has(MOVECTL_IDLE))
    return leave("the %s runs from %s at low health");
  return timeUp ? leave("the %s does not run from %s at low health") : false;
}

// The house's lever opens its door: the hero clicks the house's lever as the player's control
// does (NET_MSG_LEVER_CLICK); the game server fires the lever's event in the house's namespace,
// which reaches the door's handler in the client's script system, and the door (the mover whose
// click event is the house's) starts its swing. The step's object is the door.
bool DemoHouseDoorOpens(DemoStep_t& step) {
  auto* door = static_cast<hxMover_c*>(step.m_pObject);
  if (!door) {
    static hxMover_c* s_pFound;
    static hxLever_c* s_pLever;
    s_pFound = nullptr;
    s_pLever = nullptr;
    ForEachClassObject("hx_mover", [](SceneObject_c* object) {
      auto* mover = static_cast<hxMover_c*>(object);
      if (std::strcmp(mover->m_szClickEvent.Get(), "house_door_click") == 0) s_pFound = mover;
    });
    ForEachClassObject("hx_lever", [](SceneObject_c* object) { s_pLever = static_cast<hxLever_c*>(object); });
    NPC_c* hero = DemoLeader();
    if (!s_pFound || !s_pLever || !hero || !g_pGameClient) {
      DemoGameLog("the map has no house door");
      return true;
    }
    step.m_pObject = door = s_pFound;
    const NetMsgLeverClick_t click = {NET_MSG_LEVER_CLICK,
                                      static_cast<int32_t>(ObjectIdOf(OBJECT_IDS_LEVERS, s_pLever)),
                                      static_cast<int32_t>(hero->m_uNetworkId)};
    g_pGameClient->SendMessage(&click);
    s_pLever->StartUse(click.m_iCharacter);
    DemoGameLog("the house's lever opens its door");
    return false;
  }
  // The server's answer takes a frame or two.
  if (!door->IsMoving() && door->m_iCurrentState != 1) return step.m_dStepTime > 5.0;
  DemoGameLog("the house's door swings open toward state %d", door->m_iTargetState);
  return true;
}

// The prop held on the house's porch falls when its event fires: its handler in the client's
// script system lets it go, and its physics takes it down (for at most 5 s of play).
bool DemoGravityPropFalls(DemoStep_t& step) {
  auto* prop = static_cast<SceneGravityObject_c*>(step.m_pObject);
  if (!prop) {
    static SceneGravityObject_c* s_pFound;
    s_pFound = nullptr;
    ForEachClassObject("gravitymesh", [](SceneObject_c* object) {
      if (!s_pFound) s_pFound = static_cast<SceneGravityObject_c*>(object);
    });
    if (!s_pFound || !g_pGameClient || !g_pGameClient->m_pScripts) {
      DemoGameLog("the map has no gravity prop");
      return true;
    }
    step.m_pObject = prop = s_pFound;
    // The held height in hundredths, to see the fall against.
    step.m_iValue = static_cast<int32_t>(prop->GetTransform()._42 * 100.0f);
    g_pGameClient->m_pScripts->GetEventManager()->Dispatch(
        ScriptEventMake("demo_prop_fall", kScriptEventKind), nullptr);
    DemoGameLog("the gravity prop's event releases it%s", prop->m_bFrozen ? " (still held)" : "");
  }
  const float held = static_cast<float>(step.m_iValue) / 100.0f;
  if (prop->GetTransform()._42 < held - 0.5f) {
    DemoGameLog("the gravity prop falls");
    return true;
  }
  if (step.m_dStepTime < 5.0) return false;
  DemoGameLog("the gravity prop did not fall from %.1f", held);
  return true;
}

// The level's camera view of the house plays: it takes the controls and the play screen, shows
// the cinema bars while it holds the view, and gives everything back at its end.
bool DemoHouseView(DemoStep_t& step) {
  auto* view = dynamic_cast<hxCameraView_c*>(SceneCameraFind("demo_house_view"));
  if (!view) {
    DemoGameLog("the map has no camera view of the house");
    return true;
  }
  if (step.m_iFrame == 0) {
    const int32_t blocks = InputBlockCount();
    if (!view->Activate()) {
      DemoGameLog("the house view did not start");
      return true;
    }
    const D3DXVECTOR4 eye = CameraViewGetPosition(reinterpret_cast<const CameraView_t*>(view->m_aMatrices));
    DemoGameLog(
        "the house view takes the controls from (%.0f, %.0f, %.0f), %.0f above the ground: input "
        "block %d to %d",
        eye.x, eye.y, eye.z, eye.y - LandGetHeight(eye.x, eye.z), blocks, InputBlockCount());
    step.m_iValue = blocks;
    return false;
  }
  if (view->GetState() == SCENE_CAMERA_PLAYING && view->HoldsView() && step.m_pObject == nullptr) {
    step.m_pObject = view;
    DemoGameLog("the house view holds the camera with the cinema bars at %.2f", LetterboxGetHeight());
  }
  if (view->GetState() != SCENE_CAMERA_IDLE) {
    if (step.m_dStepTime < 20.0) return false;
    DemoGameLog("the house view did not end");
    return true;
  }
  DemoGameLog("the house view ends and gives the controls back: input block %d", InputBlockCount());
  if (InputBlockCount() != step.m_iValue)
    DemoGameLog("the house view left the input block at %d", InputBlockCount());
  return true;
}

// The gate to the next map opens: the client pulls the gate's chain (the script event
// "demo_gate_chain"); the gate stays locked until the smith has spoken, so the map's server script
// plays the smith's dialogue ("demo_smith" of the dialogue list), whose choice the party answers
// with its farewell as a click on the line would; the dialogue's end unlocks the portal for the
// party, and the client fades the gate's bars away while the map's camera named as the portal
// shows it.
constexpr const char* kGateChainEvent = "demo_gate_chain";
constexpr const char* kGatePortal = "loc01_gate";
constexpr int32_t kSmithFarewell = 2;  // the smith's third choice, "Farewell."

// The smith's choice, once the running dialogue shows it: the farewell is chosen as a click on its
// line would. True when it was chosen.
bool AnswerSmithsChoice() {
  auto* scripts = g_pGameClient ? dynamic_cast<ClientScriptSystem_c*>(g_pGameClient->m_pScripts) : nullptr;
  Dialog_t* running = scripts ? scripts->m_Dialogs.GetRunning() : nullptr;
  auto* choice = running && running->m_pMachine
                     ? dynamic_cast<DialogChoiceState_c*>(running->m_pMachine->GetCurrentState())
                     : nullptr;
  if (!choice || !choice->m_bShown || choice->m_Choices.Count() <= kSmithFarewell || !g_pDialogWindow)
    return false;
  g_pDialogWindow->SetChoiceSelected(kSmithFarewell);
  g_pDialogWindow->SetChoiceMode(DIALOG_CHOICE_CLICKED);
  DemoGameLog("the party answers the smith \"%s\"", choice->m_Choices[kSmithFarewell].Get());
  return true;
}

bool DemoGateOpens(DemoStep_t& step) {
  Game_c* game = GetGame();
  const GamePortalEntry_t* gate = game ? game->GetPortalBox(kGatePortal) : nullptr;
  auto* view = dynamic_cast<hxCameraView_c*>(SceneCameraFind(kGatePortal));
  if (!gate || !gate->m_pObject || !view) {
    DemoGameLog("the map has no gate %s with its bars and its view", kGatePortal);
    return true;
  }
  if (step.m_iValue == 0) {
    auto* scripts = g_pGameClient ? dynamic_cast<ClientScriptSystem_c*>(g_pGameClient->m_pScripts) : nullptr;
    LuaFuncArgs_c puller;
    if (NPC_c* leader = DemoLeader()) puller.AddNPC(leader);
    if (!scripts || !scripts->GenerateEvent(kGateChainEvent, &puller)) {
      DemoGameLog("the gate's chain cannot be pulled");
      return true;
    }
    const D3DXVECTOR4 centre = Vec4Midpoint(gate->m_Minimum, gate->m_Maximum);
    DemoGameLog("the party pulls the chain of the gate at (%.0f, %.0f), its bars at opacity %.1f", centre.x,
                centre.z, *gate->m_pObject->GetAlpha());
    step.m_iValue = 1;
    return false;
  }
  if (step.m_iValue == 1) {
    if (!AnswerSmithsChoice()) {
      if (step.m_dStepTime < 30.0) return false;
      DemoGameLog("the smith did not ask the party");
      return true;
    }
    step.m_iValue = 2;
    return false;
  }
  if (step.m_iValue == 2) {
    if (view->GetState() == SCENE_CAMERA_IDLE) {
      if (step.m_dStepTime < 40.0) return false;
      DemoGameLog("the gate's view did not start");
      return true;
    }
    DemoGameLog("the gate's view shows the gate opening");
    step.m_iValue = 3;
  }
  if (view->GetState() != SCENE_CAMERA_IDLE) {
    if (step.m_dStepTime < 20.0) return false;
    DemoGameLog("the gate's view did not end");
    return true;
  }
  DemoGameLog("the gate's view ends: the bars at opacity %.1f, input block %d", *gate->m_pObject->GetAlpha(),
              InputBlockCount());
  return true;
}

// The party opens the map: the server's explored cells come back as its fog; then it closes.
bool DemoOpensMap(DemoStep_t& step) {
  UIGameMap_c* map = GetMapWindow();
  if (!map) return true;
  if (step.m_iFrame == 0) {
    if (!PlayScreenShowMap()) {
      DemoGameLog("the map does not open");
      return true;
    }
    return false;
  }
  if (map->m_Fog.m_iWidth <= 0 && step.m_dStepTime < 3.0) return false;
  if (!step.m_iValue) {
    int32_t clear = 0;
    for (size_t i = 3; i < map->m_FogImage.size(); i += 4) clear += map->m_FogImage[i] == 0;
    DemoGameLog("the map shows a fog of %d x %d cells, %d of its texels clear", map->m_Fog.m_iWidth,
                map->m_Fog.m_iHeight, clear);
    // The main hero's marked places of this map stand on it as quest points.
    for (FrameObject_c* o = map->GetFirstObject(); o; o = o->Next())
      if (std::strncmp(o->GetName(), "lcl_", 4) == 0 && std::strncmp(o->GetName(), "lcl_btn_", 8) != 0 &&
          dynamic_cast<FrameButton_c*>(o) && o->IsShown())
        DemoGameLog("the map shows the quest point %s", o->GetName() + 4);
    step.m_iValue = 1;
  }
  if (step.m_dStepTime < 1.0) return false;  // held a moment for the picture
  CloseOpenPanel();
  return true;
}

// The party reads its journal: the open quests of the main hero; then it closes.
bool DemoReadsJournal(DemoStep_t& step) {
  UIPlayScreen_c* screen = GetPlayScreen();
  if (!screen) return true;
  if (step.m_iFrame == 0) {
    screen->m_Journal.SwitchTab(JOURNAL_TAB_OPEN);
    if (!PlayScreenShowJournal()) {
      DemoGameLog("the journal does not open");
      return true;
    }
    const UIJournal_c& journal = screen->m_Journal;
    DemoGameLog("the journal lists %d open quest%s%s%s", journal.m_Lines.Count(),
                journal.m_Lines.Count() == 1 ? "" : "s", journal.m_Lines.Count() ? ", the first " : "",
                journal.m_Lines.Count() ? journal.m_Lines[0].m_szText.Get() : "");
    return false;
  }
  if (step.m_dStepTime < 1.0) return false;
  CloseOpenPanel();
  return true;
}

// The party rests the time it needs, or hears why it may not.
bool DemoRests(DemoStep_t& step) {
  UIRestWindow_c* rest = GetRestWindow();
  if (!rest) return true;
  if (step.m_iFrame == 0) {
    const int32_t denied = RestCheck();
    if (denied != REST_ALLOWED || !PlayScreenShowRest()) {
      DemoGameLog("the rest is refused: %s", denied == REST_DENIED_TOWN ? "a town" : "enemies near");
      if (UIMessageBoxOk_c* box = GetCommonMessageBox(); box && box->IsVisible()) box->Answer(1);
      return true;
    }
    rest->m_pSlider->SetValue(4.0f);
    rest->OnCommand("btn_ok");
    step.m_iValue = rest->m_iHours;
    DemoGameLog("the party rests %d hours, input block %d", rest->m_iHours, InputBlockCount());
    return false;
  }
  if (rest->IsResting() && step.m_dStepTime < 5.0) return false;
  DemoGameLog("the rest is over: input block %d", InputBlockCount());
  return true;
}

// A remark rises over the hero's head and stays a moment.
bool DemoRemarkOverHero(DemoStep_t& step) {
  NPC_c* hero = DemoLeader();
  if (!hero) return true;
  if (step.m_iFrame == 0) {
    FloatingTextRequest_t remark;
    FloatingTextInit(&remark);
    remark.m_iKind = FLOATING_REMARK;
    remark.m_iOwnerId = NPC_c::IdOf(hero);
    remark.m_fSpeed = -0.02f;
    remark.m_uColour = 0xFFFFE080u;
    std::snprintf(remark.m_szText, sizeof(remark.m_szText), "%s", "A quiet day.");
    const bool shown = ShowFloatingText(&remark) != nullptr;
    DemoGameLog("a remark floats over %s: %s", hero->m_szName.Get(), shown ? "shown" : "no floating texts");
    return !shown;
  }
  if (step.m_dStepTime < 1.0) return false;  // held a moment for the picture
  const Frame_c* remarks = FloatingTextFrame("remark_frame");
  DemoGameLog("the remark stays its time: %s", remarks && remarks->GetFirstObject() ? "yes" : "no");
  return true;
}

// A show of the client's script: the controls taken, the screen faded and a camera flying round
// the hero with the cinema bars; the camera leaves its world at its end.
bool DemoShowPlays(DemoStep_t& step) {
  ScriptSystem_c* scripts = g_pGameClient ? g_pGameClient->m_pScripts : nullptr;
  LuaStateMachine_c* machine = scripts ? scripts->GetStateMachine() : nullptr;
  if (step.m_iFrame == 0) {
    bool started = false;
    if (machine && machine->GetGlobalFunction("demo_show") && machine->Call(0, 1)) {
      started = machine->ToBoolean(-1);
      machine->Pop(1);
    }
    DemoGameLog("the show's camera track starts: %s", started ? "yes" : "no");
    return !started;
  }
  SceneCamera_c* camera = SceneCameraFind("demo_show");
  if (step.m_iFrame == 2)
    DemoGameLog("the show takes the controls: %s", g_bControlsExtraBlock ? "yes" : "no");
  if (camera && camera->GetState() == SCENE_CAMERA_PLAYING && camera->HoldsView() && !step.m_pObject) {
    step.m_pObject = camera;
    DemoGameLog("the show's camera holds the view with the cinema bars at %.2f", LetterboxGetHeight());
  }
  if (camera) {
    if (step.m_dStepTime < 30.0) return false;
    DemoGameLog("the show's camera did not end");
    return true;
  }
  DemoGameLog("the show ends: its camera left the world, the controls back: %s",
              g_bControlsExtraBlock ? "no" : "yes");
  return true;
}

// The leader's belt takes its spells from the table, as the player drags them on: the weapon attack
// stays in the first slot and each spell the leader knows from its record goes into the next; it
// then casts the second slot's spell, whose cooldown the belt shows.
bool DemoBeltTakesSpells(DemoStep_t& step) {
  auto* leader = dynamic_cast<Player_c*>(DemoLeader());
  GameServer_c* server = FirstGameServer();
  auto* caster = leader && server ? dynamic_cast<rpgCharacter_c*>(server->FindCharacter(leader->m_uNetworkId))
                                  : nullptr;
  const RpgCharacterRecord_t* record = caster ? RpgCharacterRecordAt(caster->m_iRecord) : nullptr;
  if (!record || !g_pGameClient) {
    DemoGameLog("no leader for the belt");
    return true;
  }
  // The slots asked for: 1 on, one a spell of the record.
  constexpr int32_t kFirstSpellSlot = 1;
  auto slotSpell = [&](int32_t i, QuickSlot_t* entry) {
    String64_c name;
    int32_t level = 0;
    record->m_Spells.Get(i, &name, &level);
    const rpgSpellInfo_c* info = g_RpgSpellLinks.m_pfnFindByName(name.Get());
    if (!info) return false;
    *entry = QuickSlot_t{-1, -1, -1, QUICK_SLOT_SPELL};
    g_RpgSpellLinks.m_pfnPlace(info, &entry->m_iPage, &entry->m_iIndex);
    return true;
  };
  const int32_t spells = std::min(record->m_Spells.Count(), kQuickSlots - kFirstSpellSlot);
  if (step.m_iFrame == 0) {
    int32_t asked = 0;
    for (int32_t i = 0; i < spells; ++i)
      if (QuickSlot_t entry; slotSpell(i, &entry) && SetQuickSlot(leader, kFirstSpellSlot + i, entry)) ++asked;
    DemoGameLog("the belt of %s asks for %d spells", leader->m_szName.Get(), asked);
    return asked == 0;
  }
  if (step.m_iValue == 0) {
    int32_t held = 0;
    for (int32_t i = 0; i < spells; ++i) {
      QuickSlot_t entry;
      const QuickSlot_t slot = QuickSlotGet(leader, kFirstSpellSlot + i);
      if (slotSpell(i, &entry) && slot.m_iPage == entry.m_iPage && slot.m_iIndex == entry.m_iIndex) ++held;
    }
    if (held < spells) return GiveUp(step, "the belt's spells");
    DemoGameLog("the belt holds %d spells", held);
    const QuickSlot_t cast = QuickSlotGet(leader, kFirstSpellSlot);
    RequestCastOn(caster, caster, cast.m_iPage, cast.m_iIndex);
    step.m_iValue = 1;
    return false;
  }
  const QuickSlot_t cast = QuickSlotGet(leader, kFirstSpellSlot);
  const auto* rules = dynamic_cast<const rpgCharacterInfo_c*>(leader->m_pRpgData);
  if (!rules || !(rules->GetSpellDelay(cast.m_iPage, cast.m_iIndex) > 0.0f)) return GiveUp(step, "the belt's cooldown");
  if (step.m_dStepTime < 1.0) return false;  // held a moment for the picture
  DemoGameLog("the belt's second slot cools down");
  return true;
}

// The pause button stops the game and lets it run again; Escape opens the in-game menu and
// closes it again.
bool DemoPausesAndEscapes(DemoStep_t& step) {
  UIPlayScreen_c* screen = GetPlayScreen();
  if (!screen) return true;
  if (step.m_iFrame == 0) {
    if (screen->m_iWindowState != PLAYSCREEN_GAME || GamePauseCount() != 0) {
      DemoGameLog("the pause button finds the screen in state %d, pause count %d", screen->m_iWindowState,
                  GamePauseCount());
      return true;
    }
    PlayScreenPauseButton("UIPlayScreen_c::OnClick");
    DemoGameLog("the pause button stops the game: pause count %d, pause text %s", GamePauseCount(),
                screen->m_bPauseTextShown ? "shown" : "not shown");
    step.m_iValue = 1;
    return false;
  }
  if (step.m_iValue == 1 && step.m_dStepTime >= 0.5) {
    PlayScreenPauseButton("UIPlayScreen_c::OnClick");
    DemoGameLog("the pause button lets the game run: pause count %d, pause text %s", GamePauseCount(),
                screen->m_bPauseTextShown ? "shown" : "not shown");
    step.m_iValue = 2;
  } else if (step.m_iValue == 2 || (step.m_iValue == 5 && step.m_dStepTime >= 1.0)) {
    // Escape pressed on the keyboard as the window system delivers it; let go a frame later. The
    // play screen takes it in play, the in-game menu over it.
    Win32DeliverKeyEvent(VK_ESCAPE, 1, false, true);
    ++step.m_iValue;
  } else if (step.m_iValue == 3 || step.m_iValue == 6) {
    Win32DeliverKeyEvent(VK_ESCAPE, 1, false, false);
    ++step.m_iValue;
  } else if (step.m_iValue == 4) {
    DemoGameLog("Escape on the keyboard opens the in-game menu: state %d", screen->m_iWindowState);
    step.m_iValue = 5;
    step.m_dStepTime = 0.0;
  } else if (step.m_iValue == 7) {
    DemoGameLog("Escape on the keyboard closes the in-game menu: state %d", screen->m_iWindowState);
    return true;
  }
  return false;
}

double g_dDemoChoiceShownAt = 0.0;  // the step time at which the smith's choice showed

// The smith speaks with the hero: his dialogue's greeting shows in the dialogue window, then its
// choice, which waits for the window alone; the hero takes the last answer ("Farewell.") in the
// window's choice list as a click would, the smith bids him farewell and the dialogue ends with
// that answer's result, the window closing. The step's value counts the stages.
bool DemoSmithDialogue(DemoStep_t& step) {
  auto* scripts = g_pGameClient ? dynamic_cast<ClientScriptSystem_c*>(g_pGameClient->m_pScripts) : nullptr;
  auto* window = dynamic_cast<UIDialog_c*>(g_pDialogWindow);
  NPC_c* hero = DemoLeader();
  if (!scripts || !window || !hero) {
    DemoGameLog("the smith cannot talk: %s", !scripts ? "no client scripts" : !window ? "no dialogue window" : "no hero");
    return true;
  }
  const int32_t heroId = NPC_c::IdOf(hero);
  if (step.m_iFrame == 0) {
    scripts->m_Dialogs.PlayDialog(static_cast<int32_t>(g_uDemoSmithId), heroId, "demo_smith");
    step.m_iValue = 1;
    return false;
  }
  if (step.m_dStepTime > 30.0) {
    DemoGameLog("the smith's dialogue stops at stage %d", step.m_iValue);
    return true;
  }
  if (step.m_iValue == 1 && window->IsShown() && window->m_pPhrases->GetLineCount() > 0) {
    DemoGameLog("the dialogue window shows the smith's greeting");
    step.m_iValue = 2;
  } else if (step.m_iValue == 2 && window->m_pActions->GetLineCount() > 0) {
    DemoGameLog("the dialogue window offers %d answers", window->m_pActions->GetLineCount());
    step.m_iValue = 3;
    g_dDemoChoiceShownAt = step.m_dStepTime;
  } else if (step.m_iValue == 3 && step.m_dStepTime - g_dDemoChoiceShownAt >= 1.0) {
    DemoGameLog("the dialogue waits for the window's answer: %s",
                window->IsShown() && window->GetChoiceMode() == DIALOG_CHOICE_WAITING ? "yes" : "no");
    window->m_pActions->SetSelected(window->m_pActions->GetLineCount() - 1, false);
    window->OnCommand("action_list");
    DemoGameLog("%s answers in the dialogue window: %s", hero->m_szName.Get(), window->m_pActions->GetSelectedText());
    step.m_iValue = 4;
  } else if (step.m_iValue == 4) {
    const GrowArray_T<DialogEvent_t, 16>& events = scripts->m_Dialogs.m_Events;
    for (int32_t i = events.Count() - 1; i >= 0; --i) {
      if (events[i].m_iKind != DIALOG_EVENT_END || std::strcmp(events[i].m_szName.Get(), "demo_smith") != 0)
        continue;
      DemoGameLog("the dialogue with the smith ends with %d, its window %s", events[i].m_iResult,
                  window->IsShown() ? "open" : "closed");
      return true;
    }
  }
  return false;
}

// The number of the profile's quick saves on disk.
int32_t DemoQuickSavesOnDisk() {
  mq::QuickSaveList list;
  QuickSavesReset(&list);
  QuickSavesScan(&list, QUICK_SAVES);
  int32_t count = 0;
  for (int32_t i = 0; i < list.m_iCount; ++i) count += list.m_aEntries[i].m_bExists ? 1 : 0;
  return count;
}

int32_t g_iDemoQuickSavesBefore = 0;

// F7 on the keyboard, as the window system delivers it, goes through the key bindings to the
// controls: the waiting frame shows, the save is sent, play holds until the server's answer and
// then runs on with the input free again. The step's value counts the stages.
bool DemoQuickSaves(DemoStep_t& step) {
  if (!g_pGameClient || !GetPlayScreen()) return true;
  constexpr UINT kF7Scan = 0x41;
  if (step.m_iFrame == 0) {
    g_iDemoQuickSavesBefore = DemoQuickSavesOnDisk();
    if (GamePauseCount() != 0 || InputBlockCount() != 0) {
      DemoGameLog("the quick save finds the game held: pause count %d, input block %d", GamePauseCount(),
                  InputBlockCount());
      return true;
    }
    Win32DeliverKeyEvent(VK_F7, kF7Scan, false, true);
    step.m_iValue = 1;
    return false;
  }
  if (step.m_iValue == 1) {
    Win32DeliverKeyEvent(VK_F7, kF7Scan, false, false);
    step.m_iValue = 2;
    return false;
  }
  if (step.m_dStepTime > 20.0) {
    DemoGameLog("the quick save stops at stage %d: pause count %d, input block %d", step.m_iValue,
                GamePauseCount(), InputBlockCount());
    return true;
  }
  if (step.m_iValue == 2 && InputBlockCount() != 0) {
    DemoGameLog("F7 on the keyboard quick-saves: play holds");
    step.m_iValue = 3;
  } else if (step.m_iValue == 3 && InputBlockCount() == 0 && GamePauseCount() == 0 &&
             g_pGameClient->m_iPauseCount == 0) {
    DemoGameLog("the quick save is written: %d more on disk", DemoQuickSavesOnDisk() - g_iDemoQuickSavesBefore);
    DemoGameLog("play runs on after the quick save: pause count %d, input block %d", GamePauseCount(),
                InputBlockCount());
    return true;
  }
  return false;
}

// The party plays on a while before the game's end.
constexpr double kPlayOnSeconds = 6.0;
bool DemoPlayOn(DemoStep_t& step) { return step.m_dStepTime >= kPlayOnSeconds; }

// The game's end, won: the game server's script starts the end screen and, a second later, ends
// it, which leaves the game into the outro; the credits stage follows the clips and the credits
// window from there (the game left, no play step runs any more).
constexpr double kEndScreenSeconds = 1.0;
bool g_bDemoGameWon = false;

// The game server's script event (its Lua function runs); false without the server's scripts.
bool FireServerEvent(const char* name) {
  GameServer_c* server = FirstGameServer();
  auto* scripts = server ? dynamic_cast<ServerScriptSystem_c*>(server->m_pScripts) : nullptr;
  if (!scripts) return false;
  scripts->HandleEvent(name, nullptr, 0);
  return true;
}

// The step's value: 0 before the script's call, 1 while the end screen runs, 2 once the game was
// ended; 3 when the script cannot end it (play goes on).
bool DemoGameWon(DemoStep_t& step) {
  if (step.m_iValue == 0) {
    step.m_iValue = FireServerEvent("demo_game_won") ? 1 : 3;
    if (step.m_iValue == 3) DemoGameLog("the game server's script cannot end the game");
    return false;
  }
  if (step.m_iValue != 1 || step.m_dStepTime < kEndScreenSeconds) return false;
  VantorApplication_c* application = GetApplication();
  DemoGameLog("the end screen runs over the won game: %s",
              application && application->IsGameOver() && application->m_bGameWon ? "yes" : "no");
  g_bDemoGameWon = true;
  step.m_iValue = FireServerEvent("demo_game_ends") ? 2 : 3;
  if (step.m_iValue == 3) DemoGameLog("the game server's script cannot end the game");
  return false;
}

// After the won game: the outro, then the credits clip, then the credits window, which the
// player closes with Escape on the keyboard after a while of its scroll; closing it enters the
// menus. The record's value holds the sights seen (1 the outro, 2 the credits clip, 4 the
// window) and the key's state (8 pressed, 16 let go). True once the credits are over.
constexpr double kCreditsReadSeconds = 2.0;
constexpr double kCreditsMostSeconds = 60.0;

bool RunCredits(DemoStep_t& step, double dt) {
  step.m_dStepTime += dt;
  MenuFrameSet_c* menus = GetMenuFrameSet();
  const UIVideoClipPlayer_c* player = menus ? menus->m_pVideoClip : nullptr;
  UICredits_c* credits = GetCreditsWindow();
  if (!player || !credits) {
    DemoGameLog("the menus have no clip player or no credits window");
    return true;
  }
  const bool playing = player->IsVisible() && FMVGetMovie();
  if (playing && player->m_iKind == MENU_CLIP_OUTRO && !(step.m_iValue & 1)) {
    step.m_iValue |= 1;
    DemoGameLog("the outro plays");
  }
  if (playing && player->m_iKind == MENU_CLIP_CREDITS && !(step.m_iValue & 2)) {
    step.m_iValue |= 2;
    DemoGameLog("the credits clip plays after the outro: %s", step.m_iValue & 1 ? "yes" : "no");
  }
  if (credits->IsVisible() && !(step.m_iValue & 4)) {
    step.m_iValue |= 4;
    step.m_dStepTime = 0.0;
    DemoGameLog("the credits window scrolls the credits after the clip: %s, input block %d",
                step.m_iValue & 2 ? "yes" : "no", InputBlockCount());
    return false;
  }
  if (step.m_iValue & 4) {
    if (!credits->IsVisible()) {
      const FMSound_c* music = MenuMusicCurrent();
      DemoGameLog("the credits window closes into the menus: the main menu %s, the music %s",
                  menus->IsShown(MENU_MAIN) ? "shown" : "not shown",
                  music && music->GetInfo() ? music->GetInfo()->GetName() : "none");
      return true;
    }
    // Escape pressed on the keyboard as the window system delivers it; let go a frame later.
    if (!(step.m_iValue & 8) && step.m_dStepTime >= kCreditsReadSeconds) {
      DemoGameLog("Escape on the keyboard closes the credits window");
      Win32DeliverKeyEvent(VK_ESCAPE, 1, false, true);
      step.m_iValue |= 8;
    } else if ((step.m_iValue & 8) && !(step.m_iValue & 16)) {
      Win32DeliverKeyEvent(VK_ESCAPE, 1, false, false);
      step.m_iValue |= 16;
    }
  }
  if (step.m_dStepTime < kCreditsMostSeconds) return false;
  DemoGameLog("the credits did not end");
  return true;
}

struct PlayStep_t {
  const char* m_pName;
  bool (*m_pfnRun)(DemoStep_t& step);
};

// The play steps in their order (DemoGame.h says where a step goes).
constexpr PlayStep_t kPlaySteps[] = {
    {"begin play", DemoBeginPlay},
    {"the demo figure joins the party", DemoFigureJoins},
    {"the villagers settle", DemoVillagersSettle},
    {"lay an item", DemoLayItem},
    {"pick up the item", DemoPickItem},
    {"drop the item", DemoDropItem},
    {"the demo figure starts equipped from its list", DemoFigureKit},
    {"a trader offers generated stock", DemoTraderStock},
    {"a dropped stack splits", DemoSplitStack},
    {"an item on the ground shows its name", DemoItemLabelShows},
    {"cast a spell", DemoCastSpell},
    {"a villager walks round the wall and through the house", DemoVillagerWalks},
    {"a monster comes with its spells", DemoMonsterComes},
    {"the demo party shoots a ray of frost at an enemy", DemoRayOfFrost},
    {"the demo party throws a fire ball at the enemy", DemoFireBall},
    {"the demo party holds the enemy", DemoHold},
    {"the demo party heals a wounded member", DemoHealMember},
    {"the demo party shakes the ground", DemoQuake},
    {"the demo figure's fire kills an enemy", DemoFireKillsEnemy},
    {"the demo figure grows by its kill", DemoFigureGrows},
    {"a villager idles, turns, walks, burns, dies and is raised", DemoVillagerLives},
    {"the house's lever opens its door", DemoHouseDoorOpens},
    {"a barrel the map dropped breaks and spills its loot", DemoHouseBarrelBreaks},
    {"the house's barrel breaks and its loot shows on the client", DemoHousesOwnBarrelBreaks},
    {"the prop on the house's porch falls", DemoGravityPropFalls},
    {"the hen wanders the green and clucks", DemoScatterSoundPlays},
    {"the level's camera view shows the house", DemoHouseView},
    {"the gate to the next map opens", DemoGateOpens},
    // The brains' steps play before the save: the loaded game's client holds the villagers it
    // made before, out of its world, so their brains would run no more.
    {"the villagers take up their day", DemoVillagersDay},
    {"the village bell rings", DemoVillageBell},
    {"the villagers chat", DemoVillagersTalk},
    {"the guard circles its homepoint", DemoGuardCircles},
    {"the guard turns away when wounded", DemoGuardTurnsAway},
    {"the companion teleports after the hero", DemoCompanionTeleports},
    {"the pack wolf hunts the hero", DemoPackWolfHunts},
    {"the summoner calls its creatures", DemoSummonerCalls},
    // The party trades with the merchant before the save, which keeps what it bought and paid.
    {"the demo party trades with the merchant", DemoMerchantTrade},
    // The character windows.
    {"the spell book raises a spell and takes it back", DemoSpellBookRaiseTakenBack},
    {"the perk menu buys a perk", DemoPerkMenuBuysAPerk},
    {"the inventory takes a weapon off and wears it again", DemoInventoryEquips},
    {"the doll swaps the rings", DemoSwapTheRings},
    {"the statistics spend a free point", DemoStatisticsSpendAPoint},
    {"save into a slot", DemoSaveIntoSlot},
    {"load the slot back", DemoLoadFromSlot},
    {"the loaded game plays on", DemoLoadedGamePlays},
    {"the demo party opens the map", DemoOpensMap},
    {"the demo party reads its journal", DemoReadsJournal},
    {"the demo party rests", DemoRests},
    {"a remark floats over the hero", DemoRemarkOverHero},
    {"a show circles the hero", DemoShowPlays},
    {"the belt takes the leader's spells and one cools down", DemoBeltTakesSpells},
    {"the demo party pauses, runs on and presses Escape", DemoPausesAndEscapes},
    {"the smith talks and the hero answers in the dialogue window", DemoSmithDialogue},
    {"the demo party quick-saves with its key", DemoQuickSaves},
    {"the yard's generator calls a villager", DemoYardCallers},
    {"a stored Mullog collapses beside the yard", DemoStoredMullogCollapses},
    // Last: the trap's hostile spell leaves the member in a fight for a while, which the steps
    // before would see.
    {"a member walks into the yard's zone and onto its trap", DemoYardZoneAndTrap},
    // The player's own controls: the mouse selects the party and gives its orders.
    {"the demo party is drag-selected with the mouse", DemoPartyDragSelected},
    {"the demo party walks in formation to a click on the ground", DemoPartyWalksInFormation},
    {"the demo party's portraits are dragged and held with the mouse", DemoPortraitsDraggedAndHeld},
    {"a left click on a member selects it alone", DemoMemberClickedAlone},
    {"a right click on the smith starts a talk", DemoSmithClickedToTalk},
    {"a right click on an enemy orders an attack", DemoEnemyClickedToAttack},
    {"play on", DemoPlayOn},
    // The end: the game is won, the outro and the credits play, and the credits window leads back
    // to the menus.
    {"the game is won: the outro, the credits and back to the menus", DemoGameWon},
};
constexpr int32_t kPlayStepCount = static_cast<int32_t>(sizeof(kPlaySteps) / sizeof(kPlaySteps[0]));

struct DemoGame_t {
  DemoStage_t m_Stage = DEMO_MENU;
  double m_dTime = 0.0;  // in the stage
  int32_t m_iStep = 0;
  DemoStep_t m_Step;
  // What the road last showed: the client's game state and the server's flags and game state.
  int32_t m_iClientState = -1;
  int32_t m_iServerFlags = -1;
  int32_t m_iServerGame = -1;
};
DemoGame_t g_Demo;
bool g_bDemoOn = true;

// The demo's scripts write their lines to the script log with this mark: the demo shows them.
constexpr char kScriptLogMark[] = "demo script: ";
bool g_bEchoingScripts = false;

void EchoScriptLog(const char* text) {
  if (!g_bDemoOn || std::strncmp(text, kScriptLogMark, sizeof(kScriptLogMark) - 1) != 0) return;
  char line[256];
  std::snprintf(line, sizeof(line), "%s", text + sizeof(kScriptLogMark) - 1);
  // The server's log ends each text with a blank.
  for (size_t length = std::strlen(line);
       length > 0 && (line[length - 1] == ' ' || line[length - 1] == '\n');)
    line[--length] = 0;
  DemoGameLog("script: %s", line);
}
bool g_bDemoInputLock = false;  // the camera input lock the demo holds

// The demo plays the game as a scripted scene does: it holds one camera input lock while it
// plays, so that a pointer resting at the window's edge (the headless one rests in its corner)
// does not slide the view it shows.
void HoldInputLock(bool hold) {
  if (hold == g_bDemoInputLock) return;
  g_bDemoInputLock = hold;
  g_nInputLock += hold ? 1 : -1;
}

void EnterStage(DemoStage_t stage) {
  g_Demo.m_Stage = stage;
  g_Demo.m_dTime = 0.0;
  HoldInputLock(stage == DEMO_PLAYING);
}

// The menu phase with the main menu, or the player creation of a profile without a name, shown.
bool MenuShown() {
  const MenuFrameSet_c* menus = GetMenuFrameSet();
  return AppGetPhase() == APP_PHASE_MENU && menus &&
         (menus->IsShown(MENU_MAIN) || menus->IsShown(MENU_PLAYER_CREATE));
}

// The main menu's new game: the difficulty is the profile's, so the game intro comes at once, and
// its end starts the game. The demo passes over the game intro's movie as a "-batch" run does (the
// clip ends as it begins), so its frames go to play.
void ChooseNewGame() {
  MenuFrameSet_c* menus = GetMenuFrameSet();
  // A profile made active loads its key bindings (its own file, else the media's defaults); the
  // demo plays a first start, where none was, so its game takes them as the current profile would.
  if (!GamePadCurrent()) {
    const char* own = mq::GetCurrentProfile()->m_szBindingsPath.Get();
    DemoGameLog("the key bindings are loaded: %s", GamePadLoad(GetFileAttributesA(own) != INVALID_FILE_ATTRIBUTES ? own : nullptr) ? "yes" : "no");
  }
  // The player's choice leaves the menu it was made in, as its button does.
  if (menus) menus->Show(MENU_PLAYER_CREATE, false);
  if (menus && menus->m_pVideoClip) {
    const bool batch = g_CommandLineSwitches.m_bBatch;
    g_CommandLineSwitches.m_bBatch = true;
    PlayGameIntro();
    g_CommandLineSwitches.m_bBatch = batch;
  } else {
    StartNewGame();
  }
}

// The loading screen shows that the game is ready (a game without one is ready once it started).
bool LoadingScreenReady() {
  const MenuFrameSet_c* menus = GetMenuFrameSet();
  if (menus && menus->m_pLoading) return menus->m_pLoading->IsReady();
  return g_pGameClient && g_pGameClient->m_iGameState == GAME_STATE_STARTED;
}

// The player's click on the ready loading screen.
void ClickLoadingScreen() {
  MenuFrameSet_c* menus = GetMenuFrameSet();
  if (menus && menus->m_pLoading)
    menus->m_pLoading->OnCommand("readytoplay_back");
  else
    SetClientGameState(GAME_STATE_PLAYING);
}

// The first game server, or null.
GameServer_c* FirstGameServer() {
  for (int32_t id = 0; id < GetGameServerCount(); ++id)
    if (CommonServer_c* server = GetGameServer(id)) return static_cast<GameServer_c*>(server);
  return nullptr;
}

}  // namespace

void DemoGameLogRoad() {
  if (g_pGameClient && g_pGameClient->m_iGameState != g_Demo.m_iClientState) {
    g_Demo.m_iClientState = g_pGameClient->m_iGameState;
    DemoGameLog("client game state %d", g_Demo.m_iClientState);
  }
  GameServer_c* server = FirstGameServer();
  if (!server) return;
  const int32_t flags = server->GetGameClient().m_iFlags;
  if (flags != g_Demo.m_iServerFlags) {
    g_Demo.m_iServerFlags = flags;
    DemoGameLog("game server flags %d", flags);
  }
  if (server->m_iGameState != g_Demo.m_iServerGame) {
    g_Demo.m_iServerGame = server->m_iGameState;
    if (server->m_iGameState == GAME_RUNNING) DemoGameLog("game server: game_start");
  }
}

namespace {

void RunPlayStep(double dt) {
  DemoStep_t& step = g_Demo.m_Step;
  const PlayStep_t& current = kPlaySteps[g_Demo.m_iStep];
  if (step.m_iFrame == 0) DemoGameLog("step: %s", current.m_pName);
  step.m_dFrameTime = dt;
  step.m_dStepTime += dt;
  const bool done = current.m_pfnRun(step);
  ++step.m_iFrame;
  if (!done || g_Demo.m_iStep + 1 >= kPlayStepCount) return;
  ++g_Demo.m_iStep;
  step = DemoStep_t();
}
}  // namespace

void DemoGameLog(const char* format, ...) {
  char line[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  std::printf("demo: %s\n", line);
  std::fflush(stdout);
}

bool DemoGameWanted(const char* commandLine) {
  if (std::strcmp(Win32GetBackendName(), "sdl") != 0) return true;
  const char* line = commandLine ? commandLine : "";
  for (const char* at = std::strstr(line, "--demo"); at; at = std::strstr(at + 1, "--demo")) {
    const bool startsWord = at == line || at[-1] == ' ' || at[-1] == '\t';
    const char end = at[6];
    if (startsWord && (end == 0 || end == ' ' || end == '\t')) return true;
  }
  return false;
}

void DemoGameSetOn(bool on) {
  g_bDemoOn = on;
  if (!on) HoldInputLock(false);
}

bool DemoGameIsOn() { return g_bDemoOn; }

void DemoGameFrame(double dt) {
  if (!g_bDemoOn) return;
  if (!g_bEchoingScripts) {
    g_bEchoingScripts = true;
    g_WarningCallbacks.Add(EchoScriptLog);
  }
  g_Demo.m_dTime += dt;
  DemoGameLogRoad();
  switch (g_Demo.m_Stage) {
    case DEMO_MENU:
      // The menu time counts once the intro is over and a menu shows.
      if (!MenuShown()) g_Demo.m_dTime = 0.0;
      if (g_Demo.m_dTime < kMenuSeconds) return;
      DemoGameLog("new game on %s", kFirstMapScript);
      EnterStage(DEMO_STARTING);
      ChooseNewGame();
      return;
    case DEMO_STARTING:
      if (AppGetPhase() == APP_PHASE_MENU) break;
      if (g_pGameClient && g_pGameClient->m_iGameState == GAME_STATE_STARTED) EnterStage(DEMO_READY);
      return;
    case DEMO_READY:
      if (AppGetPhase() == APP_PHASE_MENU) break;
      if (!LoadingScreenReady()) return;
      DemoGameLog("the click on the loading screen");
      EnterStage(DEMO_PLAYING);
      ClickLoadingScreen();
      DemoGameLogRoad();
      return;
    case DEMO_PLAYING:
      if (AppGetPhase() != APP_PHASE_GAME) {
        if (!g_bDemoGameWon) break;
        DemoGameLog("the won game is left");
        EnterStage(DEMO_CREDITS);
        g_Demo.m_Step = DemoStep_t();
      }
      if (g_Demo.m_Stage == DEMO_CREDITS) {
        if (RunCredits(g_Demo.m_Step, dt)) break;
        return;
      }
      RunPlayStep(dt);
      return;
    case DEMO_CREDITS:
      if (RunCredits(g_Demo.m_Step, dt)) break;
      return;
    case DEMO_LEFT:
      return;
  }
  DemoGameLog("back in the menu");
  EnterStage(DEMO_LEFT);
}

void DemoGameLogLeft() {
  DemoGameLog("left the game: %d game servers, %s, %s", GetGameServerCount(),
              g_pLobbyServer ? "a lobby" : "no lobby", g_pGameClient ? "a client" : "no client");
}

void DemoGameReset() {
  HoldInputLock(false);
  g_Demo = DemoGame_t();
  g_iDemoItem = -1;
  g_uShotEnemyId = kGameServerNoId;
  g_bDemoLoadAsked = false;
  g_bDemoGameWon = false;
  g_uDemoSmithId = kGameServerNoId;
  g_dDemoChoiceShownAt = 0.0;
  g_iDemoSmithGoods = g_iDemoSmithMoney = 0;
}

const char* DemoGameCurrentStep() {
  return g_Demo.m_Stage == DEMO_PLAYING ? kPlaySteps[g_Demo.m_iStep].m_pName : nullptr;
}
