// DragDrop.h -- one drag at a time between the game's windows: each taking part window has a kind
// and a mask of the drag kinds it accepts; a drag carries a dragged object bound to the character
// it comes from; the target answers refused (0), accepted (1) or pending (2) and the source hears
// of the outcome. Every taking part window sits in one registry in registration order.
//
// A drop on a window of the source's own kind ends the drag unaccepted unless that window takes
// same-kind drops. While a drop is pending (the transfer box asks for a count) no drag begins; the
// window that made it pending ends it with DragDropCancel. Notifications run over a copy of the
// registry: a window unregistered meanwhile is skipped, and a drag cancelled from inside one ends
// the pass. Main thread only.
#pragma once
#include <cstdint>

#include "gameui/UIPlayerUse.h"

class Frame_c;
class FrameObject_c;
class NPC_c;

namespace mq {

// The kinds of dragged things.
enum DragKindBits_e : uint32_t {
  DRAG_KIND_ITEM = 1,
  DRAG_KIND_PORTRAIT = 16,
};

// The answers of a drop.
enum DropAnswer_e : int32_t {
  DROP_REFUSED = 0,
  DROP_ACCEPTED = 1,
  DROP_PENDING = 2,
};

class UIDragDropControl_c {
 public:
  virtual ~UIDragDropControl_c() = default;
};

class DragInfo_c {
 public:
  virtual ~DragInfo_c() = default;
};

// A dragged party portrait's character, held by a counted reference.
class DragIconInfo_c : public DragInfo_c {
 public:
  explicit DragIconInfo_c(NPC_c* character);
  ~DragIconInfo_c() override;
  DragIconInfo_c(const DragIconInfo_c&) = delete;
  DragIconInfo_c& operator=(const DragIconInfo_c&) = delete;
  NPC_c* m_pCharacter;
};

class DragObject_c : public UIPlayerUseImpl_c {
 public:
  // Bound to the character of the id; the info is owned.
  DragObject_c(uint32_t id, uint32_t kindBits, int32_t value, DragInfo_c* info);
  ~DragObject_c() override { delete m_pInfo; }
  DragObject_c(const DragObject_c&) = delete;
  DragObject_c& operator=(const DragObject_c&) = delete;

  uint32_t m_uKindBits;
  int32_t m_iValue;  // the dragged item's object id, -1 none
  DragInfo_c* m_pInfo;
};

class UIDragDropCapable_i : public virtual UIDragDropControl_c {
 public:
  virtual bool AcceptsKind(uint32_t kindBits) { return false; }
  virtual uint32_t GetDragDropKind() { return 0; }
  virtual bool AcceptsSameKind() { return false; }
  // Makes the dragged object for a drag started on the object and begins the drag.
  virtual void BeginDragFrom(const char* objectName) {}
  // The first pass of a release (over the objects under the cursor), then the second.
  virtual int32_t DropOnObject(UIDragDropCapable_i* source, DragObject_c* dragged, const char* objectName) {
    return DROP_REFUSED;
  }
  virtual int32_t DropOnZone(UIDragDropCapable_i* source, DragObject_c* dragged, const char* name) {
    return DROP_REFUSED;
  }
  // Told to the source; pending when the target answered 2.
  virtual void OnDropped(UIDragDropCapable_i* target, DragObject_c* dragged, bool pending) {}
  // Told to every registered window that accepts the drag; false cancels it.
  virtual bool OnDragBegin(UIDragDropCapable_i* source, DragObject_c* dragged) { return true; }
  virtual void OnDragEnd(UIDragDropCapable_i* source, DragObject_c* dragged, bool accepted) {}
};

class UIDragDropBase_c : public UIDragDropCapable_i {
 public:
  UIDragDropBase_c();
  ~UIDragDropBase_c() override;
  UIDragDropBase_c(const UIDragDropBase_c&) = delete;
  UIDragDropBase_c& operator=(const UIDragDropBase_c&) = delete;

  // A drag from the object of this window (its frame is the icon's); false while one runs or when
  // none began.
  virtual bool StartDrag(const char* objectName, FrameObject_c* icon);
  // A release over this window: the first pass (objects) and the second (zones). False when the
  // window takes nothing of it (the frame engine tries on).
  virtual bool DropFirstPass(const char* dragged, const char* objectName) { return Drop(objectName, 0); }
  virtual bool DropSecondPass(const char* dragged, const char* objectName) { return Drop(objectName, 1); }
  virtual void CancelDrag();

  // The frame the window draws in (the drag icon's owner); null for a window without one.
  virtual Frame_c* GetDragFrame() { return nullptr; }

 private:
  bool Drop(const char* name, int mode);
};

// A window of drag kind Kind that accepts the drag kinds of Mask, with its frame's drag reports
// forwarded.
template <uint32_t Kind, uint32_t Mask, class Base, int Flag>
class UIDragDropCapable_t : public Base, public UIDragDropBase_c {
 public:
  using Base::Base;
  bool AcceptsKind(uint32_t kindBits) override { return (kindBits & Mask) != 0; }
  uint32_t GetDragDropKind() override { return Kind; }
  Frame_c* GetDragFrame() override { return this; }
  bool OnDragStart(const char* objectName) override {
    return StartDrag(objectName, this->FindObject(objectName, false));
  }
  bool OnDrop(const char* dragged, const char* target) override { return DropFirstPass(dragged, target); }
  bool OnDropFallback(const char* dragged, const char* target) override {
    return DropSecondPass(dragged, target);
  }
  void OnDragCancel(const char* objectName) override { CancelDrag(); }
};

// Begins the drag of the object (owned from now on) from the source: refused while a drop is
// pending; a running drag is cancelled first; every accepting window hears OnDragBegin and a
// false cancels it. True when the drag runs.
bool BeginDrag(UIDragDropCapable_i* source, DragObject_c* dragged);
// The running drag, its source (null none), whether a drop is pending.
DragObject_c* CurrentDragObject();
UIDragDropCapable_i* CurrentDragSource();
bool DragDropPending();
void DragDropSetPending(bool pending);
// The shared empty object (id -1, kind 0, value 0, no info).
DragObject_c* NullDragObject();
// Whether the window is registered.
bool DragDropRegistered(const UIDragDropCapable_i* window);

}  // namespace mq

// Ends a running drag: every accepting window hears OnDragEnd, the object is deleted and the
// mouse pointer shows the icon again. Nothing without a drag.
void DragDropCancel(bool accepted = false);
