// ShadingPath.cpp -- the shading path chosen from the device's shader versions and its adapter.
#include "HXRender/ShadingPath.h"

#include <cctype>
#include <cstring>

namespace {
int g_iShadingPath = -1;
int g_iBestShadingPath = -1;
int g_iDriverBuild = 0;
bool g_bGeForce = false;
}  // namespace

void RenderChooseShadingPath(const D3DADAPTER_IDENTIFIER9* identifier, const D3DCAPS9* caps) {
  g_iDriverBuild = static_cast<int>(identifier->DriverVersion.LowPart & 0xFFFF);
  g_bGeForce = false;
  char description[256];
  size_t length = strnlen(identifier->Description, sizeof(identifier->Description));
  if (length > 255) length = 255;
  for (size_t i = 0; i < length; ++i)
    description[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(identifier->Description[i])));
  description[length] = '\0';
  if (std::strstr(description, "geforce") || identifier->VendorId == 0x10DE) g_bGeForce = true;

  const DWORD ps = caps->PixelShaderVersion & 0xFFFF;
  const DWORD vs = caps->VertexShaderVersion & 0xFFFF;
  int path = -1;
  if (ps >= 0x101 && vs >= 0x101) path = 0;
  if (ps >= 0x104 && vs >= 0x101) path = 1;
  if (ps >= 0x200 && vs >= 0x200) path = 2;
  if (ps >= 0x300 && vs >= 0x300) path = 4;
  g_iBestShadingPath = path;
  // Until the shader variants exist every card runs the best path it supports.
  g_iShadingPath = path;
}

int RenderGetShadingPath() { return g_iShadingPath; }
int RenderGetBestShadingPath() { return g_iBestShadingPath; }
int RenderGetDriverBuild() { return g_iDriverBuild; }
bool RenderIsGeForce() { return g_bGeForce; }

bool RenderAutodetectSettings() { return false; }
