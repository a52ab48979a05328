// ModuleFont.cpp -- the font module's name list and set cache, and the ".fnt" reader.
#include "ui/ModuleFont.h"

#include <cstdio>
#include <cstring>

#include "HXRender/rmode_texload.h"
#include "HXWorld/ModuleRender.h"
#include "core/File.h"
#include "core/FileSystem.h"
#include "core/FileTable.h"
#include "core/HashTable.h"
#include "core/Memory.h"
#include "core/ModuleFile.h"
#include "core/Serialize.h"
#include "ui/Font.h"

namespace {
// Gathers the base names of the media's ".fnt" files and loads font sets by name through a fixed
// hash cache. A lookup hashes the name and probes for its slot; on a miss the file is opened, its
// sizes are parsed into a new set, and the set is stored in the slot the probe found. The cache
// owns stored sets, so pointers to them are good until Shutdown frees them. A set that fails to
// parse or finds no slot is freed at once.
constexpr uint32_t kGlyphBytes = 7;
// Bounds a lookup to 170 of the 256 slots, so a name can fail to find a place before the table is
// completely full.
constexpr int kCacheProbes = 170;
constexpr int kNameCapacity = 256;

struct FontCacheEntry_t {
  FontSet_t* m_pSet;
  char m_szName[kNameCapacity];
  uint8_t m_bDeleted;
  uint8_t m_bFree;
};

ModuleFont_c g_ModuleFont;
FontCacheEntry_t g_aCache[kFontCacheSize];
char (*g_pNames)[kNameCapacity] = nullptr;
int g_iNameCount = 0, g_iNameCapacity = 0;

// Grows the table by doubling (32, 64, 128 names). Rows have a fixed size, so a longer name is cut
// to 255 characters.
void AddName(const char* name) {
  if (g_iNameCount == g_iNameCapacity) {
    int grown = g_iNameCapacity ? g_iNameCapacity * 2 : 32;
    auto* bigger =
        static_cast<char(*)[kNameCapacity]>(MemAlloc(sizeof(*g_pNames) * static_cast<size_t>(grown)));
    if (g_iNameCount) std::memcpy(bigger, g_pNames, sizeof(*g_pNames) * static_cast<size_t>(g_iNameCount));
    MemFree(g_pNames);
    g_pNames = bigger;
    g_iNameCapacity = grown;
  }
  std::snprintf(g_pNames[g_iNameCount++], kNameCapacity, "%s", name);
}

// Called for each entry of the file table. "fonts/Menu.FNT" is stored as "Menu": the extension is
// compared without case and the directory is dropped. Because the text after the last dot is
// exactly "fnt", that dot lies behind the last separator and the stem length cannot be negative.
void CollectFontName(File_c* file) {
  const char* name = file->GetName();
  const char* dot = std::strrchr(name, '.');
  if (!dot || strcasecmp(dot, ".fnt") != 0) return;
  const char* base = name;
  for (const char* p = name; *p; ++p)
    if (*p == '/' || *p == '\\') base = p + 1;
  char stem[kNameCapacity];
  std::snprintf(stem, sizeof(stem), "%.*s", static_cast<int>(dot - base), base);
  AddName(stem);
}

// The set takes over the font; FontFreeSet deletes it.
void AppendFont(FontSet_t* set, Font_c* font) {
  if (set->m_iCount == set->m_iCapacity) {
    int grown = set->m_iCapacity ? set->m_iCapacity * 2 : 4;
    auto** bigger = static_cast<Font_c**>(MemAlloc(sizeof(Font_c*) * static_cast<size_t>(grown)));
    if (set->m_iCount)
      std::memcpy(bigger, set->m_ppFonts, sizeof(Font_c*) * static_cast<size_t>(set->m_iCount));
    MemFree(set->m_ppFonts);
    set->m_ppFonts = bigger;
    set->m_iCapacity = grown;
  }
  set->m_ppFonts[set->m_iCount++] = font;
}

bool ReadU32(Readable_c& stream, uint32_t* value) { return stream.Transfer(value, 4); }

// Without spacing in the stream, the font keeps the extra spacing it was constructed with. The
// three sizes are stored after all checks pass, whereas the spacing is written directly as it is
// read.
bool ReadHeader(Readable_c& stream, Font_c* font, bool withSpacing) {
  uint32_t lineHeight = 0, width = 0, height = 0;
  if (!ReadU32(stream, &lineHeight) || !ReadU32(stream, &width) || !ReadU32(stream, &height)) return false;
  if (withSpacing && !stream.Transfer(&font->m_fExtraSpacing, 4)) return false;
  // The line height is read as a signed number; the scales divide by the reference size.
  if (lineHeight > 0x7FFFFFFFu || width == 0 || height == 0) return false;
  font->m_iLineHeight = static_cast<int32_t>(lineHeight);
  font->m_uRefWidth = width;
  font->m_uRefHeight = height;
  return true;
}

bool ReadGlyphs(Readable_c& stream, Font_c* font) {
  uint8_t bytes[256 * kGlyphBytes];
  if (!stream.Transfer(bytes, sizeof(bytes))) return false;
  for (int i = 0; i < 256; ++i) {
    const uint8_t* p = bytes + i * kGlyphBytes;
    FontGlyph_t& g = font->m_aGlyphs[i];
    // Positions are 16-bit, low byte first: bytes 0x2C 0x01 give 300. Bytes 4 and 6 are signed, so
    // 0xFF there means -1, while byte 5 is unsigned.
    g.x = static_cast<uint16_t>(p[0] | (p[1] << 8));
    g.y = static_cast<uint16_t>(p[2] | (p[3] << 8));
    g.a = static_cast<int8_t>(p[4]);
    g.b = p[5];
    g.c = static_cast<int8_t>(p[6]);
    // The position alone does not make a glyph present: one of the last three bytes must be
    // nonzero.
    g.present = (g.a || g.b || g.c) ? 1 : 0;
  }
  return true;
}

// The slot of the name, or of the first free place on its path; -1 when the path is full.
int CacheSlot(const char* name, bool* found) {
  // Masking works as a modulo because the cache size is a power of two.
  uint32_t slot = NameHash(name) & (kFontCacheSize - 1);
  int freeSlot = -1;
  for (int i = 0; i < kCacheProbes; ++i) {
    FontCacheEntry_t& entry = g_aCache[slot];
    if (!entry.m_pSet) {
      if (freeSlot < 0) freeSlot = static_cast<int>(slot);
      // An empty slot ends the search unless it is marked deleted. A deleted one must be stepped
      // over, since names further along the path may have been stored while it was occupied.
      if (!entry.m_bDeleted) break;
    } else if (std::strcmp(entry.m_szName, name) == 0) {
      *found = true;
      return static_cast<int>(slot);
    }
    slot = (slot + kHashProbeStep) & (kFontCacheSize - 1);
  }
  *found = false;
  return freeSlot;
}
}  // namespace

ModuleFont_c* GetModuleFont() { return &g_ModuleFont; }

Module_c** ModuleFont_c::GetDependencies() {
  static Module_c* dependencies[] = {GetModuleFile(), GetModuleRender(), nullptr};
  return dependencies;
}

bool ModuleFont_c::Init() {
  g_bFontSnapToPixel = 1;
  // Restarting the count keeps a second Init from listing names twice; the array itself is reused.
  g_iNameCount = 0;
  FileTableForEach(CollectFontName);
  return Module_c::Init();
}

void ModuleFont_c::Shutdown() {
  for (FontCacheEntry_t& entry : g_aCache) {
    FontFreeSet(entry.m_pSet);
    entry = FontCacheEntry_t();
  }
  MemFree(g_pNames);
  g_pNames = nullptr;
  g_iNameCount = g_iNameCapacity = 0;
  Module_c::Shutdown();
}

int FontGetNameCount() { return g_iNameCount; }
const char* FontGetName(int index) { return index >= 0 && index < g_iNameCount ? g_pNames[index] : ""; }

void FontFreeSet(FontSet_t* set) {
  if (!set) return;
  for (int i = 0; i < set->m_iCount; ++i) delete set->m_ppFonts[i];
  MemFree(set->m_ppFonts);
  delete set;
}

// With minor version 0 the stream holds all headers first and then all glyph blocks; later
// versions keep each header together with its glyphs. One size takes 12 + 1792 = 1804 bytes in the
// old layout and 16 + 1792 = 1808 in the newer one, so with 4000 bytes left a count of 3 is
// refused before anything is allocated.
FontSet_t* FontReadSet(Readable_c& stream, const char* name) {
  uint32_t count = 0;
  if (!ReadU32(stream, &count) || count == 0) return nullptr;
  const bool oldLayout = (stream.GetVersion() & 0xFFFF) == 0;
  const uint32_t perSize = (oldLayout ? 12u : 16u) + 256u * kGlyphBytes;
  // Every size takes its bytes: a count the rest of the stream cannot hold is broken.
  uint32_t left = stream.GetSize() - stream.GetPosition();
  if (count > left / perSize) return nullptr;
  auto* set = new FontSet_t;
  // All fonts are made up front because the old layout fills every header before the first glyph
  // block. It also lets one FontFreeSet undo a failure at any size.
  for (uint32_t i = 0; i < count; ++i) AppendFont(set, new Font_c);
  bool good = true;
  if (oldLayout)
    for (int i = 0; good && i < set->m_iCount; ++i) good = ReadHeader(stream, set->m_ppFonts[i], false);
  for (int i = 0; good && i < set->m_iCount; ++i) {
    Font_c* font = set->m_ppFonts[i];
    if (!oldLayout) good = ReadHeader(stream, font, true);
    if (good) good = ReadGlyphs(stream, font);
    if (!good) break;
    // From minor version 2 each reference width has its own page: font "menu" at width 1024 uses
    // "menu_1024.dds". Before that all sizes share "menu.dds".
    if ((stream.GetVersion() & 0xFFFF) >= 2)
      std::snprintf(font->m_szPage, sizeof(font->m_szPage), "%s_%u.dds", name, font->m_uRefWidth);
    else
      std::snprintf(font->m_szPage, sizeof(font->m_szPage), "%s.dds", name);
    if (!RenderFindTextureFile(font->m_szPage)) good = false;
  }
  if (!good || stream.HasError()) {
    FontFreeSet(set);
    return nullptr;
  }
  return set;
}

Font_c* FontSelectSize(const FontSet_t& set, int width, int height, bool* exact) {
  *exact = false;
  if (set.m_iCount <= 0) return nullptr;
  for (int i = 0; i < set.m_iCount; ++i) {
    Font_c* font = set.m_ppFonts[i];
    if (font->m_uRefWidth == static_cast<uint32_t>(width) &&
        font->m_uRefHeight == static_cast<uint32_t>(height)) {
      *exact = true;
      return font;
    }
  }
  // Without an exact match only heights count. With heights 600, 768 and 1080, a screen height of
  // 700 picks 768 and 1200 falls back to 1080. The strict compares keep the first of equal
  // heights.
  Font_c* above = nullptr;
  Font_c* largest = set.m_ppFonts[0];
  for (int i = 0; i < set.m_iCount; ++i) {
    Font_c* font = set.m_ppFonts[i];
    if (font->m_uRefHeight >= static_cast<uint32_t>(height) &&
        (!above || font->m_uRefHeight < above->m_uRefHeight))
      above = font;
    if (font->m_uRefHeight > largest->m_uRefHeight) largest = font;
  }
  return above ? above : largest;
}

// The name is cut to 255 characters before the lookup, so the compared key and the stored one
// agree. Failures are not remembered: each later call for such a name tries the file again.
FontSet_t* FontFindSet(const char* name) {
  if (!name) return nullptr;
  char key[kNameCapacity];
  std::snprintf(key, sizeof(key), "%s", name);
  bool found = false;
  int slot = CacheSlot(key, &found);
  if (found) return g_aCache[slot].m_pSet;
  char fileName[kNameCapacity + 8];
  std::snprintf(fileName, sizeof(fileName), "%s.fnt", key);
  File_c* file = FileOpen(fileName);
  if (!file) return nullptr;
  FontSet_t* set = nullptr;
  {
    Readable_c stream(file, kFontFileVersion);
    if (stream.Open()) set = FontReadSet(stream, key);
  }
  if (!set) return nullptr;
  if (slot < 0) {
    // A full cache keeps nothing of the load.
    FontFreeSet(set);
    return nullptr;
  }
  FontCacheEntry_t& entry = g_aCache[slot];
  entry.m_pSet = set;
  std::snprintf(entry.m_szName, sizeof(entry.m_szName), "%s", key);
  entry.m_bDeleted = 0;
  entry.m_bFree = 0;
  return set;
}
