// UIMousePointer.h -- the mouse pointer: the system cursors made from the program's animated
// cursor resources, one per pointer action, and the drag frame that draws a dragged object at
// the mouse.
//
// The user-interface module creates the one pointer at its start (g_pUIMousePointer) and deletes
// it at its stop; the frame engine passes over it while it is null. Main thread only (the frame
// pass and the window procedure).
#pragma once
#include <cstdint>

#include "platform/win32/Win32Types.h"
#include "ui/FrameEngine.h"

class Frame_c;
class FrameObject_c;

constexpr int kCursorKinds = 12;
constexpr int kCursorNone = 12;
constexpr int kCursorDefault = 10;

struct UICursorSet_t {
  uint32_t m_uKind = kCursorDefault;
  uint32_t m_uOverClickable = 0;
};

struct UICursorEntry_t {
  HCURSOR m_hCursor = nullptr;
  double m_dSelectedAt = 0.0;
  double m_dDuration = 0.0;  // seconds of one run of the animation
};

class UIMousePointer_t {
 public:
  // Loads the cursors of the base name ("mqcursor") and makes the drag frame.
  explicit UIMousePointer_t(const char* baseName);
  ~UIMousePointer_t();
  UIMousePointer_t(const UIMousePointer_t&) = delete;
  UIMousePointer_t& operator=(const UIMousePointer_t&) = delete;

  // Picks the cursor kind of a pointer action; over a clickable object the interface cursor shows.
  void SetCursor(int action);
  void SetOverClickable(bool over) { m_CursorSet.m_uOverClickable = over ? 1 : 0; }
  void RefreshCursor();
  void ShowCursor(bool show);
  void BeginDrag(Frame_c* source, FrameObject_c* object, bool hideInFrame);
  void EndDrag();
  // Gives way from the click cursor to the select cursor and draws the dragged object at the mouse.
  void Draw(double dt);

  const UICursorSet_t& GetCursorSet() const { return m_CursorSet; }
  Frame_c* GetSourceFrame() const { return m_pSourceFrame; }
  FrameObject_c* GetDraggedObject() const { return m_pDraggedObject; }
  Frame_c* GetDragFrame() const { return m_pDragFrame; }
  bool IsCursorVisible() const { return m_bCursorVisible != 0; }

 private:
  void LoadCursors(const char* baseName);

  UICursorSet_t m_CursorSet;
  FrameObject_c* m_pDraggedObject = nullptr;
  Frame_c* m_pDragFrame = nullptr;
  Frame_c* m_pSourceFrame = nullptr;
  uint8_t m_bHideInFrame = 0;
  uint8_t m_bCursorVisible = 1;
};

extern UIMousePointer_t* g_pUIMousePointer;

// The cursor hook of the main window: while the cursor is visible, puts the current kind's cursor
// back when the system shows another one; answers 0.
LRESULT UIMousePointerCursorHook();

// The cursor table: the current kind (kCursorNone when none) and each kind's entry.
int MouseCursorGetCurrent();
const UICursorEntry_t& MouseCursorGetEntry(int kind);
// Makes the kind's cursor current when it has one, recording the time.
void MouseCursorSelect(int kind);
// The current kind's animation has run once since it was selected (false without one).
bool MouseCursorAnimationDone();
// Destroys every loaded cursor once.
void MouseCursorFreeAll();

// Cuts the box to the clip rectangle and its texture coordinates with it; false when they do not
// overlap (touching counts as overlapping).
bool RectClipWithTexcoords(FrameRect_t* box, FrameRect_t* texcoords, const FrameRect_t& clip);
