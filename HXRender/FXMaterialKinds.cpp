// FXMaterialKinds.cpp -- creating materials by kind, the material-name hash and what the kinds share.
#include "HXRender/FXMaterialKinds.h"

#include <cstring>

#include "HXRender/FXMaterialAnim.h"
#include "HXRender/FXMaterialKinds_local.h"
#include "HXRender/FXStartup.h"
#include "HXRender/ShadingPath.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rshaders.h"
#include "core/FileSystem.h"
#include "core/Report.h"

namespace {

// Whether a kind's missing variant was reported since its tables were last built.
bool g_abVariantReported[FX_KIND_COUNT];

}  // namespace

// ---- Creation ----------------------------------------------------------------------------------

FXMaterial_c* FXMaterialNew(int kind) {
  // Each case number must name the class at the same position in the table of FXGetKindInfo, and
  // the caller owns the new object. A number outside the list gives nullptr, so the result needs a
  // test before use.
  switch (kind) {
    case 0:
      return new FXMaterial_BumpSpecular_c;
    case 1:
      return new FXMaterial_BumpSpecularEnvbump_c;
    case 2:
      return new FXMaterial_BumpSpecularEnvmask_c;
    case 3:
      return new FXMaterial_depth_c;
    case 4:
      return new FXMaterial_Diffuse_c;
    case 5:
      return new FXMaterial_DiffuseColor_c;
    case 6:
      return new FXMaterial_DiffuseColorEnvmask_c;
    case 7:
      return new FXMaterial_DiffuseDetail_c;
    case 8:
      return new FXMaterial_DiffuseEnv_c;
    case 9:
      return new FXMaterial_DiffuseEnvbump_c;
    case 10:
      return new FXMaterial_DiffuseEnvmask_c;
    case 11:
      return new FXMaterial_Freeze_c;
    case 12:
      return new FXMaterial_Landscape_c;
    case 13:
      return new FXMaterial_LandscapeShadow_c;
    case 14:
      return new FXMaterial_Scroll_c;
    case 15:
      return new FXMaterial_ScrollComposite_c;
    case 16:
      return new FXMaterial_ScrollMask_c;
    case 17:
      return new FXMaterial_Shadow_c;
    case 18:
      return new FXMaterial_Solid_c;
    case 19:
      return new FXMaterial_Specular_c;
    case 20:
      return new FXMaterial_SpecularEnv_c;
    case 21:
      return new FXMaterial_SpecularEnvmask_c;
    default:
      return nullptr;
  }
}

const FXKindInfo_t* FXGetKindInfo(int kind) {
  // The table holds addresses only, so it can be built before the records themselves are
  // initialised. A kind counted in FX_KIND_COUNT but given no row here would read as nullptr.
  static const FXKindInfo_t* const kinds[FX_KIND_COUNT] = {
      &FXMaterial_BumpSpecular_c::s_Kind,
      &FXMaterial_BumpSpecularEnvbump_c::s_Kind,
      &FXMaterial_BumpSpecularEnvmask_c::s_Kind,
      &FXMaterial_depth_c::s_Kind,
      &FXMaterial_Diffuse_c::s_Kind,
      &FXMaterial_DiffuseColor_c::s_Kind,
      &FXMaterial_DiffuseColorEnvmask_c::s_Kind,
      &FXMaterial_DiffuseDetail_c::s_Kind,
      &FXMaterial_DiffuseEnv_c::s_Kind,
      &FXMaterial_DiffuseEnvbump_c::s_Kind,
      &FXMaterial_DiffuseEnvmask_c::s_Kind,
      &FXMaterial_Freeze_c::s_Kind,
      &FXMaterial_Landscape_c::s_Kind,
      &FXMaterial_LandscapeShadow_c::s_Kind,
      &FXMaterial_Scroll_c::s_Kind,
      &FXMaterial_ScrollComposite_c::s_Kind,
      &FXMaterial_ScrollMask_c::s_Kind,
      &FXMaterial_Shadow_c::s_Kind,
      &FXMaterial_Solid_c::s_Kind,
      &FXMaterial_Specular_c::s_Kind,
      &FXMaterial_SpecularEnv_c::s_Kind,
      &FXMaterial_SpecularEnvmask_c::s_Kind,
  };
  // Both ends are tested because kind is signed: -1 and FX_KIND_COUNT itself both give nullptr
  // instead of reading past the table.
  return kind >= 0 && kind < FX_KIND_COUNT ? kinds[kind] : nullptr;
}

// ---- What the kinds share ----------------------------------------------------------------------

void FXInitSlot(FXMap_t* slot, uint32_t mode) {
  // The slot starts on the shared default texture, so a material whose parameter is never set
  // still has something to bind.
  slot->m_iMode = mode;
  slot->SetTexture(FXGetDefaultTexture());
}

void FXInitSourceSlot(FXMap_t* slot, uint32_t packDefault) {
  // A source slot gets a file and packing values instead of a texture, because it feeds a
  // composite map and is not bound for drawing by the bump kinds.
  slot->m_iMode = FX_MAP_SOURCE;
  slot->m_pFile = FileFind("fxdefault.tga");
  slot->m_iPackIndex = 1;
  slot->m_iPackDefault = packDefault;
}

// The fourth component is set to 0.6 as well, not to 1.
void FXInitColor(float* color) { color[0] = color[1] = color[2] = color[3] = 0.6f; }

// Returns false when either shader is missing, and the caller must then not draw. The kinds pass
// their computed indices unchecked and rely on the range tests here.
bool FXBindVariant(const FXKindInfo_t* kind, RenderVertexShader_c* const* vertexShaders, int vertexCount,
                   int vertexIndex, RenderPixelShader_c* const* pixelShaders, int pixelCount,
                   int pixelIndex) {
  // A negative shading path makes the kinds' index negative, which ends as a null shader here and
  // not as a read before the table.
  RenderVertexShader_c* vertexShader =
      vertexIndex >= 0 && vertexIndex < vertexCount ? vertexShaders[vertexIndex] : nullptr;
  RenderPixelShader_c* pixelShader =
      pixelIndex >= 0 && pixelIndex < pixelCount ? pixelShaders[pixelIndex] : nullptr;
  // Both shaders are looked up before either is bound, so a failure leaves the previous pair in
  // place and never a mixed one.
  if (!vertexShader || !pixelShader) {
    // The flag belongs to the kind and not to the variant: after one warning, other missing
    // variants of the same kind stay silent until FXClearVariantTables resets it.
    bool& reported = g_abVariantReported[kind->kind];
    if (!reported) {
      reported = true;
      Warning(
          "FXMaterial_c::BindShaders(): material kind '%s' has no shader for path %d (vertex %d, pixel %d)",
          kind->name, RenderGetShadingPath(), vertexIndex, pixelIndex);
    }
    return false;
  }
  vertexShader->Bind();
  pixelShader->Bind();
  return true;
}

void FXClearVariantTables(const FXKindInfo_t* kind, RenderVertexShader_c** vertexShaders, int vertexCount,
                          RenderPixelShader_c** pixelShaders, int pixelCount) {
  // Each entry gives up its own reference, even where two entries share one shader. Setting it to
  // null makes FXBindVariant see a missing variant instead of a released object.
  for (int i = 0; i < vertexCount; ++i) {
    RenderObjectRelease(vertexShaders[i]);
    vertexShaders[i] = nullptr;
  }
  for (int i = 0; i < pixelCount; ++i) {
    RenderObjectRelease(pixelShaders[i]);
    pixelShaders[i] = nullptr;
  }
  // Rebuilt tables may lack other variants, so the kind may warn once more.
  g_abVariantReported[kind->kind] = false;
}

int FXCurrentPath() {
  // A negative path counts as path 0 here, while the BindShaders rules of the bump kinds use the
  // raw path and fail on it.
  int path = RenderGetShadingPath();
  return path < 0 ? 0 : path;
}

void FXSetRegisters(int32_t bones, int32_t omni, int32_t omniRange) {
  // These globals hold one set at a time, so a kind's SetPassConstants replaces whatever the
  // previous kind left.
  g_iFXBoneRegister = bones;
  g_iFXOmniRegister = omni;
  g_iFXOmniRangeRegister = omniRange;
}

// Writes eight floats, the V row first and the U row after it, so out must have room for two
// registers.
void FXTexGenRows(const FXTexGen_t& texgen, float* out, float scale) {
  for (int i = 0; i < 4; ++i) {
    out[i] = texgen.m_vRowV[i] * scale;
    out[4 + i] = texgen.m_vRowU[i] * scale;
  }
}

void FXVertexConstants(int start, const FXVec4_t* registers, int count) {
  // The count is in registers of four floats, not in floats, and the array must be contiguous
  // because only the address of its first float is passed on.
  RenderSetVertexShaderConstants(start, registers[0].v, count);
}

void FXPixelConstants(int start, const FXVec4_t* registers, int count) {
  RenderSetPixelShaderConstants(start, registers[0].v, count);
}
