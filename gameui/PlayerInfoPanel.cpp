// PlayerInfoPanel.cpp -- the character panel beside an item bar.
#include "gameui/PlayerInfoPanel.h"

#include <algorithm>
#include <cstdio>

#include "characters/NPC.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "core/ModuleQrnConfig.h"
#include "core/MathUtil.h"
#include "core/Report.h"
#include "gameui/UINames.h"
#include "objects/hxItem.h"
#include "rpg/rpgCharacterInfo.h"
#include "rpg/rpgItemTable.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextWidgets.h"

namespace {
// Gives back a non-null widget of type T or ends in FatalError, so the functions below use the
// fields of PlayerInfoWidgets_t without null checks.
template <class T>
T* Require(Frame_c* frame, const char* name) {
  T* object = dynamic_cast<T*>(frame->FindObject(name, true));
  if (!object) FatalError("%s: [%s] is of another kind", frame->GetName(), name);
  return object;
}
}  // namespace

// Entries that are no hxItem_c, or that have no class record, add nothing. A count below 1 is
// weighed as one piece.
float InventoryWeight(const NPC_c* character) {
  float weight = 0.0f;
  if (!character) return weight;
  for (const CharacterInventoryEntry_t& entry : character->m_aInventory) {
    const auto* item = dynamic_cast<const hxItem_c*>(entry.m_pItem);
    if (item && item->m_pClass) weight += item->m_pClass->m_fWeight * static_cast<float>(std::max(item->m_iCount, 1));
  }
  return weight;
}

void PlayerInfoInit(PlayerInfoWidgets_t& widgets, Frame_c* frame) {
  mq::InitMoneyDigits(widgets.m_Money, frame);
  widgets.m_pName = Require<FrameText_c>(frame, "player_name");
  widgets.m_pNameHighlight = Require<FrameText_c>(frame, "player_name_hl");
  widgets.m_pWeight = Require<FrameMultiPicture_c>(frame, "multipicture_weight");
  widgets.m_pFace = Require<FrameMultiPicture_c>(frame, "mp_player_face");
  widgets.m_pLevel = Require<FrameText_c>(frame, "level_value");
}

void PlayerInfoUpdateMoney(PlayerInfoWidgets_t& widgets) {
  // m_Money keeps the value last put on the digits, so they are set again only when the amount
  // differs.
  const int32_t money = PartyMainHeroCall();
  if (money != widgets.m_Money.m_iValue) mq::SetMoneyDigits(money, widgets.m_Money);
}

// The share of the capacity becomes a whole percentage, then a step of four percent: 30 of 80
// gives 37, and 37 / 4 is picture 9. Overweight is clamped to 1, which gives 100 / 4 = 25, the
// last picture.
int32_t WeightGaugePicture(float weight, float capacity) {
  const float ratio = capacity > 0.0f ? std::clamp(weight / capacity, 0.0f, 1.0f) : 0.0f;
  return static_cast<int32_t>(ratio * 100.0f) / 4;
}

void PlayerInfoUpdateWeight(PlayerInfoWidgets_t& widgets, NPC_c* character) {
  // Without a character or its role-playing data the capacity stays 0, which WeightGaugePicture
  // turns into picture 0 instead of dividing by it.
  const auto* rules = character ? dynamic_cast<const rpgCharacterInfo_c*>(character->m_pRpgData) : nullptr;
  const float capacity = rules ? rules->m_afCharacteristics[RPG_CARRING_CAPACITY] : 0.0f;
  widgets.m_pWeight->SetTexcoordsIndex(WeightGaugePicture(character ? InventoryWeight(character) : 0.0f, capacity));
}

void PlayerInfoUpdate(PlayerInfoWidgets_t& widgets, NPC_c* character) {
  // For null or a character that is no Player_c the widgets keep what they showed before.
  if (!dynamic_cast<Player_c*>(character)) return;
  PlayerInfoUpdateMoney(widgets);
  PlayerInfoUpdateWeight(widgets, character);
  const auto* rules = dynamic_cast<const rpgCharacterInfo_c*>(character->m_pRpgData);
  char text[16];
  std::snprintf(text, sizeof(text), "%d", rules ? RoundToInt(rules->GetLevel()) : 0);
  widgets.m_pLevel->SetText(text);
}

// Sets only what depends on who is bound. Money, weight and level come from PlayerInfoUpdate.
void PlayerInfoBind(PlayerInfoWidgets_t& widgets, const mq::UIPlayerUseImpl_c& binding) {
  const String256_c name = binding.GetPlayerName();
  widgets.m_pName->SetText(name.Get());
  widgets.m_pNameHighlight->SetText(name.Get());
  widgets.m_pFace->SetTexcoordsIndex(
      PortraitIndexOfTechName(binding.GetPlayerShortName().Get(), g_EngineSettings.m_szClCharacter));
}
