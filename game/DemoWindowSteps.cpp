// DemoWindowSteps.cpp -- the demo's play steps in the character windows.
#include "game/DemoWindowSteps.h"

#include <cstdio>
#include <cstring>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "core/FloatToInt.h"
#include "game/PlayScreenPanels.h"
#include "gameui/DragDrop.h"
#include "gameui/EquipmentDoll.h"
#include "gameui/GameControls.h"
#include "gameui/InventoryWindow.h"
#include "gameui/PerkMenu.h"
#include "gameui/PlayScreen.h"
#include "gameui/SpellBook.h"
#include "gameui/StatsWindow.h"
#include "gameui/UINames.h"
#include "gameui/UIPlayerUse.h"
#include "net/GameClient.h"
#include "net/GameNetClientStateMessages.h"
#include "net/GameServer.h"
#include "net/ServerList.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacter.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemTable.h"
#include "ui/FrameTextWidgets.h"

namespace {
// The ray of frost: spell page 1, index 1, on the water page of the book.
constexpr int32_t kRaisedPage = 1, kRaisedIndex = 1;
// How long a step waits for the game server's answer.
constexpr double kAnswerWait = 2.0;
// How long a step waits for a value the game server replicates.
constexpr double kReplicateWait = 10.0;

rpgCharacter_c* ServerCharacter(uint32_t id) {
  for (int32_t i = 0; i < GetGameServerCount(); ++i)
    if (auto* server = static_cast<GameServer_c*>(GetGameServer(i)))
      return dynamic_cast<rpgCharacter_c*>(server->FindCharacter(id));
  return nullptr;
}

// The whole part of the character's learned level of the spell on the game server.
int32_t WholeLevel(const rpgCharacter_c* character, int32_t page = kRaisedPage, int32_t index = kRaisedIndex) {
  return FloatToInt(character->m_SpellBook.Level(page, index));
}
// The spell book step's phase and the level it raises from, kept in the step's value.
constexpr int32_t kPhases = 100;
}  // namespace

bool DemoSpellBookRaiseTakenBack(DemoStep_t& step) {
  UIBook_c* book = GetSpellBook();
  const uint32_t id = mq::ActivePlayerId();
  rpgCharacter_c* server = ServerCharacter(id);
  if (!book || !server) {
    DemoGameLog("no spell book to open");
    return true;
  }
  const auto close = [&](const char* line) {
    DemoGameLog("%s", line);
    CloseOpenPanel();
    DemoGameLog("the spell book closes with %d raises pending", static_cast<int32_t>(SpellBookPending().size()));
    return true;
  };
  if (step.m_iValue == 0) {
    // A raise costs a spell point: the member earns one from the game server first.
    if (server->m_SpellBook.m_aiPoints[1] < 1 && g_pGameClient) {
      NetMsgCheatGive_t gift = {};
      gift.m_uId = NET_MSG_CHEAT_GIVE;
      gift.m_iBookPoints2 = 1;
      g_pGameClient->SendMessage(&gift);
      DemoGameLog("the game server gives the active member a spell point");
    }
    ShowBook();
    SpellPage_c* page = book->CurrentPage();
    DemoGameLog("the spell book opens at %s", UIPageToStr(book->m_iCurrentPage));
    char button[32];
    std::snprintf(button, sizeof(button), "lvlbtn_%d_%d", kRaisedPage, kRaisedIndex);
    if (!page || !page->OnCommand(button)) return close("the book's page has no ray of frost to raise");
    DemoGameLog("the spell book asks to raise the ray of frost (%d pending)",
                SpellBookPending().count(SpellBookKey(kRaisedPage, kRaisedIndex)) ? 1 : 0);
    step.m_iValue = 1 + kPhases * WholeLevel(server);
    step.m_dStepTime = 0.0;
    return false;
  }
  const int32_t from = step.m_iValue / kPhases;
  if (step.m_iValue % kPhases == 1) {
    if (WholeLevel(server) <= from)
      return step.m_dStepTime > kAnswerWait ? close("the raise did not happen") : false;
    DemoGameLog("the game server raises the ray of frost");
    char button[32];
    std::snprintf(button, sizeof(button), "lvlbtnsub_%d_%d", kRaisedPage, kRaisedIndex);
    if (SpellPage_c* page = book->CurrentPage()) page->OnCommand(button);
    step.m_iValue = 2 + kPhases * from;
    step.m_dStepTime = 0.0;
    return false;
  }
  if (WholeLevel(server) != from)
    return step.m_dStepTime > kAnswerWait ? close("the taking back did not happen") : false;
  return close("the level-down press takes the raise back");
}

bool DemoPerkMenuBuysAPerk(DemoStep_t& step) {
  UIPerkMenu_c* menu = GetPerkMenu();
  rpgCharacter_c* server = ServerCharacter(mq::ActivePlayerId());
  if (!menu || !server) {
    DemoGameLog("no perk menu to open");
    return true;
  }
  const auto close = [&](const char* line) {
    DemoGameLog("%s", line);
    menu->Show(false, false);
    return true;
  };
  // First the member earns a perk point from the game server (the gift of the selected members),
  // which offers it perks and marks those it may learn; the menu opens once the client has both.
  if (step.m_iValue == 0) {
    if (server->m_SpellBook.m_aiPoints[2] < 1 && g_pGameClient) {
      NetMsgCheatGive_t gift = {};
      gift.m_uId = NET_MSG_CHEAT_GIVE;
      gift.m_iBookPoints12 = 1;
      g_pGameClient->SendMessage(&gift);
      DemoGameLog("the game server gives the active member a perk point");
    }
    step.m_iValue = -1;
    step.m_dStepTime = 0.0;
    return false;
  }
  if (step.m_iValue == -1) {
    bool marked = false;
    for (int32_t perk = 0; perk < g_spellCountPerPage[SPELL_PAGE_PERK]; ++perk)
      marked = marked || server->m_SpellBook.m_abMemorized[SpellPageFirst(SPELL_PAGE_PERK) + perk];
    if (!marked && step.m_dStepTime < kAnswerWait) return false;
    menu->Show(true, true);
    menu->m_pList->SetFirstVisible(0);
    DemoGameLog("the perk menu offers %d perks for %d points", menu->m_Entries.Count(), menu->m_iPointsLeft);
    const UIPerkEntry_t* first = menu->RowEntry(0);
    if (!first || first->m_bOwned || menu->m_iPointsLeft <= 0) return close("the perk menu has nothing to buy");
    step.m_iValue = 1 + first->m_iPerk;
    menu->OnCommand("per_add_0");
    menu->OnCommand("btn_ok");
    step.m_dStepTime = 0.0;
    return false;
  }
  const int32_t perk = step.m_iValue - 1;
  if (WholeLevel(server, SPELL_PAGE_PERK, perk) < 1)
    return step.m_dStepTime > kAnswerWait ? close("the perk's purchase did not happen") : false;
  DemoGameLog("the game server teaches the perk the perk menu bought");
  char line[96];
  std::snprintf(line, sizeof(line), "the perk bought is perk %d", perk);
  return close(line);
}

bool DemoInventoryEquips(DemoStep_t& step) {
  UIInventory_c* inventory = GetInventoryWindow();
  if (!inventory) {
    DemoGameLog("no inventory to open");
    return true;
  }
  const auto close = [&](const char* line) {
    DemoGameLog("%s", line);
    CloseOpenPanel();
    DemoGameLog("the inventory closes");
    return true;
  };
  NPC_c* character = inventory->GetPlayer();
  // step.m_iValue: 0 to open, then 1 + the inventory index of the item taken off, then 1000 + that
  // index while it is worn again.
  if (step.m_iValue == 0) {
    if (!ShowInventory()) return close("the inventory does not open");
    inventory->Update(0.0);
    character = inventory->GetPlayer();
    if (!character) return close("the inventory has no character");
    DemoGameLog("the inventory opens with %d items in its bar", inventory->CountShownItems());
    for (int32_t index = 0; index < kCharacterInventory; ++index) {
      auto* item = dynamic_cast<hxItem_c*>(character->m_aInventory[index].m_pItem);
      if (!item || character->m_aInventory[index].m_iValue == -1 || !item->m_pClass) continue;
      if (ItemUsageKind(item->m_pClass->m_uClass) != 4) continue;
      // Dragged out of the doll's weapon slot onto the inventory: taken off.
      UIDoll_c* doll = GetEquipmentDoll();
      if (!doll || !doll->IsVisible()) return close("the doll does not show");
      doll->Update(0.0);
      if (doll->m_aSlots[0].m_iItem != item->m_iNetworkId) return close("the doll does not show the weapon");
      DemoGameLog("the doll shows the %s in its weapon slot", item->m_pClass->m_szName.Get());
      if (!doll->StartDrag("mesh_weapon", nullptr) || !mq::CurrentDragObject()) return close("the doll's drag does not start");
      inventory->DropOnObject(doll, mq::CurrentDragObject(), "mesh_0");
      DragDropCancel(true);
      DemoGameLog("the %s is dragged off the doll onto the inventory", item->m_pClass->m_szName.Get());
      step.m_iValue = 1 + index;
      step.m_dStepTime = 0.0;
      return false;
    }
    return close("the inventory's character wears no weapon");
  }
  if (!character) return close("the inventory lost its character");
  if (step.m_iValue < 1000) {
    const int32_t index = step.m_iValue - 1;
    if (character->m_aInventory[index].m_iValue != -1)
      return step.m_dStepTime > kAnswerWait ? close("the taking off did not happen") : false;
    inventory->Refresh();
    DemoGameLog("the inventory shows %d items in its bar", inventory->CountShownItems());
    for (int32_t k = 0; k < inventory->m_iSlotCount; ++k) {
      if (inventory->m_aSlots[k].m_iIndex != index) continue;
      char slot[16];
      std::snprintf(slot, sizeof(slot), "mesh_%d", k);
      inventory->OnRightDoubleClick(slot);
      step.m_iValue = 1000 + index;
      step.m_dStepTime = 0.0;
      return false;
    }
    return close("the item taken off is not in the bar");
  }
  if (character->m_aInventory[step.m_iValue - 1000].m_iValue == -1)
    return step.m_dStepTime > kAnswerWait ? close("the wearing again did not happen") : false;
  return close("a double click in the inventory wears it again");
}

bool DemoStatisticsSpendAPoint(DemoStep_t& step) {
  UIStats_c* stats = GetStatsWindow();
  const uint32_t id = mq::ActivePlayerId();
  rpgCharacter_c* server = ServerCharacter(id);
  if (!stats || !server || !g_pGameClient) {
    DemoGameLog("no statistics to open");
    return true;
  }
  // step.m_iValue: 0 to open; then 1 + the strategy the member had while the free point comes;
  // then 100 + that strategy while the point is spent.
  const auto close = [&](const char* line) {
    DemoGameLog("%s", line);
    if (step.m_iValue > 0) {
      // The member's own strategy again.
      char name[32];
      std::snprintf(name, sizeof(name), "radio_totem_%d", step.m_iValue % 100 - 1);
      stats->OnCommand(name);
    }
    CloseOpenPanel();
    return true;
  };
  const auto rules = [&] {
    NPC_c* member = mq::InventoryHelper_c(id).GetPlayer();
    return dynamic_cast<const rpgCharacterInfo_c*>(member ? member->m_pRpgData : nullptr);
  };
  if (step.m_iValue == 0) {
    stats->BindToActivePlayer();
    const rpgCharacterInfo_c* info = rules();
    if (!info) return close("the statistics have no character");
    // No strategy, so that the point waits for the player; then the gift of the selected members,
    // which comes while the game runs.
    step.m_iValue = 1 + info->m_iStatStrategy;
    stats->OnCommand("radio_totem_0");
    // Hidden, the window holds no binding: it binds again as it shows.
    stats->ClearPlayer();
    NetMsgCheatGive_t gift = {};
    gift.m_uId = NET_MSG_CHEAT_GIVE;
    gift.m_iStatPoints = 4;
    g_pGameClient->SendMessage(&gift);
    DemoGameLog("the statistics choose no strategy and the game server gives a free point");
    step.m_dStepTime = 0.0;
    return false;
  }
  const rpgCharacterInfo_c* info = rules();
  if (!info) return close("the statistics lost their character");
  if (step.m_iValue < 100) {
    // The point comes with the member's next replicate.
    if (info->m_iStatPoints < 4) return step.m_dStepTime > kReplicateWait ? close("the free point did not come") : false;
    // The statistics are the inventory's companion.
    if (!ShowInventory()) return close("the inventory does not open");
    stats->Update(0.0);
    const auto text = [&](const char* name) {
      auto* object = dynamic_cast<FrameText_c*>(stats->FindObject(name, false));
      return object ? object->GetText() : "";
    };
    DemoGameLog("the statistics show experience %s, STR %s and %s free points", text("exp_value"), text("str_value"),
                text("free_pts_value"));
    stats->OnCommand("str_add");
    stats->OnCommand("btn_apply");
    step.m_iValue += 100;
    step.m_dStepTime = 0.0;
    return false;
  }
  if (server->m_iStatPoints >= 4)
    return step.m_dStepTime > kAnswerWait ? close("the point's spending did not happen") : false;
  char line[96];
  std::snprintf(line, sizeof(line), "the game server spends the point on STR, %d quarter points left",
                server->m_iStatPoints);
  return close(line);
}

namespace {
// The active member's ring of the item class, by its inventory index; -1 none.
int32_t RingIndex(const NPC_c* character, const char* name) {
  for (int32_t index = 0; character && index < kCharacterInventory; ++index) {
    auto* item = dynamic_cast<const hxItem_c*>(character->m_aInventory[index].m_pItem);
    if (item && item->m_pClass && std::strcmp(item->m_pClass->m_szName.Get(), name) == 0) return index;
  }
  return -1;
}
constexpr const char* kRings[2] = {"golden_ring", "ring_of_warding"};
}  // namespace

bool DemoSwapTheRings(DemoStep_t& step) {
  UIInventory_c* inventory = GetInventoryWindow();
  UIDoll_c* doll = GetEquipmentDoll();
  if (!inventory || !doll) {
    DemoGameLog("no inventory to open");
    return true;
  }
  const auto close = [&](const char* line) {
    DemoGameLog("%s", line);
    DragDropCancel(false);
    CloseOpenPanel();
    return true;
  };
  NPC_c* character = doll->GetPlayer();
  int32_t rings[2] = {RingIndex(character, kRings[0]), RingIndex(character, kRings[1])};
  const auto place = [&](int32_t ring) { return rings[ring] < 0 ? -2 : character->m_aInventory[rings[ring]].m_iValue; };
  // A ring dropped from the bag on the doll's ring object of the place.
  const auto wear = [&](int32_t ring, const char* object) {
    mq::DragObject_c dragged(doll->GetPlayerId(), mq::DRAG_KIND_ITEM,
                             static_cast<const hxItem_c*>(character->m_aInventory[rings[ring]].m_pItem)->m_iNetworkId,
                             nullptr);
    doll->DropOnObject(inventory, &dragged, object);
  };
  // step.m_iValue: 0 to open and wear both rings; 1 while they are put on; 2 while the first,
  // dragged onto the second place, takes it; 3 while the second is put on in the first place.
  if (step.m_iValue == 0) {
    if (!ShowInventory()) return close("the inventory does not open");
    doll->Update(0.0);
    character = doll->GetPlayer();
    rings[0] = RingIndex(character, kRings[0]);
    rings[1] = RingIndex(character, kRings[1]);
    if (rings[0] < 0 || rings[1] < 0) return close("the active member has no two rings to swap");
    if (place(0) != 0) wear(0, "clipper_ring_1");
    if (place(1) != 1) wear(1, "clipper_ring_2");
    step.m_iValue = 1;
    step.m_dStepTime = 0.0;
    return false;
  }
  if (!character || rings[0] < 0 || rings[1] < 0) return close("the inventory lost the rings");
  if (step.m_iValue == 1) {
    if (place(0) != 0 || place(1) != 1)
      return step.m_dStepTime > kAnswerWait ? close("the rings are not put on") : false;
    doll->Refresh();
    DemoGameLog("the doll shows the %s on the first ring and the %s on the second", kRings[0], kRings[1]);
    // The first ring dragged off its place onto the second ring's.
    if (!doll->StartDrag("mesh_ring_1", nullptr) || !mq::CurrentDragObject()) return close("the ring's drag does not start");
    doll->DropOnObject(doll, mq::CurrentDragObject(), "clipper_ring_2");
    DragDropCancel(true);
    step.m_iValue = 2;
    step.m_dStepTime = 0.0;
    return false;
  }
  if (step.m_iValue == 2) {
    if (place(0) != 1 || place(1) != -1)
      return step.m_dStepTime > kAnswerWait ? close("the first ring does not take the second place") : false;
    wear(1, "clipper_ring_1");
    step.m_iValue = 3;
    step.m_dStepTime = 0.0;
    return false;
  }
  if (place(1) != 0) return step.m_dStepTime > kAnswerWait ? close("the second ring does not take the first place") : false;
  doll->Refresh();
  const auto shown = [&](int32_t slot) {
    const int32_t index = doll->m_aSlots[slot].m_iIndex;
    auto* item = index >= 0 ? dynamic_cast<const hxItem_c*>(character->m_aInventory[index].m_pItem) : nullptr;
    return item && item->m_pClass ? item->m_pClass->m_szName.Get() : "nothing";
  };
  char line[128];
  std::snprintf(line, sizeof(line), "the rings swap: the doll shows the %s on the first ring and the %s on the second",
                shown(7), shown(8));
  return close(line);
}
