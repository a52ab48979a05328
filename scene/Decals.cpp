// Decals.cpp -- the decal presets and their block command, the batches, their drawing and the
// decals' start and shutdown.
#include "scene/Decals.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "HXRender/FogParams.h"
#include "HXRender/rdraw.h"
#include "HXRender/rmode_objects.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_texload.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "core/ConsoleCommand.h"
#include "core/HashTable.h"
#include "core/MemoryPool.h"
#include "core/MissingFile.h"
#include "core/ModuleExtCon.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "core/Serializer.h"
#include "scene/LandLighting.h"
#include "scene/SceneFrame.h"

// Keeps a table of named decal presets, collects fitted triangles into batches and draws them as
// textured, fogged triangle lists. SceneDecalParse sets up the pools and runs the preset file,
// whose blocks pass through CmdDecal_c into the table. Batches link themselves into a global list
// when constructed and hold only a preset name, which DrawArray resolves at each draw. Triangle
// and batch memory comes from the pools while they exist and from the general allocator otherwise,
// so the freeing code copes with both. At shutdown the decals must go before the triangle pool
// that holds them.
extern SerializerInstance_c<DecalBatch_c> g_DecalBatchSerializer;

namespace {

StringHash_T<64, DecalPreset_s, NameSlots_e::NAME_HASH> g_Presets;
int g_iPresets = 0;
StaticMemoryPool_c* g_pTrianglePool = nullptr;
StaticMemoryPool_c* g_pBatchPool = nullptr;
RenderStateCache_c* g_pSnapshot = nullptr;
bool g_bParsed = false;
QLink_T<14>* g_pBatches = nullptr;

// A vertex is eight floats, 32 bytes, so a triangle takes 96 bytes and the largest block holds
// 196608 / 96 = 2048 triangles.
constexpr int kTriangleBytes = 3 * sizeof(DecalVertex_t);
constexpr int kLargestTriangleBlock = 196608;

void ReleasePreset(DecalPreset_s* preset) {
  if (preset->m_pTexture) RenderObjectRelease(preset->m_pTexture);
  MemFree(preset);
}

void FreePresets() {
  for (auto* entry = g_Presets.First(); entry; entry = g_Presets.Next(entry)) ReleasePreset(entry->m_pValue);
  g_Presets.Clear();
  g_iPresets = 0;
}

// The "decal" block: its fields fill the command's own preset, which the end of the block
// registers.
class CmdDecal_c : public ExtConCommand_c {
 public:
  CmdDecal_c() : ExtConCommand_c("decal") {
    const float extents[3] = {1, 1, 1}, fade[4] = {0, 0.5f, 1.0f, 0.5f}, scale[4] = {0, 0, 99999, 0};
    const float colour[3] = {1, 1, 1};
    AddString("name", offsetof(DecalPreset_s, m_szName), 256, "");
    AddInt("yaxis", offsetof(DecalPreset_s, m_iYAxis), 0);
    AddFloatArray("extents", offsetof(DecalPreset_s, m_afExtents), 3, extents);
    AddFloatArray("fade", offsetof(DecalPreset_s, m_afFade), 4, fade);
    AddFloatArray("scale", offsetof(DecalPreset_s, m_afScale), 4, scale);
    AddFloat("delay", offsetof(DecalPreset_s, m_fDelay), 0.0f);
    AddInt("blend", offsetof(DecalPreset_s, m_iBlend), 0);
    AddFloatArray("color", offsetof(DecalPreset_s, m_afColour), 3, colour);
    AddBool("spot", offsetof(DecalPreset_s, m_bSpot), false);
    AddInt("frames", offsetof(DecalPreset_s, m_iFrames), -1);
    AddBool("random_spin", offsetof(DecalPreset_s, m_bRandomSpin), true);
    AddBool("cull", offsetof(DecalPreset_s, m_bCull), true);
    AddBool("clip", offsetof(DecalPreset_s, m_bClip), true);
    AddBool("glow", offsetof(DecalPreset_s, m_bGlow), false);
    AddBool("daynight", offsetof(DecalPreset_s, m_bDayNight), false);
    AddFloat("rotation", offsetof(DecalPreset_s, m_fRotation), 0.0f);
    AddString("texture", offsetof(DecalPreset_s, m_szTexture), 256, "");
  }

  void* ConstructObject() override {
    // The same buffer serves every block, so it is cleared to keep values of the previous preset
    // out of the next. The fourth colour value is set by hand because the "color" field fills only
    // three.
    std::memset(&m_Read, 0, sizeof(m_Read));
    m_Read.m_afColour[3] = 1.0f;
    return &m_Read;
  }
  void OnParseEnd() override { Register(); }

 private:
  void Register() {
    if (!m_Read.m_szName[0]) {
      Warning("[CmdDecal_c::ConstructObject] Unnamed decal preset");
      return;
    }
    if (!m_Read.m_szTexture[0]) {
      Warning("[CmdDecal_c::ConstructObject] Decal preset <%s> has no texture", m_Read.m_szName);
      return;
    }
    auto* preset = static_cast<DecalPreset_s*>(MemAlloc(sizeof(DecalPreset_s)));
    *preset = m_Read;
    preset->m_afColour[3] = 1.0f;
    preset->m_pTexture = RenderTextureLoadNamed(preset->m_szTexture, D3DPOOL_MANAGED);
    // The texture is loaded before the insertion, so a refused preset, such as one with a name
    // already taken, must give back both its texture reference and its memory. The count rises
    // only after a successful insertion.
    if (g_Presets.Insert(preset, preset->m_szName) != HASH_INSERTED) {
      Warning("[CmdDecal_c::ConstructObject] Cannot register decal preset <%s>", preset->m_szName);
      ReleasePreset(preset);
      return;
    }
    ++g_iPresets;
  }

  DecalPreset_s m_Read = {};
};

uint8_t ToByte(float c) {
  if (c >= 1.0f) return 255;
  // Written as a negated test so that NaN also gives 0. In between, the value is rounded: 0.5
  // becomes 127.5 + 0.5 = 128.
  if (!(c > 0.0f)) return 0;
  return static_cast<uint8_t>(c * 255.0f + 0.5f);
}

// The fog at the decal's centre: each channel moved toward the fog colour by the fog amount.
void ApplyFog(float* colour, const float* position, const SceneCameraInfo_t* view) {
  FogParams_t fog;
  // Without a fog query, a camera or active fog the colour stays as it is.
  if (!g_pfnWorldFogQuery || !view || !g_pfnWorldFogQuery(&fog)) return;
  float c[4];
  FogParamsGetShaderConstantsTo(&fog, c);
  D3DXMATRIX inverse;
  // The fourth row of the inverted view matrix is the camera's position in the world.
  D3DXMatrixInverse(&inverse, nullptr, &view->m_View);
  const float dx = position[0] - inverse._41, dy = position[1] - inverse._42, dz = position[2] - inverse._43;
  const float squared = dx * dx + dy * dy + dz * dz;
  float d;
  if (fog.m_uMode == 4) {
    // Mode 4 goes by height instead of distance: with c[3] = 10 a decal at y = 7 is 3 below, so d
    // = 9, and one above 10 gets d = 0.
    const float below = c[3] - position[1] > 0.0f ? c[3] - position[1] : 0.0f;
    d = below * below;
  } else if (fog.m_uMode == 5) {
    // The constants of mode 5 run over the square root of the distance, the others over its
    // square (as the shaders read them).
    d = std::sqrt(std::sqrt(squared));
  } else {
    d = squared;
  }
  // What is kept of the colour, at most all of it: nearer than the fog's start the curve passes 1,
  // and the colour would be pushed away from the fog.
  float kept = c[0] * d + c[1] > c[2] ? c[0] * d + c[1] : c[2];
  if (kept > 1.0f) kept = 1.0f;
  // For example, c[0] = -0.01, c[1] = 1.2, c[2] = 0.1 and d = 50 keep 0.7 of the colour, so a
  // channel of 1.0 under a fog channel of 0.5 ends at 0.85. c[2] is the least that is kept however
  // large d grows.
  const float f = 1.0f - kept;
  const float fogColour[3] = {((fog.m_uColour >> 16) & 0xFF) / 255.0f, ((fog.m_uColour >> 8) & 0xFF) / 255.0f,
                              (fog.m_uColour & 0xFF) / 255.0f};
  for (int k = 0; k < 3; ++k) colour[k] += (fogColour[k] - colour[k]) * f;
}

uint32_t Pack(const float* colour, float alpha) {
  // The layout is ARGB with alpha in the top byte: colour (1, 0.5, 0) at alpha 1 gives 0xFFFF8000.
  return (uint32_t{ToByte(alpha)} << 24) | (uint32_t{ToByte(colour[0])} << 16) |
         (uint32_t{ToByte(colour[1])} << 8) | uint32_t{ToByte(colour[2])};
}

// The day-and-night mask: L1 - ny x L2 per channel, alpha kept.
uint32_t DayNightMask() {
  D3DXVECTOR4 l1, l2, direction;
  g_pfnWorldLightQuery(&l1, &l2, &direction);
  const float length =
      std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  // Only the vertical part of the normalised direction counts, and a zero direction leaves L1
  // alone. With direction (0, -2, 0), ny is -1, so L1 = 0.25 and L2 = 0.5 give 0.75, a channel
  // byte of 191.
  const float ny = length > 0.0f ? direction.y / length : 0.0f;
  const float mask[3] = {l1.x - ny * l2.x, l1.y - ny * l2.y, l1.z - ny * l2.z};
  return 0xFF000000u | (Pack(mask, 0.0f) & 0x00FFFFFFu);
}

}  // namespace

DecalPreset_s* DecalPresetFind(const char* name) { return name ? g_Presets.Get(name) : nullptr; }
int DecalPresetCount() { return g_iPresets; }

void* DecalBatch_c::operator new(size_t size) {
  return g_pBatchPool ? g_pBatchPool->Alloc(static_cast<int>(size)) : MemAlloc(size);
}
void DecalBatch_c::operator delete(void* block) {
  // A batch may have been allocated before the pool existed; the pool then refuses the block and
  // it goes back to the general allocator.
  if (!g_pBatchPool || !g_pBatchPool->Free(block)) MemFree(block);
}

DecalBatch_c::DecalBatch_c(const char* presetName)
    : SceneSpotlitObject_c(g_SceneObjectClasses.GetClass("decalbatch")) {
  // A null name is stored as empty, and a name longer than 255 characters is cut.
  std::snprintf(m_szPreset, sizeof m_szPreset, "%s", presetName ? presetName : "");
  BoxSetEmpty(&m_Box);
  m_pBox = &m_Box;
  QLink_T<14>::PushFront(g_pBatches);
}

DecalBatch_c::~DecalBatch_c() {
  // The slots are freed directly, without relinking the used-slot chain, since the chain goes with
  // the batch.
  for (Slot_t& slot : m_aSlots)
    if (slot.m_bUsed) Free(slot.m_Decal);
  QLink_T<14>::Unlink();
}

Serializer_c* DecalBatch_c::GetSerializer() { return &g_DecalBatchSerializer; }

void DecalBatch_c::Serialize(Serializeable_c& stream, DecalBatch_c*& batch) {
  if (stream.IsReading() && !batch) batch = DecalBatchCreate("");
  SceneObject_c::Serialize(stream, batch);
}

void DecalBatch_c::Free(Decal_t& decal) {
  if (decal.m_pVertices && (!g_pTrianglePool || !g_pTrianglePool->Free(decal.m_pVertices)))
    MemFree(decal.m_pVertices);
  decal.m_pVertices = nullptr;
}

int DecalBatch_c::AddDecal(const DecalVertex_t* vertices, int triangles, const D3DXVECTOR4& position,
                           int alpha, float scale) {
  // The upper bound of 2048 triangles matches the largest pool block and also keeps the byte count
  // below from overflowing.
  if (!vertices || triangles <= 0 || triangles > kLargestTriangleBlock / kTriangleBytes) return -1;
  int free = -1;
  for (int i = 0; i < kSlots && free < 0; ++i)
    if (!m_aSlots[i].m_bUsed) free = i;
  // The slot is found before the block is allocated, so a full batch returns with nothing to give
  // back.
  if (free < 0) return -1;
  const int bytes = triangles * kTriangleBytes;
  void* block = g_pTrianglePool ? g_pTrianglePool->Alloc(bytes) : MemAlloc(static_cast<size_t>(bytes));
  Slot_t& slot = m_aSlots[free];
  slot.m_Decal = Decal_t{};
  slot.m_Decal.m_pVertices = static_cast<DecalVertex_t*>(block);
  std::memcpy(block, vertices, static_cast<size_t>(bytes));
  slot.m_Decal.m_iTriangles = triangles;
  slot.m_Decal.m_afPosition[0] = position.x, slot.m_Decal.m_afPosition[1] = position.y;
  slot.m_Decal.m_afPosition[2] = position.z;
  slot.m_Decal.m_iAlpha = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
  slot.m_Decal.m_Scale = FadeValue{scale, 0.0f, scale, 0.0};
  slot.m_bUsed = 1;
  // The new slot becomes the head of the chain, so Draw goes through the decals newest first.
  slot.m_iNext = m_iFirst;
  m_iFirst = free;
  ++m_iCount;
  // The box only grows here. RemoveDecal does not shrink it, so it may cover more than the decals
  // that remain.
  for (int v = 0; v < 3 * triangles; ++v)
    BoxAddPoint(&m_Box, vertices[v].m_afPosition[0], vertices[v].m_afPosition[1],
                vertices[v].m_afPosition[2]);
  return free;
}

void DecalBatch_c::RemoveDecal(int index) {
  if (index < 0 || index >= kSlots || !m_aSlots[index].m_bUsed) return;
  // The walk holds a pointer to the link itself, so the head and the later slots are unhooked
  // alike. In the chain 2, 1, 0, removing 1 writes 0 into the link of slot 2.
  for (int* link = &m_iFirst; *link >= 0; link = &m_aSlots[*link].m_iNext) {
    if (*link != index) continue;
    *link = m_aSlots[index].m_iNext;
    break;
  }
  Free(m_aSlots[index].m_Decal);
  m_aSlots[index].m_bUsed = 0;
  --m_iCount;
}

Decal_t* DecalBatch_c::GetDecal(int index) {
  return index >= 0 && index < kSlots && m_aSlots[index].m_bUsed ? &m_aSlots[index].m_Decal : nullptr;
}

void DecalBatch_c::Draw(const DecalPreset_s* preset, const SceneCameraInfo_t* view) {
  if (m_iCount == 0) return;
  DWORD source, destination;
  switch (preset->m_iBlend) {
    case 0:
      source = D3DBLEND_SRCALPHA, destination = D3DBLEND_INVSRCALPHA;
      break;
    case 1:
      source = D3DBLEND_SRCALPHA, destination = D3DBLEND_ONE;
      break;
    case 2:
      // The source colour is multiplied by zero, so only alpha matters: at alpha 0.25 the surface
      // keeps 75% of its colour.
      source = D3DBLEND_ZERO, destination = D3DBLEND_INVSRCALPHA;
      break;
    default:
      Warning("[DecalBatch_c::Draw] Invalid decal blend in <%s>", m_szPreset);
      // The blend is checked before any render state is saved or changed, so this return leaves
      // nothing to undo.
      return;
  }
  if (g_pSnapshot) RenderSaveStates(g_pSnapshot);
  DrawBegin();
  DrawSetTransform(D3DTS_WORLD, nullptr);
  DrawSetZFunc(D3DCMP_LESS);
  // Decals are tested against the scene's depth but write none, so overlapping decals do not cut
  // each other out.
  DrawSetZWrite(false);
  RenderSetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  DrawSetBlendFunc(source, destination);
  DrawSetCullMode(D3DCULL_NONE);
  DrawSetAlphaFunc(D3DCMP_ALWAYS);
  // ApplyFog already works the fog into the vertex colour; device fog would apply it a second
  // time.
  RenderSetRenderState(D3DRS_FOGENABLE, FALSE);
  DrawSetTextureAddress(D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP);
  DrawSetTextureCombiner(DRAW_COMBINE_MODULATE);
  DrawSetTexture(preset->m_pTexture);
  DrawPrimBegin(D3DPT_TRIANGLELIST);
  // The all-ones mask leaves the packed colour unchanged.
  const uint32_t mask = preset->m_bDayNight && g_pfnWorldLightQuery ? DayNightMask() : 0xFFFFFFFFu;
  for (int i = m_iFirst; i >= 0; i = m_aSlots[i].m_iNext) {
    Decal_t& decal = m_aSlots[i].m_Decal;
    // A fully transparent decal is skipped whole, so its countdown does not fall either.
    if (decal.m_iAlpha <= 0) continue;
    float colour[3] = {preset->m_afColour[0], preset->m_afColour[1], preset->m_afColour[2]};
    ApplyFog(colour, decal.m_afPosition, view);
    const uint32_t packed = Pack(colour, static_cast<float>(decal.m_iAlpha) / 255.0f) & mask;
    DrawColor(&packed);
    // The floor keeps the divisions below away from zero.
    const float s = decal.m_Scale.m_fValue > 0.0001f ? decal.m_Scale.m_fValue : 0.0001f;
    for (int t = 0; t < decal.m_iTriangles; ++t) {
      for (int v = 0; v < 3; ++v) {
        const DecalVertex_t& vertex = decal.m_pVertices[3 * t + v];
        // Coordinates are mirrored and scaled about the middle of the texture. At s = 2, u = 0
        // becomes 0.75 and u = 1 becomes 0.25, so half the texture spans the decal and looks twice
        // as large; below s = 1 they leave 0..1 and the clamp set above takes over.
        DrawTexCoord(0.5f + (0.5f - vertex.m_fU) / s, 0.5f + (0.5f - vertex.m_fV) / s);
        DrawVertex3(vertex.m_afPosition[0], vertex.m_afPosition[1], vertex.m_afPosition[2]);
      }
      // Tested only after a whole triangle, so none is split between two runs: a count of 4092
      // goes on, 4095 starts a new run.
      if (DrawGetVertexCount() > 4092) {
        DrawPrimEnd();
        DrawPrimBegin(D3DPT_TRIANGLELIST);
      }
    }
    if (decal.m_iCountdown > 0) --decal.m_iCountdown;
  }
  DrawPrimEnd();
  if (g_pSnapshot) RenderRestoreStates(g_pSnapshot);
  DrawEnd();
}

DecalBatch_c* DecalBatchCreate(const char* presetName) { return new DecalBatch_c(presetName); }

void DecalBatchesClear() {
  for (QLink_T<14>* link = g_pBatches; link; link = link->m_pNext) {
    // The link is not the first base of the batch, so this cast moves the pointer; it is valid
    // because only batches enter the list.
    auto* batch = static_cast<DecalBatch_c*>(link);
    // RemoveDecal ignores unused slots, so every index can be passed. The batches themselves stay
    // alive and linked, which keeps the walk valid.
    for (int i = 0; i < DecalBatch_c::kSlots; ++i) batch->RemoveDecal(i);
  }
}

SceneObjectClass_DecalBatch_c::SceneObjectClass_DecalBatch_c(int index, ObjectClassRegistrator_c* registry)
    : SceneSpotlitClass_c("decalbatch", index, registry) {
  m_uFlags = 258;
}

void SceneObjectClass_DecalBatch_c::DrawArray(int pass, void* view, SceneObject_c** objects, int count) {
  const auto* camera = static_cast<const SceneCameraInfo_t*>(view);
  if (camera) {
    DrawSetTransform(D3DTS_VIEW, &camera->m_View);
    DrawSetTransform(D3DTS_PROJECTION, &camera->m_Projection);
  }
  DecalBatch_c* glow[kGlowBatches];
  DecalPreset_s* glowPresets[kGlowBatches];
  int glowCount = 0;
  for (int i = 0; i < count; ++i) {
    auto* batch = dynamic_cast<DecalBatch_c*>(objects[i]);
    if (!batch || (batch->m_uFlags & SCENE_OBJECT_HIDDEN)) continue;
    // Looked up by name at each draw, so a batch picks up a reloaded preset and is skipped while
    // its name is unknown.
    DecalPreset_s* preset = DecalPresetFind(batch->GetPresetName());
    if (!preset) continue;
    if (!preset->m_bGlow) {
      batch->Draw(preset, camera);
    } else if (glowCount < kGlowBatches) {
      glow[glowCount] = batch;
      glowPresets[glowCount++] = preset;
    }
  }
  if (glowCount == 0) return;
  // Glow batches are held back so that the render target changes once for all of them, then
  // returns to the scene buffer.
  ScreenSetTarget(SCREEN_GLOW_BUFFER);
  for (int i = 0; i < glowCount; ++i) glow[i]->Draw(glowPresets[i], camera);
  ScreenSetTarget(SCREEN_SCENE_BUFFER);
}

void SceneDecalParse() {
  if (g_bParsed) return;
  g_bParsed = true;
  g_pTrianglePool = new StaticMemoryPool_c("decaltris");
  g_pTrianglePool->AddGroup(192, 4);
  g_pTrianglePool->AddGroup(3072, 192);
  g_pTrianglePool->AddGroup(6144, 192);
  g_pTrianglePool->AddGroup(12288, 64);
  g_pTrianglePool->AddGroup(98304, 2);
  // This group must stay as large as the limit AddDecal checks against. At 96 bytes a triangle,
  // the groups hold 2, 32, 64, 128, 1024 and 2048 triangles.
  g_pTrianglePool->AddGroup(kLargestTriangleBlock, 2);
  g_pBatchPool = new StaticMemoryPool_c("decalbatches");
  // A batch larger than 6608 bytes has its size rounded up to a multiple of 16, so 6609 would
  // become 6624.
  g_pBatchPool->AddGroup(
      static_cast<int>(sizeof(DecalBatch_c) > 6608 ? (sizeof(DecalBatch_c) + 15) & ~size_t{15} : 6608), 256);
  // The command stays registered through a shutdown, so a later parse finds it and does not add a
  // second. It must exist before the file runs, as the file's "decal" blocks need it.
  if (!GetModuleExtCon()->FindCommand("decal")) GetModuleExtCon()->RegisterCommand(new CmdDecal_c());
  // Old presets go first, because a name still in the table would make the new preset of that name
  // be refused.
  FreePresets();
  MissingFileAsker_c asker("SceneDecalParse");
  // A failure only warns: the parsed flag stays set, so the file is not tried again until after a
  // shutdown.
  if (!ConsoleCommandCall("exec", "decals.vfx")) Warning("[SceneDecalParse] Error parsing decals.vfx");
  g_pSnapshot = RenderCreateStateBlock();
}

void SceneDecalShutdown() {
  FreePresets();
  // This must come before the triangle pool is deleted, since the decals' vertices lie in its
  // blocks.
  DecalBatchesClear();
  delete g_pTrianglePool;
  g_pTrianglePool = nullptr;
  // Batches that outlive the decals keep their memory until they go.
  if (!g_pBatches) {
    delete g_pBatchPool;
    g_pBatchPool = nullptr;
  }
  if (g_pSnapshot) {
    delete g_pSnapshot;
    g_pSnapshot = nullptr;
  }
  // Clearing the flag lets the next SceneDecalParse build everything again.
  g_bParsed = false;
}
