// LandClouds.cpp -- the cloud shadow's texture and animation.
#include "HXWorld/LandClouds.h"

#include <cstring>

#include "HXRender/FXMaterialAnim.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"

// Keeps one cloud texture together with its animation, light mode and name in a global record.
// Setting the clouds swaps the texture only when the name differs, advancing moves the animation,
// and reset releases the texture and restores the starting state.
LandClouds_t g_LandClouds;

namespace {

const char* TextureName(RenderTextureObject_c* texture) {
  auto* file = dynamic_cast<RenderTexture_c*>(texture);
  return file ? file->GetName() : "";
}

void Drop() {
  RenderObjectRelease(g_LandClouds.m_pTexture);
  g_LandClouds.m_pTexture = nullptr;
}

}  // namespace

void CloudsSet(const char* name, const FXTexGen_t& animation, bool addsLight) {
  LandClouds_t& c = g_LandClouds;
  if (!name) {
    Drop();
  } else if (!c.m_pTexture || std::strcmp(TextureName(c.m_pTexture), name) != 0) {
    Drop();
    c.m_pTexture = RenderTextureLoadNamed(name, D3DPOOL_MANAGED);
  }
  c.m_Animation = animation;
  c.m_bAddsLight = addsLight;
  // The name comes from the texture held, not from the request, so a load that returns null leaves
  // an empty name.
  const char* kept = c.m_pTexture ? TextureName(c.m_pTexture) : "";
  std::strncpy(c.m_szName, kept, sizeof c.m_szName - 1);
  // strncpy writes no terminator when the name fills the space.
  c.m_szName[sizeof c.m_szName - 1] = 0;
}

void CloudsAdvance(float dt) {
  if (dt != 0.0f) FXTexGenUpdate(&g_LandClouds.m_Animation, dt);
}

void CloudsGetTexVector(float* out) {
  const FXTexGen_t& a = g_LandClouds.m_Animation;
  out[0] = a.m_vRowU[0];
  out[1] = a.m_vRowV[1];
  out[2] = a.m_vRowU[2];
  out[3] = a.m_vRowU[3];
}

void CloudsReset() {
  Drop();
  g_LandClouds.m_szName[0] = 0;
  FXTexGenInit(&g_LandClouds.m_Animation);
  g_LandClouds.m_bAddsLight = false;
}
