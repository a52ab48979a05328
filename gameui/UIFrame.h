// UIFrame.h -- the base of the game's windows: a frame built from its ".ui" layout whose type comes
// from the frames table ("frames.csv"), and the table's resource passes over the frame list.
//
// The table keys each frame by its name (its layout's base name) and gives its type: "COMMON" 0,
// "GAME" 1, "MENU" 2, "ECONOM" 3 (any letter case; another word is fatal). An economical window
// keeps its textures and other resources only while it is shown. The table is read when the
// user-interface module starts and read again when "frames.csv" is reported changed; a missing
// file is a warning and leaves the table empty. Main thread only.
#pragma once
#include <cstdint>

#include "core/Report.h"
#include "ui/Frame.h"

enum UIFrameType_e : int32_t {
  UI_FRAME_NONE = -1,  // no row in the table
  UI_FRAME_COMMON = 0,
  UI_FRAME_GAME = 1,
  UI_FRAME_MENU = 2,
  UI_FRAME_ECONOM = 3,
};

// The type of the text, compared upper-cased (at most 255 characters); any other text is fatal
// ("StrToFrameType : Unknown frame type").
int32_t StrToFrameType(const char* text);

// Reads the table from "frames.csv" and lists its reload once.
void FramesTableInit();
// Empties the table and takes its reload off the list.
void FramesTableClear();
// Reads the rows of a table's bytes in place of the table (tests, the reload).
bool FramesTableLoadMemory(const void* data, uint32_t size);
// The type of the frame's row, or UI_FRAME_NONE.
int32_t FramesTableFind(const char* frameName);

// The resource passes: every frame on the frame list whose row has the type loads or releases its
// resources; frames without a row are left alone.
void UIFramesLoadResources(int32_t type);
void UIFramesReleaseResources(int32_t type);

// Asks for a window without a layout.
struct UIFrameEmpty_t {};

class UIFrame_i : public Frame_c {
 public:
  // Built from the layout, linked at the head of the frame list and hidden; its name is the
  // layout's base name and its type that name's row.
  explicit UIFrame_i(const char* layout);
  // An empty window named as a layout of that file would name it (its base name), linked and
  // hidden: the windows that draw no layout, or whose layout the media lacks.
  UIFrame_i(UIFrameEmpty_t, const char* layout);
  // An economical window loads its resources as it shows and releases them as it hides.
  void OnShow() override;
  void OnHide() override;
  // The object of the name when it is of that widget class, else null.
  template <class T>
  T* FindWidget(const char* name) {
    return dynamic_cast<T*>(FindObject(name, false));
  }
  // The object of the name, which the layout must hold as that widget class (else fatal).
  template <class T>
  T* RequireWidget(const char* name) {
    T* object = dynamic_cast<T*>(FindObject(name, true));
    if (!object) FatalError("%s: [%s] is of another kind", GetName(), name);
    return object;
  }

  bool m_bEconom = false;
};
