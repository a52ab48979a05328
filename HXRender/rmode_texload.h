// rmode_texload.h -- textures by file name, the texture name cache and the texture quality lists.
//
// RenderTextureLoad resolves a name to a file of the media (a ".dds" of the same base name
// first), hands out the texture already made from that file with one more reference, or makes
// the kind the file's extension and DDS header call for and enters it in the name cache under the
// file's name. "texquality.sub" (per folder) and "textures.sub" (per texture, winning over the
// folder rows) give textures a quality group, a cut-low count, a mip bias, an alpha flag and a
// format; the quality group and r_picmip decide how many top levels a texture drops. A name that
// resolves to no file gives null and the caller decides. Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3d9/D3D9.h"

class File_c;
class RenderTextureObject_c;

struct RenderTextureInfo_t {
  uint8_t m_uQualityGroup;  // 3
  uint8_t m_uCutLow;        // levels dropped when r_picmip is 2; 1
  uint8_t m_bAlpha;
  uint8_t m_bListed;  // from "textures.sub"
  uint8_t m_uReserved;
  float m_fMipBias;
  uint32_t m_uFormat;  // a Direct3D format number or FourCC; 0 = as stored
};

// Null at once with the do-not-load flag; null for a name no file answers and for ".ogm" files.
RenderTextureObject_c* RenderTextureLoad(const char* name, bool doNotLoad, D3DPOOL pool);
// RenderTextureLoad for a texture that a file names and its caller goes on without: a name that
// no file answers is reported once as a missing texture (core/MissingFile.h).
RenderTextureObject_c* RenderTextureLoadNamed(const char* name, D3DPOOL pool);
// The file a name resolves to, or null.
File_c* RenderFindTextureFile(const char* name);
// Enters the pair unless the name holds a texture already; the name must live as long as the entry.
void RenderRegisterTexture(RenderTextureObject_c* texture, const char* name);
// The texture cached under the name, or null (no reference added).
RenderTextureObject_c* RenderTextureCacheFind(const char* name);
// A texture going away: its entry, when it holds that texture, is marked deleted.
void RenderTextureCacheForget(const char* name, RenderTextureObject_c* texture);
// Empties the cache (the objects themselves are not touched).
void RenderTextureCacheClear();

// The record of a base name (no folder, no extension), or null.
const RenderTextureInfo_t* RenderTextureInfoFind(const char* baseName);
// "dxt1" to "dxt5", "argb8" and "a8r8g8b8" without regard to case; any other name is fatal.
uint32_t RenderParseTextureFormat(const char* name);
// Reads "texquality.sub" and then "textures.sub"; the last step of RenderInit.
void RenderReadTextureLists();
// Forgets every record.
void RenderTextureInfoClear();

// Video textures come from the video layer, which installs a maker for each of ".avi", ".ddv"
// and ".bik"; without one such a file gives null.
using RenderVideoTextureFactory_t = RenderTextureObject_c* (*)(File_c* file);
enum RenderVideoKind_e { RENDER_VIDEO_AVI, RENDER_VIDEO_DDV, RENDER_VIDEO_BIK, RENDER_VIDEO_KINDS };
void RenderSetVideoTextureFactory(RenderVideoKind_e kind, RenderVideoTextureFactory_t factory);
