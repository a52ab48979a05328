// TransferBox.h -- the transfer box: the small modal window ("mqtransfer.ui") that asks how many
// of a stack to drop, give, buy or sell. The amount is typed into "cash_val" or stepped with
// "btn_less" and "btn_more" (or the keypad's minus and plus), which repeat faster the longer they
// are held; "btn_min" and "btn_max" write the bounds. "btn_ok" asks the listener whether the amount
// may be used, then sends the drop of that amount for the box's character; the box closes when the
// server's answer arrives (UIDropPackFinish with the new stack) or the drop fails or is cancelled
// (UIDropPackCancel). Every close tells the listener once and forgets it.
//
// While the box shows the other windows take no input and no drag can start. Until the box exists
// (and on media without its layout) a request waits for UIDropPackAnswer instead. Main thread only.
#pragma once
#include <cstdint>

#include "gameui/UIFrame.h"

class FrameTextInput_c;

// The listener of the transfer box. OnResult: 0 the amount was dropped (the new stack's id), 1 the
// box was cancelled or the drop failed (the box's item). Listeners may delete themselves in it.
class UIDropPack_i {
 public:
  virtual ~UIDropPack_i() = default;
  virtual void OnResult(int32_t result, int32_t itemId) {}
  // Whether the amount of the item may be used (a purchase the hero can pay); true.
  virtual bool CanAccept(int32_t itemId, int32_t amount) { return true; }
};

class UIDropPack_c : public UIFrame_i {
 public:
  explicit UIDropPack_c(const char* layout);
  ~UIDropPack_c() override;

  // The stack of the item (its network id): amounts from 1 (0 for an empty stack) to its count,
  // at most 10000; the field shows the count.
  void SetupForItem(int32_t itemId);
  // A purchase of the item with the amount affordable: "btn_max" offers that amount, which the
  // field shows.
  void SetupForPurchase(int32_t itemId, int32_t affordable);
  // Shows the box in front for the character's drop, heard by the listener (null: nobody).
  void Open(uint32_t character, UIDropPack_i* listener);
  // The server dropped the amount: the listener hears 0 and the new stack, the box hides.
  void Finish(int32_t newItemId);
  // The listener hears 1 and the box's item, the box hides.
  void Cancel();

  bool OnCommand(const char* objectName) override;
  // Escape cancels and Enter confirms; every key is taken.
  bool OnKey(uint8_t key, bool down, uint32_t modifiers) override;
  void Update(double dt) override;
  void OnShow() override;
  void OnHide() override;

  // The field's number: an optional sign and the digits that follow, held within the integers;
  // 0 without digits.
  int32_t FieldValue() const;
  void SetField(int32_t value);
  // One step of the held button (more or less) dt seconds on.
  void RepeatStep(bool more, double dt);

  FrameTextInput_c* m_pField = nullptr;  // "cash_val"
  FrameObject_c* m_pLess = nullptr;      // "btn_less"
  FrameObject_c* m_pMore = nullptr;      // "btn_more"
  UIDropPack_i* m_pListener = nullptr;
  int32_t m_iItem = -1;
  int32_t m_iCharacter = -1;
  int32_t m_iLimit = -1;  // "btn_max"'s amount when not negative
  int32_t m_iMaximum = 0;
  int32_t m_iMinimum = 0;
  bool m_bRepeatMore = false;
  int32_t m_iRepeatState = 0;  // 0 idle, 1 first step made, 2 repeating
  double m_dRepeatTimer = 0.0, m_dRepeatAccumulator = 0.0;
};

// The box, made by the user-interface module (null before and on media without "mqtransfer.ui").
UIDropPack_c* GetDropPackBox();
void DropPackBoxCreate();

// The transfer box for the character's stack; the listener (owned by itself, may be null: a drop
// on the ground) hears the answer. Without the box the request waits for UIDropPackAnswer.
void UIDropPackShow(uint32_t character, int32_t itemId, UIDropPack_i* listener);
// The waiting request's answer (its listener then deletes itself); false when none waits.
bool UIDropPackAnswer(int32_t result);
// The waiting request's item (-1 none).
int32_t UIDropPackWaitingItem();
// The server's answers to a drop: the stack dropped (the new stack's id) or the drop refused.
void UIDropPackItemDropped(int32_t newItemId);
void UIDropPackReset();
