// Player.h -- the party member: a walking character the player commands through its orders and
// the state machine that carries them out, with its equipment parts, quick slots, notice flags
// and automatic pauses, and its leaving play and coming back (Dig, DigOut).
//
// Main thread only.
#pragma once
#include <cstdint>

#include "characters/CharacterLinks.h"
#include "characters/NPCWalker.h"

class PlayerCerebellum_i;
class SceneFx_c;
class SceneObject_c;

// The equipment parts of the body mesh, counted from the left-hand part ("lhand" is part 0).
constexpr int32_t kCharacterParts = 20;
// Item meshes that wait for their item to reach the client.
constexpr int32_t kPlayerPendingAttach = 32;
// The orders a list can hold.
constexpr int32_t kPlayerOrderList = 20;
// Seconds a dead party member counts down.
constexpr float kPlayerDeathCountdown = 40.0f;

// The reasons of the automatic pauses a party member raises.
enum PlayerAutoPause_t : int32_t {
  PLAYER_PAUSE_HOSTILE_SEEN = 1,
  PLAYER_PAUSE_TARGET_KILLED = 2,
  PLAYER_PAUSE_LOW_HEALTH = 3,
  PLAYER_PAUSE_MARKED_DAMAGE = 4,
  PLAYER_PAUSE_LOW_MANA = 5,
  PLAYER_PAUSE_MEMBER_DIED = 6,
  PLAYER_PAUSE_MEMBER_DAMAGED = 7,
  PLAYER_PAUSE_OUT_OF_AMMO = 8,
};

// One order: the clicked character, the clicked world object (each a reference held) and the
// clicked ground point (all zero for none).
struct PlayerOrder_t {
  SceneObject_c* m_pCharacter = nullptr;
  SceneObject_c* m_pObject = nullptr;
  D3DXVECTOR4 m_vPosition{0.0f, 0.0f, 0.0f, 0.0f};

  // Drops both references and zeroes the point.
  void Clear();
  bool HasPosition() const { return m_vPosition.x != 0.0f || m_vPosition.y != 0.0f || m_vPosition.z != 0.0f; }
};

// How the order list runs.
enum PlayerOrderListMode_t : int32_t {
  PLAYER_ORDERS_NONE = 0,
  PLAYER_ORDERS_COLLECTING = 1,
  PLAYER_ORDERS_RUNNING = 2,
};

class Player_c : public NPC_Walker_c {
 public:
  // Makes its state machine through g_CharacterLinks (none while the entry is not installed).
  Player_c(uint32_t networkId, const char* name, MeshInstance_c* instance = nullptr);
  // Deletes the state machine and drops the orders' references and its marks.
  ~Player_c() override;

  // The frame: the walker's; then, for a living party member simulated here, the state machine
  // (unless the running brain's current behaviour is another than "UserCommand"), the senses and
  // the pause for a hostile character seen the first time; the item meshes still waiting, the
  // death countdown, and the script events "player_frustum" and "player_select" while the
  // profile's script events are on.
  void Update(double dt) override;
  // The walker's step; then the fall test of the party: falling while, not held and sinking faster
  // than 1.0 a second, the body sphere would still drop more than 1.0 over the next 1.01.
  // Never snaps to the land (false).
  bool FallStep(double dt) override;
  // The walker's damage; then, for a party member, the pauses of marked damage (4), of low health
  // (3, once until the health rises over the threshold again) or of a damaged member (7).
  void TakeDamage(const CharacterDamage_t& damage, NPC_c* attacker) override;
  // The countdown starts, the walker dies, and a dead party member hands its selection and
  // activity to the next member, drops its orders and pauses the game (6).
  void Die(NPC_c* killer) override;
  // A raised party member's portrait shows it raised; the active one takes its pose anew.
  void Resurrect(NPC_c* resurrector) override;
  // Loaded dead: the walker's; a party member's portrait shows it dead and it is deselected.
  void OnAfterLoad() override;
  // The active member's move ended: while a member has the focus, the player camera is made sure
  // of, reset onto it and aimed; then the running behaviour hears of it.
  void OnMoveFinished() override;
  // A character leaves: the single order that targets it lets it go; then the brains forget it.
  void OnCharacterRemoved(NPC_c* character) override;
  // The order on the object (a lever, a container, an item): the orders cleared, the single order
  // on it (a reference taken) and the state machine deciding.
  void OrderObject(SceneObject_c* object);
  // After a map was entered: the member faces the ground at the world's centre, the player
  // camera is made sure of, reset onto the focused member and aimed, and its selection mark is
  // renewed.
  void FaceWorldCentre();
  // A party member's kill pauses the game (2).
  void OnKilledCharacter(NPC_c* victim) override;
  // The orders and the seen enemies are dropped, the machine decides anew, the other members
  // forget this one as a target; then the walker's.
  void ClearActivity() override;
  // The server's count of the spell book's points of a kind (0 skill, 2 spell, 12 perk) is to
  // replace the held one: more perk points are new items and perks to see; more spell points are
  // new spells to see, unless the spell book is open (bookOpen).
  void NoteSpellBookPoints(int32_t kind, int32_t value, int32_t held, bool bookOpen);
  // The notices of a new level (items, level, stat points while no perk point is left unspent),
  // then the level's effect.
  void OnLevelUp() override;
  // The machine's hooks.
  void OnAttackHit() override;
  // The machine's hook; the cast effects go.
  void OnActionAnimationOver() override;
  // The cast effects go.
  void OnCastAnimationOver() override;
  // The cast's effects replace the last ones: each list's names (five at most) spawned, the first
  // where the member stands, the others riding it, each kept; the attachments faded when the
  // spell asks; the walker's trail as for any cast; the member's voice.
  void StartCastEffects(int32_t page, int32_t index) override;
  // The cast effects leave the world and their references go.
  void ReleaseCastFx();
  // The selected spell's ammunition ran out: the pause (8), once until ammunition is equipped.
  void OnOutOfAmmo();
  // Whether the selected spell needs ammunition the equipped weapon cannot fire now.
  bool SelectedSpellLacksAmmo() const;
  // An item leaves the inventory (dropped, handed over, used up or destroyed): every quick slot
  // that holds it gets the weapon attack back first.
  bool DropFromInventory(SceneObject_c* item, bool tell) override;
  void RemoveFromInventory(SceneObject_c* item, int32_t index) override;
  // The walker's; ammunition put on becomes the preferred ammunition. Ammunition put on or taken
  // off gives the out-of-ammunition pause again once the selected spell lacks ammunition anew.
  void Equip(int32_t index, int32_t slot) override;
  void Unequip(int32_t index) override;
  // A cast of its own the server made: the walker's, then the interface hears of it (the spell
  // combination shown, the current quick slot used again, the low-mana pause).
  using NPC_Walker_c::StartCast;
  void StartCast(hxCast_c* cast, NPC_c* victim, const D3DXVECTOR4& position) override;
  // A cast of the cost was made: the low-mana pause (5), once until the mana rises over the
  // threshold again. A cost of 0 or a character without mana never pauses.
  void OnManaSpent(float cost);

  // The part offset (from "lhand") and variant shown, as the equipment asks: a variant not below
  // the part's count (or negative) is ignored; with "cl_hide_helmet" the "head" part shows
  // variant 0. An item id other than -1 waits in m_aaiPendingVariations until its mesh can be
  // attached. False for an offset outside the parts.
  bool SetEquipPartVariant(int32_t part, int32_t variant, int32_t item);
  // The item of the network id wears the part's variant: true once the client holds the item.
  bool AttachItemMesh(int32_t part, int32_t variant, int32_t item);

  // Every part shows again the variant its equipment asked for, the "cl_hide_helmet" rule taken
  // anew (the switch was changed).
  void RefreshEquipmentParts();
  // The server's variation of a part: SetEquipPartVariant.
  bool SetPartVariation(int32_t slot, int32_t variant, int32_t extra) {
    return SetEquipPartVariant(slot, variant, extra);
  }
  // A new slot is stored (true: its spell is to be applied again); an equal one changes nothing.
  bool SetCurrentSpellSlot(int32_t slot);
  // Takes the member out of play while a living member that is not dug in is selected: its
  // party flags go to another member, it leaves the world and the server is told
  // (NET_MSG_CHARACTER_DIG).
  void Dig();
  // Brings a dug-in member back at the position (2.0 above the ground at the world's centre for
  // a zero position), the party shows it and the server is told (NET_MSG_CHARACTER_DIGUP).
  void DigOut(const D3DXVECTOR4& position);

  // The order the state machine reads: the list's current entry while the list runs and holds
  // entries, else the single order.
  PlayerOrder_t& CurrentOrder();
  // Every list entry's references dropped; index, count and mode back to 0.
  void ClearOrderList();
  // The single order dropped; with run the machine decides anew.
  void ClearSingleOrder(bool run);
  // The list and the single order cleared.
  void ClearOrders();
  // The state machine decides anew (nothing without one).
  void RunCerebellum();

  PlayerCerebellum_i* m_pCerebellum = nullptr;  // owned
  PlayerOrder_t m_Order;
  PlayerOrder_t m_aOrderList[kPlayerOrderList];
  int32_t m_iOrderIndex = 0;
  int32_t m_iOrderCount = 0;
  int32_t m_iOrderListMode = PLAYER_ORDERS_NONE;
  // The marks it shows (PartyEffects.h), each with one reference.
  SceneFx_c* m_pSelectFx = nullptr;
  SceneFx_c* m_pTargetFx = nullptr;
  SceneFx_c* m_aapCastFx[kCastEffectLists][kCastEffectsPerList] = {};

  int32_t m_iCurrentSpellSlot = -1;
  uint8_t m_bBusy = 0;  // busy with another click
  uint8_t m_bApprovedClick = 0;
  int32_t m_iApprovedTarget = -1;  // the approved click's target, by network id
  int32_t m_aiPartVariantCounts[kCharacterParts] = {};
  int32_t m_aiPartVariants[kCharacterParts] = {};
  // The variant the equipment asked of each part (-1 none), before the helmet is hidden: a
  // refresh shows the helmet again once the switch is off.
  int32_t m_aiPartVariantsAsked[kCharacterParts] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                                    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  // {part offset, variant, item id} of an item mesh waiting for its item, at the part's offset;
  // all -1 when nothing waits.
  int32_t m_aaiPendingVariations[kPlayerPendingAttach][3];
  int32_t m_iUiBookPage = -1;       // the spell book window's page, kept in the client state
  int32_t m_iPreferredAmmoId = -1;  // the last equipped item of the preferred ammunition type
  // The play screen's notices.
  uint8_t m_bNewSpells = 0;
  uint8_t m_bNewItems = 0;
  uint8_t m_bNewStatPoints = 0;
  uint8_t m_bLevelUpNotice = 0;
  uint8_t m_bNewPerks = 0;
  // The automatic pauses already given.
  uint8_t m_bPauseLowManaDone = 0;
  uint8_t m_bPauseLowHealthDone = 0;
  uint8_t m_bPauseNoAmmoDone = 0;
  float m_fDeathCountdown = 0.0f;
  // The last in-view and selected states the script events told; -1 before the first.
  int32_t m_iLastFrustum = -1;
  int32_t m_iLastSelected = -1;
};

// Pauses the game automatically for the reason, naming the character (nothing while the link is
// not installed).
void PlayerAutoPause(int32_t reason, NPC_c* character);
// Every other party member whose single order targets the character drops that order.
void ForgetTargetCharacter(NPC_c* character);
// The order to pick up the items in range: the character's single order is cleared and its control
// logic runs, then the client script event "pick_items" names the active party member.
void PickItemsEvent(Player_c* character);
// The client script event "brain_control" with the character and its brains-on flag.
void RaiseBrainControlEvent(NPC_c* character);

// Takes a party member out of play: hidden from the party (PartyHideMember), out of the world with
// its dug-in id kept, and the server told (NET_MSG_CHARACTER_DIG). Its dug-in flag is the caller's.
void PartyMemberDigIn(NPC_c* character);
