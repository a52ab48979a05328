// UIMousePointer.cpp -- the cursor table, the pointer actions, the cursor hook, the drag frame
// and the rectangle clip of text and picture drawing.
#include "ui/UIMousePointer.h"

#include <cstdio>

#include "core/Clock.h"
#include "core/ModuleQrnConfig.h"
#include "input/InputDeviceMouse.h"
#include "input/ModuleInput.h"
#include "platform/win32/Win32Cursor.h"
#include "ui/AnimatedCursor.h"
#include "ui/Frame.h"
#include "ui/FrameWidgets.h"

// Keeps a table of cursors by kind, maps pointer actions to kinds, and draws the object being
// dragged at the mouse. Actions and the hook end in MouseCursorSelect, which sets the system
// cursor and stamps the time that animation checks measure from. A drag runs from BeginDrag
// through a Draw per frame to EndDrag; Draw lends the object to the private drag frame while it
// renders. The rectangle clip at the end stands apart and shares no state with the rest.
UIMousePointer_t* g_pUIMousePointer = nullptr;

namespace {
UICursorEntry_t g_aCursors[kCursorKinds];
int g_iCurrentKind = kCursorNone;

// The kinds in load order, with their resource suffixes; kind 10 first, since failures copy it.
struct CursorLoad_t {
  int m_iKind;
  const char* m_pSuffix;
};
constexpr CursorLoad_t kLoadOrder[] = {{10, "_fly"},   {7, "_nocast"},       {9, "_not"},   {11, "_think"},
                                       {5, "_attack"}, {6, "_mattack"},      {4, "_crack"}, {2, "_use"},
                                       {3, "_take"},   {0, "_select_click"}, {1, "_select"}};

double Now() { return TimeGetSeconds(); }

void DestroyEntry(int kind) {
  HCURSOR handle = g_aCursors[kind].m_hCursor;
  if (!handle) return;
  // Fallback entries share kind 10's handle: each handle is destroyed once.
  for (int other = 0; other < kCursorKinds; ++other)
    if (other != kind && g_aCursors[other].m_hCursor == handle) {
      g_aCursors[kind].m_hCursor = nullptr;
      return;
    }
  DestroyCursor(handle);
  g_aCursors[kind].m_hCursor = nullptr;
}

// A kind whose resource cannot be loaded takes over the default entry, handle and duration
// included. The default must therefore be loaded before the others; if it fails itself, its entry
// stays without a handle and MouseCursorSelect ignores it.
void LoadKind(int kind, const char* resourceName) {
  DestroyEntry(kind);
  HRSRC resource = FindResourceA(nullptr, resourceName, "ANI_CURSOR");
  auto* bytes = static_cast<BYTE*>(LockResource(LoadResource(nullptr, resource)));
  DWORD size = SizeofResource(nullptr, resource);
  HCURSOR cursor =
      bytes ? reinterpret_cast<HCURSOR>(CreateIconFromResourceEx(bytes, size, FALSE, 0x30000, 0, 0, 0))
            : nullptr;
  if (cursor) {
    g_aCursors[kind].m_hCursor = cursor;
    g_aCursors[kind].m_dSelectedAt = 0.0;
    g_aCursors[kind].m_dDuration = AnimatedCursorDuration(bytes, size);
  } else {
    g_aCursors[kind] = g_aCursors[kCursorDefault];
  }
}

// ShowCursor until the display counter is at or above 0 (show) or below it (hide).
void SystemShowCursor(bool show) {
  // Each ShowCursor call moves the counter by one and returns the new value. From -3, showing
  // takes three calls to reach 0; from 1, hiding takes two to reach -1.
  if (show) {
    while (ShowCursor(TRUE) < 0) {
    }
  } else {
    while (ShowCursor(FALSE) >= 0) {
    }
  }
}
}  // namespace

int MouseCursorGetCurrent() { return g_iCurrentKind; }
const UICursorEntry_t& MouseCursorGetEntry(int kind) { return g_aCursors[kind]; }

// An invalid or empty kind leaves the current cursor as it is. Selecting the current kind again
// restarts its animation time.
void MouseCursorSelect(int kind) {
  if (kind < 0 || kind >= kCursorKinds || !g_aCursors[kind].m_hCursor) return;
  g_iCurrentKind = kind;
  SetCursor(g_aCursors[kind].m_hCursor);
  g_aCursors[kind].m_dSelectedAt = Now();
}

// True once the time since selection exceeds the cursor's duration. A duration of 0 never counts
// as finished.
bool MouseCursorAnimationDone() {
  if (g_iCurrentKind == kCursorNone) return false;
  const UICursorEntry_t& entry = g_aCursors[g_iCurrentKind];
  if (entry.m_dDuration <= 0.0) return false;
  return Now() - entry.m_dSelectedAt > entry.m_dDuration;
}

void MouseCursorFreeAll() {
  for (int kind = 0; kind < kCursorKinds; ++kind) DestroyEntry(kind);
  // DestroyEntry clears just the handles; this resets the times and durations too.
  for (UICursorEntry_t& entry : g_aCursors) entry = UICursorEntry_t();
  g_iCurrentKind = kCursorNone;
}

LRESULT UIMousePointerCursorHook() {
  if (!g_pUIMousePointer || !g_pUIMousePointer->IsCursorVisible()) return 0;
  // Selects again only when the system shows another cursor. Doing it on every call would restart
  // the animation time and MouseCursorAnimationDone might never turn true.
  if (g_iCurrentKind != kCursorNone && GetCursor() != g_aCursors[g_iCurrentKind].m_hCursor)
    MouseCursorSelect(g_iCurrentKind);
  SystemShowCursor(true);
  return 0;
}

UIMousePointer_t::UIMousePointer_t(const char* baseName) {
  LoadCursors(baseName ? baseName : "");
  m_pDragFrame = Frame_c::CreateEmpty(false);
  m_pDragFrame->SetName("drag_frame");
}

UIMousePointer_t::~UIMousePointer_t() {
  delete m_pDragFrame;
  m_pDragFrame = nullptr;
  MouseCursorFreeAll();
}

// With animated cursors on, base name "hand" loads "hand_fly", "hand_nocast" and so on; with them
// off, every kind loads "hand_cursor".
void UIMousePointer_t::LoadCursors(const char* baseName) {
  char name[128];
  for (const CursorLoad_t& load : kLoadOrder) {
    std::snprintf(name, sizeof(name), "%s%s", baseName,
                  g_EngineSettings.m_bClAnimCursor ? load.m_pSuffix : "_cursor");
    LoadKind(load.m_iKind, name);
  }
}

// Action 3 selects kind 9, for example. An action outside 0 to 12 keeps kind 0 if that is the
// stored kind and otherwise gives the default.
void UIMousePointer_t::SetCursor(int action) {
  static constexpr int kKinds[13] = {10, 0, 0, 9, 8, 7, 5, 6, 2, 3, 4, 11, 0};
  int kind;
  if (action >= 0 && action <= 12)
    kind = kKinds[action];
  else
    kind = m_CursorSet.m_uKind == 0 ? 0 : kCursorDefault;
  // Over something clickable the default cursor is shown whatever the action. Actions 1 to 10 are
  // then dropped, while the others still store their kind, which RefreshCursor can select later.
  if (m_CursorSet.m_uOverClickable) {
    if (action < 1 || action > 10) m_CursorSet.m_uKind = static_cast<uint32_t>(kind);
    MouseCursorSelect(kCursorDefault);
    return;
  }
  m_CursorSet.m_uKind = static_cast<uint32_t>(kind);
  MouseCursorSelect(kind);
}

void UIMousePointer_t::RefreshCursor() { MouseCursorSelect(static_cast<int>(m_CursorSet.m_uKind)); }

void UIMousePointer_t::ShowCursor(bool show) {
  m_bCursorVisible = show ? 1 : 0;
  MouseCursorSelect(kCursorDefault);
  SystemShowCursor(show);
}

void UIMousePointer_t::BeginDrag(Frame_c* source, FrameObject_c* object, bool hideInFrame) {
  m_bHideInFrame = hideInFrame ? 1 : 0;
  MouseCursorSelect(kCursorDefault);
  SystemShowCursor(false);
  m_pSourceFrame = source;
  m_pDraggedObject = object;
  // The drag frame is not on the frame list: the pointer draws it itself, after every frame.
  m_pDragFrame->Show(true, false);
}

void UIMousePointer_t::EndDrag() {
  MouseCursorSelect(kCursorDefault);
  SystemShowCursor(true);
  m_pDragFrame->Show(false, false);
  // Draw leaves the object hidden when the drag hides it in its frame, so it is made visible again
  // here.
  if (m_pDraggedObject) m_pDraggedObject->SetFlag(FRAME_HIDDEN, false);
  m_pSourceFrame = nullptr;
  m_pDraggedObject = nullptr;
}

// Kind 0 plays once and then gives way to kind 1, even when nothing is being dragged. The rest
// moves the dragged object to the mouse plus the source frame's drag offset and renders it on top.
void UIMousePointer_t::Draw(double dt) {
  if (m_CursorSet.m_uKind == 0 && MouseCursorAnimationDone()) {
    MouseCursorSelect(1);
    m_CursorSet.m_uKind = 1;
  }
  FrameObject_c* object = m_pDraggedObject;
  if (!object || !m_pSourceFrame) return;
  float mouseX = 0.0f, mouseY = 0.0f;
  if (g_pMouse) {
    int32_t px, py;
    g_pMouse->GetCursorPos(&px, &py);
    FramePixelToScreen(static_cast<float>(px), static_cast<float>(py), &mouseX, &mouseY);
  }
  float offsetX, offsetY;
  m_pSourceFrame->GetDragOffset(&offsetX, &offsetY);
  FrameMesh_c* mesh = dynamic_cast<FrameMesh_c*>(object);
  object->SetPositionDirect(mouseX + offsetX, mouseY + offsetY);
  if (mesh) mesh->m_fDepth = 0.5f;
  object->ApplyProperties();
  object->SetFlag(FRAME_HIDDEN, false);
  // Drawn by the drag frame for the moment, then put back where it stood in its own list.
  QLink_T<0>** back = object->m_ppBack;
  // Both neighbours are noted before Unlink, since relinking at the same place, and so in the same
  // drawing order, needs them.
  QLink_T<0>* next = object->m_pNext;
  object->Unlink();
  m_pDragFrame->m_pObjects = nullptr;
  object->PushFront(m_pDragFrame->m_pObjects);
  m_pDragFrame->Render(dt);
  // The local pointer may be dangling at this point, so it is compared but not dereferenced.
  if (m_pDraggedObject != object) return;  // deleted while drawn
  object->Unlink();
  m_pDragFrame->m_pObjects = nullptr;
  if (back) {
    object->m_pNext = next;
    object->m_ppBack = back;
    *back = object;
    if (next) next->m_ppBack = &object->m_pNext;
  }
  // When the object stays visible in its own frame, it returns to its drag start position and
  // saved depth, so that frame draws it there while the drag frame shows it at the mouse.
  if (!m_bHideInFrame) {
    object->SetPositionDirect(object->m_fDragStartX, object->m_fDragStartY);
    if (mesh) mesh->m_fDepth = mesh->m_fSavedDepth;
    object->SetFlag(FRAME_HIDDEN, false);
    object->ApplyProperties();
  } else {
    object->SetFlag(FRAME_HIDDEN, true);
  }
}

// Cuts the box to the clip and moves the texture edges in proportion. A box from 0 to 100 with
// texture 0 to 1, clipped to 25 to 75, gets texture 0.25 to 0.75. Rectangles that merely touch
// count as overlapping; without overlap nothing is changed.
bool RectClipWithTexcoords(FrameRect_t* box, FrameRect_t* tex, const FrameRect_t& clip) {
  if (box->x0 > clip.x1 || clip.x0 > box->x1 || box->y0 > clip.y1 || clip.y0 > box->y1) return false;
  // Spans are taken before any edge moves, so cutting one side does not distort the ratio for the
  // opposite side. A box of zero width that passed the overlap test lies within the clip and never
  // reaches the division.
  float du = tex->x1 - tex->x0, dv = tex->y1 - tex->y0;
  float w = box->x1 - box->x0, h = box->y1 - box->y0;
  if (w < 0.0f) w = -w;
  if (h < 0.0f) h = -h;
  if (box->x0 < clip.x0) {
    tex->x0 += du * (clip.x0 - box->x0) / w;
    box->x0 = clip.x0;
  }
  if (box->x1 > clip.x1) {
    tex->x1 -= du * (box->x1 - clip.x1) / w;
    box->x1 = clip.x1;
  }
  if (box->y0 < clip.y0) {
    tex->y0 += dv * (clip.y0 - box->y0) / h;
    box->y0 = clip.y0;
  }
  if (box->y1 > clip.y1) {
    tex->y1 -= dv * (box->y1 - clip.y1) / h;
    box->y1 = clip.y1;
  }
  return true;
}
