// DragDrop.cpp -- the drag between the game's windows: the registry, the running drag and the
// two release passes.
#include "gameui/DragDrop.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "characters/NPC.h"
#include "gameui/UIRecord.h"
#include "ui/Frame.h"
#include "ui/UIMousePointer.h"

namespace mq {
namespace {
std::deque<UIDragDropCapable_i*>& Registry() {
  static std::deque<UIDragDropCapable_i*> registry;
  return registry;
}

DragObject_c* g_pDragged = nullptr;
UIDragDropCapable_i* g_pSource = nullptr;
bool g_bPending = false;
// The icon handed to the mouse pointer, given back when the drag ends.
FrameObject_c* g_pIcon = nullptr;

UIDragDropCapable_i& EmptySource() {
  static UIDragDropCapable_i empty;
  return empty;
}

// The registered windows that accept the kind bits, in registration order.
std::vector<UIDragDropCapable_i*> Accepting(uint32_t kindBits) {
  std::vector<UIDragDropCapable_i*> windows;
  for (UIDragDropCapable_i* window : Registry())
    if (window->AcceptsKind(kindBits)) windows.push_back(window);
  return windows;
}
}  // namespace

DragIconInfo_c::DragIconInfo_c(NPC_c* character) : m_pCharacter(character) {
  if (m_pCharacter) m_pCharacter->AddRef();
}

DragIconInfo_c::~DragIconInfo_c() {
  if (m_pCharacter) m_pCharacter->Release();
}

DragObject_c::DragObject_c(uint32_t id, uint32_t kindBits, int32_t value, DragInfo_c* info)
    : m_uKindBits(kindBits), m_iValue(value), m_pInfo(info) {
  SetPlayer(id);
}

UIDragDropBase_c::UIDragDropBase_c() { Registry().push_back(this); }

UIDragDropBase_c::~UIDragDropBase_c() {
  auto& registry = Registry();
  registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
  if (g_pSource == this) g_pSource = nullptr;
}

bool UIDragDropBase_c::StartDrag(const char* objectName, FrameObject_c* icon) {
  if (g_pDragged) return false;
  BeginDragFrom(objectName);
  if (!g_pDragged) return false;
  if (!icon) return true;
  g_pIcon = icon;
  if (g_pUIMousePointer) g_pUIMousePointer->BeginDrag(GetDragFrame(), icon, true);
  return true;
}

void UIDragDropBase_c::CancelDrag() { DragDropCancel(false); }

bool UIDragDropBase_c::Drop(const char* name, int mode) {
  if (!g_pDragged) return false;
  DragObject_c* dragged = g_pDragged;
  if (!AcceptsKind(dragged->m_uKindBits)) return false;
  UIDragDropCapable_i* source = g_pSource ? g_pSource : &EmptySource();
  if (source->GetDragDropKind() == GetDragDropKind() && !AcceptsSameKind()) {
    // The release is taken and nothing happens.
    DragDropCancel(false);
    return true;
  }
  const int32_t answer = mode == 0 ? DropOnObject(source, dragged, name) : DropOnZone(source, dragged, name);
  if (answer == DROP_REFUSED) return false;
  // The target may have ended the drag itself: the source hears only of a drag still running.
  const bool running = g_pDragged == dragged;
  if (answer == DROP_ACCEPTED) {
    if (running && g_pSource) g_pSource->OnDropped(this, dragged, false);
    if (g_pDragged == dragged) DragDropCancel(true);
  } else if (answer == DROP_PENDING) {
    if (running && g_pSource) g_pSource->OnDropped(this, dragged, true);
    if (g_pDragged == dragged) g_bPending = true;
  }
  return true;
}

bool BeginDrag(UIDragDropCapable_i* source, DragObject_c* dragged) {
  if (!dragged) return false;
  if (g_bPending) {
    delete dragged;
    return false;
  }
  DragDropCancel(false);
  g_pDragged = dragged;
  g_pSource = source;
  for (UIDragDropCapable_i* window : Accepting(dragged->m_uKindBits)) {
    // A window gone meanwhile is skipped; a drag cancelled meanwhile ends the pass.
    if (g_pDragged != dragged) return false;
    if (!DragDropRegistered(window)) continue;
    if (!window->OnDragBegin(source ? source : &EmptySource(), dragged)) {
      if (g_pDragged == dragged) DragDropCancel(false);
      return false;
    }
  }
  return g_pDragged == dragged;
}

DragObject_c* CurrentDragObject() { return g_pDragged; }
UIDragDropCapable_i* CurrentDragSource() { return g_pSource; }
bool DragDropPending() { return g_bPending; }
void DragDropSetPending(bool pending) { g_bPending = pending; }

DragObject_c* NullDragObject() {
  static DragObject_c none(kNoPlayer, 0, 0, nullptr);
  return &none;
}

bool DragDropRegistered(const UIDragDropCapable_i* window) {
  const auto& registry = Registry();
  return std::find(registry.begin(), registry.end(), window) != registry.end();
}

}  // namespace mq

void DragDropCancel(bool accepted) {
  using namespace mq;
  ++GetGameUIRecord().m_iDragCancels;
  DragObject_c* dragged = g_pDragged;
  if (!dragged) return;
  UIDragDropCapable_i* source = g_pSource;
  // The drag is over before anyone hears of it: a cancel from inside OnDragEnd finds none.
  g_pDragged = nullptr;
  g_pSource = nullptr;
  g_bPending = false;
  for (UIDragDropCapable_i* window : Accepting(dragged->m_uKindBits))
    if (DragDropRegistered(window))
      window->OnDragEnd(source && DragDropRegistered(source) ? source : &EmptySource(), dragged, accepted);
  delete dragged;
  if (g_pIcon && g_pUIMousePointer) g_pUIMousePointer->EndDrag();
  g_pIcon = nullptr;
}
