// FrameTexts.h -- the interface's two text tables: localised texts ("ui_texts.csv") by frame name
// and tech name, and object tooltips ("ui_object_tooltips.csv") by name.
//
// Both are loaded by the frames module at its start, read again when their file is reloaded, and
// freed at its stop; records live that long. Objects point at their tooltip's row: a free of the
// tables while frames exist goes through FrameTextsSuspend and FrameTextsResume, which note the
// rows by name and bind them again. Main thread only.
#pragma once
#include "core/PointerArray.h"
#include "ui/FrameEngine.h"

class FrameObject_c;

struct UITextRecord {
  char m_szKey[64];      // row key followed by postfix
  char m_szRowKey[32];   // normally the frame the text belongs to
  char m_szPostfix[64];  // the text's tech name within that frame
  char* m_pText;         // owned copy, 1023 characters at most

  static const char* GetText(const UITextRecord* record) {
    return record && record->m_pText ? record->m_pText : "";
  }
};

// The record of the frame's tech name (the key frame name + tech name, 63 characters), or null.
const UITextRecord* FrameLookupText(const char* frameName, const char* techName);
// The same for a tech name written between two dollar signs (a lone "$" stands for the empty
// name); enclosed tells whether it was written so (null for any other name).
const UITextRecord* FrameLookupTechName(const char* frameName, const char* techName, bool* enclosed);
const FrameObjectTooltip_t* FrameFindTooltip(const char* name);

void FrameTextsLoad();
void FrameTextsFree();

// An object of a frame and the name of the tooltip it held.
struct FrameTooltipBinding_t {
  FrameObject_c* m_pObject;
  char m_szName[64];
};
using FrameTooltipBindings_t = GrowArray_T<FrameTooltipBinding_t, 256>;

// Frees both tables with no pointer left into them: the engine forgets the tooltip under the
// mouse, and every object of every frame that held a tooltip gives it up, noted by name.
void FrameTextsSuspend(FrameTooltipBindings_t* bindings);
// Reads both tables and gives each noted object the tooltip of its name again (none when the
// tables read now lack it). The noted objects must still exist.
void FrameTextsResume(const FrameTooltipBindings_t& bindings);
