// LandMaterial.h -- landscape materials: the current material a level script names, the list that
// turns a material into a landscape texture index of the world, and the six material effects that
// paint it (random, slope, steep faces, noise, road, road noise).
//
// A material effect copies the current material when its command runs and, when the generation
// driver runs it, hands a value of 0 .. 1 per cell to a material applier (LandMaterialApply.h).
// Texture objects belong to the world's landscape once registered: the list only remembers which
// index they got, and forgets them (never deleting them) when it is cleared. Main thread only.
#pragma once
#include <cstdint>

#include "HXWorld/LandGrid.h"
#include "core/String.h"
#include "level/LandGenerate.h"
#include "level/LandRoad.h"

class ConArgs_c;
class TesselWorld_c;
struct TesselTextureObject_t;

// A texture file and four texture parameters ("landscape_material_set").
struct LandMaterial_t {
  String_T<64> m_szName;
  float m_afParams[4] = {};
};
// The current material: empty at start, so material effects do nothing until one is set.
extern LandMaterial_t g_LandCurrentMaterial;
// "landscape_material_set": the name (at most 63 characters) and arguments 1 .. 4.
void LandMaterialSetCurrent(const ConArgs_c& args);

// The landscape texture index of the material in the current world, or -1 (an empty name, no
// world, or a texture that does not load: "Landscape error: can't load texture: ..."). An entry of
// the same name and road flag is taken whatever its parameters; with the other road flag only
// when all four parameters lie within 5 % of the material's, and a road request then marks the
// texture as a road's.
int32_t LandMaterialSet(const LandMaterial_t& material, bool road);
// Forgets every entry; the texture objects stay with the landscape that owns them.
void LandMaterialListClear();
int32_t LandMaterialListCount();

// The part every material effect shares: its copy of the material and its mode (0 add, 1 paint,
// others add nothing).
class LandMaterial_c {
 public:
  virtual ~LandMaterial_c() = default;
  LandMaterial_t m_Material;
  int32_t m_iMode = 0;
};

// The set-up the random, slope and steep-face materials share: mode, then lo and span with their
// spreads.
class LandMaterialRange_c : public LandEffect_c, public LandMaterial_c {
 public:
  void Setup(const ConArgs_c& args) override;
  float m_fLo = 0.0f;
  float m_fSpan = 0.0f;
};

// "landscape_material_random": lo + span u, u a fresh draw for each cell.
class LandMaterialRandom_c : public LandMaterialRange_c {
 public:
  void Exec() override;
};

// "landscape_material_normal": lo + 100 span (0.5 - slope / 90), the slope in degrees.
class LandMaterialNormal_c : public LandMaterialRange_c {
 public:
  void Exec() override;
};

// "landscape_material_cave": 1 on faces steeper than 60 degrees that face along z (flag set) or
// along x (flag clear), else 0.
class LandMaterialCave_c : public LandMaterialRange_c {
 public:
  void Setup(const ConArgs_c& args) override;
  void Exec() override;
  uint8_t m_bFacing = 0;
};

// "landscape_material_perlin": lo + span (noise + 0.5) over the cells rotated about the region's
// centre.
class LandMaterialPerlin_c : public LandEffect_c, public LandMaterial_c {
 public:
  void Setup(const ConArgs_c& args) override { ReadArgs(args, 0); }
  // Mode, angle and its spread, lo and span with spreads, two scales with spreads, from argument
  // first on (placed meshes embed one at their own first argument).
  void ReadArgs(const ConArgs_c& args, int32_t first);
  void Exec() override;
  float m_fAngle = 0.0f;
  float m_fLo = 0.0f;
  float m_fSpan = 0.0f;
  float m_fScale1 = 0.0f;
  float m_fScale2 = 0.0f;
};

// "landscape_road_material": the road kernel of the current link's road cells.
class LandMaterialRoad_c : public LandEffect_c, public LandMaterial_c, public LandRoadBaseCoverage_c {
 public:
  void Setup(const ConArgs_c& args) override;
  void Exec() override;
  int32_t m_iKernel = 0;
};

// "landscape_road_material_perlin": the road kernel times a noise value.
class LandMaterialRoadPerlin_c : public LandEffect_c, public LandMaterial_c, public LandRoadBaseCoverage_c {
 public:
  void Setup(const ConArgs_c& args) override;
  void Exec() override;
  int32_t m_iKernel = 0;
  float m_fAngle = 0.0f;
  float m_fLo = 0.0f;
  float m_fSpan = 0.0f;
  float m_fScale1 = 0.0f;
  float m_fScale2 = 0.0f;
};

// The value sources, for the tests and the appliers: the slope value, the steep-face value and the
// road kernels (0 .. 3; any other gives 0) at a cell.
float LandMaterialSlopeDegrees(int32_t x, int32_t z);
float LandMaterialCaveValue(int32_t x, int32_t z, bool facing);
float LandRoadKernel(LandPatchRef_t& ref, int32_t kernel, int32_t x, int32_t z);
