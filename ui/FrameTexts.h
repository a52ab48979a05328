// FrameTexts.h -- the interface's two text tables: localised texts ("ui_texts.csv") by frame name
// and tech name, and object tooltips ("ui_object_tooltips.csv") by name.
//
// Both are loaded by the frames module at its start, read again when their file is reloaded, and
// freed at its stop; records live that long. Main thread only.
#pragma once
#include "ui/FrameEngine.h"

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
