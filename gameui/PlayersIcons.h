// PlayersIcons.h -- the party's portraits on the play screen: one per party character in row
// order, each holding a reference on its character, drawn by the objects of the HUD's layout
// numbered by its place (n = place + 1): the picture "player_pic<n>", the box "player_frame<n>",
// the bars "health_pic<n>" and "magic_pic<n>" and the anomaly markers "mesh1_pl<n>_anom1" .. 5
// (each required once the picture exists), the selection and active frames "player_rama<n>" and
// "player_rama_hl<n>", the damage trail "health_pic_light<n>", the level-up icon
// "icon_levelup<n>", the alert light "player_state_indicator<n>", the level "text_level<n>", the
// drag picture "player_drag<n>", the spell icon "icon_spell<n>" with its cooldown
// "player_cast_delay<n>", mana mark "player_mana_indicator<n>" and highlight
// "pic_player_delay_hl<n>", the spell frame "icon_spell_frame<n>", the brains box
// "checkbox_playerbrains<n>" and the decorations "pic_bubka_<place>_1" and "_2" (optional), with the stand "pic_podstavka" under the last of one to five portraits.
//
// The row lives in the play screen; while the play screen exists the party shows and hides its
// members in it. A portrait beyond the layout's pictures, or any while no frame is attached, keeps
// its place in the row without objects. Main thread only.
#pragma once
#include <cstdint>

#include "core/PointerArray.h"
#include "gameui/SpellSlotWidget.h"

class Frame_c;
class FrameCheckBox_c;
class FrameFilledRect_c;
class FrameMesh_c;
class FrameMultiPicture_c;
class FramePicture_c;
class FrameText_c;
class NPC_c;
struct FrameTooltip_t;

constexpr int32_t kPortraitAnomalies = 5;  // poison, bleeding, freeze, stun, drain

struct UIPlayerIcon_t {
  NPC_c* m_pCharacter = nullptr;
  int32_t m_iIndex = 0;
  FrameMultiPicture_c* m_pPicture = nullptr;
  FrameMultiPicture_c* m_pDragPicture = nullptr;  // a press on it drags the portrait
  FramePicture_c* m_pFrame = nullptr;
  FramePicture_c* m_pSelection = nullptr;
  FramePicture_c* m_pActive = nullptr;
  FramePicture_c* m_pHealth = nullptr;
  FramePicture_c* m_pMana = nullptr;
  FramePicture_c* m_pTrail = nullptr;
  FramePicture_c* m_pLevelUp = nullptr;
  FrameFilledRect_c* m_pAlert = nullptr;
  FrameText_c* m_pLevel = nullptr;
  FramePicture_c* m_pSpellFrame = nullptr;
  SpellSlotWidget_t m_Spell;  // the current belt slot's spell or item, with its cooldown
  FrameCheckBox_c* m_pBrains = nullptr;
  FramePicture_c* m_apDecorations[2] = {};
  FrameMesh_c* m_apAnomalies[kPortraitAnomalies] = {};
  int32_t m_aiAnomalies[kPortraitAnomalies] = {};
  float m_fTrailValue = -1.0f;
  float m_fTrailTime = 0.0f;
  double m_dHold = 0.0;  // seconds the left button has been held
  bool m_bDragged = false;
};

class UIPlayersIcons_c {
 public:
  UIPlayersIcons_c() = default;
  ~UIPlayersIcons_c() { Clear(); }
  UIPlayersIcons_c(const UIPlayersIcons_c&) = delete;
  UIPlayersIcons_c& operator=(const UIPlayersIcons_c&) = delete;

  // The frame whose objects the portraits show in (null: none); the row is laid out again.
  void Attach(Frame_c* frame);
  // A new portrait at the end of the row, taking a reference, shown unless the row is hidden; a
  // character shown already keeps its place.
  void AddPlayer(NPC_c* character);
  // The character's portrait hides, its reference goes and the row is laid out again; a warning
  // when the row shows no portrait of it.
  void RemovePlayer(NPC_c* character);
  // The character's portrait and the portrait at the place (from 0) change places; nothing when
  // they are the same or either is missing.
  void MoveIcon(NPC_c* character, int32_t place);
  // The dragged character's portrait moves right after the target's, or to the head without a
  // target (or when the target shows no portrait).
  void MovePortrait(NPC_c* dragged, NPC_c* target);
  // The character's portrait marked as dragged (or no longer); whether any portrait is.
  void SetDragged(NPC_c* character, bool dragged);
  bool AnyDragged() const;
  // Every portrait's reference goes and the row is empty.
  void Clear();
  // The HUD switched off (or on): every portrait hides (or shows) and the row is laid out again.
  void SetHidden(bool hidden);
  // The picture and the drag picture show the character's texture set "icon_<name><state>" (1
  // selected, 2 not, 3 dead); a warning when the row shows no portrait of it.
  void SetIconState(NPC_c* character, int32_t state);
  // The selection frame shown or hidden, and the picture's state with it (3 while dead); a warning
  // when the row shows no portrait of it.
  void SelectPlayer(NPC_c* character, bool selected);
  // The portrait's spell icon shows the character's current belt slot again (nothing without a
  // portrait of it).
  void RefreshSpellOf(NPC_c* character);
  // A click on a portrait's brains box ("checkbox_playerbrains<n>"): the character's brains follow
  // the box and the scripts hear of it. False for any other name.
  bool ClickBrains(const char* name);
  // An attached effect of the kind (0 poison .. 4 drain, in the counters' order) starts (+1) or
  // ends (-1) on the character: its marker shows while its count is 1 or more; a kind outside
  // 0..4 is warned about and ignored.
  void AddAnomaly(int32_t kind, NPC_c* character, int32_t step = 1);
  // Each portrait's bars, damage trail (a loss stays lit for 0.5 s), level, brains box, alert
  // light (red under 25 % health, blue under 25 % mana, while alive), level-up icon, frames and
  // picture state, and its spell icon's cooldown. Holding the left button on a living portrait's
  // picture for 0.3 s turns the player camera to its character, unless another portrait is
  // dragged; the button's release starts the hold again.
  void Update(double dt);
  // The tooltip of the portrait under the pointer (owner 2, style 0): its name, health, mana,
  // anomalies and the key of its place, or its name and death with the whole seconds left of its
  // death countdown ("player_state_dead" takes them as its "%d"); over its spell icon what the
  // current belt slot holds, over its level or brains box their texts; false over none.
  bool GetTooltip(FrameTooltip_t* record) const;

  int32_t Count() const { return m_Portraits.Count(); }
  // The character at the place, or null.
  NPC_c* At(int32_t place) const;
  // The character's place, or -1.
  int32_t PlaceOf(NPC_c* character) const;
  const UIPlayerIcon_t* IconAt(int32_t place) const {
    return place >= 0 && place < m_Portraits.Count() ? m_Portraits[place] : nullptr;
  }
  bool IsHidden() const { return m_bHidden; }
  FramePicture_c* Background() const { return m_pBackground; }

 private:
  void Bind(UIPlayerIcon_t* icon);
  void ShowIcon(UIPlayerIcon_t* icon, bool visible);
  void RefreshAlerts(UIPlayerIcon_t* icon);
  void RefreshState(UIPlayerIcon_t* icon);
  // The character's portrait, or null after the warning naming the operation.
  UIPlayerIcon_t* IconOrWarning(NPC_c* character, const char* operation) const;
  // The picture and the drag picture show the set "icon_<name><state>".
  static void ShowState(UIPlayerIcon_t* icon, int32_t state);
  void RefreshSpell(UIPlayerIcon_t* icon, double dt);
  bool SpellTooltip(const UIPlayerIcon_t* icon, FrameTooltip_t* record) const;
  void Relayout();
  void LayoutBackground();

  GrowArray_T<UIPlayerIcon_t*, 8> m_Portraits;
  Frame_c* m_pFrame = nullptr;
  FramePicture_c* m_pBackground = nullptr;
  bool m_bHidden = false;
};
