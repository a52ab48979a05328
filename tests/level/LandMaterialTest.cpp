// LandMaterialTest.cpp -- landscape materials and tile texture weights on a small map: the material
// list's name, road flag and 5 % rule, the values of slope, steep faces and road kernels, the
// weight record's write-back and slot choice, and the appliers over tiles.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

#include "HXWorld/TesselLandscape.h"
#include "core/ConsoleCommand.h"
#include "core/NamedRandomGenerators.h"
#include "level/LandMaterial.h"
#include "level/LandMaterialApply.h"
#include "level/LandRegion.h"
#include "level/TileTexture.h"
#include "tests/level/LandFixture.h"

namespace {

// The reset comes first, so one ConArgs_c can serve several effects in a test without values left
// over from the last. Setup reads the arguments by position, so the order in the list is the order
// of the command's own arguments, and modes and switches go in as floats too.
void Fill(ConArgs_c& args, std::initializer_list<float> values) {
  args.Reset();
  for (float v : values) args.AddFloat(v);
}

// Two materials made with only a name and p0 agree in the other three parameters, so a comparison
// between them turns on the name and p0 alone.
LandMaterial_t Material(const char* name, float p0, float p1 = 1.0f, float p2 = 1.0f, float p3 = 1.0f) {
  LandMaterial_t m;
  m.m_szName = name;
  m.m_afParams[0] = p0;
  m.m_afParams[1] = p1;
  m.m_afParams[2] = p2;
  m.m_afParams[3] = p3;
  return m;
}

// The same value for every cell asked.
class ConstantSource_c : public LandMaterialSource_i {
 public:
  // The count of calls lets a test check which cells an applier asked about, apart from what it
  // then painted.
  explicit ConstantSource_c(float v) : m_fValue(v) {}
  float Value(int32_t, int32_t) override {
    ++m_iAsked;
    return m_fValue;
  }
  float m_fValue;
  int32_t m_iAsked = 0;
};

// The whole 64 x 64 map as the current region, at full texture fade.
void WholeMapRegion() {
  // A centre of 32 with a half size of 32 spans 0 to 64 on both axes. The fade values are
  // overwritten with 1 after the curves are built, so painted weights in these tests come from the
  // material values and not from the distance to the region's edge.
  LandRegionState_t& r = g_LandRegion;
  r.m_iType = 0;
  r.m_iCentreX = r.m_iCentreZ = 32;
  r.m_iHalfX = r.m_iHalfZ = 32;
  r.m_fAngle = 0.0f;
  r.m_iMapX = r.m_iMapZ = 64;
  r.m_Texture.m_iBand = r.m_Texture.m_iInner = 1;
  r.m_Texture.m_iInnerHalfX = r.m_Texture.m_iInnerHalfZ = 31;
  LandFadeChannelBuildCurves(&r.m_Texture);
  for (float& v : r.m_Texture.m_afFade) v = 1.0f;
}

class LandMaterials : public test::LandTest {
 protected:
  // The landscape must exist before the material and road state is cleared and before any test
  // asks for a cell or patch. A tile is 16 cells wide here, so tile indices run from 0 to 3 on
  // each axis.
  void SetUp() override {
    LandTest::SetUp();
    ASSERT_TRUE(ConsoleExecuteLine("landscape_main 64 64 4 4 \"\""));
    WholeMapRegion();
    LandMaterialListClear();
    LandRoadNetworkReset();
    g_LandCurrentMaterial = {};
  }
  // The material list, the road network and the current material are globals that outlive a test,
  // so they are emptied before the base class ends its own part.
  void TearDown() override {
    LandMaterialListClear();
    LandRoadNetworkReset();
    g_LandCurrentMaterial = {};
    LandTest::TearDown();
  }
  // The patch is handed back to the world before the pointer is returned. Callers only borrow it:
  // they must not release it again, nor keep it past a new landscape_main.
  static TesselLandObject_c* Patch(int32_t tx, int32_t tz) {
    TesselLandObject_c* patch = g_pTesselWorld->GetLandObjectAt(tx, tz);
    g_pTesselWorld->ReleaseLandObject(patch, false);
    return patch;
  }
  static LandCell_t* Cell(int32_t x, int32_t z) { return LandGridCell(x, z); }
  // This searches every warning gathered so far, so a match may come from an earlier step of the
  // same test. The texts looked for name the reporting function to keep them apart.
  bool HasWarning(const std::string& part) const {
    for (const std::string& w : Warnings())
      if (w.find(part) != std::string::npos) return true;
    return false;
  }
  // The road rectangle, which the road applier covers: cells [0, x1) x [0, z1).
  static void RoadRect(int32_t x1, int32_t z1) {
    // The rectangle is reset first because growing it would otherwise keep the cells of an earlier
    // call.
    LandRoadNetworkReset();
    LandRoadGrowRect({0, 0, x1, z1});
  }
};

TEST_F(LandMaterials, TheListSharesEntriesByNameRoadFlagAndTheFivePercentRule) {
  EXPECT_EQ(LandMaterialSet(Material("", 10.0f), false), -1) << "an empty name";
  const int32_t plain = LandMaterialSet(Material("checker.tga", 10.0f), false);
  ASSERT_GE(plain, 0);
  // With equal road flags the parameters play no part: 99 against 10 still gives the first entry,
  // and the new values are not a reason for a second one.
  EXPECT_EQ(LandMaterialSet(Material("checker.tga", 99.0f), false), plain) << "same flag: the name decides";
  EXPECT_EQ(LandMaterialSet(Material("Checker.tga", 10.0f), false), plain + 1) << "names compare exactly";
  struct Case {
    float p0;
    bool shared;
  };
  // When the flags differ, the parameters decide. 10.4 is 4 % away from 10.0 and shares the entry,
  // while 10.6 is 6 % away and gets its own, so the list counts 1 and then 2.
  for (const Case& c : {Case{10.4f, true}, Case{10.6f, false}}) {
    LandMaterialListClear();
    const int32_t first = LandMaterialSet(Material("white.tga", 10.0f), false);
    const int32_t road = LandMaterialSet(Material("white.tga", c.p0), true);
    EXPECT_EQ(road == first, c.shared) << c.p0;
    EXPECT_EQ(LandMaterialListCount(), c.shared ? 1 : 2) << c.p0;
    // In the shared case this is the texture first made for plain ground, so sharing an entry with
    // a road also turns that texture's road flag on.
    EXPECT_EQ(g_pTesselWorld->GetLandscapeTexture(road)->m_bRoad, 1) << "a road's texture " << c.p0;
    EXPECT_EQ(LandMaterialSet(Material("white.tga", c.p0), true), road) << "the road entry by name " << c.p0;
    // The first entry of the name decides: its parameters are within 5 % of 10.0.
    EXPECT_EQ(LandMaterialSet(Material("white.tga", 10.0f), true), first) << c.p0;
  }
  // The parameters go to the texture object as they are.
  const TesselTextureObject_t* object = g_pTesselWorld->GetLandscapeTexture(plain);
  // The parameters are kept as raw words, so the float is recovered by copying its bits. A plain
  // conversion would turn the bit pattern into a different number.
  float p0;
  std::memcpy(&p0, &object->m_auParams[0], sizeof p0);
  EXPECT_EQ(p0, 10.0f);
  // The index from before the loop is still good here, because clearing the list did not remove
  // the texture, and no road material ever shared it.
  EXPECT_EQ(object->m_bRoad, 0);
}

TEST_F(LandMaterials, ClearingTheListLeavesTheTexturesToTheLandscape) {
  // The list and the landscape's textures have separate lives. After a clear the name is unknown
  // again, so the same material gets a second texture, appended right after the first.
  const int32_t first = LandMaterialSet(Material("checker.tga", 1.0f), false);
  const int32_t count = g_pTesselWorld->m_pLandscape->GetCount();
  LandMaterialListClear();
  EXPECT_EQ(g_pTesselWorld->m_pLandscape->GetCount(), count);
  EXPECT_NE(g_pTesselWorld->GetLandscapeTexture(first), nullptr);
  EXPECT_EQ(LandMaterialSet(Material("checker.tga", 1.0f), false), first + 1) << "a new entry";
  // A new world: the old world's entries are not reused, and nothing of the old one is read.
  LandMaterialListClear();
  LandMaterialSet(Material("checker.tga", 1.0f), false);
  ASSERT_TRUE(ConsoleExecuteLine("landscape_main 32 32 4 4 \"\""));
  // The entry left from the old world has the same name and equal parameters, so it would be
  // shared if the world were not checked. It is passed over but stays in the list, hence index 0
  // and a count of 2.
  EXPECT_EQ(LandMaterialSet(Material("checker.tga", 1.0f), true), 0) << "the new landscape's first texture";
  EXPECT_EQ(LandMaterialListCount(), 2);
}

TEST_F(LandMaterials, AMissingTextureWarnsAndPaintsNothing) {
  EXPECT_EQ(LandMaterialSet(Material("nothing.tga", 1.0f), false), -1);
  EXPECT_TRUE(HasWarning("Landscape error: can't load texture: 'nothing.tga' [LandMaterialSet]"));
  // The effect takes its material from this global in Setup, so the global has to be set before
  // Setup is called.
  g_LandCurrentMaterial = Material("nothing.tga", 1.0f);
  LandMaterialRandom_c effect;
  ConArgs_c args;
  Fill(args, {1, 1, 0, 0, 0});
  effect.Setup(args);
  // The whole cell is copied and compared byte by byte, so a change to the height, flags or level
  // data would fail the test as well as a change to the weights. A slot of -1 is an empty one.
  const LandCell_t before = *Cell(3, 3);
  effect.Exec();
  EXPECT_EQ(std::memcmp(Cell(3, 3), &before, sizeof before), 0);
  EXPECT_EQ(Patch(0, 0)->m_aiTextures[0], -1);
}

TEST_F(LandMaterials, SlopesAndSteepFacesGiveTheirValues) {
  // West half flat; east half rising one unit per cell along x (45 degrees); a cliff of 10 per cell
  // along z in the north.
  SetHeights([](int32_t x, int32_t z) {
    // The test on z comes first, so the cliff runs across both halves, and the slope along x
    // exists only south of row 48.
    if (z >= 48) return 1024.0f + 10.0f * float(z - 48);
    return x < 32 ? 1024.0f : 1024.0f + float(x - 32);
  });
  EXPECT_FLOAT_EQ(LandMaterialSlopeDegrees(10, 10), 0.0f);
  EXPECT_NEAR(LandMaterialSlopeDegrees(40, 10), 45.0f, 1e-3f);
  // lo 0 and span 0.01: 0.5 on flat ground; span 0.02: 1.0. Painted over a texture that covers
  // everything, the slope texture's share of a cell is its value.
  for (float span : {0.01f, 0.02f}) {
    // Both spans need the same start. With the slots emptied and the list cleared, the ground
    // takes slot 0 and the slope texture slot 1 again; otherwise the second pass would paint over
    // the result of the first.
    for (int32_t tz = 0; tz < 4; ++tz)
      for (int32_t tx = 0; tx < 4; ++tx)
        for (int32_t& slot : Patch(tx, tz)->m_aiTextures) slot = -1;
    LandMaterialListClear();
    g_LandCurrentMaterial = Material("white.tga", 1.0f);
    LandMaterialRandom_c ground;
    ConArgs_c args;
    Fill(args, {1, 1, 0, 0, 0});
    ground.Setup(args);
    ground.Exec();
    g_LandCurrentMaterial = Material("checker.tga", 1.0f);
    LandMaterialNormal_c normal;
    Fill(args, {1, 0, 0, span, 0});
    normal.Setup(args);
    EXPECT_EQ(normal.m_fSpan, span);
    normal.Exec();
    // Setting the material again serves as a lookup: the name is already listed with the same
    // flag, so the existing index comes back.
    EXPECT_EQ(Patch(0, 0)->m_aiTextures[1], LandMaterialSet(Material("checker.tga", 1.0f), false)) << span;
    // A share of 0.5 is 127.5 of 255, which rounds to 128. Each slot is rounded by itself, so both
    // halves give 128 and the cell's weights add up to 256.
    EXPECT_EQ(Cell(10, 10)->m_aWeights[1], span < 0.015f ? 128 : 255) << span;
    EXPECT_EQ(Cell(10, 10)->m_aWeights[0], span < 0.015f ? 128 : 0) << "half-way rounds to even " << span;
    EXPECT_EQ(Cell(40, 10)->m_aWeights[1], 0) << "45 degrees: 0 " << span;
  }
  struct Case {
    int32_t x, z;
    bool facing;
    float value;
  };
  // The two facings split the steep faces between them: a cliff that gives 1 for one gives 0 for
  // the other. A rise of 10 per cell is about 84 degrees, well past the 45 degrees that still
  // count as not steep.
  const Case cases[] = {
      {10, 10, false, 0.0f}, {10, 10, true, 0.0f},   // flat: ny = 1
      {40, 10, false, 0.0f},                         // 45 degrees is not steep enough
      {20, 55, true, 1.0f},  {20, 55, false, 0.0f},  // the cliff faces along z
  };
  for (const Case& c : cases)
    EXPECT_EQ(LandMaterialCaveValue(c.x, c.z, c.facing), c.value) << c.x << ", " << c.z << " " << c.facing;
  SetHeights([](int32_t x, int32_t) { return 1024.0f + 10.0f * float(x); });
  EXPECT_EQ(LandMaterialCaveValue(20, 20, false), 1.0f) << "a cliff along x";
  EXPECT_EQ(LandMaterialCaveValue(20, 20, true), 0.0f);
}

TEST_F(LandMaterials, RoadKernelsAverageTheVerticesAround) {
  // Road cells 10..12 x 10..12 but the middle one: every vertex around (11, 11) is a road vertex.
  for (int32_t z = 10; z <= 12; ++z)
    for (int32_t x = 10; x <= 12; ++x)
      if (x != 11 || z != 11) *LandCellFlagsPtr(x, z) = kLandRoadCurrentBit;
  *LandCellFlagsPtr(40, 40) = kLandRoadCurrentBit;  // one cell: vertices (40..41, 40..41)
  // A flagged cell makes its four corner vertices road. At (40, 40), kernel 1 weighs the centre 4
  // and four neighbours 1 each, two of them road: 6 / 8. Kernel 2 adds the diagonals, three of
  // eight road: 7 / 12. Kernel 3 leaves the centre out: 3 / 8. An unknown kernel gives 0.
  LandPatchRef_t ref;
  struct Case {
    int32_t kernel, x, z;
    float value;
  };
  const Case cases[] = {
      {0, 40, 40, 1.0f},     {0, 42, 40, 0.0f}, {1, 40, 40, (4 + 2) / 8.0f}, {2, 40, 40, (4 + 3) / 12.0f},
      {3, 40, 40, 3 / 8.0f}, {3, 11, 11, 1.0f}, {3, 30, 30, 0.0f},           {7, 40, 40, 0.0f},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(LandRoadKernel(ref, c.kernel, c.x, c.z), c.value)
        << c.kernel << " at " << c.x << ", " << c.z;
}

TEST_F(LandMaterials, AnUnknownRoadKernelIsReported) {
  g_LandCurrentMaterial = Material("checker.tga", 1.0f);
  ConArgs_c args;
  // The values 4 and -1 lie just outside the known kernels 0 to 3, one on each side. The empty
  // list at the end shows that the effect stops before it registers its material, so a bad kernel
  // does not leave a texture behind.
  Fill(args, {0, 4});
  LandMaterialRoad_c road;
  road.Setup(args);
  road.Exec();
  EXPECT_TRUE(HasWarning("Landscape error: unknown type of road blur: 4 [LandMaterialRoad_c::Exec]"));
  Fill(args, {0, -1, 0, 0, 0, 0, 1, 0, 0.1f, 0.1f});
  LandMaterialRoadPerlin_c perlin;
  perlin.Setup(args);
  perlin.Exec();
  EXPECT_TRUE(HasWarning("Landscape error: unknown type of road blur: -1 [LandMaterialRoadPerlin_c::Exec]"));
  EXPECT_EQ(LandMaterialListCount(), 0) << "nothing else";
}

TEST_F(LandMaterials, EffectsCopyTheMaterialAndReadTheirArguments) {
  g_LandCurrentMaterial = Material("checker.tga", 1.0f);
  ConArgs_c args;
  // The order is mode, lo, spread of lo, span, spread of span, facing. A spread of 0 must not
  // advance the generator, or adding an effect without spreads would shift the random numbers of
  // the ones set up after it.
  Fill(args, {1, 0.25f, 0, 0.5f, 0, 1});
  LandMaterialCave_c cave;
  const uint32_t seed = g_LandRandom.GetSeed();
  cave.Setup(args);
  EXPECT_EQ(g_LandRandom.GetSeed(), seed) << "spreads of 0 draw nothing";
  g_LandCurrentMaterial = Material("white.tga", 2.0f);
  EXPECT_STREQ(cave.m_Material.m_szName.Get(), "checker.tga") << "copied when the command ran";
  EXPECT_EQ(cave.m_iMode, 1);
  EXPECT_EQ(cave.m_fLo, 0.25f);
  EXPECT_EQ(cave.m_fSpan, 0.5f);
  EXPECT_EQ(cave.m_bFacing, 1);
  // Perlin: mode, angle -30 -> 30 and 725.06 -> 5, lo, span, scales.
  struct Case {
    float angle, expected;
  };
  // The sign is dropped, not wrapped: -30 becomes 30 and not 330. 725.06 less two turns is 5.06,
  // and the fraction goes too. 1e30 lies far beyond the integer range and must still end up below
  // 360.
  for (const Case& c : {Case{-30.0f, 30.0f}, Case{725.06f, 5.0f}, Case{1e30f, std::fmod(1e30f, 360.0f)}}) {
    Fill(args, {0, c.angle, 0, 0.1f, 0, 0.9f, 0, 0.05f, 0, 0.07f, 0});
    LandMaterialPerlin_c perlin;
    perlin.Setup(args);
    EXPECT_NEAR(perlin.m_fAngle, c.expected, 1e-3f) << c.angle;
    EXPECT_GE(perlin.m_fAngle, 0.0f);
    EXPECT_LT(perlin.m_fAngle, 360.0f);
    EXPECT_EQ(perlin.m_fScale2, 0.07f);
  }
  // Not a number would fail every range comparison, so it has to become a definite angle, which is
  // 0.
  Fill(args, {0, std::nanf(""), 0, 0.1f, 0, 0.9f, 0, 0.05f, 0, 0.07f, 0});
  LandMaterialPerlin_c perlin;
  perlin.Setup(args);
  EXPECT_EQ(perlin.m_fAngle, 0.0f);
}

TEST_F(LandMaterials, TheRecordWritesWeightsThatSumTo255) {
  fTileTexture_c tile;
  // Cell 0 keeps no weight at all. Write gives such a cell wholly to slot 0, since there is no
  // total to divide by and the weights still have to sum to 255.
  for (int32_t i = 0; i < kTileTextureCells; ++i) {
    tile.m_aafWeights[i][0] = 0.0f;
    tile.m_aafWeights[i][1] = 0.0f;
  }
  tile.m_aafWeights[1][0] = 2.0f;  // 2 : 1
  tile.m_aafWeights[1][1] = 1.0f;
  tile.m_aafWeights[2][3] = 0.25f;  // alone: the whole cell
  tile.m_aafWeights[3][0] = 1.0f;   // 1 : 1 : 1
  tile.m_aafWeights[3][1] = 1.0f;
  tile.m_aafWeights[3][2] = 1.0f;
  for (int32_t k = 0; k < 6; ++k) tile.m_aiSlots[k] = 10 + k;
  LandCell_t* cell = Cell(1, 0);
  // The first two level data bytes are set to nonzero so that their clearing by Write can be seen.
  // The third holds flags, which Write must carry through untouched.
  cell->m_aLevelData[0] = cell->m_aLevelData[1] = 7;
  cell->m_aLevelData[2] = 0x41;
  TesselLandObject_c* patch = Patch(0, 0);
  tile.Write(*patch);
  struct Case {
    int32_t x;
    uint8_t weights[6];
  };
  // Each weight is divided by its cell's total and scaled to 255: 2 : 1 gives 170 and 85, a lone
  // 0.25 gives 255, and three equal weights give 85 each.
  const Case cases[] = {{0, {255, 0, 0, 0, 0, 0}},
                        {1, {170, 85, 0, 0, 0, 0}},
                        {2, {0, 0, 0, 255, 0, 0}},
                        {3, {85, 85, 85, 0, 0, 0}}};
  for (const Case& c : cases)
    for (int32_t k = 0; k < 6; ++k)
      EXPECT_EQ(Cell(c.x, 0)->m_aWeights[k], c.weights[k]) << c.x << " slot " << k;
  EXPECT_EQ(cell->m_aLevelData[0], 0);
  EXPECT_EQ(cell->m_aLevelData[1], 0);
  EXPECT_EQ(cell->m_aLevelData[2], 0x41) << "the flags are not the weights'";
  EXPECT_EQ(patch->m_aiTextures[5], 15);
  // Reading back gives the stored bytes over 255, so the 2.0 that went in returns as 170 / 255.
  // Only the proportions survive a round trip, not the original sizes.
  fTileTexture_c read;
  read.Read(*patch);
  EXPECT_FLOAT_EQ(read.m_aafWeights[1][0], 170.0f / 255.0f);
  EXPECT_EQ(read.m_aiSlots[2], 12);
}

TEST_F(LandMaterials, TheSlotWithTheLeastWeightIsFoundAndNonNumbersFindNone) {
  fTileTexture_c tile;
  int32_t slot = 9;
  for (int32_t k = 0; k < 6; ++k) tile.m_aiSlots[k] = k;
  // An empty slot is reported with weight 0, so the caller can use it without displacing a
  // texture.
  tile.m_aiSlots[4] = -1;
  EXPECT_EQ(tile.FindMinWeight(&slot), 0.0f);
  EXPECT_EQ(slot, 4) << "the first empty slot";
  tile.m_aiSlots[4] = 4;
  for (int32_t i = 0; i < kTileTextureCells; ++i)
    for (int32_t k = 0; k < 6; ++k) tile.m_aafWeights[i][k] = k == 2 || k == 5 ? 0.1f : 0.5f;
  // A slot's weight is its sum over the tile's 256 cells: 256 x 0.1 = 25.6. Slots 2 and 5 tie, and
  // the lower index wins.
  EXPECT_NEAR(tile.FindMinWeight(&slot), 25.6f, 1e-3f);
  EXPECT_EQ(slot, 2) << "the first of the smallest";
  // One such value in a slot makes its whole sum not a number, and that is never smaller than
  // anything. With all six slots spoilt, none is chosen.
  tile.m_aafWeights[0][0] = std::nanf("");
  tile.m_aafWeights[0][2] = std::nanf("");
  tile.m_aafWeights[0][5] = std::nanf("");
  for (int32_t k : {1, 3, 4}) tile.m_aafWeights[0][k] = std::nanf("");
  // The 9 is a marker. On failure the output is left alone and the returned 0 looks like that of
  // an empty slot, so a caller has to preset the index to notice the difference.
  slot = 9;
  EXPECT_EQ(tile.FindMinWeight(&slot), 0.0f);
  EXPECT_EQ(slot, 9) << "unchanged";
  EXPECT_TRUE(HasWarning("We can't find a index [fTileTexture_c::FindMinWeight]"));
  // Normalised set: the others share the rest as before, or all lose it when they held almost none.
  fTileTexture_c shares;
  // With slot 2 set to 0.5, the others share the remaining 0.5 in their old ratio: 0.6 x 0.5 / 0.8
  // = 0.375 and 0.2 x 0.5 / 0.8 = 0.125. In cell 7 they total 0.005, too little to scale up, so
  // they drop to 0.
  for (int32_t i = 0; i < kTileTextureCells; ++i) {
    shares.m_aafWeights[i][0] = 0.6f;
    shares.m_aafWeights[i][1] = 0.2f;
  }
  shares.m_aafWeights[7][0] = 0.005f;
  shares.m_aafWeights[7][1] = 0.0f;
  float values[kTileTextureCells];
  for (float& v : values) v = 0.5f;
  shares.SetSlotNormalised(values, 2);
  EXPECT_FLOAT_EQ(shares.m_aafWeights[0][2], 0.5f);
  EXPECT_FLOAT_EQ(shares.m_aafWeights[0][0], 0.375f);
  EXPECT_FLOAT_EQ(shares.m_aafWeights[0][1], 0.125f);
  EXPECT_EQ(shares.m_aafWeights[7][0], 0.0f);
  // Raising keeps the larger of the old and new value, so 0.1 against the 0.5 already there
  // changes nothing.
  for (float& v : values) v = 0.1f;
  shares.RaiseSlotNormalised(values, 2);
  EXPECT_FLOAT_EQ(shares.m_aafWeights[0][2], 0.5f) << "never lowered";
}

TEST_F(LandMaterials, TheRoadApplierPaintsAHalfOpenRectangleTileByTile) {
  // The rectangle fills tiles 0 and 1 along x exactly, but ends four rows into tile row 1. The
  // source is asked for the 640 cells inside only, yet a visited tile is written back whole.
  RoadRect(32, 20);
  const int32_t tex = LandMaterialSet(Material("checker.tga", 1.0f), true);
  ConstantSource_c source(1.0f);
  LandRoadApplyMaterial(Material("checker.tga", 1.0f), 0, source);
  EXPECT_EQ(source.m_iAsked, 32 * 20);
  for (int32_t tz = 0; tz < 2; ++tz)
    for (int32_t tx = 0; tx < 2; ++tx) EXPECT_EQ(Patch(tx, tz)->m_aiTextures[0], tex) << tx << ", " << tz;
  EXPECT_EQ(Patch(2, 0)->m_aiTextures[0], -1) << "x1 = 32: tile 2 is not visited";
  EXPECT_EQ(Cell(32, 0)->m_aWeights[0], 0) << "column x1 never painted";
  EXPECT_EQ(Cell(31, 19)->m_aWeights[0], 255);
  EXPECT_EQ(Cell(10, 25)->m_aWeights[0], 255)
      << "outside the rectangle in a visited tile: written as all slot 0";
}

TEST_F(LandMaterials, ANewTextureTakesAFullTilesSlotOnlyWithMoreCoverage) {
  RoadRect(16, 16);
  // Six textures of equal weight in tile (0, 0): each slot's total is 256 x 42 / 255.
  TesselLandObject_c* patch = Patch(0, 0);
  for (int32_t k = 0; k < 6; ++k) patch->m_aiTextures[k] = 100 + k;
  for (int32_t z = 0; z < 16; ++z)
    for (int32_t x = 0; x < 16; ++x)
      for (int32_t k = 0; k < 6; ++k) Cell(x, z)->m_aWeights[k] = 42;
  const int32_t tex = LandMaterialSet(Material("checker.tga", 1.0f), true);
  // The texture is refused because 256 x 0.1 = 25.6 does not beat the smallest slot total of about
  // 42.2. The tile is still written back, so its weights are normalised even though nothing was
  // painted.
  ConstantSource_c little(0.1f);  // coverage 25.6: less than 42.2
  LandRoadApplyMaterial(Material("checker.tga", 1.0f), 0, little);
  EXPECT_EQ(patch->m_aiTextures[0], 100);
  // Written back normalised: 255 x 42 / 252 = 42.5, which rounds to the even 42.
  EXPECT_EQ(Cell(5, 5)->m_aWeights[0], 42);
  // 256 x 0.2 = 51.2 beats 42.2, so slot 0 is taken over. Its old weights are dropped, not added
  // to: 0.2 / (0.2 + 5 x 42 / 255) is 0.195, or 49.8 of 255.
  ConstantSource_c more(0.2f);  // coverage 51.2
  LandRoadApplyMaterial(Material("checker.tga", 1.0f), 0, more);
  EXPECT_EQ(patch->m_aiTextures[0], tex) << "the first of the smallest slots";
  // The replaced slot's weights are the new values: 0.2 against five of 42 / 255, 49.8 of 255.
  EXPECT_EQ(Cell(5, 5)->m_aWeights[0], 50);
  // Adding to the slot that holds the texture; mode 2 only normalises.
  ConstantSource_c paint(1.0f);
  LandRoadApplyMaterial(Material("checker.tga", 1.0f), 1, paint);
  EXPECT_EQ(Cell(5, 5)->m_aWeights[0], 255) << "paint 1.0: the whole cell";
  for (int32_t k = 1; k < 6; ++k) EXPECT_EQ(Cell(5, 5)->m_aWeights[k], 0);
  // The full paint before this left the other slots of the cell at 0, so 100 and 50 are its only
  // weights and normalise to 170 and 85. The source's 1.0 has no effect in mode 2.
  Cell(6, 6)->m_aWeights[0] = 100;
  Cell(6, 6)->m_aWeights[1] = 50;
  ConstantSource_c none(1.0f);
  LandRoadApplyMaterial(Material("checker.tga", 1.0f), 2, none);
  EXPECT_EQ(Cell(6, 6)->m_aWeights[0], 170);
  EXPECT_EQ(Cell(6, 6)->m_aWeights[1], 85);
}

TEST_F(LandMaterials, NonNumbersPaintNothingAndRectanglesOutsideTheWorldVisitNoTile) {
  RoadRect(16, 16);
  const int32_t tex = LandMaterialSet(Material("checker.tga", 1.0f), true);
  // Neither not a number nor infinity counts towards coverage, so the tile's total stays 0 and its
  // first slot stays empty.
  ConstantSource_c nan(std::nanf(""));
  LandRoadApplyMaterial(Material("checker.tga", 1.0f), 0, nan);
  EXPECT_EQ(Patch(0, 0)->m_aiTextures[0], -1) << "coverage 0 takes no free slot";
  ConstantSource_c big(INFINITY);
  LandRoadApplyMaterial(Material("checker.tga", 1.0f), 0, big);
  EXPECT_EQ(Patch(0, 0)->m_aiTextures[0], -1);
  // Without a rectangle the source is not asked even once, so the applier ends before it reaches a
  // cell.
  LandRoadNetworkReset();  // an empty road rectangle
  ConstantSource_c one(1.0f);
  LandRoadApplyMaterial(Material("checker.tga", 1.0f), 0, one);
  EXPECT_EQ(one.m_iAsked, 0);
  (void)tex;
}

}  // namespace

namespace {

class LandRoadScript : public test::LandTest {
 protected:
  // The script creates the landscape itself, so there is no SetUp here. It also fills the route
  // table, which has to be emptied along with the other globals.
  void TearDown() override {
    LandMaterialListClear();
    LandRoadNetworkReset();
    LandRouteTableClear();
    g_LandCurrentMaterial = {};
    LandTest::TearDown();
  }
};

TEST_F(LandRoadScript, ALevelScriptPaintsItsGroundAndItsRoadAndFillsItsRoute) {
  // The order of the lines matters. Each painting command takes the material set last before it,
  // so the ground gets white.tga and the road checker.tga, and each route line applies to the road
  // point just before it.
  const char* lines[] = {
      "landscape_main 64 64 4 4 \"\"",
      "landscape_main_route \"village\"",
      "landscape_material_set \"white.tga\" 1 1 0 0",
      "landscape_material_random 1 1 0 0 0",
      "landscape_road_link 2 16 0 1 0 0 0.5 0.5 0 0 0 0 0 0 0 0 0",
      "landscape_road_point 10 32 0",
      "landscape_road_point_route 0",
      "landscape_road_point 50 32 0",
      "landscape_road_point_route 0",
      "landscape_material_set \"checker.tga\" 1 1 0 0",
      "landscape_road_material 1 0",
      "landscape_object_pass 6",
  };
  for (const char* line : lines) ASSERT_TRUE(ConsoleExecuteLine(line)) << line;
  WholeMapRegion();
  // Centred on the map's corner, so that the road points are cells of the map, and still over all of it.
  g_LandRegion.m_iCentreX = g_LandRegion.m_iCentreZ = 0;
  // From a centre at 0, a half size of 64 reaches from -64 to 64, which takes in the whole map.
  g_LandRegion.m_iHalfX = g_LandRegion.m_iHalfZ = 64;
  ASSERT_TRUE(LandGenerate());
  // Tile (1, 2) holds cells 16 to 31 along x and 32 to 47 along z, so it contains both cells
  // checked below, (30, 32) on the road and (30, 40) off it. The ground is painted first and takes
  // slot 0, the road slot 1.
  TesselLandObject_c* patch = g_pTesselWorld->GetLandObjectAt(1, 2);
  ASSERT_NE(patch, nullptr);
  const int32_t ground = patch->m_aiTextures[0], road = patch->m_aiTextures[1];
  g_pTesselWorld->ReleaseLandObject(patch, false);
  EXPECT_GE(ground, 0);
  EXPECT_GE(road, 0);
  EXPECT_NE(ground, road);
  EXPECT_EQ(g_pTesselWorld->GetLandscapeTexture(road)->m_bRoad, 1);
  // A road vertex is all road texture, a vertex far from the road all ground; the road's cells are
  // marked as a closed road once pass 7 has run.
  EXPECT_EQ(LandGridCell(30, 32)->m_aWeights[1], 255);
  EXPECT_EQ(LandGridCell(30, 40)->m_aWeights[0], 255);
  // Both bits are masked but only the closed one is expected, so this also checks that the current
  // bit is gone. A cell still marked current would count as part of the next road.
  EXPECT_EQ(LandCellGetFlags(30, 32) & (kLandRoadClosedBit | kLandRoadCurrentBit), kLandRoadClosedBit);
  EXPECT_EQ(LandCellGetFlags(30, 40), 0) << "bands are cleared when the link closes";
  const LandRoute_t* route = LandRouteFind("village");
  ASSERT_NE(route, nullptr);
  ASSERT_EQ(route->m_Points.Count(), 2);
  EXPECT_EQ(route->m_Points[0], (LandRoadCell_t{10, 32}));
  EXPECT_EQ(route->m_Points[1], (LandRoadCell_t{50, 32}));
  // After the generation the last road link and point are forgotten: the modifiers touch nothing.
  LandRoadLinkSetEdge(3.0f);
  // With no last link or point, both modifiers have to return without following the null pointers.
  LandRoadPointAddRoute(0);
  EXPECT_EQ(g_pLastRoadLink, nullptr);
  EXPECT_EQ(g_pLastRoadPoint, nullptr);
}

}  // namespace
