// ShadingPath.cpp -- the shading path chosen from the device's shader versions, its adapter and
// "r_path"; the first-start detection from the video-card table and the video memory.
#include "HXRender/ShadingPath.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "HXRender/FXShaderTables.h"
#include "HXRender/FXStartup.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_dxdiag.h"
#include "HXRender/rmode_settings.h"
#include "core/CsvReader.h"
#include "core/Report.h"

namespace {

// Chooses the shading path and keeps it, with the best path the device allows, in globals the
// getters read. RenderChooseShadingPath derives the best path from the device's shader versions
// and lets r_path pick another. RenderAutodetectSettings relies on those results, so it has to run
// afterwards; it may replace the path from the card table and rewrites the graphics settings. Both
// set the path through SetShadingPath, which keeps the shader tables in step.
int g_iShadingPath = -1;
int g_iBestShadingPath = -1;
int g_iDriverBuild = 0;
bool g_bGeForce = false;

const char* const kPathNames[RENDER_SHADING_PATHS] = {"ps11", "ps14", "ps20", "ps20x", "ps30nv"};
// The best path each name needs.
const int kPathNeeds[RENDER_SHADING_PATHS] = {0, 1, 2, 2, 4};

// The path "r_path" asks for on a device whose best path is above 0.
int PathFromSetting(const char* value, int best) {
  // On a GeForce, "auto" gives path 0 however high the best path is.
  if (std::strcmp(value, "auto") == 0) return g_bGeForce ? 0 : best;
  // A name counts only if the device meets its need: with best 2, "ps20x" gives path 3, while
  // "ps30nv" needs 4 and ends in the fatal error like an unknown name.
  for (int path = 0; path < RENDER_SHADING_PATHS; ++path)
    if (std::strcmp(value, kPathNames[path]) == 0 && best >= kPathNeeds[path]) return path;
  FatalError("unknown r_path '%s'", value);
}

// A path chosen while the material system runs gets its variant tables at once, so that no
// material is applied on a path without shaders.
void SetShadingPath(int path) {
  const bool changed = path != g_iShadingPath;
  g_iShadingPath = path;
  // Before the material system starts nothing is built here, as FXInit builds the tables itself;
  // path -1 has none to build.
  if (changed && path >= 0 && FXIsStarted()) FXBuildShaderTables();
}

}  // namespace

void RenderChooseShadingPath(const D3DADAPTER_IDENTIFIER9* identifier, const D3DCAPS9* caps) {
  g_iDriverBuild = static_cast<int>(identifier->DriverVersion.LowPart & 0xFFFF);
  g_bGeForce = false;
  char description[256];
  // The length is bounded by the field, then cut to 255 to leave room for the terminator.
  size_t length = strnlen(identifier->Description, sizeof(identifier->Description));
  if (length > 255) length = 255;
  for (size_t i = 0; i < length; ++i)
    description[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(identifier->Description[i])));
  description[length] = '\0';
  if (std::strstr(description, "geforce")) g_bGeForce = true;
  if (identifier->VendorId == 0x10DE) g_bGeForce = true;

  // The low word holds major and minor version, so 0x104 is 1.4.
  const DWORD ps = caps->PixelShaderVersion & 0xFFFF;
  const DWORD vs = caps->VertexShaderVersion & 0xFFFF;
  int path = -1;
  // The tests run from lowest to highest and the last that holds wins, so their order matters.
  // Pixel shader 3.0 with vertex shader 2.0 fails the last test and stays at path 2. Path 3 never
  // comes from here, only from a name.
  if (ps >= 0x101 && vs >= 0x101) path = 0;
  if (ps >= 0x104 && vs >= 0x101) path = 1;
  if (ps >= 0x200 && vs >= 0x200) path = 2;
  if (ps >= 0x300 && vs >= 0x300) path = 4;
  g_iBestShadingPath = path;
  // On paths 0 and -1 r_path is not looked at, so no name can be fatal there.
  if (path > 0) path = PathFromSetting(g_EngineSettings.m_szRPath, path);
  SetShadingPath(path);
}

int RenderGetShadingPath() { return g_iShadingPath; }
int RenderGetBestShadingPath() { return g_iBestShadingPath; }
int RenderGetDriverBuild() { return g_iDriverBuild; }
bool RenderIsGeForce() { return g_bGeForce; }

const char* RenderShadingPathName(int path) {
  return path >= 0 && path < RENDER_SHADING_PATHS ? kPathNames[path] : nullptr;
}

bool RenderAutodetectSettings() {
  EngineSettings_t& s = g_EngineSettings;
  const int memory = RenderVideoMemoryMB();
  int path = g_iShadingPath;
  int32_t level = -1;
  bool changed = false;

  D3DADAPTER_IDENTIFIER9 identifier;
  std::memset(&identifier, 0, sizeof(identifier));
  if (g_pD3D && g_pD3D->GetAdapterIdentifier(D3DADAPTER_DEFAULT, 0, &identifier) == D3D_OK) {
    char key[32];
    std::snprintf(key, sizeof(key), "VEN_%04X_DEV_%04X", static_cast<unsigned>(identifier.VendorId & 0xFFFF),
                  static_cast<unsigned>(identifier.DeviceId & 0xFFFF));
    CsvReader_c table;
    char model[256];
    if (table.Open("videocards.lst", kCsvFormatCsv) && table.FindRow(key) &&
        table.GetString("SM", model, sizeof(model)) && table.GetLong("Level", &level)) {
      int listed = -1;
      // The table can name paths 0 to 3; "ps30nv" is not matched and leaves the path alone.
      for (int p = 0; p <= 3; ++p)
        if (std::strcmp(model, kPathNames[p]) == 0) listed = p;
      if (listed >= 0 && listed != path && listed <= g_iBestShadingPath) {
        path = listed;
        changed = true;
      }
    }
    table.Close();
  }

  // Unknown memory (0 or less) gets the middle value 1, not the one for small cards.
  if (memory >= 180)
    s.m_iRPicmip = 0;
  else if (memory >= 120)
    s.m_iRPicmip = 1;
  else if (memory > 0)
    s.m_iRPicmip = 2;
  else
    s.m_iRPicmip = 1;
  s.m_bRClouds = 1;
  s.m_bRShadowmap4sample = 1;
  switch (level) {
    case 10:
      s.m_iRShadowmapSize = 0;
      s.m_iRWater = 0;
      s.m_iRFilter = 0;
      break;
    case 30:
      s.m_iRShadowmapSize = 2;
      s.m_iRFilter = 2;
      s.m_iRWater = 1;
      break;
    case 40:
      s.m_iRShadowmapSize = 2;
      s.m_iRFilter = 3;
      s.m_iRWater = 1;
      break;
    // Also taken when no level was found, since level starts at -1.
    default:
      s.m_iRShadowmapSize = 1;
      s.m_iRWater = 1;
      s.m_iRFilter = 1;
      break;
  }
  s.m_bRShadowmapLandscape = 1;
  s.m_bRShadowmap = 1;
  s.m_iRFsaa = 0;
  s.m_fRFsaaHSample = 1.5f;
  s.m_fRFsaaVSample = 1.5f;
  if (changed) {
    // The name is stored too, so that a later RenderChooseShadingPath, which reads r_path, finds
    // the same choice.
    std::snprintf(s.m_szRPath, sizeof(s.m_szRPath), "%s", kPathNames[path]);
    SetShadingPath(path);
  }
  // Tells only whether the path changed; the other settings were overwritten either way.
  return changed;
}
