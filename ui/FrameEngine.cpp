// FrameEngine.cpp -- the frame pass: input from the top of the list down, drawing from the bottom
// up; tooltips, drag and drop, the wheel and keys; screen fractions and the frame projection.
#include "ui/FrameEngine.h"

#include <algorithm>

#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rscreen.h"
#include "core/FloatToInt.h"
#include "core/Profiler.h"
#include "input/InputDeviceKeyboard.h"
#include "input/InputDeviceMouse.h"
#include "input/ModuleInput.h"
#include "ui/FrameEngine_local.h"
#include "ui/FrameWidgets.h"
#include "ui/UIMousePointer.h"

// Runs each pass in two walks over one linked list of frames: head to tail for input, then tail to
// head for drawing, so the topmost frame gets the first claim on a click and is painted last. The
// claims made on the way down (input taken, mouse over opaque, wheel taken, keys swallowed) sit in
// this shared state; FramesUpdate clears them before the input walk and the frames further down
// read them. Handlers may delete what is being walked, so each walk holds its place in a cursor
// registered here, which deletion corrects, and tests the cursor's gone flags after a handler
// returns.
FrameEngineState_t g_FrameEngine;
D3DXMATRIX g_FrameOrtho;

namespace {
constexpr int kProfileFrames = 9;
constexpr double kDoubleClickTime = 0.3;
constexpr double kBlinkPeriod = 1.0;
// A blinking object is active while the clock is at or below this: with a period of 1.0, on for
// 0.6 s and off for 0.4 s.
constexpr double kBlinkOn = 0.6;
D3DXMATRIX g_FrameOrthoInverse;

// Reports one event per call, the first that matches: when a press and a release arrive in the
// same pass, the press wins and the release is not seen.
int MouseCode() {
  if (!g_pMouse) return FRAME_MOUSE_NONE;
  if (g_pMouse->HasButtonEvent(1)) return FRAME_MOUSE_LEFT_DOWN;
  if (g_pMouse->HasButtonEvent(2)) return FRAME_MOUSE_RIGHT_DOWN;
  if (g_pMouse->HasButtonEvent(9)) return FRAME_MOUSE_LEFT_UP;
  if (g_pMouse->HasButtonEvent(10)) return FRAME_MOUSE_RIGHT_UP;
  return FRAME_MOUSE_NONE;
}

void RestoreSavedDepth(FrameObject_c* object) {
  if (FrameMesh_c* mesh = dynamic_cast<FrameMesh_c*>(object)) mesh->m_fDepth = mesh->m_fSavedDepth;
}
}  // namespace

// Pushes itself on the stack of open cursors. Nested walks, such as a drop search started from a
// frame's input, are thus all reachable when an object dies.
FramePassCursor_t::FramePassCursor_t() : m_pOuter(g_FrameEngine.m_pCursors) {
  g_FrameEngine.m_pCursors = this;
}

FramePassCursor_t::~FramePassCursor_t() {
  // Cursors close in the reverse order of their opening.
  g_FrameEngine.m_pCursors = m_pOuter;
}

// Reads the next object before any handler runs on this one, so the walk can go on after the
// current object is deleted.
void FramePassCursor_t::At(FrameObject_c* object) {
  m_pObject = object;
  m_bObjectGone = false;
  m_pNextObject = object ? object->Next() : nullptr;
}

// Must run while the object is still linked, since its Next() is what a cursor waiting on it moves
// to. With A current and B next, deleting B makes C the next; deleting A leaves B as next and
// raises the gone flag.
void FrameEngineObjectDeleted(FrameObject_c* object) {
  for (FramePassCursor_t* cursor = g_FrameEngine.m_pCursors; cursor; cursor = cursor->m_pOuter) {
    if (cursor->m_pObject == object) {
      cursor->m_pObject = nullptr;
      cursor->m_bObjectGone = true;
    }
    if (cursor->m_pNextObject == object) cursor->m_pNextObject = object->Next();
    if (cursor->m_pPrevious == object) cursor->m_pPrevious = nullptr;
  }
  for (FrameListNode_t* node = g_FrameEngine.m_pHead; node; node = node->m_pNext)
    if (node->m_pFrame->m_pDraggedObject == object) node->m_pFrame->m_pDraggedObject = nullptr;
  if (g_pUIMousePointer && g_pUIMousePointer->GetDraggedObject() == object) g_pUIMousePointer->EndDrag();
}

FrameListNode_t* FramesGetListHead() { return g_FrameEngine.m_pHead; }

void FramesSetScreenSize(int32_t width, int32_t height) {
  // Keeps the last good size, because FramePixelToScreen divides by it.
  if (width <= 0 || height <= 0) return;
  g_FrameEngine.m_iScreenWidth = width;
  g_FrameEngine.m_iScreenHeight = height;
}

int32_t FramesGetScreenWidth() { return g_FrameEngine.m_iScreenWidth; }
int32_t FramesGetScreenHeight() { return g_FrameEngine.m_iScreenHeight; }

void FramePixelToScreen(float px, float py, float* x, float* y) {
  *x = px / static_cast<float>(g_FrameEngine.m_iScreenWidth);
  *y = py / static_cast<float>(g_FrameEngine.m_iScreenHeight);
}

// Corner order is kept, so a rectangle with negative extent comes out with x0 > x1. On a screen
// 800 wide, 0.25 to 0.75 gives 200 to 600.
FramePixelRect_t FrameScreenToPixelRect(const FrameRect_t& rect) {
  float w = static_cast<float>(g_FrameEngine.m_iScreenWidth),
        h = static_cast<float>(g_FrameEngine.m_iScreenHeight);
  return {FloatToInt(rect.x0 * w), FloatToInt(rect.y0 * h), FloatToInt(rect.x1 * w), FloatToInt(rect.y1 * h)};
}

// A rectangle running from 0.75 back to 0.25 on a screen 800 wide still gives left 200 and right
// 600.
RECT FrameScissorRect(const FrameRect_t& rect) {
  FramePixelRect_t p = FrameScreenToPixelRect(rect);
  return {std::min(p.x0, p.x1), std::min(p.y0, p.y1), std::max(p.x0, p.x1), std::max(p.y0, p.y1)};
}

// Must run before anything is projected or unprojected, as both matrices are filled here. Bottom
// is 1 and top is 0, which turns y downward: (0, 0) maps to (-1, 1) and (0.5, 0.5) to (0, 0).
// Depths from -1000 to 1000 map to 0 to 1.
void FramesInitProjection() {
  D3DXMatrixOrthoOffCenterLH(&g_FrameOrtho, 0.0f, 1.0f, 1.0f, 0.0f, -1000.0f, 1000.0f);
  D3DXMatrixInverse(&g_FrameOrthoInverse, nullptr, &g_FrameOrtho);
}

namespace {
// The point's own w is ignored and taken as 1. Just x and y are divided by the resulting w; z and
// w are returned as transformed.
D3DXVECTOR4 Project(const D3DXVECTOR4& point, const D3DXMATRIX& matrix) {
  D3DXVECTOR4 in(point.x, point.y, point.z, 1.0f), out;
  D3DXVec4Transform(&out, &in, &matrix);
  if (out.w != 0.0f) {
    out.x /= out.w;
    out.y /= out.w;
  }
  return out;
}
}  // namespace

D3DXVECTOR4 FramesProjectToScreen(const D3DXVECTOR4& point) { return Project(point, g_FrameOrtho); }
D3DXVECTOR4 FramesUnprojectPoint(const D3DXVECTOR4& point) { return Project(point, g_FrameOrthoInverse); }

// The result is in projected coordinates, not screen fractions. Since y flips, the corners have to
// be sorted again: (0, 0) and (0.5, 0.5) project to (-1, 1) and (0, 0), giving the box -1, 0, 0,
// 1.
FrameRect_t FramesProjectBox(const D3DXVECTOR4& corner0, const D3DXVECTOR4& corner1) {
  D3DXVECTOR4 a = FramesProjectToScreen(corner0), b = FramesProjectToScreen(corner1);
  return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
}

void FramesSetActiveExcept(bool on, Frame_c* except) {
  for (FrameListNode_t* node = g_FrameEngine.m_pHead; node; node = node->m_pNext) {
    Frame_c* frame = node->m_pFrame;
    // Hidden frames keep the flags they had, so switching off and on again does not activate them.
    if (frame == except || !frame->IsVisible()) continue;
    if (on)
      frame->m_uFlags |= FRAME_ACTIVE | FRAME_TAKES_INPUT;
    else
      frame->m_uFlags &= ~(FRAME_ACTIVE | FRAME_TAKES_INPUT);
  }
}

void FramesSetUpdateCallback(FramesUpdateCallback_t callback) { g_FrameEngine.m_pfnUpdate = callback; }
FramesUpdateCallback_t FramesGetUpdateCallback() { return g_FrameEngine.m_pfnUpdate; }
void FramesSetAfterDrawCallback(void (*callback)()) { g_FrameEngine.m_pfnAfterDraw = callback; }
// Cleared at the start of a pass and built up frame by frame, so during the input walk the answer
// covers just the frames already done.
bool FramesIsMouseOver() { return g_FrameEngine.m_bOverOpaque; }
void FramesClearMouseCapture() { g_FrameEngine.m_bMouseCaptured = false; }
// Computed once the input walk has ended: a handler called during that walk gets the previous
// pass's answer, while the update callback gets the current one.
bool FramesMouseOverUI() { return g_FrameEngine.m_bHoldsMouse; }
bool FramesMousePressCaptured() { return g_FrameEngine.m_bMouseCaptured; }
double FramesGetBlinkClock() { return g_FrameEngine.m_dBlinkClock; }
void FramesSetDeferLoading(bool defer) { g_FrameEngine.m_bDeferLoading = defer; }
bool FramesLoadingEnabled() { return !g_FrameEngine.m_bDeferLoading; }

const FrameObjectTooltip_t* FramesGetObjectTooltip() {
  if (g_FrameEngine.m_pObjectTooltip && g_FrameEngine.m_dObjectTooltipTimer <= 0.0)
    return g_FrameEngine.m_pObjectTooltip;
  return nullptr;
}

// With the pointer cleared, the next pass cannot match its find against a row that has gone, so
// the delay starts afresh.
void FramesForgetObjectTooltip() {
  g_FrameEngine.m_pObjectTooltip = nullptr;
  g_FrameEngine.m_dObjectTooltipTimer = 0.0;
}

void FramesBroadcastMessage(uint32_t message, void* data) {
  for (FrameListNode_t* node = g_FrameEngine.m_pHead; node; node = node->m_pNext) {
    if (!node->m_pFrame) continue;
    for (FrameObject_c* object = node->m_pFrame->GetFirstObject(); object;) {
      // The next one first: a widget may take itself out of its frame.
      FrameObject_c* next = object->Next();
      object->OnFrameMessage(message, data);
      object = next;
    }
  }
}

// Leaves out untouched when it returns false.
bool FramesGetFrameTooltip(FrameTooltip_t* out) {
  if (!g_FrameEngine.m_bFrameTooltipFound || g_FrameEngine.m_dFrameTooltipTimer > 0.0) return false;
  *out = g_FrameEngine.m_FrameTooltip;
  return true;
}

// Offers the dragged object to each shown object under the mouse, topmost frame first, until a
// handler takes it. The fallback flag selects the second handler, so the caller can try every
// ordinary target before any fallback.
bool FrameDropSearch(FrameObject_c* dragged, int px, int py, bool fallback) {
  FramePassCursor_t cursor;
  for (FrameListNode_t* node = g_FrameEngine.m_pHead; node; node = cursor.m_pNextNode) {
    Frame_c* frame = node->m_pFrame;
    cursor.m_pNextNode = node->m_pNext;
    if (!frame->GetFlags()) continue;
    cursor.m_pFrame = frame;
    // One cursor serves the whole list, so the flag left by a deleted frame must be reset for the
    // next one.
    cursor.m_bFrameGone = false;
    for (cursor.At(frame->GetFirstObject()); cursor.m_pObject; cursor.At(cursor.m_pNextObject)) {
      FrameObject_c* target = cursor.m_pObject;
      if (target->HasFlag(FRAME_HIDDEN) || !target->HitTest(px, py)) continue;
      bool taken = fallback ? frame->OnDropFallback(dragged->GetName(), target->GetName())
                            : frame->OnDrop(dragged->GetName(), target->GetName());
      if (taken) return true;
      // The frame's objects went with it; the outer loop goes on from the next node held in the
      // cursor.
      if (cursor.m_bFrameGone) break;
    }
  }
  return false;
}

void Frame_c::ProcessInput(double dt) {
  if (!g_pMouse) return;
  // A one-shot skip: the frame misses this whole input step, keys and wheel included, and takes
  // part again in the next.
  if (m_bSkipNextInput) {
    m_bSkipNextInput = 0;
    return;
  }
  // Tells whether a handler deleted this frame. It has to be tested after each handler before any
  // member is touched.
  FramePassCursor_t self;
  self.m_pFrame = this;
  int32_t pixelX, pixelY;
  g_pMouse->GetCursorPos(&pixelX, &pixelY);
  float mouseX, mouseY;
  FramePixelToScreen(static_cast<float>(pixelX), static_cast<float>(pixelY), &mouseX, &mouseY);
  // Stays at none for a frame without the active flag, so one that merely takes input gets hover
  // but no clicks.
  int code = FRAME_MOUSE_NONE;
  if (m_uFlags & FRAME_ACTIVE) {
    code = MouseCode();
    // The first visible, active frame from the top to offer a tooltip wins, and frames below an
    // opaque hit are not asked.
    if (!g_FrameEngine.m_bFrameTooltipFound && IsVisible() && !g_FrameEngine.m_bOverOpaque) {
      g_FrameEngine.m_bFrameTooltipFound = GetTooltip(&g_FrameEngine.m_FrameTooltip);
      if (self.m_bFrameGone) return;
    }
    if (m_pDraggedObject && code == FRAME_MOUSE_LEFT_UP) {
      FrameObject_c* dragged = m_pDraggedObject;
      if (g_pUIMousePointer) g_pUIMousePointer->EndDrag();
      // The object goes back to its starting place and depth before the drop handlers run, so a
      // refused or cancelled drag needs no further undoing. The start is stored relative to the
      // frame, as positions are outside ProcessObjects.
      dragged->SetPositionDirect(dragged->m_fDragStartX, dragged->m_fDragStartY);
      RestoreSavedDepth(dragged);
      dragged->ApplyProperties();
      g_FrameEngine.m_bInputTaken = true;
      // Watches the dragged object, since a handler may delete it and still return false. In that
      // case neither the fallback search nor the cancel handler may use its name.
      FramePassCursor_t guard;
      guard.At(dragged);
      bool dropped = FrameDropSearch(dragged, pixelX, pixelY, false);
      if (self.m_bFrameGone) return;
      if (!dropped && !guard.m_bObjectGone) dropped = FrameDropSearch(dragged, pixelX, pixelY, true);
      if (self.m_bFrameGone) return;
      if (!dropped && !guard.m_bObjectGone) OnDragCancel(dragged->GetName());
      if (self.m_bFrameGone) return;
      m_pDraggedObject = nullptr;
    }
  }
  bool consumed = false, opaqueHit = false;
  const FrameObjectTooltip_t* candidate = nullptr;
  if (m_uFlags & FRAME_TAKES_INPUT) {
    OnInputBegin(code);
    if (self.m_bFrameGone) return;
    // False means the frame itself was deleted, so nothing below may run.
    if (!ProcessObjects(dt, code, pixelX, pixelY, mouseX, mouseY, &consumed, &opaqueHit, &candidate)) return;
    if (consumed || opaqueHit) g_FrameEngine.m_bInputTaken = true;
  }
  // Capture outlives the pass: it is set by a press the frames took, here or higher up, and holds
  // until an active frame sees a release.
  if (g_FrameEngine.m_bInputTaken && (code == FRAME_MOUSE_LEFT_DOWN || code == FRAME_MOUSE_RIGHT_DOWN))
    g_FrameEngine.m_bMouseCaptured = true;
  if (code == FRAME_MOUSE_LEFT_UP || code == FRAME_MOUSE_RIGHT_UP) g_FrameEngine.m_bMouseCaptured = false;
  if (code == FRAME_MOUSE_LEFT_DOWN) {
    OnMouseDown(consumed);
    if (self.m_bFrameGone) return;
  }
  // Merged after this frame's own objects are done, so an opaque object blocks tooltips in the
  // frames below but not in its own frame.
  g_FrameEngine.m_bOverOpaque |= opaqueHit;
  float wheel = g_pMouse->GetWheelDelta();
  // The wheel goes to the frame where the mouse is first found over something opaque and then, as
  // the flag stays set, to every active frame below it. Frames above that one are not called.
  if (g_FrameEngine.m_bWheelTaken || (g_FrameEngine.m_bOverOpaque && wheel != 0.0f)) {
    g_FrameEngine.m_bWheelTaken = true;
    if (m_uFlags & FRAME_ACTIVE) {
      OnWheel(wheel);
      if (self.m_bFrameGone) return;
    }
  } else {
    g_FrameEngine.m_bWheelTaken = false;
  }
  if (!g_FrameEngine.m_pObjectTooltip) g_FrameEngine.m_pObjectTooltip = candidate;
  // Tested once, before the loop: a frame that swallows keys still receives the rest of this
  // pass's events, while the frames below get none.
  if (g_pKeyboard && !g_FrameEngine.m_bKeysSwallowed && (m_uFlags & FRAME_ACTIVE)) {
    const uint16_t* events = g_pKeyboard->GetRepeatKeyEvents();
    int count = InputDeviceKeyboard_c::CountEvents(events);
    // One bit for each key: Ctrl and Shift together give 3, all three give 7.
    uint32_t modifiers = (g_pKeyboard->m_bCtrl ? 1u : 0u) | (g_pKeyboard->m_bShift ? 2u : 0u) |
                         (g_pKeyboard->m_bAlt ? 4u : 0u);
    for (int i = 0; i < count; ++i) {
      bool handled = OnKey(static_cast<uint8_t>(events[i] & 0xFF), (events[i] & 0x8000) != 0, modifiers);
      if (self.m_bFrameGone) return;
      if (!handled && !m_bPassUnhandledKeys) g_FrameEngine.m_bKeysSwallowed = true;
    }
  }
  if (m_uFlags & FRAME_ACTIVE) OnInputEnd();
}

// Handles hover, clicks, double clicks and drag starts for the frame's objects in list order.
// Returns false exactly when a handler deleted the frame; a deleted object just moves the walk to
// the next.
bool Frame_c::ProcessObjects(double dt, int code, int pixelX, int pixelY, float mouseX, float mouseY,
                             bool* consumed, bool* opaqueHit, const FrameObjectTooltip_t** candidate) {
  FramePassCursor_t cursor;
  cursor.m_pFrame = this;
  bool anyHit = false;
  // Whether an earlier frame had the mouse over an opaque object: hover then makes no sound.
  const bool overOpaqueBefore = g_FrameEngine.m_bOverOpaque;
  for (cursor.At(GetFirstObject()); cursor.m_pObject; cursor.At(cursor.m_pNextObject)) {
    FrameObject_c* object = cursor.m_pObject;
    // Objects are stored relative to the frame and moved to screen position for the hit test and
    // handlers: origin 0.2 and object 0.1 give 0.3. Each path that leaves the object alive must
    // call restore, or the origin would be added again in the next pass.
    object->SetPositionDirect(m_fOriginX + object->m_fX0, m_fOriginY + object->m_fY0);
    // Puts the stored position back; false when a handler deleted the object or the frame.
    auto restore = [&]() {
      if (cursor.m_bFrameGone) return false;
      if (cursor.m_bObjectGone) return false;
      object->SetPositionDirect(object->m_fX0 - m_fOriginX, object->m_fY0 - m_fOriginY);
      return true;
    };
    object->OnMouseEvent(code);
    if (cursor.m_bFrameGone) return false;
    if (cursor.m_bObjectGone) continue;
    if (!object->IsShown()) {
      restore();
      continue;
    }
    // The timers run down just past zero and stop there; a value above zero means a recent press.
    if (object->m_dLeftClickTimer >= 0.0) object->m_dLeftClickTimer -= dt;
    if (object->m_dRightClickTimer >= 0.0) object->m_dRightClickTimer -= dt;
    if (!object->HitTest(pixelX, pixelY)) {
      // Without the mouse over it, an object is active by flag, then by the blink clock, and
      // otherwise inactive. Always-active wins over blinking.
      if (object->HasFlag(FRAME_ALWAYS_ACTIVE))
        object->Activate(true, true);
      else if (object->HasFlag(FRAME_BLINKING))
        object->Activate(g_FrameEngine.m_dBlinkClock <= kBlinkOn, false);
      else
        object->Activate(false, false);
      if (!restore() && cursor.m_bFrameGone) return false;
      continue;
    }
    anyHit = true;
    m_bHoverSeen = 1;
    OnMouseOver(object->GetName());
    if (cursor.m_bFrameGone) return false;
    if (cursor.m_bObjectGone) continue;
    // The first hit object with a tooltip is kept, unless a frame higher up already had the mouse
    // over something opaque.
    if (IsVisible() && object->GetTooltip() && !g_FrameEngine.m_bOverOpaque && !*candidate)
      *candidate = object->GetTooltip();
    if (object->HasFlag(FRAME_OPAQUE)) *opaqueHit = true;
    uint32_t kind = object->GetDrawKind();
    // Objects of draw kinds 4 and 9 count as clickable even without the flag.
    if (kind == 9 || kind == 4 || object->HasFlag(FRAME_CLICKABLE)) g_FrameEngine.m_bOverClickable = true;
    object->Activate(true, !overOpaqueBefore);
    bool asClick = code != FRAME_MOUSE_NONE;
    if (code == FRAME_MOUSE_LEFT_DOWN || code == FRAME_MOUSE_RIGHT_DOWN) {
      bool left = code == FRAME_MOUSE_LEFT_DOWN;
      // A reference into the object, so it must be written before the handler runs, which may
      // delete the object. A press sets 0.3; a second one 0.2 s later finds about 0.1 left and is
      // a double click. Resetting to 0 makes a third press start a new count.
      double& timer = left ? object->m_dLeftClickTimer : object->m_dRightClickTimer;
      if (timer > 0.0) {
        timer = 0.0;
        bool taken = left ? OnDoubleClick(object->GetName()) : OnRightDoubleClick(object->GetName());
        if (cursor.m_bFrameGone) return false;
        if (cursor.m_bObjectGone) continue;
        // A double click that was taken replaces the ordinary click; one that was refused goes on
        // as a click.
        if (taken) {
          *consumed = true;
          asClick = false;
        }
      } else {
        timer = kDoubleClickTime;
      }
    }
    if (asClick && object->OnClick(code) && (m_uFlags & FRAME_ACTIVE)) {
      // A left press on a draggable object starts a drag instead of a command. While this frame is
      // already dragging something, the press is treated as a command.
      if (code == FRAME_MOUSE_LEFT_DOWN && object->HasFlag(FRAME_DRAGGABLE) && !m_pDraggedObject) {
        if (!g_FrameEngine.m_bInputTaken) {
          m_pDraggedObject = object;
          // The origin is taken off because the object is at its screen position here, while the
          // drop puts it back in frame-relative terms.
          object->m_fDragStartX = object->m_fX0 - m_fOriginX;
          object->m_fDragStartY = object->m_fY0 - m_fOriginY;
          if (FrameMesh_c* mesh = dynamic_cast<FrameMesh_c*>(object)) mesh->m_fSavedDepth = mesh->m_fDepth;
          // The grab point, in screen fractions: an object at 0.30 taken with the mouse at 0.35
          // gives -0.05.
          m_fDragOffsetX = object->m_fX0 - mouseX;
          m_fDragOffsetY = object->m_fY0 - mouseY;
          bool started = OnDragStart(object->GetName());
          if (cursor.m_bFrameGone) return false;
          // On refusal the drag is dropped only if it is still this object's, as the handler may
          // have changed or cleared it.
          if (started)
            *consumed = true;
          else if (m_pDraggedObject == object)
            m_pDraggedObject = nullptr;
          if (cursor.m_bObjectGone) continue;
        }
      } else if (!g_FrameEngine.m_bInputTaken) {
        bool taken = false;
        if (code == FRAME_MOUSE_LEFT_DOWN)
          taken = OnCommand(object->GetName());
        else if (code == FRAME_MOUSE_RIGHT_DOWN)
          taken = OnRightCommand(object->GetName());
        if (cursor.m_bFrameGone) return false;
        if (taken) *consumed = true;
        if (cursor.m_bObjectGone) continue;
      }
    }
    restore();
  }
  // The leave handler runs once, in the first pass in which no shown object is under the mouse
  // after one was.
  if (!anyHit && m_bHoverSeen) {
    m_bHoverSeen = 0;
    OnMouseLeave();
    if (cursor.m_bFrameGone) return false;
  }
  return true;
}

void FramesUpdate(double dt) {
  ProfileBegin(PROFILER_CURRENT_SECTION, kProfileFrames);
  FrameEngineState_t& e = g_FrameEngine;
  // Last pass's tooltip and owner are read before the reset below, as the delays restart when they
  // change.
  const FrameObjectTooltip_t* previousTooltip = e.m_pObjectTooltip;
  int32_t previousFrameTooltip = e.m_FrameTooltip.m_iOwner;
  e.m_dBlinkClock += dt;
  e.m_bOverClickable = e.m_bInputTaken = e.m_bKeysSwallowed = e.m_bOverOpaque = e.m_bWheelTaken = false;
  e.m_pObjectTooltip = nullptr;
  e.m_bFrameTooltipFound = false;
  e.m_FrameTooltip.m_iOwner = -1;
  if (e.m_dBlinkClock > kBlinkPeriod) e.m_dBlinkClock = 0.0;

  {
    FramePassCursor_t cursor;
    for (FrameListNode_t* node = e.m_pHead; node; node = cursor.m_pNextNode) {
      cursor.m_pNextNode = node->m_pNext;
      node->m_pFrame->ProcessInput(dt);
    }
  }
  if (g_pUIMousePointer) g_pUIMousePointer->SetOverClickable(e.m_bOverClickable);
  // Capture is carried over from earlier passes, but the wheel part is true just for the pass in
  // which it turned.
  e.m_bHoldsMouse = e.m_bMouseCaptured || e.m_bWheelTaken;

  // The same tooltip counts down and a new one starts at its full delay. With a delay of 0.5 and
  // passes of 0.25 s, it shows after the second further pass on the same object.
  if (e.m_pObjectTooltip && e.m_pObjectTooltip == previousTooltip)
    e.m_dObjectTooltipTimer -= dt;
  else
    e.m_dObjectTooltipTimer = e.m_pObjectTooltip ? e.m_pObjectTooltip->m_dDelay : 0.0;
  if (!e.m_bFrameTooltipFound)
    e.m_dFrameTooltipTimer = 0.0;
  else if (e.m_FrameTooltip.m_iOwner == previousFrameTooltip)
    e.m_dFrameTooltipTimer -= dt;
  else
    e.m_dFrameTooltipTimer = e.m_FrameTooltip.m_dTime;

  if (e.m_pfnUpdate) e.m_pfnUpdate(dt);

  // Depth left by the scene is cleared so that it cannot hide what the frames draw.
  if (g_pD3DDevice) RenderClear(D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  {
    FramePassCursor_t cursor;
    // Marks the walk as running towards the head, where the node to visit next is the previous one
    // in the list.
    cursor.m_bBackward = true;
    FrameListNode_t* tail = e.m_pHead;
    while (tail && tail->m_pNext) tail = tail->m_pNext;
    // Tail to head: the cursor's next node is the one before.
    for (FrameListNode_t* node = tail; node; node = cursor.m_pNextNode) {
      cursor.m_pNextNode = node->m_pPrev;
      node->m_pFrame->Render(dt);
    }
  }
  // The pointer is drawn after the frames so it lies over them, and the screen transition after
  // the pointer.
  if (g_pUIMousePointer) g_pUIMousePointer->Draw(dt);
  ScreenDrawTransition();
  if (e.m_pfnAfterDraw) e.m_pfnAfterDraw();
  ProfileEnd(PROFILER_CURRENT_SECTION);
}
