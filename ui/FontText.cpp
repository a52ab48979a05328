// FontText.cpp -- the table of loaded fonts, the current font and 2D text.
#include "ui/FontText.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "HXRender/FMVServices.h"

namespace {
// Keeps a table of named fonts and one current font, and hands rectangle text to an observer
// without drawing a glyph. A caller enters a font with FontSetLoaded and selects it by name with
// FontBegin2D; until FontEnd2D clears it, FontDrawTextInRect reports each non-null text.
std::vector<std::pair<std::string, Font_c*>> g_Loaded;
Font_c* g_pCurrent = nullptr;
std::string g_CurrentName;
FontTextObserver_t g_pObserver = nullptr;
}  // namespace

void FontSetLoaded(const char* name, Font_c* font) {
  for (size_t i = 0; i < g_Loaded.size(); ++i) {
    if (g_Loaded[i].first != name) continue;
    // A null font removes the entry. Names are unique in the table, so the search ends at the
    // first match.
    if (font)
      g_Loaded[i].second = font;
    else
      g_Loaded.erase(g_Loaded.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
  if (font) g_Loaded.emplace_back(name, font);
}

Font_c* FontFindLoaded(const char* name) {
  if (!name) return nullptr;
  for (const auto& entry : g_Loaded)
    if (entry.first == name) return entry.second;
  return nullptr;
}

Font_c* FontGetCurrent() { return g_pCurrent; }
// The pointer goes stale once FontBegin2D or FontEnd2D changes the name.
const char* FontGetCurrentName() { return g_pCurrent ? g_CurrentName.c_str() : ""; }
void FontSetTextObserver(FontTextObserver_t observer) { g_pObserver = observer; }

bool FontBegin2D(const char* font, bool setup2D) {
  Font_c* found = FontFindLoaded(font);
  // An unknown or null name leaves the previous current font in place.
  if (!found) return false;
  g_pCurrent = found;
  g_CurrentName = font;
  return true;
}

void FontDrawTextInRect(float left, float top, float right, float bottom, uint32_t color, const char* text,
                        uint32_t justification, float kerning, float lineSpacing) {
  if (!g_pCurrent || !text) return;
  if (g_pObserver)
    g_pObserver(g_CurrentName.c_str(), left, top, right, bottom, color, text, justification, kerning,
                lineSpacing);
}

void FontEnd2D() {
  g_pCurrent = nullptr;
  g_CurrentName.clear();
}
