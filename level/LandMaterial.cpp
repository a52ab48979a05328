// LandMaterial.cpp -- the material list, the material effects and their values.
#include "level/LandMaterial.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "HXRender/rmode_texload.h"
#include "HXWorld/TesselLandscape.h"
#include "HXWorld/TesselWorld.h"
#include "core/ConsoleCommand.h"
#include "core/PerlinNoise.h"
#include "core/PointerArray.h"
#include "core/Report.h"
#include "level/LandEffectArgs.h"
#include "level/LandEffectHooks.h"
#include "level/LandMaterialApply.h"
#include "level/LandRegion.h"

// Turns materials into landscape texture indices and paints them by effect. An effect's Setup
// copies the current material and draws its random parameters once; Exec then builds a value
// source on the stack and hands it to the region or road applier, which asks it for cell values
// and calls LandMaterialSet for the texture index. Because Setup copies, setting another current
// material later leaves effects already set up unchanged. Road effects also finish the link and
// set the coverage before they paint.
LandMaterial_t g_LandCurrentMaterial;

namespace {

// One material the current map's landscape has a texture for. The object is the landscape's: it is
// compared, never deleted, and read only while its world is the current one.
struct MaterialEntry_t {
  // Holds the parameters of the request that first loaded the texture; later requests that reuse
  // the entry don't update them, so the 5 % test is against these.
  LandMaterial_t m_Material;
  int32_t m_iIndex;
  TesselTextureObject_t* m_pObject;
  const TesselWorld_c* m_pWorld;
  uint8_t m_bRoad;
};
GrowArray_T<MaterialEntry_t, 128> g_Materials;

// The tolerance is relative to the requested material, so the test is not symmetric: entry 100
// against request 105.2 passes (5.2 <= 5.26), but entry 105.2 against request 100 fails (5.2 > 5).
// A requested 0 matches only a stored 0, and a value that is not a number fails.
bool Within5Percent(const LandMaterial_t& entry, const LandMaterial_t& material) {
  for (int32_t i = 0; i < 4; ++i)
    if (!(std::fabs(entry.m_afParams[i] - material.m_afParams[i]) <=
          0.05f * std::fabs(material.m_afParams[i])))
      return false;
  return true;
}

// base + a draw in [-spread, spread]; a spread of 0 draws nothing.
float Spread(const ConArgs_c& args, int32_t i) {
  const float spread = args.GetFloat(i + 1);
  return args.GetFloat(i) + LandRandomFloat(-spread, spread);
}

float Height(int32_t x, int32_t z) {
  LandPatchRef_t ref;
  return ref.GetCellHeight(x, z);
}

struct Vec3_t {
  float x, y, z;
};
Vec3_t Sub(Vec3_t a, Vec3_t b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// The order of the operands sets the sign: +z crossed with +x gives +y, which the slope and
// steep-face code relies on for normals that point up.
Vec3_t Cross(Vec3_t a, Vec3_t b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Length(Vec3_t a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

float RoadAt(LandPatchRef_t& ref, int32_t x, int32_t z) { return LandCellIsRoad(ref, x, z) ? 1.0f : 0.0f; }

// ---- Value sources ----

class RandomSource_c : public LandMaterialSource_i {
 public:
  RandomSource_c(float lo, float span) : m_fLo(lo), m_fSpan(span) {}
  // Draws on each call, so asking twice for one cell gives two values, and the result depends on
  // the order in which cells are asked. The applier does the clamping.
  float Value(int32_t, int32_t) override { return m_fLo + m_fSpan * LandRandomFloat(0.0f, 1.0f); }
  float m_fLo, m_fSpan;
};

class NormalSource_c : public LandMaterialSource_i {
 public:
  NormalSource_c(float lo, float span) : m_fLo(lo), m_fSpan(span) {}
  float Value(int32_t x, int32_t z) override {
    // Flat land gives lo + 50 span, 45 degrees gives lo and 90 degrees lo - 50 span. With lo 0.5
    // and span 0.01 that is 1, 0.5 and 0.
    return m_fLo + 100.0f * m_fSpan * (0.5f - LandMaterialSlopeDegrees(x, z) / 90.0f);
  }
  float m_fLo, m_fSpan;
};

class CaveSource_c : public LandMaterialSource_i {
 public:
  explicit CaveSource_c(bool facing) : m_bFacing(facing) {}
  float Value(int32_t x, int32_t z) override { return LandMaterialCaveValue(x, z, m_bFacing); }
  bool m_bFacing;
};

class PerlinSource_c : public LandMaterialSource_i {
 public:
  PerlinSource_c(float angle, float lo, float span, float scale1, float scale2)
      : m_fAngle(angle), m_fLo(lo), m_fSpan(span), m_fScale1(scale1), m_fScale2(scale2) {
    // The centre is taken when the source is built, so it must be built in Exec, while the region
    // to paint is the current one.
    m_iCentreX = g_LandRegion.m_iCentreX;
    m_iCentreZ = g_LandRegion.m_iCentreZ;
  }
  float Value(int32_t x, int32_t z) override {
    const LandPoint_t r = LandRotatePoint(m_fAngle, x, z, m_iCentreX, m_iCentreZ);
    // The scales apply after the rotation, so unequal scales stretch the noise along the rotated
    // axes. Noise of 0 gives lo + span / 2.
    return m_fLo + m_fSpan * (PerlinNoise2(m_fScale1 * r.x, m_fScale2 * r.z) + 0.5f);
  }
  float m_fAngle, m_fLo, m_fSpan, m_fScale1, m_fScale2;
  int32_t m_iCentreX = 0, m_iCentreZ = 0;
};

class RoadSource_c : public LandMaterialSource_i {
 public:
  explicit RoadSource_c(int32_t kernel) : m_iKernel(kernel) {}
  float Value(int32_t x, int32_t z) override { return LandRoadKernel(m_Ref, m_iKernel, x, z); }
  int32_t m_iKernel;
  LandPatchRef_t m_Ref;
};

class RoadPerlinSource_c : public PerlinSource_c {
 public:
  RoadPerlinSource_c(int32_t kernel, float angle, float lo, float span, float scale1, float scale2)
      : PerlinSource_c(angle, lo, span, scale1, scale2), m_iKernel(kernel) {}
  float Value(int32_t x, int32_t z) override {
    // The noise value is not clamped before the product: 1.5 on a kernel of 0.5 paints 0.75. Where
    // the kernel is 0 nothing is painted, whatever the noise.
    return PerlinSource_c::Value(x, z) * LandRoadKernel(m_Ref, m_iKernel, x, z);
  }
  int32_t m_iKernel;
  LandPatchRef_t m_Ref;
};

// Must agree with the cases of LandRoadKernel: a kernel added there is refused by the road effects
// until this range includes it.
bool KernelKnown(int32_t kernel) { return kernel >= 0 && kernel <= 3; }

}  // namespace

// ---- The material list ----

void LandMaterialSetCurrent(const ConArgs_c& args) {
  g_LandCurrentMaterial.m_szName = args.GetString(0);
  for (int32_t i = 0; i < 4; ++i) g_LandCurrentMaterial.m_afParams[i] = args.GetFloat(1 + i);
}

int32_t LandMaterialSet(const LandMaterial_t& material, bool road) {
  if (!material.m_szName.Get()[0] || !g_pTesselWorld) return -1;
  for (MaterialEntry_t& entry : g_Materials) {
    // An entry of another world names an index of a landscape that is gone.
    if (entry.m_pWorld != g_pTesselWorld ||
        std::strcmp(entry.m_Material.m_szName.Get(), material.m_szName.Get()) != 0)
      continue;
    // Name and flag alone decide here, ahead of the tolerance test, so the first such entry in the
    // list wins.
    if (entry.m_bRoad == (road ? 1 : 0)) return entry.m_iIndex;
    // Parameters too far apart do not end the search, since a later entry may carry the wanted
    // flag. If none does, the same file is registered again under a new index.
    if (!Within5Percent(entry.m_Material, material)) continue;
    // Only a road request changes the entry; a plain request that lands on a road entry takes its
    // index and leaves the flag set.
    if (road) {
      entry.m_bRoad = 1;
      // The object belongs to the landscape, so it is written only if the landscape still has this
      // very pointer at the index; the comparison does not touch the object.
      if (g_pTesselWorld->GetLandscapeTexture(entry.m_iIndex) == entry.m_pObject)
        entry.m_pObject->m_bRoad = 1;
    }
    return entry.m_iIndex;
  }
  RenderTextureObject_c* texture = RenderTextureLoad(material.m_szName.Get(), false, D3DPOOL_MANAGED);
  if (!texture) {
    Warning("Landscape error: can't load texture: '%s' [LandMaterialSet]", material.m_szName.Get());
    return -1;
  }
  auto* object = new TesselTextureObject_t;
  object->SetTexture(texture);
  // Copies the bits of each float without converting the number: 1.0f arrives as 0x3F800000.
  for (int32_t i = 0; i < 4; ++i) std::memcpy(&object->m_auParams[i], &material.m_afParams[i], sizeof(float));
  object->m_bRoad = road ? 1 : 0;
  const int32_t index = g_pTesselWorld->AddLandscapeTexture(object);
  g_Materials.Push({material, index, object, g_pTesselWorld, object->m_bRoad});
  return index;
}

void LandMaterialListClear() { g_Materials.Free(); }

int32_t LandMaterialListCount() { return g_Materials.Count(); }

// ---- Values ----

float LandMaterialSlopeDegrees(int32_t x, int32_t z) {
  // Takes the triangle of the cell's corner and its +z and +x neighbours. With height steps dx and
  // dz its normal is (-dx, 1, -dz), so the length is at least 1 and the angle grows with the
  // steps: dx = 1, dz = 0 gives 45 degrees.
  const Vec3_t a = {float(x), Height(x, z), float(z)};
  const Vec3_t b = {float(x), Height(x, z + 1), float(z + 1)};
  const Vec3_t c = {float(x + 1), Height(x + 1, z), float(z)};
  const Vec3_t n = Cross(Sub(b, a), Sub(c, a));
  // Rounding could push the quotient just past 1, where acos returns no number.
  const float ny = std::clamp(n.y / Length(n), -1.0f, 1.0f);
  return std::acos(ny) * 57.2957763671875f;
}

float LandMaterialCaveValue(int32_t x, int32_t z, bool facing) {
  auto at = [](int32_t px, int32_t pz) { return Vec3_t{float(px), Height(px, pz), float(pz)}; };
  const Vec3_t c = at(x, z), w = at(x - 1, z), sw = at(x - 1, z - 1), s = at(x, z - 1), e = at(x + 1, z),
               n = at(x, z + 1), ne = at(x + 1, z + 1);
  // The six triangles that meet at the cell's corner, each pair ordered so that the normal's y is
  // 1. The longest normal therefore belongs to the steepest triangle.
  const Vec3_t normals[6] = {Cross(Sub(sw, c), Sub(w, c)), Cross(Sub(s, c), Sub(sw, c)),
                             Cross(Sub(w, c), Sub(n, c)),  Cross(Sub(e, c), Sub(s, c)),
                             Cross(Sub(n, c), Sub(ne, c)), Cross(Sub(ne, c), Sub(e, c))};
  int32_t longest = 0;
  for (int32_t i = 1; i < 6; ++i)
    if (Length(normals[i]) > Length(normals[longest])) longest = i;
  const float length = Length(normals[longest]);
  // Written as a negation so that a length that is not a number also ends here.
  if (!(length > 0.0f)) return 0.0f;
  const Vec3_t u = {normals[longest].x / length, normals[longest].y / length, normals[longest].z / length};
  // With y of 1 before scaling, u.y is 1 / length. A step of 2 along x gives length 2.236 and u.y
  // 0.447, which goes on; a step of 1 gives 0.707 and returns 0.
  if (u.y > 0.5f) return 0.0f;
  // A tie between x and z counts as facing along z, so each steep face gets 1 from exactly one of
  // the two flag settings.
  if (facing) return std::fabs(u.x) <= std::fabs(u.z) ? 1.0f : 0.0f;
  return std::fabs(u.z) < std::fabs(u.x) ? 1.0f : 0.0f;
}

float LandRoadKernel(LandPatchRef_t& ref, int32_t kernel, int32_t x, int32_t z) {
  switch (kernel) {
    case 0:
      return RoadAt(ref, x, z);
    case 1:
      // The weights add up to 8, so a cell amid road gives 1. A lone road cell gives 0.5 and each
      // of its four side neighbours 0.125.
      return (4.0f * RoadAt(ref, x, z) + RoadAt(ref, x, z + 1) + RoadAt(ref, x - 1, z) +
              RoadAt(ref, x + 1, z) + RoadAt(ref, x, z - 1)) /
             8.0f;
    case 2:
    case 3: {
      float ring = 0.0f;
      for (int32_t j = -1; j <= 1; ++j)
        for (int32_t i = -1; i <= 1; ++i)
          if (i || j) ring += RoadAt(ref, x + i, z + j);
      // Kernel 2 gives a lone road cell 4 / 12 and its eight neighbours 1 / 12. Kernel 3 leaves
      // the centre out: the lone cell gets 0 and its neighbours 1 / 8.
      return kernel == 2 ? (4.0f * RoadAt(ref, x, z) + ring) / 12.0f : ring / 8.0f;
    }
    default:
      return 0.0f;
  }
}

// ---- Effects ----

void LandMaterialRange_c::Setup(const ConArgs_c& args) {
  m_Material = g_LandCurrentMaterial;
  m_iMode = args.GetInt(0);
  LandRandomPair(args, 1, &m_fLo, &m_fSpan);
}

void LandMaterialRandom_c::Exec() {
  RandomSource_c source(m_fLo, m_fSpan);
  LandRegionApplyMaterial(m_Material, m_iMode, source);
}

void LandMaterialNormal_c::Exec() {
  NormalSource_c source(m_fLo, m_fSpan);
  LandRegionApplyMaterial(m_Material, m_iMode, source);
}

void LandMaterialCave_c::Setup(const ConArgs_c& args) {
  LandMaterialRange_c::Setup(args);
  // The shared set-up reads arguments 0 to 4, which leaves 5 for the flag.
  m_bFacing = args.GetBool(5) ? 1 : 0;
}

void LandMaterialCave_c::Exec() {
  CaveSource_c source(m_bFacing != 0);
  LandRegionApplyMaterial(m_Material, m_iMode, source);
}

// Reads eleven arguments in a row, first to first + 10. A caller that embeds one must continue at
// first + 11, and reordering the draws would change what a given random sequence yields.
void LandMaterialPerlin_c::ReadArgs(const ConArgs_c& args, int32_t first) {
  m_Material = g_LandCurrentMaterial;
  m_iMode = args.GetInt(first);
  m_fAngle = LandRandomAngle(args, first + 1);
  LandRandomPair(args, first + 3, &m_fLo, &m_fSpan);
  m_fScale1 = Spread(args, first + 7);
  m_fScale2 = Spread(args, first + 9);
}

void LandMaterialPerlin_c::Exec() {
  PerlinSource_c source(m_fAngle, m_fLo, m_fSpan, m_fScale1, m_fScale2);
  LandRegionApplyMaterial(m_Material, m_iMode, source);
}

void LandMaterialRoad_c::Setup(const ConArgs_c& args) {
  m_Material = g_LandCurrentMaterial;
  m_iMode = args.GetInt(0);
  m_iKernel = args.GetInt(1);
}

void LandMaterialRoad_c::Exec() {
  // The link is finished and the coverage chosen before the applier runs, because the applier
  // reads the road's coverage rectangle. Both happen even when the kernel is then refused.
  LandRoadLinkFinish();
  LandRoadSetCoverage(m_bRegionCoverage != 0);
  if (!KernelKnown(m_iKernel)) {
    Warning("Landscape error: unknown type of road blur: %i [LandMaterialRoad_c::Exec]", m_iKernel);
    return;
  }
  RoadSource_c source(m_iKernel);
  LandRoadApplyMaterial(m_Material, m_iMode, source);
}

void LandMaterialRoadPerlin_c::Setup(const ConArgs_c& args) {
  m_Material = g_LandCurrentMaterial;
  m_iMode = args.GetInt(0);
  m_iKernel = args.GetInt(1);
  m_fAngle = LandRandomAngle(args, 2);
  LandRandomPair(args, 4, &m_fLo, &m_fSpan);
  m_fScale1 = args.GetFloat(8);
  m_fScale2 = args.GetFloat(9);
}

void LandMaterialRoadPerlin_c::Exec() {
  LandRoadLinkFinish();
  LandRoadSetCoverage(m_bRegionCoverage != 0);
  // Stops before the applier; going on with a kernel of 0 everywhere would still load and register
  // the texture.
  if (!KernelKnown(m_iKernel)) {
    Warning("Landscape error: unknown type of road blur: %i [LandMaterialRoadPerlin_c::Exec]", m_iKernel);
    return;
  }
  RoadPerlinSource_c source(m_iKernel, m_fAngle, m_fLo, m_fSpan, m_fScale1, m_fScale2);
  LandRoadApplyMaterial(m_Material, m_iMode, source);
}

// The object comes with an empty material name, so Exec paints nothing until Setup has run.
LandEffect_c* LandNewMaterialRandom() { return new LandMaterialRandom_c; }
LandEffect_c* LandNewMaterialPerlin() { return new LandMaterialPerlin_c; }
LandEffect_c* LandNewMaterialNormal() { return new LandMaterialNormal_c; }
LandEffect_c* LandNewMaterialCave() { return new LandMaterialCave_c; }
LandEffect_c* LandNewMaterialRoad() { return new LandMaterialRoad_c; }
LandEffect_c* LandNewMaterialRoadPerlin() { return new LandMaterialRoadPerlin_c; }
