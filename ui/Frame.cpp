// Frame.cpp -- a frame's objects, showing and hiding, the list order and drawing.
#include <cstdio>
#include <cstring>

#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "core/Report.h"
#include "ui/FrameDescription.h"
#include "ui/FrameEngine_local.h"
#include "ui/FrameWidgets.h"
#include "ui/UIMousePointer.h"

// Handles a frame's life from linking into the global frame list to destruction: its objects,
// showing and hiding, dragging and the drawing pass. Show sets the flags that Render and the
// setters depend on. Callbacks may remove objects or frames during a pass, so the removal code
// corrects the cursors in g_FrameEngine.m_pCursors, and Render continues from its cursor rather
// than from pointers of its own.
Frame_c* Frame_c::CreateEmpty(bool link) {
  Frame_c* frame = new Frame_c();
  if (link) frame->Link();
  return frame;
}

Frame_c::~Frame_c() {
  // A script without "Frame_End" leaves its frame current; the description commands and the
  // widgets that read the current frame must not reach it once it is gone.
  FrameDescriptionForgetFrame(this);
  for (FramePassCursor_t* cursor = g_FrameEngine.m_pCursors; cursor; cursor = cursor->m_pOuter)
    if (cursor->m_pFrame == this) {
      // Render tests m_bFrameGone after its Update calls and returns before it touches a member of
      // the deleted frame.
      cursor->m_pFrame = nullptr;
      cursor->m_bFrameGone = true;
    }
  if (g_pUIMousePointer && g_pUIMousePointer->GetSourceFrame() == this) g_pUIMousePointer->EndDrag();
  // Cleared directly instead of through CancelDrag: the object is deleted next, so its position
  // needs no restoring.
  m_pDraggedObject = nullptr;
  while (m_pObjects) delete FrameObject_c::FromLink(m_pObjects);
  Unlink();
}

void Frame_c::SetName(const char* name) { std::snprintf(m_szName, sizeof(m_szName), "%s", name ? name : ""); }

void Frame_c::Link() {
  if (m_bLinked) return;
  m_Node.m_pFrame = this;
  m_Node.m_pPrev = nullptr;
  m_Node.m_pNext = g_FrameEngine.m_pHead;
  if (g_FrameEngine.m_pHead) g_FrameEngine.m_pHead->m_pPrev = &m_Node;
  g_FrameEngine.m_pHead = &m_Node;
  m_bLinked = 1;
}

void Frame_c::Unlink() {
  if (!m_bLinked) return;
  // A pass about to step to this node is sent to the neighbour in its own direction. This must
  // come before the node's links are cleared below, or the pass would end early.
  for (FramePassCursor_t* cursor = g_FrameEngine.m_pCursors; cursor; cursor = cursor->m_pOuter)
    if (cursor->m_pNextNode == &m_Node)
      cursor->m_pNextNode = cursor->m_bBackward ? m_Node.m_pPrev : m_Node.m_pNext;
  if (m_Node.m_pPrev)
    m_Node.m_pPrev->m_pNext = m_Node.m_pNext;
  else
    g_FrameEngine.m_pHead = m_Node.m_pNext;
  if (m_Node.m_pNext) m_Node.m_pNext->m_pPrev = m_Node.m_pPrev;
  m_Node.m_pNext = m_Node.m_pPrev = nullptr;
  m_bLinked = 0;
}

void Frame_c::LoadResources() {
  for (FrameObject_c* o = GetFirstObject(); o; o = o->Next()) o->LoadResources();
}

void Frame_c::ReleaseResources() {
  for (FrameObject_c* o = GetFirstObject(); o; o = o->Next()) o->ReleaseResources();
}

void Frame_c::ResumeObjects() {
  for (FrameObject_c* o = GetFirstObject(); o; o = o->Next()) o->Resume();
}

void Frame_c::PauseObjects() {
  for (FrameObject_c* o = GetFirstObject(); o; o = o->Next()) o->Pause();
}

// Turns a key press without modifiers into a button command. The result is false even when a
// command was sent, so it does not tell the caller that the key was used.
bool Frame_c::OnKey(uint8_t key, bool down, uint32_t modifiers) {
  if (!down || modifiers) return false;
  if (key == 1)
    OnCommand("btn_cancel");
  else if (key == 28 || key == 156)
    OnCommand("btn_ok");
  return false;
}

bool Frame_c::KeyToObjects(int key) {
  for (FrameObject_c* o = GetFirstObject(); o; o = o->Next())
    if (o->OnKey(key)) return true;
  return false;
}

// Ignored while the frame is hidden, so the flags Show(false) cleared stay 0; Show(true) sets this
// one again.
void Frame_c::SetActive(bool on) {
  if (!IsVisible()) return;
  m_uFlags = on ? (m_uFlags | FRAME_ACTIVE) : (m_uFlags & ~FRAME_ACTIVE);
}

void Frame_c::SetInputEnabled(bool on) {
  if (!IsVisible()) return;
  m_uFlags = on ? (m_uFlags | FRAME_TAKES_INPUT) : (m_uFlags & ~FRAME_TAKES_INPUT);
}

// With duplicate names the first object in list order is found. A null name matches nothing and
// counts as not found.
FrameObject_c* Frame_c::FindObject(const char* name, bool fatal) {
  if (name)
    for (FrameObject_c* o = GetFirstObject(); o; o = o->Next())
      if (std::strcmp(o->GetName(), name) == 0) return o;
  if (fatal)
    FatalError("UI: Frame object [%s] not found on the frame [%s], please check your media", name ? name : "",
               m_szName);
  return nullptr;
}

void Frame_c::AddObject(FrameObject_c* object, bool atTail) {
  if (!object) return;
  // Taken out of its present list first, so an object can be moved between frames or within one.
  object->Unlink();
  if (!atTail || !m_pObjects) {
    object->PushFront(m_pObjects);
    return;
  }
  FrameObject_c* last = GetFirstObject();
  while (last->Next()) last = last->Next();
  // The last object's next link is null, so pushing in front of it appends.
  object->PushFront(last->m_pNext);
}

void Frame_c::RemoveObject(FrameObject_c* object) {
  if (!object) return;
  if (object == m_pDraggedObject) CancelDrag();
  // Passes due to visit this object next move on to its successor, which has to be read before
  // Unlink takes the object out of the list.
  for (FramePassCursor_t* cursor = g_FrameEngine.m_pCursors; cursor; cursor = cursor->m_pOuter)
    if (cursor->m_pNextObject == object) cursor->m_pNextObject = object->Next();
  object->Unlink();
}

void Frame_c::DeleteObject(FrameObject_c* object) {
  if (!object) return;
  RemoveObject(object);
  delete object;
}

void Frame_c::CancelDrag() {
  FrameObject_c* object = m_pDraggedObject;
  if (!object) return;
  // Cleared before the calls below, so a CancelDrag reached from them returns at once.
  m_pDraggedObject = nullptr;
  if (g_pUIMousePointer) g_pUIMousePointer->EndDrag();
  object->SetPositionDirect(object->m_fDragStartX, object->m_fDragStartY);
  if (FrameMesh_c* mesh = dynamic_cast<FrameMesh_c*>(object)) mesh->m_fDepth = mesh->m_fSavedDepth;
  object->ApplyProperties();
}

void Frame_c::BringToFront() {
  if (m_bLinked) {
    Unlink();
    Link();
  }
  // The top-most frames are collected before any is moved, because relinking changes the list
  // being walked.
  Frame_c* topMost[256];
  int count = 0;
  for (FrameListNode_t* node = g_FrameEngine.m_pHead; node && count < 256; node = node->m_pNext)
    if (node->m_pFrame->m_bTopMost) topMost[count++] = node->m_pFrame;
  // Each Link puts a frame at the head, so going backwards keeps their order: with A before B, B
  // is linked first and then A, which leaves A, B at the head.
  for (int i = count - 1; i >= 0; --i) {
    topMost[i]->Unlink();
    topMost[i]->Link();
  }
}

void Frame_c::Show(bool show, bool toFront) {
  bool wasShown = IsVisible();
  // Replaces all the flags, so showing a frame again also restores input and activity that were
  // switched off.
  m_uFlags = show ? (FRAME_VISIBLE | FRAME_TAKES_INPUT | FRAME_ACTIVE) : 0;
  for (FrameObject_c* o = GetFirstObject(); o; o = o->Next())
    if (FrameParticle_c* particle = o->AsParticle()) particle->SetRunning(show);
  if (show) {
    if (toFront) BringToFront();
    OnShow();
    m_bSkipNextInput = 1;
    return;
  }
  // Hiding an already hidden frame stops here, so OnHide runs only when a visible frame becomes
  // hidden.
  if (!wasShown) return;
  for (FrameObject_c* o = GetFirstObject(); o; o = o->Next()) {
    o->Reset();
    o->StopSound();
    o->m_dLeftClickTimer = o->m_dRightClickTimer = 0.0;
  }
  CancelDrag();
  OnHide();
}

void Frame_c::Render(double dt) {
  if (!IsVisible()) return;
  FramePassCursor_t cursor;
  cursor.m_pFrame = this;
  if (m_uFlags & FRAME_ACTIVE) {
    Update(dt);
    if (cursor.m_bFrameGone) return;
  }
  cursor.At(GetFirstObject());
  while (cursor.m_pObject) {
    FrameObject_c* object = cursor.m_pObject;
    if (object->IsShown()) {
      float x = object->m_fX0, y = object->m_fY0;
      // Object positions are relative to the frame's origin and become absolute only while
      // drawing: with an origin of 0.25 and x of 0.1 the object draws at 0.35, then gets 0.1 back.
      object->SetPositionDirect(m_fOriginX + x, m_fOriginY + y);
      FrameObject_c* previous = cursor.m_pPrevious;
      object->PrepareDraw(previous);
      // Without a device there is nothing to clip.
      bool afterClipper = g_pD3DDevice && previous && previous->GetType() == FRAME_TYPE_CLIPPER;
      if (afterClipper) {
        // The clipper already has its relative position back, so the origin is added again.
        float left = m_fOriginX + previous->m_fX0, top = m_fOriginY + previous->m_fY0;
        RECT scissor = FrameScissorRect({left, top, left + previous->m_fW, top + previous->m_fH});
        RenderSetScissorRect(&scissor);
      }
      object->Update(dt);
      // Lifted before the checks below, so a return cannot leave the scissor set for later
      // drawing.
      if (afterClipper) RenderSetScissorRect(nullptr);
      if (cursor.m_bFrameGone) return;
      // An object deleted in its own Update is neither repositioned nor remembered as the previous
      // one.
      if (!cursor.m_bObjectGone) {
        object->SetPositionDirect(x, y);
        cursor.m_pPrevious = object;
      }
    }
    // Taken from the cursor and not from the object, which may be gone; RemoveObject keeps this
    // pointer valid.
    cursor.At(cursor.m_pNextObject);
  }
  if (cursor.m_pPrevious) cursor.m_pPrevious->EndDraw();
  if (cursor.m_bFrameGone) return;
  OnRenderEnd();
}
