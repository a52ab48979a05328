// PlayersIcons.cpp -- the party's portrait row and its objects on the play screen.
#include "gameui/PlayersIcons.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "characters/KeyBindings.h"
#include "characters/NPC.h"
#include "characters/NPC_Rpg.h"
#include "characters/Player.h"
#include "characters/PlayerCamera.h"
#include "core/Report.h"
#include "core/String.h"
#include "gameui/GameControls.h"
#include "gameui/Localize.h"
#include "gameui/LocalizedFormat.h"
#include "gameui/SpellSlotWidget.h"
#include "gameui/TooltipRequest.h"
#include "input/ModuleInput.h"
#include "rpg/rpgCharacterInfo.h"
#include "ui/FrameButtons.h"
#include "ui/Frame.h"
#include "ui/FrameEngine.h"
#include "ui/FrameWidgets.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextWidgets.h"

namespace {
// How long the lost part of the health bar stays lit, in seconds. A new loss starts the time
// again.
constexpr float kTrailSeconds = 0.5f;
constexpr float kAlertPercent = 25.0f;
constexpr int32_t kTooltipOwner = 2;
// With more portraits than this the background picture is hidden.
constexpr int32_t kBackgroundMost = 5;
// Seconds the left button must be held before the camera turns to a portrait's character.
constexpr double kHoldToFocus = 0.3;
constexpr uint32_t kLeftButtonUp = 9;
// The picture states of SetIconState.
constexpr int32_t kIconSelected = 1, kIconNotSelected = 2, kIconDead = 3;
// The anomaly names of the tooltip, in their order there, by counter.
constexpr struct {
  // m_iCounter is the index into m_aiAnomalies. The tooltip's order differs from the counters'
  // order: its second name, drain, reads counter 4.
  const char* m_pszKey;
  int32_t m_iCounter;
} kAnomalyNames[] = {
    {"anomal_state_poison", 0}, {"anomal_state_drain", 4},    {"anomal_state_stun", 3},
    {"anomal_state_bleeding", 1}, {"anomal_state_freeze", 2},
};

// Puts the portrait number into the pattern, so "player_pic%d" with 3 looks for "player_pic3". An
// object of another widget type comes back as null.
template <class T>
T* Find(Frame_c* frame, const char* pattern, int32_t n, bool required) {
  String256_c name;
  name.Format(pattern, n);
  return dynamic_cast<T*>(frame->FindObject(name.Get(), required));
}

template <class T>
T* FindAnomaly(Frame_c* frame, int32_t n, int32_t kind) {
  // Both numbers in the name start at 1 while the kind starts at 0: the first portrait's kind 0 is
  // "mesh1_pl1_anom1".
  String256_c name;
  name.Format("mesh1_pl%d_anom%d", n, kind + 1);
  return dynamic_cast<T*>(frame->FindObject(name.Get(), true));
}

// Accepts null, so objects a layout leaves out need no check at the places that show or hide them.
void SetShown(FrameObject_c* object, bool shown) {
  if (object) object->SetFlag(FRAME_HIDDEN, !shown);
}
bool Hovered(FrameObject_c* object) { return object && object->IsShown() && object->IsActive(); }

// Null for a null character, one that is no NPC_Rpg_c, or one without data. The helpers below
// choose their own fallback for that.
const CharacterRpgData_i* RulesOf(const NPC_c* character) {
  const auto* rpg = dynamic_cast<const NPC_Rpg_c*>(character);
  return rpg ? rpg->m_pRpgData : nullptr;
}
// A character without data has health 0 here and is drawn as dead, while HealthFraction and
// ManaFraction give it full bars.
float Health(const NPC_c* c) { return RulesOf(c) ? RulesOf(c)->GetHealth() : 0.0f; }
// A maximum of 0 gives a full bar and avoids the division.
float Fraction(float value, float most) { return most == 0.0f ? 1.0f : std::clamp(value / most, 0.0f, 1.0f); }
float HealthFraction(const NPC_c* c) {
  const CharacterRpgData_i* rules = RulesOf(c);
  return rules ? Fraction(rules->GetHealth(), rules->GetMaxHealth()) : 1.0f;
}
float ManaFraction(const NPC_c* c) {
  const CharacterRpgData_i* rules = RulesOf(c);
  return rules ? Fraction(rules->GetMana(), rules->GetMaxMana()) : 1.0f;
}
// In play, in the local party, with the flag bit (2 selected, 4 active).
bool HasPartyFlag(const NPC_c* c, uint8_t bit) { return !c->m_bDugIn && (c->m_uPartyFlags & bit) != 0; }

// The entry of the character's current belt slot; an empty one without a current slot.
QuickSlot_t CurrentEntry(NPC_c* character) {
  // The empty entry has page and index -1 and the kind QUICK_SLOT_WEAPON_OTHER. SpellTooltip tells
  // it from a real weapon entry by the page.
  auto* player = dynamic_cast<Player_c*>(character);
  if (!player || player->m_iCurrentSpellSlot < 0 || player->m_iCurrentSpellSlot >= kQuickSlots) return QuickSlot_t{};
  return QuickSlotGet(player, player->m_iCurrentSpellSlot);
}

// The portrait number after a prefix of the name ("checkbox_playerbrains3": 3), or 0.
int32_t NumberAfterPrefix(const char* name, const char* prefix) {
  const size_t length = std::strlen(prefix);
  // 0 means "not such a name", which works because portrait numbers start at 1. A name that ends
  // right after the prefix gives 0 as well.
  if (!name || std::strncmp(name, prefix, length) != 0 || !name[length]) return 0;
  int32_t n = 0;
  for (const char* c = name + length; *c; ++c) {
    // Stops on any character but a digit. The test against 100 comes before the next digit is
    // added, so the result is at most 1009 and cannot overflow.
    if (*c < '0' || *c > '9' || n > 100) return 0;
    n = n * 10 + (*c - '0');
  }
  return n;
}

// A portrait's character leaves the row: the controls forget it as the target of their next order.
void ForgetPortraitCharacter(const NPC_c* character) {
  // Only the pointer is compared and cleared. It must happen before the portrait's reference to
  // the character is released, or the controls could keep a pointer to a deleted character.
  if (g_Controls.m_pPendingOrderCharacter == character) g_Controls.m_pPendingOrderCharacter = nullptr;
}
}  // namespace

void UIPlayersIcons_c::Attach(Frame_c* frame) {
  m_pFrame = frame;
  m_pBackground = frame ? dynamic_cast<FramePicture_c*>(frame->FindObject("pic_podstavka", false)) : nullptr;
  // Relayout first hides the objects the portraits still point to and then looks up new ones. The
  // objects of a frame attached earlier must therefore still exist when another frame, or null, is
  // attached.
  Relayout();
}

void UIPlayersIcons_c::AddPlayer(NPC_c* character) {
  // A character already in the row is not added twice, so each portrait holds exactly one
  // reference to a different character.
  if (!character || PlaceOf(character) >= 0) return;
  // This reference belongs to the portrait. RemovePlayer and Clear give it back.
  character->AddRef();
  auto* icon = new UIPlayerIcon_t;
  icon->m_pCharacter = character;
  // Set before Bind, which builds the names of the layout objects from it.
  icon->m_iIndex = m_Portraits.Count();
  m_Portraits.Push(icon);
  Bind(icon);
  ShowIcon(icon, !m_bHidden);
  LayoutBackground();
}

void UIPlayersIcons_c::RemovePlayer(NPC_c* character) {
  if (!character) return;
  const int32_t place = PlaceOf(character);
  if (place < 0) {
    Warning("[%s] There is no such icon for player [%s]", "UIPlayersIcons_c::RemovePlayer",
            character->MarksName());
    return;
  }
  UIPlayerIcon_t* icon = m_Portraits[place];
  // Hidden while it is still bound. Once it is out of the row Relayout no longer reaches it, and
  // the objects of the last place would stay on screen.
  ShowIcon(icon, false);
  ForgetPortraitCharacter(character);
  // Unlinked before the character and the portrait go.
  m_Portraits.RemoveAt(place);
  character->Release();
  delete icon;
  // The portraits behind the removed one move up a place and need the layout objects of their new
  // places.
  Relayout();
}

// Exchanges the two portraits and leaves the others where they are, unlike MovePortrait, which
// shifts the ones between. A place outside the row is ignored.
void UIPlayersIcons_c::MoveIcon(NPC_c* character, int32_t place) {
  const int32_t from = PlaceOf(character);
  if (from < 0 || place < 0 || place >= m_Portraits.Count() || place == from) return;
  std::swap(m_Portraits[from], m_Portraits[place]);
  Relayout();
}

void UIPlayersIcons_c::MovePortrait(NPC_c* dragged, NPC_c* target) {
  const int32_t from = PlaceOf(dragged);
  if (from < 0 || dragged == target) return;
  // Taken out, then put back right after the target (or at the head), the rest moving up.
  UIPlayerIcon_t* icon = m_Portraits[from];
  // Taken out before the target's place is read, so that place already allows for the gap. With A
  // B C D and A dropped on C, the row is B C D, C is at 1 and A goes to 2: B C A D.
  m_Portraits.RemoveAt(from);
  // A target that is not in the row gives -1 + 1 = 0, so the portrait goes to the head just as
  // with a null target.
  const int32_t at = target ? PlaceOf(target) + 1 : 0;
  m_Portraits.Push(icon);
  for (int32_t i = m_Portraits.Count() - 1; i > at; --i) m_Portraits[i] = m_Portraits[i - 1];
  m_Portraits[at] = icon;
  Relayout();
}

void UIPlayersIcons_c::SetDragged(NPC_c* character, bool dragged) {
  if (const int32_t place = PlaceOf(character); place >= 0) m_Portraits[place]->m_bDragged = dragged;
}

bool UIPlayersIcons_c::AnyDragged() const {
  for (const UIPlayerIcon_t* icon : m_Portraits)
    if (icon->m_bDragged) return true;
  return false;
}

// Does for every portrait what RemovePlayer does for one, without a new layout in between.
// LayoutBackground then finds no portraits and hides the background.
void UIPlayersIcons_c::Clear() {
  for (UIPlayerIcon_t* icon : m_Portraits) {
    ShowIcon(icon, false);
    ForgetPortraitCharacter(icon->m_pCharacter);
    icon->m_pCharacter->Release();
    delete icon;
  }
  m_Portraits.Free();
  LayoutBackground();
}

void UIPlayersIcons_c::SetHidden(bool hidden) {
  m_bHidden = hidden;
  // A full new layout: each portrait is bound again and shown or hidden by the new m_bHidden.
  Relayout();
}

// The counters let several effects of one kind overlap: two steps of +1 and one of -1 leave 1, and
// the marker stays. A character without a portrait is ignored without a warning.
void UIPlayersIcons_c::AddAnomaly(int32_t kind, NPC_c* character, int32_t step) {
  if (kind < 0 || kind >= kPortraitAnomalies) {
    Warning("[%s] Unknown anomaly kind %d", "UIPlayersIcons_c::AddAnomaly", kind);
    return;
  }
  const int32_t place = PlaceOf(character);
  if (place < 0) return;
  UIPlayerIcon_t* icon = m_Portraits[place];
  // Held at 0, so one removal too many does not swallow the next effect.
  icon->m_aiAnomalies[kind] = std::max(0, icon->m_aiAnomalies[kind] + step);
  // While the portrait is hidden only the counter changes; ShowIcon shows the marker from it
  // later.
  SetShown(icon->m_apAnomalies[kind], !m_bHidden && icon->m_pPicture && !icon->m_pPicture->HasFlag(FRAME_HIDDEN) &&
                                          icon->m_aiAnomalies[kind] >= 1);
}

// The pointer comes without a reference of its own. A caller that keeps it beyond the portrait's
// life must add one.
NPC_c* UIPlayersIcons_c::At(int32_t place) const {
  return place >= 0 && place < m_Portraits.Count() ? m_Portraits[place]->m_pCharacter : nullptr;
}

int32_t UIPlayersIcons_c::PlaceOf(NPC_c* character) const {
  for (int32_t i = 0; i < m_Portraits.Count(); ++i)
    if (m_Portraits[i]->m_pCharacter == character) return i;
  return -1;
}

void UIPlayersIcons_c::Bind(UIPlayerIcon_t* icon) {
  // The objects of its place, found again: the counters and the trail stay the portrait's.
  icon->m_pPicture = icon->m_pDragPicture = nullptr;
  // Everything is cleared first. Binding can stop early or leave optional objects out, and no
  // pointer to the objects of an earlier place may remain.
  icon->m_pFrame = icon->m_pSelection = icon->m_pActive = icon->m_pHealth = icon->m_pMana = nullptr;
  icon->m_pTrail = icon->m_pLevelUp = nullptr;
  icon->m_pAlert = nullptr;
  icon->m_pLevel = nullptr;
  icon->m_pSpellFrame = nullptr;
  icon->m_Spell = SpellSlotWidget_t{};
  icon->m_pBrains = nullptr;
  icon->m_apDecorations[0] = icon->m_apDecorations[1] = nullptr;
  for (FrameMesh_c*& marker : icon->m_apAnomalies) marker = nullptr;
  // Names in the layout count from 1, the places from 0.
  const int32_t n = icon->m_iIndex + 1;
  // A place beyond the layout's pictures has no objects.
  if (!m_pFrame || !(icon->m_pPicture = Find<FrameMultiPicture_c>(m_pFrame, "player_pic%d", n, false))) return;
  // The frame, health and mana pictures are asked for as required. Update sets the ranges of the
  // health and mana bars without a null check, so both have to exist wherever the portrait picture
  // does.
  icon->m_pFrame = Find<FramePicture_c>(m_pFrame, "player_frame%d", n, true);
  icon->m_pHealth = Find<FramePicture_c>(m_pFrame, "health_pic%d", n, true);
  icon->m_pMana = Find<FramePicture_c>(m_pFrame, "magic_pic%d", n, true);
  icon->m_pDragPicture = Find<FrameMultiPicture_c>(m_pFrame, "player_drag%d", n, false);
  icon->m_pSelection = Find<FramePicture_c>(m_pFrame, "player_rama%d", n, false);
  icon->m_pActive = Find<FramePicture_c>(m_pFrame, "player_rama_hl%d", n, false);
  icon->m_pTrail = Find<FramePicture_c>(m_pFrame, "health_pic_light%d", n, false);
  icon->m_pLevelUp = Find<FramePicture_c>(m_pFrame, "icon_levelup%d", n, false);
  icon->m_pAlert = Find<FrameFilledRect_c>(m_pFrame, "player_state_indicator%d", n, false);
  icon->m_pLevel = Find<FrameText_c>(m_pFrame, "text_level%d", n, false);
  icon->m_pSpellFrame = Find<FramePicture_c>(m_pFrame, "icon_spell_frame%d", n, false);
  SpellSlotWidgetInit(&icon->m_Spell, Find<FrameMultiPicture_c>(m_pFrame, "icon_spell%d", n, false),
                      Find<FrameMesh_c>(m_pFrame, "player_cast_delay%d", n, false),
                      Find<FramePicture_c>(m_pFrame, "pic_player_delay_hl%d", n, false),
                      Find<FramePicture_c>(m_pFrame, "player_mana_indicator%d", n, false));
  icon->m_pBrains = Find<FrameCheckBox_c>(m_pFrame, "checkbox_playerbrains%d", n, false);
  // The decorations are numbered by the place itself.
  for (int32_t i = 0; i < 2; ++i) {
    String256_c name;
    // Uses the place without the added 1: the first portrait has "pic_bubka_0_1" and
    // "pic_bubka_0_2".
    name.Format("pic_bubka_%d_%d", icon->m_iIndex, i + 1);
    icon->m_apDecorations[i] = dynamic_cast<FramePicture_c*>(m_pFrame->FindObject(name.Get(), false));
  }
  for (int32_t kind = 0; kind < kPortraitAnomalies; ++kind)
    icon->m_apAnomalies[kind] = FindAnomaly<FrameMesh_c>(m_pFrame, n, kind);
  // A time step of 0 fills in the spell icon without moving its timing on.
  RefreshSpell(icon, 0.0);
  RefreshState(icon);
}

// Sets every object of one portrait. The ones that depend on the character's state (selection,
// active frame, alerts, anomaly markers) are shown only when that state calls for it, but are
// always hidden together with the portrait.
void UIPlayersIcons_c::ShowIcon(UIPlayerIcon_t* icon, bool visible) {
  if (!icon->m_pPicture) return;
  for (FrameObject_c* object : {static_cast<FrameObject_c*>(icon->m_pFrame), static_cast<FrameObject_c*>(icon->m_pHealth),
                                static_cast<FrameObject_c*>(icon->m_pPicture), static_cast<FrameObject_c*>(icon->m_pDragPicture),
                                static_cast<FrameObject_c*>(icon->m_pMana),
                                static_cast<FrameObject_c*>(icon->m_pLevel), static_cast<FrameObject_c*>(icon->m_pBrains),
                                static_cast<FrameObject_c*>(icon->m_pSpellFrame),
                                static_cast<FrameObject_c*>(icon->m_apDecorations[0]),
                                static_cast<FrameObject_c*>(icon->m_apDecorations[1])})
    SetShown(object, visible);
  if (icon->m_Spell.m_bValid) SpellSlotWidgetShow(&icon->m_Spell, visible);
  for (int32_t kind = 0; kind < kPortraitAnomalies; ++kind)
    SetShown(icon->m_apAnomalies[kind], visible && icon->m_aiAnomalies[kind] >= 1);
  if (!visible) {
    // Ends a running trail, so that it does not light up again when the portrait returns.
    icon->m_fTrailTime = 0.0f;
    for (FrameObject_c* object : {static_cast<FrameObject_c*>(icon->m_pTrail), static_cast<FrameObject_c*>(icon->m_pSelection),
                                  static_cast<FrameObject_c*>(icon->m_pActive), static_cast<FrameObject_c*>(icon->m_pAlert),
                                  static_cast<FrameObject_c*>(icon->m_pLevelUp)})
      SetShown(object, false);
    return;
  }
  SetShown(icon->m_pSelection, HasPartyFlag(icon->m_pCharacter, 2));
  // Must follow the loop that shows the picture, because RefreshAlerts reads the picture's
  // FRAME_HIDDEN flag to decide whether anything may be seen.
  RefreshAlerts(icon);
  SetShown(icon->m_pActive, HasPartyFlag(icon->m_pCharacter, 4));
}

void UIPlayersIcons_c::RefreshAlerts(UIPlayerIcon_t* icon) {
  const NPC_c* character = icon->m_pCharacter;
  const bool visible = icon->m_pPicture && !icon->m_pPicture->HasFlag(FRAME_HIDDEN);
  const auto* player = dynamic_cast<const Player_c*>(character);
  SetShown(icon->m_pLevelUp, visible && player && player->m_bLevelUpNotice);
  const float health = 100.0f * HealthFraction(character), mana = 100.0f * ManaFraction(character);
  // A dead character gives no alert, though its health is under the limit. Either bar below 25
  // percent is enough.
  const bool alert = Health(character) > 0.0f && (health < kAlertPercent || mana < kAlertPercent);
  if (icon->m_pAlert && alert) {
    // The alpha of the indicator is kept and the colour is built anew: red for low health, blue
    // for low mana. With both low the parts add up to 0x00FF00FF, purple.
    uint32_t colour = icon->m_pAlert->m_uColor & 0xFF000000u;
    if (health < kAlertPercent) colour |= 0x00FF0000u;
    if (mana < kAlertPercent) colour |= 0x000000FFu;
    icon->m_pAlert->SetColor(colour);
  }
  SetShown(icon->m_pAlert, visible && alert);
}

void UIPlayersIcons_c::Relayout() {
  // All portraits are hidden before any is bound again. In a single loop, hiding a later
  // portrait's old objects would also hide what an earlier portrait had just been given and shown.
  for (UIPlayerIcon_t* icon : m_Portraits) ShowIcon(icon, false);
  for (int32_t i = 0; i < m_Portraits.Count(); ++i) {
    m_Portraits[i]->m_iIndex = i;
    Bind(m_Portraits[i]);
    ShowIcon(m_Portraits[i], !m_bHidden);
  }
  LayoutBackground();
}

void UIPlayersIcons_c::LayoutBackground() {
  if (!m_pBackground) return;
  const int32_t count = m_Portraits.Count();
  // The last portrait has no frame object when its place lies beyond the layout; the background is
  // then hidden.
  const FramePicture_c* last = count > 0 ? m_Portraits[count - 1]->m_pFrame : nullptr;
  const bool shown = !m_bHidden && count >= 1 && count <= kBackgroundMost && last;
  // Moves only vertically, to the lower edge of the last portrait's frame, and keeps its own x.
  if (shown) m_pBackground->SetPositionDirect(m_pBackground->m_fX0, last->m_fY0 + last->m_fH);
  SetShown(m_pBackground, shown);
}

// Null for a null character, without a warning; a character that has no portrait is reported under
// the caller's name.
UIPlayerIcon_t* UIPlayersIcons_c::IconOrWarning(NPC_c* character, const char* operation) const {
  const int32_t place = character ? PlaceOf(character) : -1;
  if (place >= 0) return m_Portraits[place];
  if (character) Warning("[%s] There is no such icon for player [%s]", operation, character->MarksName());
  return nullptr;
}

void UIPlayersIcons_c::ShowState(UIPlayerIcon_t* icon, int32_t state) {
  String256_c set;
  // The state number ends the name of the texture set, so a character named "X" uses "icon_X1",
  // "icon_X2" and "icon_X3" for selected, not selected and dead.
  set.Format("icon_%s%d", icon->m_pCharacter->MarksName(), state);
  if (icon->m_pPicture) icon->m_pPicture->SelectTexcoords(set.Get());
  if (icon->m_pDragPicture) icon->m_pDragPicture->SelectTexcoords(set.Get());
}

void UIPlayersIcons_c::SetIconState(NPC_c* character, int32_t state) {
  if (UIPlayerIcon_t* icon = IconOrWarning(character, "UIPlayersIcons_c::SetIconState")) ShowState(icon, state);
}

// The selection frame follows the argument even for a dead character, while the dead picture wins
// over the selected one. Update works both out again from the party flags while the portrait is
// shown, so a selection that is not in those flags does not last.
void UIPlayersIcons_c::SelectPlayer(NPC_c* character, bool selected) {
  UIPlayerIcon_t* icon = IconOrWarning(character, "UIPlayersIcons_c::SelectPlayer");
  if (!icon) return;
  SetShown(icon->m_pSelection, selected);
  ShowState(icon, Health(character) <= 0.0f ? kIconDead : selected ? kIconSelected : kIconNotSelected);
}

void UIPlayersIcons_c::RefreshSpellOf(NPC_c* character) {
  const int32_t place = character ? PlaceOf(character) : -1;
  if (place >= 0) RefreshSpell(m_Portraits[place], 0.0);
}

// Chooses the picture from health first and the selected flag second, so a dead character is never
// drawn as selected.
void UIPlayersIcons_c::RefreshState(UIPlayerIcon_t* icon) {
  if (!icon->m_pPicture) return;
  const NPC_c* character = icon->m_pCharacter;
  ShowState(icon, Health(character) <= 0.0f      ? kIconDead
                  : HasPartyFlag(character, 2) ? kIconSelected
                                               : kIconNotSelected);
}

void UIPlayersIcons_c::RefreshSpell(UIPlayerIcon_t* icon, double dt) {
  if (!icon->m_Spell.m_bValid) return;
  // Null when the character's data is of another kind; the widget is updated with that null all
  // the same.
  const auto* rules = dynamic_cast<const rpgCharacterInfo_c*>(RulesOf(icon->m_pCharacter));
  SpellSlotWidgetUpdate(&icon->m_Spell, dt, rules, CurrentEntry(icon->m_pCharacter));
}

// Returns false for a name that is no such checkbox or has no portrait behind it.
// "checkbox_playerbrains3" leads to m_Portraits[2].
bool UIPlayersIcons_c::ClickBrains(const char* name) {
  const int32_t n = NumberAfterPrefix(name, "checkbox_playerbrains");
  if (n < 1 || n > m_Portraits.Count()) return false;
  UIPlayerIcon_t* icon = m_Portraits[n - 1];
  if (!icon->m_pBrains) return false;
  // The box has changed already, and its state is copied to the character before the event is
  // raised. Update sets the box from this flag every frame, so a click not stored here would be
  // undone.
  icon->m_pCharacter->m_bBrainControl = icon->m_pBrains->IsChecked() ? 1 : 0;
  RaiseBrainControlEvent(icon->m_pCharacter);
  return true;
}

void UIPlayersIcons_c::Update(double dt) {
  // The left button's release starts every hold again.
  const bool released = g_pMouse && g_pMouse->HasButtonEvent(kLeftButtonUp);
  // Bit 0 of the mask is the left button. Without a mouse both flags are false, and hold times
  // neither grow nor reset.
  const bool held = g_pMouse && (g_pMouse->GetButtonMask() & 1u) != 0;
  const bool dragging = AnyDragged();
  for (UIPlayerIcon_t* icon : m_Portraits) {
    if (!icon->m_pPicture) continue;
    NPC_c* character = icon->m_pCharacter;
    // The health bar shows what is left; a loss stays lit beyond it for a while.
    const float health = HealthFraction(character);
    // A negative value means that no health has been seen yet. A rise in health is taken over at
    // once, so only a fall lights the trail.
    if (icon->m_fTrailValue < 0.0f || health > icon->m_fTrailValue) icon->m_fTrailValue = health;
    icon->m_pHealth->SetVisibleRange(0.0f, health);
    if (icon->m_pTrail && icon->m_fTrailValue > health) {
      // A fall from 0.8 to 0.5 lights the range from 0.5 to 1.0. The remembered value then drops
      // to 0.5, so the same loss starts the trail only once.
      icon->m_pTrail->SetVisibleRange(health, 1.0f);
      SetShown(icon->m_pTrail, !m_bHidden);
      icon->m_fTrailTime = kTrailSeconds;
      icon->m_fTrailValue = health;
    }
    icon->m_pMana->SetVisibleRange(0.0f, ManaFraction(character));
    // Runs on after the health has settled, and also in the frame that started the trail.
    if (icon->m_fTrailTime > 0.0f) icon->m_fTrailTime -= static_cast<float>(dt);
    if (icon->m_fTrailTime <= 0.0f) {
      icon->m_fTrailTime = 0.0f;
      SetShown(icon->m_pTrail, false);
    }
    if (icon->m_pLevel) {
      const CharacterRpgData_i* rules = RulesOf(character);
      char level[16];
      // The fraction of the level is dropped: 4.7 shows as 4.
      std::snprintf(level, sizeof(level), "%d", rules ? static_cast<int32_t>(rules->GetLevel()) : 0);
      icon->m_pLevel->SetText(level);
    }
    if (icon->m_pBrains) icon->m_pBrains->SetChecked(character->m_bBrainControl != 0);
    if (released) icon->m_dHold = 0.0;
    if (held) {
      // Every portrait counts from the press, wherever the pointer is; the pointer matters only
      // once the time is reached. While a portrait is being dragged, only that one may turn the
      // camera. The call repeats each frame until the button is released.
      icon->m_dHold += dt;
      // Held long enough on a living portrait's picture: the camera turns to its character.
      if (icon->m_dHold >= kHoldToFocus && !(dragging && !icon->m_bDragged) && Hovered(icon->m_pPicture) &&
          Health(character) > 0.0f && !character->m_bDugIn)
        PlayerCameraFocus(character);
    }
    // The calls below show objects by the character's state alone, so running them for a hidden
    // portrait would bring its selection and active frames back on screen.
    if (icon->m_pPicture->HasFlag(FRAME_HIDDEN)) continue;
    RefreshAlerts(icon);
    SetShown(icon->m_pSelection, HasPartyFlag(character, 2));
    SetShown(icon->m_pActive, HasPartyFlag(character, 4));
    RefreshState(icon);
    RefreshSpell(icon, dt);
  }
}

// The first portrait with a hovered object decides. Its frame, picture or bars give the
// character's tooltip, and only when none of them is hovered do the spell icon, the level and the
// checkbox count, in that order. False leaves the record untouched.
bool UIPlayersIcons_c::GetTooltip(FrameTooltip_t* record) const {
  for (const UIPlayerIcon_t* icon : m_Portraits) {
    if (!icon->m_pPicture) continue;
    if (!Hovered(icon->m_pFrame) && !Hovered(icon->m_pHealth) && !Hovered(icon->m_pPicture) &&
        !Hovered(icon->m_pMana)) {
      if (icon->m_Spell.m_bValid && Hovered(icon->m_Spell.m_pIcon)) return SpellTooltip(icon, record);
      if (Hovered(icon->m_pLevel)) {
        TooltipRequestFill(record, kTooltipOwner, LocalizeUIText("playscreen_tooltip_pers_level").Get(), 0);
        return true;
      }
      if (!Hovered(icon->m_pBrains)) continue;
      TooltipRequestFill(record, kTooltipOwner,
                         LocalizeUIText(icon->m_pBrains->IsChecked() ? "playscreen_tooltip_pers_brains_on"
                                                                     : "playscreen_tooltip_pers_brains_off")
                             .Get(),
                         0);
      return true;
    }
    const NPC_c* character = icon->m_pCharacter;
    const CharacterRpgData_i* rules = RulesOf(character);
    String64_c key;
    const String64_c bound = HudActionKeyName(GA_PERS1 + icon->m_iIndex);
    // With no key bound the text stays empty, and the format's last %s prints nothing.
    if (bound.Get()[0]) key.Format(" [%s]", bound.Get());
    char text[1024];
    if (Health(character) > 0.0f) {
      // Anomalies that are not active stay empty strings, because the format takes all five every
      // time.
      String256_c anomalies[kPortraitAnomalies];
      for (int32_t i = 0; i < kPortraitAnomalies; ++i)
        if (icon->m_aiAnomalies[kAnomalyNames[i].m_iCounter] > 0)
          anomalies[i] = LocalizeUIText(kAnomalyNames[i].m_pszKey);
      // The second argument lists the conversions the text must have: a name, two numbers, five
      // anomalies and the key. It has to change together with the arguments of the call below.
      const String256_c format = LocalizedFormat("player_tooltip_format", "sddssssss");
      std::snprintf(text, sizeof(text), format.Get(), character->MarksName(),
                    static_cast<int32_t>(rules ? rules->GetHealth() : 0.0f),
                    static_cast<int32_t>(rules ? rules->GetMana() : 0.0f), anomalies[0].Get(), anomalies[1].Get(),
                    anomalies[2].Get(), anomalies[3].Get(), anomalies[4].Get(), key.Get());
    } else {
      // The dead member's time: the whole seconds its death countdown has left.
      const auto* player = dynamic_cast<const Player_c*>(character);
      const String256_c format = LocalizedFormat("player_state_dead", "d");
      char state[256];
      // A character that is no Player_c has no countdown and shows 0.
      std::snprintf(state, sizeof(state), format.Get(),
                    player ? static_cast<int32_t>(player->m_fDeathCountdown) : 0);
      std::snprintf(text, sizeof(text), "%s: %s", character->MarksName(), state);
    }
    TooltipRequestFill(record, kTooltipOwner, text, 0);
    return true;
  }
  return false;
}

bool UIPlayersIcons_c::SpellTooltip(const UIPlayerIcon_t* icon, FrameTooltip_t* record) const {
  // A copy, so the change of kind below does not reach the belt.
  QuickSlot_t entry = CurrentEntry(icon->m_pCharacter);
  // The weapon attack of a slot after the first reads as the weapon attack.
  if (entry.m_iKind == QUICK_SLOT_WEAPON_OTHER && entry.m_iPage == kQuickSlotWeaponPage)
    entry.m_iKind = QUICK_SLOT_WEAPON;
  String1024_c text;
  // Real weapon entries have been given the other kind above, so what is left here is an entry
  // without the weapon page, such as the empty one from CurrentEntry.
  if (entry.m_iKind == QUICK_SLOT_WEAPON_OTHER) {
    text.Assign(LocalizeUIText("playscreen_tooltip_empty").Get());
  } else if (entry.m_iPage == -1 || entry.m_iIndex == -1) {
    text.Assign(LocalizeUIText("playscreen_tooltip_nospell").Get());
    text.Append("\n\n");
  } else {
    text = SpellSlotWidgetTooltip(icon->m_pCharacter, entry, "");
  }
  TooltipRequestFill(record, kTooltipOwner, text.Get(), 0);
  return true;
}
