// ModuleFont.h -- the font module: the names of every ".fnt" file of the media, the cache of
// loaded font sets, and the reading of a ".fnt" stream.
//
// A font set holds every size of one ".fnt" file in file order; sets load on first use and stay
// in the cache until the module stops. Main thread only.
#pragma once
#include <cstdint>

#include "core/Module.h"

class Font_c;
class Readable_c;

constexpr uint32_t kFontFileVersion = 0x10002;
constexpr int kFontCacheSize = 256;

struct FontSet_t {
  int32_t m_iCapacity = 0;
  Font_c** m_ppFonts = nullptr;
  int32_t m_iCount = 0;
};

class ModuleFont_c : public Module_c {
 public:
  constexpr ModuleFont_c() : Module_c("ModuleFont_c") {}
  bool Init() override;
  void Shutdown() override;
  Module_c** GetDependencies() override;
};

ModuleFont_c* GetModuleFont();

// Reads the sizes of an opened stream named for the font (pages "%s.dds", or "%s_%d.dds" from
// version 1.2); null, with nothing left behind, for a broken or empty set or a missing page.
FontSet_t* FontReadSet(Readable_c& stream, const char* name);
void FontFreeSet(FontSet_t* set);
// The size for a screen: the first exact match (exact set), else the smallest reference height at
// or above the screen's, else the largest (the first of equals).
Font_c* FontSelectSize(const FontSet_t& set, int width, int height, bool* exact);
// The font set of the name from the cache, loading "%s.fnt" on first use; null when it cannot be
// loaded or the cache is full.
FontSet_t* FontFindSet(const char* name);
// The base names of the ".fnt" files found at the module's start.
int FontGetNameCount();
const char* FontGetName(int index);
