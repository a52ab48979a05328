// rmeshdraw.cpp -- mesh drawing: instance binding, light and bone constants, fragment draws, and
// whole instances in their opaque, alpha-material and fading passes.
#include "HXRender/rmeshdraw.h"

#include <emmintrin.h>

#include "HXRender/FXGlobals.h"
#include "HXRender/FXMaterial.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_check.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rshaders.h"
#include "core/ModuleQrnConfig.h"

// Turns mesh instances into indexed Direct3D draws, fragment by fragment. A section opens with
// MeshDrawBegin; MeshBindInstance then sets buffers and object constants, a material pass is
// applied, and MeshDrawFragment uploads lights and bones and issues the draw. MeshDrawInstance
// runs that sequence for a whole bound instance, choosing the material passes from its opacity and
// its fragments. The steps communicate through g_MeshDraw, which remembers the pass type, the
// split vertex buffer in use and the instance whose lights were uploaded last, so binding has to
// come before drawing.
static const char* const kRenderSourceName = "HXRender\\rmeshdraw";

namespace {

// State that outlives a single call: the shared materials last from MeshDrawInit to
// MeshDrawShutdown, the pass flag until the next bind, and the two caches until a bind or a
// section boundary resets them.
struct MeshDrawState_t {
  FXMaterial_c* m_apMaterials[3] = {};
  bool m_bShadowPass = false;
  // Index of the split vertex buffer on stream 0; -1 stands for none bound yet.
  int m_iSplitBuffer = -1;
  // Used for address comparison in MeshDrawFragment and not dereferenced; it holds no reference on
  // the instance.
  const RenderMeshInstance_c* m_pLitInstance = nullptr;
};
MeshDrawState_t g_MeshDraw;

// Slot order must match MeshDrawMaterial_e, because MeshDrawInit fills slot i with kind i of this
// table and callers index the slots by the enum.
const int kSharedKinds[3] = {17, 3, 18};

// Neutral parameters: white, fully opaque, everything else zero. Callers replace just what differs
// for their pass.
FXApplyParams_t BaseParams() {
  FXApplyParams_t params = {};
  for (float& c : params.m_vColor) c = 1.0f;
  params.m_iAlpha = 255;
  return params;
}

// A pass is drawn only when the fragment's material has a texture in its main slot.
bool HasMainTexture(FXMaterial_c* material) {
  FXMap_t* main = material->GetMainTexture();
  return main && main->m_pTexture;
}

int PopCount(uint32_t mask) { return __builtin_popcount(mask); }

// The two blocks of an instance's light registers: position and colour of each light, and the
// attenuations.
struct LightBlock_t {
  // Row 2k holds the position of light k with its luminance in w; row 2k+1 holds its colour, with
  // w = 1 for a missing light and 0 for a present one.
  float m_aLights[2 * MESH_LIGHTS][4];
  // Sent as two registers, so the upload and the comparison both read eight floats from here.
  float m_afAttenuation[MESH_LIGHTS];
};

// What an instance without lights uploads: every slot missing.
const LightBlock_t& NoLights() {
  // Built once, on the first call. UploadLights also copies it as the starting point for its own
  // block, so a slot it skips keeps the missing values.
  static const LightBlock_t block = [] {
    LightBlock_t b = {};
    for (int k = 0; k < MESH_LIGHTS; ++k) {
      b.m_aLights[2 * k + 1][3] = 1.0f;
      b.m_afAttenuation[k] = 1.0f;
    }
    return b;
  }();
  return block;
}

// Whether registers hold exactly these bits, four at a time (every draw asks).
bool SameBits(const float* held, const float* wanted, int registers) {
  // Differences are gathered with XOR and OR, so a single differing bit anywhere leaves a non-zero
  // byte. The test is on bits, not float values: 0.0 and -0.0 count as different, which costs one
  // extra upload, while identical NaNs count as equal.
  __m128i differ = _mm_setzero_si128();
  for (int r = 0; r < registers; ++r)
    differ = _mm_or_si128(differ,
                          _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(held + 4 * r)),
                                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(wanted + 4 * r))));
  // A zero byte compares equal and sets its mask bit, so 0xFFFF means that none of the sixteen
  // bytes differed.
  return _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) == 0xFFFF;
}

void UploadLights(const RenderMeshInstance_c* instance) {
  bool any = false;
  for (const RenderMeshLight_t* light : instance->m_apLights) any = any || light;
  LightBlock_t built;
  const LightBlock_t* block = &NoLights();
  if (any) {
    built = NoLights();
    for (int k = 0; k < MESH_LIGHTS; ++k) {
      const RenderMeshLight_t* light = instance->m_apLights[k];
      float range = light ? light->m_fFar - light->m_fNear : 0.0f;
      // A light of no range reaches nothing: it is sent as a missing one, not as 1 / 0.
      if (!light || range == 0.0f) continue;
      float* position = built.m_aLights[2 * k];
      float* colour = built.m_aLights[2 * k + 1];
      position[0] = light->m_vPosition[0];
      position[1] = light->m_vPosition[1];
      position[2] = light->m_vPosition[2];
      // The luminance comes from the packed colour alone; the intensity is not part of it.
      position[3] = ColourLuminance(light->m_uColor);
      // Scales byte channels to 0..1 and applies the intensity in one factor: a channel of 51 at
      // intensity 2 gives 51 * 2 / 255 = 0.4.
      float scale = light->m_fIntensity / 255.0f;
      colour[0] = static_cast<float>((light->m_uColor >> 16) & 0xFF) * scale;
      colour[1] = static_cast<float>((light->m_uColor >> 8) & 0xFF) * scale;
      colour[2] = static_cast<float>(light->m_uColor & 0xFF) * scale;
      colour[3] = 0.0f;
      // Inverse square of the distance between near and far: near 2 and far 12 give a range of 10
      // and store 0.01.
      built.m_afAttenuation[k] = 1.0f / (range * range);
    }
    block = &built;
  }
  // Instances without lights follow each other: registers that already hold the block need no upload.
  const float* shadow = RenderGetVertexShaderShadow();
  // The range checks come first because SameBits would otherwise read beyond the shadow copy of
  // the constants. When they fail, the comparison is skipped and the block is uploaded.
  if (g_iFXOmniRegister + 2 * MESH_LIGHTS <= RENDER_VERTEX_CONSTANTS &&
      g_iFXOmniRangeRegister + 2 <= RENDER_VERTEX_CONSTANTS &&
      SameBits(shadow + 4 * g_iFXOmniRegister, block->m_aLights[0], 2 * MESH_LIGHTS) &&
      SameBits(shadow + 4 * g_iFXOmniRangeRegister, block->m_afAttenuation, 2))
    return;
  RenderSetVertexShaderConstants(g_iFXOmniRegister, block->m_aLights[0], 2 * MESH_LIGHTS);
  RenderSetVertexShaderConstants(g_iFXOmniRangeRegister, block->m_afAttenuation, 2);
}

// Sends three registers for each palette slot of the fragment, used or not, so no slot keeps a
// matrix from the fragment drawn before.
void UploadBones(const RenderMeshInstance_c* instance, const MeshFragment_t& fragment) {
  float bones[3 * MESH_PALETTE_SIZE][4];
  for (int i = 0; i < MESH_PALETTE_SIZE; ++i) {
    const D3DXMATRIX* m = instance->GetPaletteMatrix(fragment.m_aPalette[i]);
    float* row = bones[3 * i];
    // A slot without a matrix gets the identity, which leaves its vertices where they are instead
    // of collapsing them to the origin as zeros would.
    if (!m) {
      const float identity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
      for (int j = 0; j < 12; ++j) row[j] = identity[j];
      continue;
    }
    // The first three columns of the matrix, each as a row.
    const float c[12] = {m->_11, m->_21, m->_31, m->_41, m->_12, m->_22,
                         m->_32, m->_42, m->_13, m->_23, m->_33, m->_43};
    // The translation (_41, _42, _43) lands in the fourth component of the three registers, so a
    // dot product of a register with (x, y, z, 1) yields one transformed coordinate. The fourth
    // matrix column is not sent.
    for (int j = 0; j < 12; ++j) row[j] = c[j];
  }
  RenderSetVertexShaderConstants(g_iFXBoneRegister, bones[0], 3 * MESH_PALETTE_SIZE);
}

// Apply of the material's pass with the alpha given apart; false when the kind has no shader.
bool ApplyPass(FXMaterial_c* material, int pass, uint32_t key, FXApplyParams_t params, uint32_t alpha) {
  // The parameters arrive by value, so this alpha does not leak into the caller's set, which is
  // reused for later fragments.
  params.m_iAlpha = alpha;
  return material->Apply(pass, key, params);
}

// Draws the fragment once for each pass of its own material. The shader key does not depend on the
// pass, so it is worked out once. A pass that fails to apply is skipped and the remaining ones are
// still drawn.
void DrawOwnPasses(RenderMeshInstance_c* instance, const MeshFragment_t& fragment, FXMaterial_c* material,
                   const FXApplyParams_t& params, uint32_t alpha, bool depthEqual) {
  uint32_t key = MeshFragmentShaderKey(material, instance, fragment);
  int passes = material->GetPassCount();
  for (int pass = 0; pass < passes; ++pass) {
    if (!ApplyPass(material, pass, key, params, alpha)) continue;
    // Set after the pass is applied, so that the equal test holds for this draw whatever depth
    // function the pass chose.
    if (depthEqual) RenderSetRenderState(D3DRS_ZFUNC, D3DCMP_EQUAL);
    MeshDrawFragment(instance, fragment);
  }
}

}  // namespace

// ---- Shared materials ----------------------------------------------------------------------------

void MeshDrawInit() {
  MeshDrawShutdown();
  for (int i = 0; i < 3; ++i) g_MeshDraw.m_apMaterials[i] = FXMaterialNew(kSharedKinds[i]);
}

void MeshDrawShutdown() {
  for (FXMaterial_c*& material : g_MeshDraw.m_apMaterials) {
    RenderObjectRelease(material);
    // Clearing the slot makes MeshDrawGetMaterial return null after shutdown and lets a later
    // MeshDrawInit start from empty slots.
    material = nullptr;
  }
}

FXMaterial_c* MeshDrawGetMaterial(int which) {
  return which >= 0 && which < 3 ? g_MeshDraw.m_apMaterials[which] : nullptr;
}

// ---- Small helpers -------------------------------------------------------------------------------

void MeshInstanceColourFactors(const RenderMeshInstance_c* instance, float* factors) {
  // This is 1/255, so colour 0xFF8000 gives about (1, 0.502, 0, 1). With the scene colour scale
  // the fourth factor becomes 255 times that scale, so it need not be 1.
  float s = 0.003921569f;
  if (instance->m_pMesh->m_iFlags & MESH_FLAG_SCENE_COLOUR) s = g_fSceneColorScale;
  uint32_t color = instance->m_uColor;
  // One store: the draw queue compares the four factors as one right after.
  const __m128 channels =
      _mm_setr_ps(static_cast<float>((color >> 16) & 0xFF), static_cast<float>((color >> 8) & 0xFF),
                  static_cast<float>(color & 0xFF), 255.0f);
  _mm_storeu_ps(factors, _mm_mul_ps(channels, _mm_set1_ps(s)));
}

float ColourLuminance(uint32_t color) {
  float r = static_cast<float>((color >> 16) & 0xFF);
  float g = static_cast<float>((color >> 8) & 0xFF);
  float b = static_cast<float>(color & 0xFF);
  // The weights add up to 1, so white gives 1.0 and pure green (0x00FF00) gives 0.59. The top byte
  // of the colour is ignored.
  return (0.3f * r + 0.59f * g + 0.11f * b) / 255.0f;
}

uint32_t MeshFragmentShaderKey(const FXMaterial_c* material, const RenderMeshInstance_c* instance,
                               const MeshFragment_t& fragment) {
  uint32_t key = material->GetShaderKey(instance->GetMaterialInfo());
  // For a key of 0x2D and skin variant 3, clearing the low three bits gives 0x28 and adding the
  // variant gives 0x2B. The mask on the variant keeps it from spilling into the material's bits.
  if (instance->m_pMesh->m_iFlags & MESH_FLAG_SKINNED)
    key = (key & ~7u) | (static_cast<uint32_t>(fragment.m_iSkinVariant) & 7u);
  return key;
}

bool MeshDrawIsShadowPass() { return g_MeshDraw.m_bShadowPass; }

// ---- Sections ------------------------------------------------------------------------------------

void MeshDrawBegin() {
  RenderSetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  RenderSetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
  RenderSetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  RenderSetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  RenderSetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
  RenderSetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
  // Together with D3DCMP_GREATER, an alpha of 128 is rejected and 129 is the lowest that passes.
  RenderSetRenderState(D3DRS_ALPHAREF, 128);
  RenderSetRenderState(D3DRS_ZWRITEENABLE, TRUE);
  for (DWORD stage = 0; stage < 4; ++stage) {
    RenderSetTextureFilter(stage, g_EngineSettings.m_iRFilter);
    RenderSetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    RenderSetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    RenderSetSamplerState(stage, D3DSAMP_ADDRESSW, D3DTADDRESS_WRAP);
  }
  RenderSetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  RenderSetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  RenderSetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  RenderSetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  RenderSetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  RenderSetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  // Disabling stage 1 ends the fixed-function texture cascade after stage 0.
  RenderSetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
  RenderSetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  // Forgetting the last lit instance makes the first fragment of the section check the light
  // registers again, since other drawing may have overwritten them in between.
  g_MeshDraw.m_pLitInstance = nullptr;
  RenderBeginScene();
}

void MeshDrawEnd() {
  // Leaves stage 0 without a texture transform for whatever is drawn next.
  RenderSetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
  g_MeshDraw.m_pLitInstance = nullptr;
  RenderEndScene();
}

// ---- Instances and fragments ---------------------------------------------------------------------

void MeshBindInstance(RenderMeshInstance_c* instance, bool shadowPass) {
  // Has to run before the instance's fragments are drawn: the pass flag stored here tells
  // MeshDrawFragment whether to upload lights and MeshDrawInstance whether to draw shadow casters.
  RenderMesh_c* mesh = instance->m_pMesh;
  g_MeshDraw.m_bShadowPass = shadowPass;
  // A mesh without shadow geometry of its own goes into the shadow pass with its normal buffers.
  if (shadowPass && mesh->m_pShadowVertexBuffer) {
    if (mesh->m_pShadowIndexBuffer) mesh->m_pShadowIndexBuffer->Bind();
    mesh->m_pShadowVertexBuffer->Bind(0, 0);
    if (mesh->m_iShadowFragmentCount > 0 && mesh->m_pShadowFragments)
      RenderSetVertexFormat(mesh->m_pShadowFragments[0].m_iVertexFormat);
  } else {
    if (mesh->m_pIndexBuffer) mesh->m_pIndexBuffer->Bind();
    // A split mesh keeps its vertices in several buffers, so stream 0 is left to MeshDrawFragment,
    // which binds the one a fragment names.
    if (!(mesh->m_iFlags & MESH_FLAG_SPLIT) && mesh->m_pVertexBuffer) mesh->m_pVertexBuffer->Bind(0, 0);
    if (mesh->m_pVertexBuffer1) mesh->m_pVertexBuffer1->Bind(1, 0);
    if (mesh->m_iFragmentCount > 0 && mesh->m_pFragments)
      RenderSetVertexFormat(mesh->m_pFragments[0].m_iVertexFormat);
  }
  FXSetObjectConstants(instance->GetMaterialInfo(), shadowPass);
  // Buffer indices are per mesh: buffer 0 of the previous mesh is not buffer 0 of this one. The
  // reset stops an equal index from being taken for an already bound buffer.
  if (mesh->m_iFlags & MESH_FLAG_SPLIT) g_MeshDraw.m_iSplitBuffer = -1;
}

void MeshDrawFragment(RenderMeshInstance_c* instance, const MeshFragment_t& fragment) {
  RenderMesh_c* pMesh = instance->m_pMesh;
  const MeshFragment_t* pFrag = &fragment;
  bool split = (pMesh->m_iFlags & MESH_FLAG_SPLIT) != 0;
  if (split && pFrag->m_iVertexBuffer != g_MeshDraw.m_iSplitBuffer) {
    // A buffer index the mesh does not have draws nothing.
    RenderVertexBuffer_c* buffer = pMesh->GetSplitBuffer(pFrag->m_iVertexBuffer);
    if (!buffer) return;
    buffer->Bind(0, 0);
    g_MeshDraw.m_iSplitBuffer = pFrag->m_iVertexBuffer;
  }
  // Successive fragments of one instance share a single light upload. A register of -1 skips it,
  // and so does the shadow pass. Lights changed on an instance while it is still the last lit one
  // are not sent again in that section.
  if (!g_MeshDraw.m_bShadowPass && g_iFXOmniRegister != -1 && g_iFXOmniRangeRegister != -1 &&
      instance != g_MeshDraw.m_pLitInstance) {
    UploadLights(instance);
    g_MeshDraw.m_pLitInstance = instance;
  }
  if ((pMesh->m_iFlags & MESH_FLAG_SKINNED) && g_iFXBoneRegister != -1) UploadBones(instance, fragment);
  int copies = 1;
  int iMaxInstances = 1;
  if (instance->m_bInstanced) {
    // The number of set bits is the number of copies: a mask of binary 1011 draws three. An empty
    // mask draws nothing.
    copies = PopCount(instance->m_uCopyMask);
    if (copies == 0) return;
    if (copies > MESH_MAX_COPIES) copies = MESH_MAX_COPIES;
    // The vertex range given to Direct3D spans the maximum number of copies, while the index count
    // follows the copies really drawn.
    iMaxInstances = MESH_MAX_COPIES;
  }
  int indices = pFrag->m_iIndexCount * copies;
  // A strip of n indices makes n - 2 triangles, a list n / 3: three copies of a 36-index list are
  // 108 indices and 36 triangles. An empty strip gives -2, which the next test catches.
  int iPrims = pMesh->IsStripped() ? indices - 2 : indices / 3;
  if (iPrims <= 0) return;
  // Split buffers are addressed from their start. Otherwise the base vertex is also subtracted
  // from m_iNumVerts below: base 100 and m_iNumVerts 160 declare 60 vertices per copy.
  INT iOffset = split ? 0 : pFrag->m_iBaseVertex;
  RENDER_DX(g_pD3DDevice->DrawIndexedPrimitive(
      pMesh->IsStripped() ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST, iOffset, 0,
      static_cast<UINT>((pFrag->m_iNumVerts - iOffset) * iMaxInstances),
      static_cast<UINT>(pFrag->m_iIndexOffset), static_cast<UINT>(iPrims)));
}

void MeshDrawShadowCasters(RenderMeshInstance_c* instance) {
  FXMaterial_c* shadow = g_MeshDraw.m_apMaterials[MESHDRAW_SHADOW];
  if (!shadow) return;
  int count = 0;
  const MeshFragment_t* fragments = instance->m_pMesh->GetFragments(true, &count);
  FXApplyParams_t params = BaseParams();
  MeshInstanceColourFactors(instance, params.m_vColor);
  for (int i = 0; i < count; ++i) {
    const MeshFragment_t& fragment = fragments[i];
    FXMaterial_c* material = instance->m_pMesh->GetFragmentMaterial(fragment);
    if (!material || !instance->IsFragmentVisible(fragment, true)) continue;
    if (!(material->GetFlags() & FX_FLAG_CASTS_SHADOWS)) continue;
    FXMap_t* main = material->GetMainTexture();
    if (!main) continue;  // a kind without a texture slot is no mesh material
    // The shared material borrows the fragment's texture and alpha cut, so both must be set before
    // Apply and again for the next fragment.
    shadow->SetTextureAt(0, main->m_pTexture);
    shadow->m_iAlphaCut = material->m_iAlphaCut;
    if (!shadow->Apply(0, MeshFragmentShaderKey(shadow, instance, fragment), params)) continue;
    MeshDrawFragment(instance, fragment);
  }
}

void MeshDrawInstance(RenderMeshInstance_c* instance) {
  if (g_MeshDraw.m_bShadowPass) {
    MeshDrawShadowCasters(instance);
    return;
  }
  const RenderMesh_c* mesh = instance->m_pMesh;
  FXApplyParams_t params = BaseParams();
  // An instance that is faded as a whole skips the opaque loop; its fragments are left to the
  // loops below.
  if (instance->GetOpacity() == 255) {
    for (int i = 0; i < mesh->m_iFragmentCount; ++i) {
      const MeshFragment_t& fragment = mesh->m_pFragments[i];
      FXMaterial_c* material = mesh->GetFragmentMaterial(fragment);
      if (!material || !HasMainTexture(material) || !instance->IsFragmentVisible(fragment, false) ||
          instance->FragmentNeedsBlending(fragment))
        continue;
      DrawOwnPasses(instance, fragment, material, params, 255, false);
    }
  }
  // Alpha materials come after the opaque fragments so that they blend over colour already in the
  // target.
  for (int i = 0; i < mesh->m_iFragmentCount; ++i) {
    const MeshFragment_t& fragment = mesh->m_pFragments[i];
    FXMaterial_c* material = mesh->GetFragmentMaterial(fragment);
    if (!material || !HasMainTexture(material) || !instance->IsFragmentVisible(fragment, false) ||
        !instance->FragmentHasAlphaMaterial(fragment))
      continue;
    DrawOwnPasses(instance, fragment, material, params, instance->GetFragmentAlpha(fragment), false);
  }
  // Fragments faded by the instance or their part: depth first, then colour where the depth is equal.
  FXMaterial_c* solid = g_MeshDraw.m_apMaterials[MESHDRAW_SOLID];
  // Sweep 0 writes depth with colour output off; sweep 1 draws colour where the depth matches.
  // Just the nearest surface of a faded mesh is blended, so its inner and rear faces do not show
  // through. Sweep 1 also leaves all four colour channels (15) enabled for later drawing.
  for (int sweep = 0; sweep < 2; ++sweep) {
    RenderSetRenderState(D3DRS_COLORWRITEENABLE, sweep == 0 ? 0 : 15);
    for (int i = 0; i < mesh->m_iFragmentCount; ++i) {
      const MeshFragment_t& fragment = mesh->m_pFragments[i];
      FXMaterial_c* material = mesh->GetFragmentMaterial(fragment);
      if (!material || !HasMainTexture(material) || !instance->IsFragmentVisible(fragment, false) ||
          !instance->FragmentNeedsBlending(fragment) || instance->FragmentHasAlphaMaterial(fragment))
        continue;
      uint32_t alpha = instance->GetFragmentAlpha(fragment);
      if (sweep == 1) {
        DrawOwnPasses(instance, fragment, material, params, alpha, true);
        continue;
      }
      if (!solid) continue;
      // Texture and alpha cut come from the fragment's own material so that the depth sweep can
      // cut out the same texels as the colour sweep.
      solid->SetTextureAt(0, material->GetMainTexture()->m_pTexture);
      solid->m_iAlphaCut = material->m_iAlphaCut;
      if (ApplyPass(solid, 0, MeshFragmentShaderKey(material, instance, fragment), params, alpha))
        MeshDrawFragment(instance, fragment);
    }
  }
}

void MeshDrawInstanceNow(RenderMeshInstance_c* instance, bool shadowPass) {
  FXSetGlobalConstants();
  FXBeginDraw(shadowPass);
  // Binding comes before MeshDrawInstance, which reads the pass type from the stored flag and not
  // from a parameter.
  MeshBindInstance(instance, shadowPass);
  MeshDrawInstance(instance);
}
