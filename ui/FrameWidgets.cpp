// FrameWidgets.cpp -- the widget factory and the properties the description sets on widgets.
#include "ui/FrameWidgets.h"

#include <cstdio>
#include <cstring>

#include "core/Memory.h"
#include "ui/FrameTexts.h"

FrameObjectFactory_t g_pfnFrameObjectFactory = FrameDefaultFactory;

namespace {
template <typename T>
FrameObject_c* Make() {
  return new T();
}

struct FactoryEntry_t {
  const char* m_pName;
  FrameObject_c* (*m_pfnMake)();
};

const FactoryEntry_t kFactory[] = {
    {"picture", Make<FramePicture_c>},
    {"video", Make<FrameVideo_c>},
    {"clipper", Make<FrameClipper_c>},
    {"zone", Make<FrameZone_c>},
    {"filled_rect", Make<FrameFilledRect_c>},
    {"tiled_picture", Make<FrameTiledPicture_c>},
    {"multi_picture", Make<FrameMultiPicture_c>},
    {"scroll_picture", Make<FrameScrollingPicture_c>},
    {"button", Make<FrameButton_c>},
    {"checkbox", Make<FrameCheckBox_c>},
    {"slider", Make<FrameSlider_c>},
    {"simple_text", Make<FrameText_c>},
    {"scroll_text", Make<FrameTextScroll_c>},
    {"menu_text", Make<FrameMenuText_c>},
    {"trigger_text", Make<FrameTextTrigger_c>},
    {"list_text", Make<FrameTextList_c>},
    {"text_input", Make<FrameTextInput_c>},
    {"mesh", Make<FrameMesh_c>},
    {"particle", Make<FrameParticle_c>},
};

// Grows a counted array of fixed-size records: from the first capacity, doubling.
template <typename T>
void Append(T*& data, int32_t& capacity, int32_t& count, const T& item, int32_t first) {
  if (count >= capacity) {
    int32_t grown = capacity ? capacity * 2 : first;
    T* bigger = static_cast<T*>(MemAlloc(sizeof(T) * static_cast<size_t>(grown)));
    if (count) std::memcpy(bigger, data, sizeof(T) * static_cast<size_t>(count));
    MemFree(data);
    data = bigger;
    capacity = grown;
  }
  std::memcpy(&data[count++], &item, sizeof(T));
}

// The text of a tech name: the frame's text between dollar signs, or the name itself.
void ResolveTechName(char* out, size_t capacity, const char* frameName, const char* techName) {
  const char* text = FrameResolveText(frameName, techName);
  std::snprintf(out, capacity, "%s", text ? text : "");
}
}  // namespace

FrameObject_c* FrameDefaultFactory(const char* typeName) {
  if (!typeName) return nullptr;
  for (const FactoryEntry_t& entry : kFactory)
    if (std::strcmp(entry.m_pName, typeName) == 0) return entry.m_pfnMake();
  return nullptr;
}

FrameMultiPicture_c::~FrameMultiPicture_c() { MemFree(m_pSets); }

void FrameMultiPicture_c::AddTexcoords(const FrameTexcoordSet_t& set) {
  int32_t before = m_iCapacity;
  Append(m_pSets, m_iCapacity, m_iCount, set, 16);
  for (int32_t i = before; i < m_iCapacity; ++i)
    if (i >= m_iCount) std::snprintf(m_pSets[i].m_szName, sizeof(m_pSets[i].m_szName), "Tex Coord Set");
}

void FrameText_c::SetText(const char* text) {
  std::snprintf(m_szText, sizeof(m_szText), "%s", text ? text : "");
}

bool FrameText_c::SetTextTechName(const char* frameName, const char* techName) {
  if (!techName) return false;
  size_t length = std::strlen(techName);
  if (length >= 2 && techName[0] == '$' && techName[length - 1] == '$') {
    const UITextRecord* record = FrameLookupTechName(frameName, techName);
    if (!record) return false;
    SetText(UITextRecord::GetText(record));
    return true;
  }
  SetText(techName);
  return false;
}

FrameTextTrigger_c::~FrameTextTrigger_c() { MemFree(m_pStates); }

void FrameTextTrigger_c::SetHeaderTechName(const char* frameName, const char* techName) {
  ResolveTechName(m_szHeader, sizeof(m_szHeader), frameName, techName);
}

void FrameTextTrigger_c::AddStateTechName(const char* frameName, const char* techName) {
  FrameTriggerState_t state;
  ResolveTechName(state.m_szText, sizeof(state.m_szText), frameName, techName);
  Append(m_pStates, m_iCapacity, m_iCount, state, 4);
}

FrameTextList_c::~FrameTextList_c() { MemFree(m_pLines); }

void FrameTextList_c::AddStringTechName(const char* frameName, const char* techName) {
  auto* line = static_cast<FrameListLine_t*>(MemAlloc(sizeof(FrameListLine_t)));
  ResolveTechName(line->m_szText, sizeof(line->m_szText), frameName, techName);
  Append(m_pLines, m_iCapacity, m_iCount, *line, 4);
  MemFree(line);
}
