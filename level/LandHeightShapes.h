// LandHeightShapes.h -- the height effects of level scripts: each hands a shape (a height for any
// cell) to an applier, which fades it by the current region and blends it with the terrain; two
// resample the terrain, one loads a height field from a file and two work on road vertices.
//
// Setup reads the command's arguments (drawing every spread from LandRandom then); Exec runs when
// the driver reaches the effect and works on a copy of the effect's values. Main thread only.
#pragma once
#include <cstdint>

#include "HXWorld/LandGrid.h"
#include "core/String.h"
#include "level/LandGenerate.h"
#include "level/LandRegion.h"
#include "level/LandRoad.h"

// The blend mode, argument 0 of most height commands.
class LandHeightBase_c {
 public:
  int32_t m_iMode = 0;
};
// The shape's turn, degrees in [0, 360).
class LandEffectAngleMixin_c {
 public:
  float m_fAngle = 0.0f;
};
// The base height (with the height offset for every mode but add) and the span above it.
class LandEffectRangeMixin_c {
 public:
  float m_fBase = 0.0f;
  float m_fSpan = 0.0f;
};
// The cached access to one tile's land object through which the shape reads the live land.
class TileIterator_c {
 public:
  LandPatchRef_t m_Ref;
};

// The generator's two curve tables the snake, wave and hill rebuild from their channels (1.0 at
// the land module's start).
extern float g_afLandCurveT1[kLandCurveSize];
extern float g_afLandCurveT2[kLandCurveSize];
// A curve index: the truncated value's low 8 bits, so negative positions wrap; 0 for a value that
// is not finite or past the integer range.
int32_t LandCurveIndex(float value);

class LandHeightRandom_c : public LandEffect_c, public LandHeightBase_c, public LandEffectRangeMixin_c {
 public:
  void Setup(const ConArgs_c& args) override;
  void Exec() override;
};

class LandHeightPerlin_c : public LandEffect_c,
                           public LandHeightBase_c,
                           public LandEffectAngleMixin_c,
                           public LandEffectRangeMixin_c {
 public:
  void Setup(const ConArgs_c& args) override;
  void Exec() override;
  int32_t m_iKind = 0;  // 0 planar, 1 polar
  float m_fScale1 = 0.0f;
  float m_fScale2 = 0.0f;
};

class LandHeightFlatness_c : public LandEffect_c, public LandHeightBase_c, public LandEffectRangeMixin_c {
 public:
  void Setup(const ConArgs_c& args) override;
  void Exec() override;
};

class LandHeightSnake_c : public LandEffect_c,
                          public LandHeightBase_c,
                          public LandEffectAngleMixin_c,
                          public LandEffectRangeMixin_c {
 public:
  LandHeightSnake_c();
  void Setup(const ConArgs_c& args) override;
  void Exec() override;
  float m_fPeriodX = 0.0f;
  float m_fWiggle = 0.0f;
  float m_fPeriodZ = 0.0f;
  float m_afChannel1[kLandPresetValues];
  float m_afChannel2[kLandPresetValues];
};

class LandHeightWave_c : public LandEffect_c,
                         public LandHeightBase_c,
                         public LandEffectAngleMixin_c,
                         public LandEffectRangeMixin_c {
 public:
  LandHeightWave_c();
  void Setup(const ConArgs_c& args) override;
  void Exec() override;
  float m_fRadiusX = 0.0f;
  float m_fRadiusZ = 0.0f;
  float m_afChannel1[kLandPresetValues];
};

class LandHeightHill_c : public LandEffect_c,
                         public LandHeightBase_c,
                         public LandEffectAngleMixin_c,
                         public LandEffectRangeMixin_c {
 public:
  LandHeightHill_c();
  void Setup(const ConArgs_c& args) override;
  void Exec() override;
  float m_fPeriodX = 0.0f;
  float m_fPeriodZ = 0.0f;
  float m_afChannel1[kLandPresetValues];
  float m_afChannel2[kLandPresetValues];
};

// Catmull-Rom through the heights at multiples of the steps, along x and then along z; only cells
// at full fade change.
class LandHeightSpline_c : public LandEffect_c, public LandHeightBase_c, public TileIterator_c {
 public:
  void Setup(const ConArgs_c& args) override;
  void Exec() override;
  int32_t m_iStepX = 1;
  int32_t m_iStepZ = 1;
};

// Kind 0: the 5-point blur, kind 1: the 3 x 3 one; only cells at full fade change.
class LandHeightBlur_c : public LandEffect_c {
 public:
  void Setup(const ConArgs_c& args) override;
  void Exec() override;
  int32_t m_iKind = 0;
};

// Every cell of the world from a file of raw 32-bit floats, row after row of the world's cells.
class LandHeightMap_c : public LandEffect_c, public LandHeightBase_c {
 public:
  void Setup(const ConArgs_c& args) override;
  void Exec() override;
  String_T<256> m_szFileName;
};

// A height on the road's vertices: base + span, blended by the road applier's mode.
class LandHeightRoad_c : public LandEffect_c,
                         public LandHeightBase_c,
                         public LandEffectRangeMixin_c,
                         public LandRoadBaseCoverage_c,
                         public TileIterator_c {
 public:
  void Setup(const ConArgs_c& args) override;
  void Exec() override;
};

// The road's vertices follow the slope along their link: each takes offset + factor (the height
// interpolated between the link's two points - its own height), added to it.
class LandHeightRoadBlend_c : public LandEffect_c,
                              public LandHeightBase_c,
                              public LandEffectRangeMixin_c,
                              public LandRoadBaseCoverage_c,
                              public TileIterator_c {
 public:
  void Setup(const ConArgs_c& args) override;
  void Exec() override;
  float m_fFactor = 0.0f;
  uint8_t m_bAxisSampling = 0;  // the own height read on the link's line, not at the vertex
};
