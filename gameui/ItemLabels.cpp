// ItemLabels.cpp -- the names over the items on the ground.
#include "gameui/ItemLabels.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "characters/GameKey.h"
#include "characters/KeyBindings.h"
#include "characters/ObjectIdTables.h"
#include "characters/Party.h"
#include "characters/Player.h"
#include "collision/BoundingVolumes.h"
#include "core/String.h"
#include "gameui/CharacterScreen.h"
#include "gameui/LocalizedFormat.h"
#include "gameui/PlayScreen.h"
#include "gameui/Tooltip.h"
#include "gameui/UITables.h"
#include "input/InputDeviceKeyboard.h"
#include "input/ModuleInput.h"
#include "objects/hxItem.h"
#include "rpg/rpgItemTable.h"
#include "ui/FramePictures.h"
#include "ui/FrameTextWidgets.h"

namespace {
// Keeps a fixed pool of labels that is refilled for each drawn scene and turns clicks on them into
// pick-up orders. ItemLabelsSceneBegin empties the pool, ItemLabelsItemDrawn fills the next free
// label through AddLabel, and ItemLabelsSceneEnd shows or hides the frame by the count reached.
// Labels below m_iCount are in use; the ones above are hidden. A click comes back as the name of a
// backing box, which leads to a label, its stored item id and from there to the item, if it still
// exists.
UIItems_c* g_pItemLabels = nullptr;

constexpr uint32_t kBoxColour = 0xFF000000u;
constexpr int kBoxOpacity = 91;
constexpr float kBoxFade = 0.15f;
constexpr uint32_t kGlowColour = 0xFFFFFFFFu;
constexpr float kBoxLeft = 0.003f, kBoxRight = 0.005f;
constexpr float kAnchorLift = 0.25f;
constexpr uint32_t kNoItem = 0xFFFFFFFFu;

bool LabelState(int32_t state) { return state == PLAYSCREEN_GAME || state == PLAYSCREEN_INVENTORY; }

// The label's index from the backing box's name: the whole name a number within the count.
int32_t LabelIndex(const char* name, int32_t count) {
  // strtol itself would take leading spaces and signs, so the first character has to be a digit.
  // With a count of 20, "12" gives 12, while "12a", "-1" and "20" give -1.
  if (!name || name[0] < '0' || name[0] > '9') return -1;
  char* end = nullptr;
  const long index = std::strtol(name, &end, 10);
  return *end == 0 && index < count ? static_cast<int32_t>(index) : -1;
}

// The state of the move button's first binding: 1 while held, 0 otherwise; -1 without one.
int32_t MoveBindingState() {
  const GamePadTable_t* table = GamePadCurrent();
  const GameKey_c* key = table ? table->m_aEntries[GA_MOVE_DO].m_apKeys[0] : nullptr;
  if (!key) return -1;
  return key->IsDown(false) ? 1 : 0;
}

// Members in the party, selected and active, not taken out of play, that take a pick-up order.
bool TakesPickUp(const NPC_c* member) {
  return member && !member->m_bDugIn && (member->m_uPartyFlags & NPC_PARTY_SELECTED) &&
         (member->m_uPartyFlags & NPC_PARTY_ACTIVE);
}

// Replaces a counted reference. The new object gets its reference before the old one loses its
// own, and a null object simply empties the slot.
void Hold(SceneObject_c** slot, SceneObject_c* object) {
  if (*slot == object) return;
  if (object) object->AddRef();
  if (*slot) (*slot)->Release();
  *slot = object;
}

String256_c LabelText(const hxItem_c* item) {
  const rpgItemClass_t* itemClass = item->m_pClass;
  // The item's name as its table writes it: no key of the interface's texts.
  const String256_c name(itemClass->m_szDisplayName.Get());
  if (!ItemIsStackable(itemClass)) return name;
  // The name and the count go into the format in this order, matching "sd"; changing one means
  // changing the other.
  const String256_c format = LocalizedFormat("ui_item_tooltip", "sd");
  String256_c text;
  text.Format(format.Get(), name.Get(), item->m_iCount);
  return text;
}
}  // namespace

UIItems_c::~UIItems_c() {
  // The frame list may delete this frame too, so the global is dropped here; the test keeps one
  // frame from clearing the pointer to another.
  if (g_pItemLabels == this) g_pItemLabels = nullptr;
}

UIItems_c::UIItems_c() {
  SetName("UIItems_c");
  SetPassUnhandledKeys(true);
  const UIFontRec_t* font = UIFontTableFind(kFont);
  const char* fontName = font ? font->m_szName : "";
  const float kerning = font ? font->m_fKerning : 0.0f;
  // The glow's font: the name's with "_glow", cut to 31 characters.
  String64_c glowName(fontName);
  glowName.Append("_glow");
  char glowFont[32];
  StringCopyCut(glowFont, glowName.Get());
  for (int32_t i = 0; i < kMostLabels; ++i) {
    Label_t& label = m_aLabels[i];
    label.m_pBox = new FrameFilledRect_c;
    char name[16];
    // The decimal index as a name is what LabelIndex reads back when the box is clicked.
    std::snprintf(name, sizeof(name), "%d", i);
    label.m_pBox->SetName(name);
    label.m_pBox->SetFadeTimes(kBoxFade, kBoxFade);
    label.m_pBox->SetColor(kBoxColour);
    label.m_pBox->SetFlag(FRAME_ALPHA_FOLLOWS | FRAME_FADING, true);
    label.m_pBox->SetAlpha(kBoxOpacity);
    label.m_pGlow = new FrameText_c;
    label.m_pGlow->SetFont(glowFont, kerning, 0.0f);
    label.m_pName = new FrameText_c;
    label.m_pName->SetFont(fontName, kerning, 0.0f);
    // Drawn from the tail: the box under its glow under its name.
    AddObject(label.m_pBox, true);
    AddObject(label.m_pGlow, true);
    AddObject(label.m_pName, true);
    for (FrameObject_c* object :
         {static_cast<FrameObject_c*>(label.m_pBox), static_cast<FrameObject_c*>(label.m_pGlow),
          static_cast<FrameObject_c*>(label.m_pName)})
      object->SetFlag(FRAME_HIDDEN, true);
  }
}

void UIItems_c::AddLabel(hxItem_c* item) {
  const UIPlayScreen_c* screen = GetPlayScreen();
  if (!item || !item->m_pClass || !PartyGetActiveCharacter() || !screen ||
      !LabelState(screen->m_iWindowState) || m_iCount >= kMostLabels)
    return;
  const uint32_t id = static_cast<uint32_t>(item->m_iNetworkId);
  // A scene drawn twice in a frame (a mirror's pass) names each item once.
  for (int32_t i = 0; i < m_iCount; ++i)
    if (m_aLabels[i].m_uItemId == id) return;

  Label_t& label = m_aLabels[m_iCount];
  const String256_c text = LabelText(item);
  // The label is filled in place before it counts as used: each return below leaves m_iCount
  // alone, so the next item overwrites the same, still hidden label.
  label.m_pName->SetText(text.Get());
  label.m_pGlow->SetText(text.Get());
  float width = 0.0f, height = 0.0f;
  label.m_pName->MeasureText(&width, &height, false);
  if (!(width > 0.0f)) return;

  const D3DXMATRIX& at = item->GetTransform();
  D3DXVECTOR4 centre(at._41, at._42, at._43, 1.0f);
  const BoundingBox_t* box = item->m_pBox;
  // Only a box whose minimum does not exceed its maximum on each axis moves the centre; otherwise
  // the item's own position from its transform stands.
  if (box && box->min.x <= box->max.x && box->min.y <= box->max.y && box->min.z <= box->max.z)
    centre = D3DXVECTOR4((box->min.x + box->max.x) * 0.5f, (box->min.y + box->max.y) * 0.5f,
                         (box->min.z + box->max.z) * 0.5f, 1.0f);
  const float anchor[3] = {centre.x, centre.y + kAnchorLift, centre.z};
  float x = 0.0f, y = 0.0f;
  if (ProjectToScreen(anchor, &x, &y) != SCREEN_POS_ON) return;

  label.m_uItemId = id;
  label.m_pName->SetColor(item->m_pClass->m_uColor);
  label.m_pGlow->SetColor(kGlowColour);
  label.m_pName->SetSize(width, height);
  label.m_pGlow->SetSize(width, height);
  // Only the sum of the two margins counts, as box and text are both centred on x. A text 0.1 wide
  // gets a box of 0.108 starting at x - 0.054, so 0.004 remains on either side.
  const float boxWidth = width + kBoxRight + kBoxLeft;
  label.m_pBox->SetSize(boxWidth, height);
  label.m_pBox->SetPositionDirect(x - boxWidth * 0.5f, y - height * 0.5f);
  label.m_pName->SetPositionDirect(x - width * 0.5f, y - height * 0.5f);
  label.m_pGlow->SetPositionDirect(x - width * 0.5f, y - height * 0.5f);
  label.m_pBox->SetFlag(FRAME_HIDDEN, false);
  label.m_pName->SetFlag(FRAME_HIDDEN, false);
  label.m_pGlow->SetFlag(FRAME_HIDDEN, false);
  ++m_iCount;
}

void UIItems_c::ClearLabels() {
  // Covers the whole pool, not just the labels in use; the count set to 0 below makes AddLabel
  // start again at label 0.
  for (Label_t& label : m_aLabels) {
    label.m_pBox->SetFlag(FRAME_HIDDEN, true);
    label.m_pName->SetFlag(FRAME_HIDDEN, true);
    label.m_pGlow->SetFlag(FRAME_HIDDEN, true);
    label.m_uItemId = kNoItem;
  }
  m_iCount = 0;
}

// Since m_iCount stays, IsCursorOverLabel goes on matching these boxes by their stored position
// until ClearLabels runs.
void UIItems_c::HideItemLabels() {
  for (Label_t& label : m_aLabels) {
    label.m_pBox->SetFlag(FRAME_HIDDEN, true);
    label.m_pBox->Reset();
  }
}

bool UIItems_c::IsCursorOverLabel() {
  const UITooltipPoint_t pointer = TooltipPointerPosition();
  for (int32_t i = 0; i < m_iCount; ++i) {
    const FrameFilledRect_c* box = m_aLabels[i].m_pBox;
    if (box->m_fX0 <= pointer.x && pointer.x <= box->m_fX0 + box->m_fW && box->m_fY0 <= pointer.y &&
        pointer.y <= box->m_fY0 + box->m_fH)
      return true;
  }
  return false;
}

bool UIItems_c::OrderPickUp(const char* objectName) {
  const int32_t index = LabelIndex(objectName, m_iCount);
  if (index < 0) return false;
  const uint32_t id = m_aLabels[index].m_uItemId;
  if (id == kNoItem) return true;
  // The item may be gone since its label was drawn: the order then names none.
  SceneObject_c* item = static_cast<hxItem_c*>(ObjectIdFind(OBJECT_IDS_ITEMS, id));
  // A vanished item leaves item null: the members below still lose their current orders and get
  // one without an object.
  for (int32_t i = 0; i < PartyCount(); ++i) {
    auto* member = dynamic_cast<Player_c*>(PartyMember(i));
    if (!TakesPickUp(member)) continue;
    member->ClearOrderList();
    PlayerOrder_t& order = member->m_Order;
    order.Clear();
    Hold(&order.m_pObject, item);
  }
  return true;
}

bool UIItems_c::OnCommand(const char* objectName) {
  if (LabelIndex(objectName, m_iCount) < 0) return false;
  // Left and right split on the same state: with the binding up the left click orders, with it
  // held the right click does, and without a binding both do.
  if (MoveBindingState() > 0) return true;
  return OrderPickUp(objectName);
}

bool UIItems_c::OnRightCommand(const char* objectName) {
  if (LabelIndex(objectName, m_iCount) < 0) return false;
  if (g_pKeyboard && g_pKeyboard->m_bShift) return false;
  const int32_t state = MoveBindingState();
  if (state != -1 && state != 1) return true;
  return OrderPickUp(objectName);
}

void UIItems_c::OnShow() { ClearLabels(); }

void UIItems_c::OnHide() {
  ClearLabels();
  for (Label_t& label : m_aLabels) label.m_pBox->Reset();
}

UIItems_c* GetItemLabels() { return g_pItemLabels; }

UIItems_c* ItemLabelsCreate() {
  // The destructor sets the global to null, so it does not point at the deleted frame while the
  // new one is built.
  delete g_pItemLabels;
  g_pItemLabels = new UIItems_c;
  g_pItemLabels->Link();
  return g_pItemLabels;
}

void ItemLabelsSceneBegin() {
  if (g_pItemLabels) g_pItemLabels->ClearLabels();
}

void ItemLabelsSceneEnd() {
  UIItems_c* labels = g_pItemLabels;
  const UIPlayScreen_c* screen = GetPlayScreen();
  if (!labels || !screen || !PartyGetActiveCharacter() || !LabelState(screen->m_iWindowState)) return;
  const bool shown = labels->m_iCount > 0;
  // Called on a change only, not in each frame, because OnShow and OnHide clear the labels.
  if (shown != labels->IsVisible()) labels->Show(shown, false);
}

void ItemLabelsItemDrawn(hxItem_c* item) {
  if (g_pItemLabels) g_pItemLabels->AddLabel(item);
}
