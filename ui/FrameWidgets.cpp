// FrameWidgets.cpp -- the widget factory.
#include "ui/FrameWidgets.h"

#include <cstring>

// Turns a type name from a description script into a new widget. The name is looked up in a fixed
// table that pairs it with an instantiation of one allocating template, so a new widget type needs
// just another row. The pointer starts at this lookup and can be replaced by another factory.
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
}  // namespace

// The compare is exact and case-sensitive: "button" makes an object, while "Button" gives null
// like a name not in the table.
FrameObject_c* FrameDefaultFactory(const char* typeName) {
  if (!typeName) return nullptr;
  for (const FactoryEntry_t& entry : kFactory)
    if (std::strcmp(entry.m_pName, typeName) == 0) return entry.m_pfnMake();
  return nullptr;
}
