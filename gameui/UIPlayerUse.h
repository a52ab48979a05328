// UIPlayerUse.h -- the binding of a window (or a dragged object, or a short-lived helper) to one
// party character by its network id, the windows that follow the party's active character, and
// what a binding reads and asks of its character: names, items, money digits, and the use, pick
// and drop requests to the server.
//
// A binding holds the id, the character and its inventory. SetPlayer binds only ids of the
// client's character table; a character marked removed binds nothing, and one removed after it
// was bound reads as none at each use. OnPlayerChanged runs only when the bound id changes. Main
// thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "gameui/UIFrame.h"

class NPC_c;
class hxItem_c;
class FrameMultiPicture_c;
struct CharacterInventoryEntry_t;

namespace mq {

constexpr uint32_t kNoPlayer = 0xFFFFFFFFu;

class UIPlayerUseImpl_c {
 public:
  virtual ~UIPlayerUseImpl_c() = default;
  // After SetPlayer changed the bound id.
  virtual void OnPlayerChanged(NPC_c* previous, uint32_t previousId) {}

  // Binds the character of the id (kNoPlayer: none); OnPlayerChanged when the id changed.
  void SetPlayer(uint32_t id);
  // The binding cleared without telling anyone (a hidden window).
  void ClearPlayer();
  // The bound character, or null (also once it has been removed from its world).
  NPC_c* GetPlayer() const;
  // Its inventory's 200 entries, or null.
  CharacterInventoryEntry_t* GetInventory() const;
  uint32_t GetPlayerId() const { return m_uPlayerId; }

  // The character's name (its custom name, else its own); empty without one.
  String256_c GetPlayerName() const;
  String_T<32> GetPlayerShortName() const;
  // The inventory's item of the object id, or null (also for -1).
  hxItem_c* GetPlayerItem(int32_t itemId) const;
  // NET_MSG_USE_ITEM for the bound character.
  void SendUseItem(int32_t itemId) const;
  // Equips the inventory's item at the slot (-1 takes it off): 200 when the inventory lacks the
  // item (nothing sent), else 1 when the request went and 0 when it was refused.
  int32_t EquipInventoryItem(int32_t itemId, int32_t slot, bool flag) const;
  // NET_MSG_PICKDROP_ITEM: pick, false, the bound character, item, value, -1, false.
  void SendPickDropItem(bool pick, int32_t itemId, int32_t value) const;

 protected:
  uint32_t m_uPlayerId = kNoPlayer;
  NPC_c* m_pPlayer = nullptr;
  CharacterInventoryEntry_t* m_pInventory = nullptr;
};

// A short-lived binding that acts on a character's inventory.
class InventoryHelper_c : public UIPlayerUseImpl_c {
 public:
  explicit InventoryHelper_c(uint32_t id) { SetPlayer(id); }
};

// Moves an item from one character to another: a drop for the giver, then a pick for the
// receiver, each of value 1.
void SendGiveItem(uint32_t giver, uint32_t receiver, int32_t itemId);

// The network id of the party's active character, or kNoPlayer.
uint32_t ActivePlayerId();

// A window bound to one character that, when it follows the active character, rebinds itself
// whenever it updates, shows or hides; a hidden window holds no binding.
template <class Base>
class UIPlayerUse_t : public Base, public UIPlayerUseImpl_c {
 public:
  using Base::Base;
  void Update(double dt) override {
    BindToActivePlayer();
    Base::Update(dt);
  }
  void OnShow() override {
    BindToActivePlayer();
    Base::OnShow();
  }
  void OnHide() override {
    BindToActivePlayer();
    ClearPlayer();
    Base::OnHide();
  }
  void BindToActivePlayer() {
    if (m_bFollowsActive) SetPlayer(ActivePlayerId());
  }

  bool m_bFollowsActive = false;
};

// Money shown by up to 6 digit pictures, the least significant first.
struct MoneyDigits_t {
  FrameMultiPicture_c* m_apDigits[6] = {};
  int32_t m_iValue = 0;
};
// Finds "mp_digit_0".."mp_digit_5" of the frame, stopping at the first missing one.
void InitMoneyDigits(MoneyDigits_t& digits, Frame_c* frame);
// Shows the value (a negative one as 0s) on the digits found, the least significant first.
void SetMoneyDigits(int32_t value, MoneyDigits_t& digits);

}  // namespace mq
