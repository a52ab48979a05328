// TransferBox.cpp -- the transfer box and the request that waits while it does not exist.
#include "gameui/TransferBox.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "characters/ObjectIdTables.h"
#include "core/FileSystem.h"
#include "core/Report.h"
#include "core/String.h"
#include "gameui/DragDrop.h"
#include "gameui/Tooltip.h"
#include "gameui/UIPlayerUse.h"
#include "gameui/UIRecord.h"
#include "input/InputDeviceKeyboard.h"
#include "input/InputDeviceMouse.h"
#include "input/ModuleInput.h"
#include "objects/hxItem.h"
#include "ui/FrameEngine.h"
#include "ui/FrameTextInput.h"

namespace {
// Asks the player for an amount of a stack and drops that amount for a character. UIDropPackShow()
// sets up and opens the one box, or keeps the request in g_Waiting while no box exists. OK sends
// the drop and leaves the box open; UIDropPackItemDropped() then brings the new stack's id, which
// Finish() hands to the listener with result 0. Cancel and reset answer with result 1. Listeners
// are held as raw pointers and forgotten before they are called.
constexpr const char* kLayout = "mqtransfer.ui";
constexpr int32_t kMostItems = 10000;
constexpr uint8_t kKeypadPlus = 0x4E;
constexpr uint8_t kKeypadMinus = 0x4A;
constexpr double kRepeatDelay = 0.3;

UIDropPack_c* g_pBox = nullptr;

// The listener of a box opened without one.
UIDropPack_i* DefaultListener() {
  static UIDropPack_i listener;
  return &listener;
}

// A negative or unknown id counts as 0, which sets the box up with nothing to give.
int32_t ItemCount(int32_t itemId) {
  if (itemId < 0) return 0;
  const auto* item = static_cast<hxItem_c*>(ObjectIdFind(OBJECT_IDS_ITEMS, static_cast<uint32_t>(itemId)));
  return item ? item->m_iCount : 0;
}

// Room for one waiting request; an item of -1 marks it as empty.
struct DropPackRequest_t {
  uint32_t m_uCharacter;
  int32_t m_iItem;
  UIDropPack_i* m_pListener;
} g_Waiting = {0xFFFFFFFFu, -1, nullptr};
}  // namespace

UIDropPack_c::UIDropPack_c(const char* layout) : UIFrame_i(layout) {
  m_pField = dynamic_cast<FrameTextInput_c*>(FindObject("cash_val", true));
  // The other methods use the field without a null test, so a layout that lacks it must stop here.
  if (!m_pField) FatalError("Transfer box object [cash_val] is not an edit field");
  m_pLess = FindObject("btn_less", true);
  m_pMore = FindObject("btn_more", true);
}

UIDropPack_c::~UIDropPack_c() {
  if (this == g_pBox) g_pBox = nullptr;
}

// Starts with the whole stack: a count of 25 gives the range 1..25 and 25 in the field. The limit
// of -1 makes the maximum button use the range's end.
void UIDropPack_c::SetupForItem(int32_t itemId) {
  const int32_t count = ItemCount(itemId);
  m_iItem = itemId;
  m_iLimit = -1;
  m_iMinimum = count > 0 ? 1 : 0;
  m_iMaximum = std::clamp(count, 0, kMostItems);
  SetField(m_iMaximum);
}

// The range still ends at the stack's count, while the field and the maximum button use the
// affordable number: with 50 pieces and money for 12 both give 12. With money for 80 the field
// starts at 80 and Update() cuts it to 50.
void UIDropPack_c::SetupForPurchase(int32_t itemId, int32_t affordable) {
  const int32_t count = ItemCount(itemId);
  m_iItem = itemId;
  m_iLimit = affordable;
  m_iMinimum = count > 0 && affordable > 0 ? 1 : 0;
  m_iMaximum = std::clamp(count, 0, kMostItems);
  SetField(affordable);
}

void UIDropPack_c::Open(uint32_t character, UIDropPack_i* listener) {
  m_iCharacter = static_cast<int32_t>(character);
  m_pListener = listener;
  Show(true, true);
}

void UIDropPack_c::Finish(int32_t newItemId) {
  // The listener is forgotten first: it may delete itself, or open the box again, in its answer.
  UIDropPack_i* listener = m_pListener;
  m_pListener = nullptr;
  if (listener) {
    listener->OnResult(0, newItemId);
  } else {
    DefaultListener()->OnResult(0, newItemId);
    // A stack dropped on the ground from the box ends its drag as taken.
    if (IsVisible() && mq::DragDropPending()) {
      mq::DragDropSetPending(false);
      DragDropCancel(true);
    }
  }
  // A listener that opened the box again in its answer has set itself anew, and then the box must
  // stay visible.
  if (!m_pListener && IsVisible()) Show(false, false);
}

void UIDropPack_c::Cancel() {
  UIDropPack_i* listener = m_pListener;
  m_pListener = nullptr;
  (listener ? listener : DefaultListener())->OnResult(1, m_iItem);
  if (!m_pListener && IsVisible()) Show(false, false);
}

// Reads leading blanks, a sign and digits up to the first other character: "12ab" gives 12 and an
// empty field 0. Values beyond 32 bits stop at the nearest limit.
int32_t UIDropPack_c::FieldValue() const {
  const char* text = m_pField->m_szText;
  while (*text == ' ' || *text == '\t') ++text;
  const bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  int64_t value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
    value = value * 10 + (*text - '0');
    if (value > INT32_MAX) {
      // One past the limit is enough to mark an overflow, and stopping here keeps the 64-bit value
      // from overflowing on a long text.
      value = static_cast<int64_t>(INT32_MAX) + 1;
      break;
    }
  }
  if (negative) return value > INT32_MAX ? INT32_MIN : static_cast<int32_t>(-value);
  return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

void UIDropPack_c::SetField(int32_t value) {
  String32_c text;
  text.Format("%d", value);
  m_pField->SetText(text);
}

bool UIDropPack_c::OnCommand(const char* objectName) {
  if (std::strcmp(objectName, "btn_ok") == 0) {
    int32_t amount = FieldValue();
    // With a maximum of 50 a typed 70 becomes 50. Zero and negative amounts are treated as a
    // cancel.
    if (amount >= 0) amount = std::min(amount, m_iMaximum);
    if (amount <= 0) {
      Cancel();
      return true;
    }
    // A refusal counts as handled but leaves the box and its listener in place, so another amount
    // can be tried.
    if (!(m_pListener ? m_pListener : DefaultListener())->CanAccept(m_iItem, amount)) return true;
    mq::InventoryHelper_c(static_cast<uint32_t>(m_iCharacter)).SendPickDropItem(false, m_iItem, amount);
    return true;
  }
  if (std::strcmp(objectName, "btn_cancel") == 0) {
    Cancel();
    return true;
  }
  if (std::strcmp(objectName, "btn_min") == 0) {
    SetField(m_iMinimum);
    return true;
  }
  if (std::strcmp(objectName, "btn_max") == 0) {
    SetField(m_iLimit >= 0 ? m_iLimit : m_iMaximum);
    return true;
  }
  return false;
}

// Reports the key as handled whatever the base class answers.
bool UIDropPack_c::OnKey(uint8_t key, bool down, uint32_t modifiers) {
  UIFrame_i::OnKey(key, down, modifiers);
  return true;
}

// The first call steps at once, then more than 0.3 seconds must pass before the repeat begins. The
// gap starts near 0.1 seconds and shrinks with holding: after 2.5 seconds it is 0.05. A change of
// direction starts again from the first step.
void UIDropPack_c::RepeatStep(bool more, double dt) {
  if (more != m_bRepeatMore) {
    m_dRepeatTimer = m_dRepeatAccumulator = 0.0;
    m_iRepeatState = 0;
    m_bRepeatMore = more;
  }
  bool step = false;
  if (m_iRepeatState == 0) {
    step = true;
    m_iRepeatState = 1;
    m_dRepeatTimer = 0.0;
  } else if (m_iRepeatState == 1) {
    m_dRepeatTimer += dt;
    if (m_dRepeatTimer > kRepeatDelay) {
      m_iRepeatState = 2;
      m_dRepeatTimer = m_dRepeatAccumulator = 0.0;
    }
  } else {
    m_dRepeatTimer += dt;
    m_dRepeatAccumulator += dt;
    // The interval shrinks to nothing over five seconds: then a step comes every frame.
    if (m_dRepeatAccumulator > 0.1 - 0.02 * m_dRepeatTimer) {
      m_dRepeatAccumulator = 0.0;
      step = true;
    }
  }
  if (!step) return;
  // Added in 64 bits, so a step up from the largest 32-bit value does not overflow.
  const int64_t next = static_cast<int64_t>(FieldValue()) + (more ? 1 : -1);
  // Kept within 1..maximum; a box of nothing stays at 0.
  SetField(m_iMaximum >= 1 ? static_cast<int32_t>(std::clamp<int64_t>(next, 1, m_iMaximum)) : 0);
}

void UIDropPack_c::Update(double dt) {
  // An empty field is left alone so that the player can clear it and type a new number; other text
  // is rewritten within 0..maximum.
  if (m_pField->m_szText[0]) SetField(std::clamp(FieldValue(), 0, std::max(m_iMaximum, 0)));
  const bool leftHeld = g_pMouse && (g_pMouse->GetButtonMask() & 1u) != 0;
  const bool plus = g_pKeyboard && g_pKeyboard->IsKeyDown(kKeypadPlus);
  const bool minus = g_pKeyboard && g_pKeyboard->IsKeyDown(kKeypadMinus);
  if ((leftHeld && m_pMore->IsActive()) || plus) {
    RepeatStep(true, dt);
  } else if ((leftHeld && m_pLess->IsActive()) || minus) {
    RepeatStep(false, dt);
  } else {
    // Letting go resets the repeat, so the next press steps at once again.
    m_iRepeatState = 0;
    m_dRepeatTimer = m_dRepeatAccumulator = 0.0;
    m_bRepeatMore = false;
  }
}

void UIDropPack_c::OnShow() {
  UIFrame_i::OnShow();
  HideItemToolTips();
  FramesSetActiveExcept(false, this);
  // A drag already marked as pending caused this box and must survive until its answer; any other
  // drag ends now.
  if (!mq::DragDropPending()) {
    DragDropCancel(false);
    mq::DragDropSetPending(true);
  }
}

void UIDropPack_c::OnHide() {
  FramesSetActiveExcept(true, this);
  // Reached with the drag still pending, it ends as not taken. Finish() without a listener has
  // cleared the mark by then, so its drag stays taken.
  if (mq::DragDropPending()) {
    DragDropCancel(false);
    mq::DragDropSetPending(false);
  }
  UIFrame_i::OnHide();
}

UIDropPack_c* GetDropPackBox() { return g_pBox; }

void DropPackBoxCreate() {
  if (!FileExists(kLayout)) return;
  // The old box goes first: its destructor clears g_pBox, which would otherwise wipe out the new
  // pointer.
  delete g_pBox;
  g_pBox = new UIDropPack_c(kLayout);
}

void UIDropPackShow(uint32_t character, int32_t itemId, UIDropPack_i* listener) {
  if (g_pBox) {
    // A box still open is cancelled: its listener must not be lost.
    if (g_pBox->IsVisible()) g_pBox->Cancel();
    // A drag whose drop opens the box waits for the box's answer rather than ending now.
    if (mq::CurrentDragObject()) mq::DragDropSetPending(true);
    g_pBox->SetupForItem(itemId);
    g_pBox->Open(character, listener);
    return;
  }
  // A request still waiting is answered with a cancel: its listener must not be lost.
  UIDropPackAnswer(1);
  g_Waiting = {character, itemId, listener};
}

bool UIDropPackAnswer(int32_t result) {
  if (g_Waiting.m_iItem == -1) return false;
  const DropPackRequest_t request = g_Waiting;
  // Emptied before the listener is called, so a new request made in its answer is not overwritten.
  g_Waiting = {0xFFFFFFFFu, -1, nullptr};
  // The listener deletes itself in its answer; without one the drop on the ground is done or
  // cancelled, and the pending drag ends with it.
  if (request.m_pListener) {
    request.m_pListener->OnResult(result, request.m_iItem);
  } else if (mq::DragDropPending()) {
    mq::DragDropSetPending(false);
    // Result 1 ends the drag as not taken, any other result as taken.
    DragDropCancel(result != 1);
  }
  return true;
}

int32_t UIDropPackWaitingItem() { return g_Waiting.m_iItem; }

void UIDropPackItemDropped(int32_t newItemId) {
  ++GetGameUIRecord().m_iDropPackDrops;
  if (g_pBox) g_pBox->Finish(newItemId);
}

void UIDropPackReset() {
  ++GetGameUIRecord().m_iDropPackResets;
  if (g_pBox) g_pBox->Cancel();
}
