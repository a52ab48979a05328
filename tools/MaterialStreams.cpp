// MaterialStreams.cpp -- mesh-stream files holding materials in every stored layout.
#include "tools/MaterialStreams.h"

#include <cstdio>

#include "HXRender/FXMaterialStream.h"
#include "core/Serialize.h"

FXPatchRecord_t MaterialStreamsLegacyRecord() {
  FXPatchRecord_t r;
  std::snprintf(r.m_szName, sizeof(r.m_szName), "%s", "old wall");
  std::snprintf(r.m_szDiffuseTex, sizeof(r.m_szDiffuseTex), "%s", "textures\\wall.tga");
  std::snprintf(r.m_szSpecularTex, sizeof(r.m_szSpecularTex), "%s", "textures\\wall_s.tga");
  std::snprintf(r.m_szBumpTex, sizeof(r.m_szBumpTex), "%s", "textures\\wall_b.tga");
  std::snprintf(r.m_szEnvTex, sizeof(r.m_szEnvTex), "%s", "textures\\sky.tga");
  std::snprintf(r.m_szEnvGlossTex, sizeof(r.m_szEnvGlossTex), "%s", "textures\\gloss.tga");
  r.m_uFlags = 0x412;
  for (int i = 0; i < 3; ++i) {
    r.m_cLuminosity[i] = 0.1f * static_cast<float>(i + 1);
    r.m_cDiffuse[i] = 0.2f * static_cast<float>(i + 1);
    r.m_cSpecular[i] = 0.25f * static_cast<float>(i + 1);
    r.m_cEnv[i] = 0.3f;
  }
  r.m_fShadowTransp = 0.75f;
  r.m_uAlphaCut = 100;
  r.m_uTransparency = 40;
  r.m_uBlendOp = 1;
  r.m_uSrcBlend = 5;
  r.m_uDestBlend = 6;
  r.m_uLayer = 2;
  r.m_tgDiffuse.m_iType = 0;
  r.m_tgDiffuse.m_fSpeedU = 0.5f;
  r.m_tgDiffuse.m_fSpeedV = -0.25f;
  r.m_tgDiffuse.m_fScaleU = 2.0f;
  r.m_tgDiffuse.m_fScaleV = 3.0f;
  r.m_tgExtra.m_iType = 1;
  r.m_tgExtra.m_fScaleU = 4.0f;
  return r;
}

bool WriteLegacyMaterialStream(const std::string& path, uint32_t version, FXPatchRecord_t record) {
  Writeable_c out(path.c_str(), version);
  if (!out.Open()) return false;
  FXPatchRecordWriteLegacy(out, record);
  return out.Close();
}
