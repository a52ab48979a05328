// PlayerInfoPanel.h -- the character panel the inventory and the player's trading window add to
// their item bar: the bound character's name (and its highlight), portrait, level, a weight gauge
// of 26 pictures and the main hero's money on up to six digits.
//
// Objects of the layout: "player_name", "player_name_hl", "multipicture_weight",
// "mp_player_face", "level_value" (all required) and "mp_digit_0".."mp_digit_5". Main thread only.
#pragma once
#include <cstdint>

#include "gameui/UIPlayerUse.h"

class FrameText_c;
class FrameMultiPicture_c;

// What the panel shows, for the template's few lines.
struct PlayerInfoWidgets_t {
  FrameText_c* m_pName = nullptr;
  FrameText_c* m_pNameHighlight = nullptr;
  FrameMultiPicture_c* m_pWeight = nullptr;
  FrameMultiPicture_c* m_pFace = nullptr;
  FrameText_c* m_pLevel = nullptr;
  mq::MoneyDigits_t m_Money;
};

// The panel's objects of the frame (the required ones fatal when missing).
void PlayerInfoInit(PlayerInfoWidgets_t& widgets, Frame_c* frame);
// The main hero's money, shown again when it changed.
void PlayerInfoUpdateMoney(PlayerInfoWidgets_t& widgets);
// The weight gauge's picture: the inventory's weight over the carrying capacity, 0..25 (0 for a
// capacity of 0 or less).
void PlayerInfoUpdateWeight(PlayerInfoWidgets_t& widgets, NPC_c* character);
// The weight of the character's inventory: each item's record weight times its count (0 without a
// character).
float InventoryWeight(const NPC_c* character);
// The gauge's picture of a weight and capacity.
int32_t WeightGaugePicture(float weight, float capacity);
// Money, weight and level of a player character.
void PlayerInfoUpdate(PlayerInfoWidgets_t& widgets, NPC_c* character);
// A new character: its notice of items cleared, its name and portrait.
void PlayerInfoBind(PlayerInfoWidgets_t& widgets, const mq::UIPlayerUseImpl_c& binding);

namespace mq {

template <class T>
class UIPlayerInfo_t : public T {
 public:
  explicit UIPlayerInfo_t(const char* layout) : T(layout) { PlayerInfoInit(m_Info, this); }
  virtual void UpdateMoney() { PlayerInfoUpdateMoney(m_Info); }
  virtual void UpdateWeight(NPC_c* character) { PlayerInfoUpdateWeight(m_Info, character); }
  void Update(double dt) override {
    T::Update(dt);
    PlayerInfoUpdate(m_Info, this->GetPlayer());
  }
  void OnPlayerChanged(NPC_c* previous, uint32_t previousId) override {
    T::OnPlayerChanged(previous, previousId);
    PlayerInfoBind(m_Info, *this);
  }

  PlayerInfoWidgets_t m_Info;
};

}  // namespace mq
