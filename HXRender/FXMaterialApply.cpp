// FXMaterialApply.cpp -- applying a material pass: the shader key, the render states and the
// named constants.
#include <algorithm>
#include <cstring>

#include "HXRender/FXMaterial.h"
#include "HXRender/FXGlobals.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rshaders.h"
#include "HXRender/FogParams.h"
#include "core/ModuleQrnConfig.h"

namespace {

// Sets up the device for one pass of a material. GetShaderKey merges the instance's key word with
// global settings and material flags, and Apply hands such a key to the kind's BindShaders. Apply
// goes on to constants, textures and render states only when that succeeds, so a refused pass
// leaves those untouched. The named-constant setters stand apart from this sequence and upload to
// registers listed for the current shading path and pass.
struct BlendMode_t {
  DWORD m_uOp;
  DWORD m_uSource;
  DWORD m_uDest;
};

// Modes 1-6 (mode 0 switches blending off).
const BlendMode_t kBlendModes[7] = {
    {D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ZERO},
    {D3DBLENDOP_ADD, D3DBLEND_ONE, D3DBLEND_ONE},
    {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
    {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
    {D3DBLENDOP_REVSUBTRACT, D3DBLEND_ONE, D3DBLEND_ONE},
    {D3DBLENDOP_REVSUBTRACT, D3DBLEND_SRCALPHA, D3DBLEND_ONE},
    {D3DBLENDOP_ADD, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
};

}  // namespace

// The mask clears bits 0-3, 6, 7, 11 and 12, which are rebuilt here, so stale values in the
// instance's word cannot leak through. Whole-matrix bones are tested first because they give 5
// (bits 0 and 2), where plain skinning gives 1.
uint32_t FXMaterial_c::GetShaderKey(const FXMeshInstanceInfo_t& instance) const {
  // Bits 4-5, 8-10 and everything above 12 come from the instance as they are.
  uint32_t key = instance.m_iKeyWord & ~0x18CFu;
  uint32_t global = FXGetGlobalKeyWord();
  key |= global & 0xC0u;
  if (m_iFlags & FX_FLAG_OPTION) key |= 0x8u;
  if ((global & 0x800u) && !(m_iFlags & FX_FLAG_NO_SHADOW)) key |= 0x800u;
  if (g_EngineSettings.m_bRShadowmap4sample) key |= 0x1000u;
  if (instance.m_iMeshFlags & FX_MESH_BONE_MATRICES) {
    key |= 5u;
  } else if (instance.m_iMeshFlags & FX_MESH_SKINNED) {
    key |= 1u;
  }
  return key;
}

void FXMaterial_c::SetRenderStates(int pass, uint32_t alpha) {
  RenderSetRenderState(D3DRS_CULLMODE,
                       (m_iFlags & FX_FLAG_TWO_SIDED) ? D3DCULL_NONE : FXGetDefaultCullMode());
  // Later passes redraw the same surface, so they pass only where the depth equals what is already
  // stored.
  RenderSetRenderState(D3DRS_ZFUNC, pass == 0 || m_iBlend == 6 ? D3DCMP_LESS : D3DCMP_EQUAL);
  RenderSetRenderState(D3DRS_ZWRITEENABLE, (m_iFlags & FX_FLAG_NO_DEPTH_WRITE) ? FALSE : TRUE);

  FXMap_t* main = GetMainTexture();
  if (main && main->m_pTexture && main->m_pTexture->HasAlpha()) {
    // The cut scales with the draw's alpha, so a fading cutout keeps its shape: 128 at alpha 127
    // gives 63. The 64-bit product cannot wrap.
    uint64_t reference = static_cast<uint64_t>(m_iAlphaCut) * alpha / 255u;
    RenderSetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    RenderSetRenderState(D3DRS_ALPHAREF, static_cast<DWORD>(std::min<uint64_t>(reference, 0xFFFFFFFFu)));
  } else {
    RenderSetRenderState(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS);
  }

  uint32_t mode = m_iBlend;
  // The pass test comes last and wins: at alpha 100 an opaque material blends pass 0 with mode 3
  // and pass 1 additively with mode 2.
  if (mode == 0) {
    if (alpha < 255) mode = 3;
    if (pass != 0) mode = 2;
  }
  if (mode == 0) {
    RenderSetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  } else if (mode <= 6) {
    const BlendMode_t& blend = kBlendModes[mode];
    RenderSetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    RenderSetRenderState(D3DRS_BLENDOP, blend.m_uOp);
    RenderSetRenderState(D3DRS_SRCBLEND, blend.m_uSource);
    RenderSetRenderState(D3DRS_DESTBLEND, blend.m_uDest);
    // Must follow the depth-write state set above, which it replaces whatever the flag says.
    if (mode == 6) RenderSetRenderState(D3DRS_ZWRITEENABLE, pass == 0 ? TRUE : FALSE);
  }

  const FogParams_t* fog = FXGetFog();
  RenderSetRenderState(D3DRS_FOGENABLE, pass == 0 && fog->m_uMode != 0 ? TRUE : FALSE);
  // Black fog makes an additive or subtractive surface fade out with distance instead of adding or
  // subtracting the fog colour.
  RenderSetRenderState(D3DRS_FOGCOLOR, mode == 0 || mode == 3 ? fog->m_uColour : 0);
}

bool FXMaterial_c::Apply(int pass, uint32_t key, const FXApplyParams_t& params) {
  if (!BindShaders(pass, key)) return false;
  SetPassConstants(pass);
  SetObjectConstants(pass, params);
  BindTextures(pass);
  SetRenderStates(pass, params.m_iAlpha);
  return true;
}

void FXMaterial_c::SetNamedConstantAt(int i, int pass, const float* data) {
  if (!m_pKind->namedConstants || i < 0 || !data) return;
  int path = RenderGetShadingPath();
  // The largest pass count of all paths bounds the table's rows; pass 1 on path 2 is entry 7.
  int passes = *std::max_element(m_pKind->passCount, m_pKind->passCount + FX_PATH_COUNT);
  if (path < 0 || path >= FX_PATH_COUNT || pass < 0 || pass >= passes) return;
  const FXNamedConstant_t* list = m_pKind->namedConstants[pass * FX_PATH_COUNT + path];
  if (!list) return;
  // Walking from the start lets an index past the end stop at the null name and upload nothing.
  for (int entry = 0; list[entry].name; ++entry) {
    if (entry == i) {
      RenderSetVertexShaderConstants(list[entry].reg, data, list[entry].count);
      return;
    }
  }
}

bool FXMaterial_c::SetNamedConstant(const char* name, int pass, const float* data) {
  if (!m_pKind->namedConstants || !name) return false;
  int path = RenderGetShadingPath();
  int passes = *std::max_element(m_pKind->passCount, m_pKind->passCount + FX_PATH_COUNT);
  if (path < 0 || path >= FX_PATH_COUNT || pass < 0 || pass >= passes) return false;
  const FXNamedConstant_t* list = m_pKind->namedConstants[pass * FX_PATH_COUNT + path];
  if (!list) return false;
  for (int entry = 0; list[entry].name; ++entry) {
    if (std::strcmp(list[entry].name, name) == 0) {
      // True reports that the name was found; null data uploads nothing.
      SetNamedConstantAt(entry, pass, data);
      return true;
    }
  }
  return false;
}
