// LandWallTest.cpp -- walls and gates: grids drawn as text (occupied cells, the outside, the inside
// and the wall line between them), the walk along the line, gates cut into its straight stretches,
// the piece of each cell, and whole walls whose piece scripts record what they were given.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/ConsoleCommand.h"
#include "core/NamedRandomGenerators.h"
#include "level/LandWall.h"
#include "scene/ModuleScene.h"
#include "tests/level/BuildingScriptFixture.h"

namespace {

// What a piece's building script saw of the building it was run for.
struct Piece_t {
  std::string m_sScript;
  float m_fX, m_fY, m_fZ, m_fAngle;
  std::string m_sPrefix;
  uint32_t m_uFlags, m_uDrop;
};
std::vector<Piece_t> g_Pieces;

class ConCmd_wall_test_record_c : public ConsoleCommand_c {
 public:
  ConCmd_wall_test_record_c() : ConsoleCommand_c("wall_test_record", "s") {}
  void Execute(const ConArgs_c& args, bool&) override {
    auto* building = dynamic_cast<LandBuilding_c*>(g_LandBuild.m_pBuilding);
    if (!building) return;
    g_Pieces.push_back({args.GetString(0), building->m_vAnchor.x, building->m_vAnchor.y,
                        building->m_vAnchor.z, building->m_fAngle, building->m_szPlaceTagPrefix.Get(),
                        building->m_uFlags, building->m_uDropMethod});
  }
};
ConCmd_wall_test_record_c g_Record;

// '#' occupied, '.' not yet classified; read back 'o' outside, 'i' inside, 'W' wall line, 'G' gate.
void DrawGrid(const std::vector<std::string>& rows) {
  ASSERT_TRUE(LandWallGridAlloc(static_cast<int32_t>(rows.size()), static_cast<int32_t>(rows[0].size())));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      LandWallGridSetCell(static_cast<int32_t>(r), static_cast<int32_t>(c),
                          rows[r][c] == '#' ? LAND_WALL_OCCUPIED : LAND_WALL_LINE);
}

std::vector<std::string> ReadGrid() {
  std::vector<std::string> rows;
  for (int32_t r = 0; r < LandWallGridRows(); ++r) {
    std::string row;
    for (int32_t c = 0; c < LandWallGridColumns(); ++c) row += "Woi#.G"[LandWallGridCell(r, c)];
    rows.push_back(row);
  }
  return rows;
}

bool CountCell(int32_t, int32_t, void* context) {
  ++*static_cast<int*>(context);
  return true;
}

class LandWall : public test::BuildingScriptTest {
 protected:
  void SetUp() override {
    BuildingScriptTest::SetUp();
    if (!ConsoleFindCommand("wall_test_record")) ConsoleCommand_c::Register(&g_Record, true);
    LandWallShutdown();
    g_Pieces.clear();
    g_LandRandom.SetSeed(3);
  }
  void TearDown() override {
    LandWallShutdown();
    BuildingScriptTest::TearDown();
  }
  // A wall description of cell size 4 giving every piece a recording script of its own, each
  // piece's angle its number x 10 degrees.
  void WriteDescription(const char* extra = "") {
    std::string text = "wall_cell_size 4\n";
    const char* const names[] = {"wall_gate_vertical",   "wall_gate_vertical_inverse",
                                 "wall_gate_horizontal", "wall_gate_horizontal_inverse",
                                 "wall_upper_left",      "wall_upper_left_inverse",
                                 "wall_upper_right",     "wall_upper_right_inverse",
                                 "wall_lower_left",      "wall_lower_left_inverse",
                                 "wall_lower_right",     "wall_lower_right_inverse",
                                 "wall_vertical",        "wall_vertical_inverse",
                                 "wall_horizontal",      "wall_horizontal_inverse"};
    for (int i = 0; i < kLandWallPieces; ++i) {
      const std::string script = "piece" + std::to_string(i) + ".bld";
      WriteText(script, "wall_test_record \"" + script + "\"\n");
      text += std::string(names[i]) + " " + std::to_string(i * 10) + "\nwall_mesh \"" + script + "\" 1\n";
    }
    WriteText("wall.txt", text + extra);
  }
};

TEST_F(LandWall, TheLineRingsWhatLiesBetweenTheRunsOfOccupiedCells) {
  // Two houses: the inside is what lies between where their runs end, the line rings it all.
  DrawGrid({
      "............",
      "............",
      "..##....##..",
      "..##....##..",
      "............",
      "..##........",
      "............",
      "............",
  });
  const LandCellRect_t bounds = LandWallOccupiedBounds();
  // Left ends at column 3 (the first run's end), right at 8 (where the second starts); top at
  // row 3, bottom at 5 (where the lower house starts).
  EXPECT_EQ(bounds, (LandCellRect_t{3, 3, 8, 5}));
  LandWallClassify(bounds);
  EXPECT_EQ(ReadGrid(), (std::vector<std::string>{
                            "oooooooooooo",
                            "oWWWWooWWWWo",
                            "oW##WWWW##Wo",
                            "oW##iiii##Wo",
                            "oWiiiiiiWWWo",
                            "oW##WWWWWooo",
                            "oWWWWooooooo",
                            "oooooooooooo",
                        }));
}

TEST_F(LandWall, OneBlockIsRingedWithTheCornerBeyondItsRunsInside) {
  // One run each way: left and top end at the block's last column and row, right and bottom two
  // beyond them, so the inside reaches one cell past the block's lower right.
  DrawGrid({
      "........",
      "........",
      "..###...",
      "..###...",
      "..###...",
      "........",
      "........",
      "........",
  });
  const LandCellRect_t bounds = LandWallOccupiedBounds();
  EXPECT_EQ(bounds, (LandCellRect_t{4, 4, 6, 6}));
  LandWallClassify(bounds);
  EXPECT_EQ(ReadGrid(), (std::vector<std::string>{
                            "oooooooo",
                            "oWWWWWoo",
                            "oW###Woo",
                            "oW###WWo",
                            "oW###iWo",
                            "oWWWiiWo",
                            "oooWWWWo",
                            "oooooooo",
                        }));
}

TEST_F(LandWall, WithoutObjectsTheBoundsComeFromTheEndsOfTheScans) {
  DrawGrid(std::vector<std::string>(7, "........"));
  const LandCellRect_t bounds = LandWallOccupiedBounds();
  EXPECT_EQ(bounds, (LandCellRect_t{5, 4, 7, 6}));
  LandWallClassify(bounds);
  int cells = 0;
  LandWallTraceContour(CountCell, &cells);
  EXPECT_GT(cells, 0);
}

TEST_F(LandWall, GatesAreCutIntoStraightStretchesOfTheLine) {
  const std::vector<std::string> town = {
      "..............", "..............", "..##......##..", "..............", "..............",
      "..............", "..............", "..##......##..", "..............", "..............",
  };
  const struct { int32_t m_iGates, m_iCut; } cases[] = {{0, 0}, {2, 2}, {-1, 0}};
  for (const auto& each : cases) {
    DrawGrid(town);
    LandWallClassify(LandWallOccupiedBounds());
    g_iLandWallGatesToCut = each.m_iGates;
    int cells = 0;
    LandWallTraceContour(CountCell, &cells);
    EXPECT_EQ(LandWallCutGates(cells, each.m_iGates), each.m_iCut) << each.m_iGates;
    int gates = 0;
    for (int32_t r = 0; r < LandWallGridRows(); ++r)
      for (int32_t c = 0; c < LandWallGridColumns(); ++c) {
        if (LandWallGridCell(r, c) != LAND_WALL_GATE) continue;
        ++gates;
        // Straight: both neighbours along one axis on the line.
        const bool across =
            LandWallGridCell(r, c - 1) == LAND_WALL_LINE && LandWallGridCell(r, c + 1) == LAND_WALL_LINE;
        const bool along =
            LandWallGridCell(r - 1, c) == LAND_WALL_LINE && LandWallGridCell(r + 1, c) == LAND_WALL_LINE;
        EXPECT_TRUE(across || along) << r << " " << c;
      }
    EXPECT_EQ(gates, each.m_iCut);
  }
  // More gates than cells: the arming period is 0, every cell is armed, and the gates cut stop
  // where no straight cell is left that is not beside a gate.
  DrawGrid(town);
  LandWallClassify(LandWallOccupiedBounds());
  int cells = 0;
  LandWallTraceContour(CountCell, &cells);
  g_iLandWallGatesToCut = cells + 5;
  const int32_t cut = LandWallCutGates(cells, cells + 5);
  EXPECT_GT(cut, 2);
  EXPECT_LT(cut, cells);
  EXPECT_EQ(g_iLandWallGatesToCut, cells + 5 - cut);
}

TEST_F(LandWall, AGateCellWithoutAGatePieceTakesAWallPiece) {
  DrawGrid({
      ".......",
      ".......",
      "..###..",
      "..###..",
      "..###..",
      ".......",
      ".......",
  });
  LandWallClassify(LandWallOccupiedBounds());
  // The line's upper-left corner: no gate piece has its open neighbours, a corner piece has.
  ASSERT_EQ(LandWallGridCell(1, 1), LAND_WALL_LINE);
  const int32_t asWall = LandWallPieceFor(1, 1);
  LandWallGridSetCell(1, 1, LAND_WALL_GATE);
  EXPECT_GE(asWall, kLandWallFirstWallPiece);
  EXPECT_EQ(LandWallPieceFor(1, 1), asWall);
  // A straight cell of the top stretch takes a gate piece as a gate and a wall piece otherwise.
  EXPECT_GE(LandWallPieceFor(1, 3), kLandWallFirstWallPiece);
  LandWallGridSetCell(1, 3, LAND_WALL_GATE);
  EXPECT_LT(LandWallPieceFor(1, 3), kLandWallFirstWallPiece);
  EXPECT_EQ(LandWallPieceFor(0, 0), -1) << "an outside cell has none";
}

TEST_F(LandWall, TheWalkStopsOnACellWithNowhereToGoAndWithoutALine) {
  // A single line cell: four turns find no way on.
  DrawGrid({"....", "....", "....", "...."});
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t c = 0; c < 4; ++c) LandWallGridSetCell(r, c, LAND_WALL_OUTSIDE);
  LandWallGridSetCell(2, 2, LAND_WALL_LINE);
  int cells = 0;
  EXPECT_EQ(LandWallTraceContour(CountCell, &cells), 0);
  EXPECT_EQ(cells, 1);
  // No line at all: no walk.
  LandWallGridSetCell(2, 2, LAND_WALL_OUTSIDE);
  cells = 0;
  EXPECT_EQ(LandWallTraceContour(CountCell, &cells), 0);
  EXPECT_EQ(cells, 0);
}

TEST_F(LandWall, AWallPutsOnePieceScriptPerLineCellAndItsGatesShareOnePrefix) {
  // A crate at the region's centre; the region 24 x 24 cells around (32, 32).
  std::string crate = "landscape_mesh \"crate.msh\" 1 0";
  for (int i = 3; i < 20; ++i) crate += " 0";
  ASSERT_TRUE(ConsoleExecuteLine((crate + " 0 0 6 0 0 0 0").c_str()));
  g_LandRegion.m_iCentreX = g_LandRegion.m_iCentreZ = 32;
  g_LandRegion.m_iHalfX = g_LandRegion.m_iHalfZ = 12;
  g_pLastLandEffect->Exec();
  SceneMeshClassMaskAdd(11);
  WriteDescription();
  std::string line = "landscape_wall \"wall.txt\" 2";
  for (int i = 2; i < 19; ++i) line += " 0";
  ASSERT_TRUE(ConsoleExecuteLine(line.c_str()));
  g_pLastLandEffect->Exec();
  EXPECT_EQ(g_fLandWallCellSize, 4.0f) << "the description set the cell size";
  ASSERT_FALSE(g_Pieces.empty());
  int lineCells = 0, gates = 0;
  for (int32_t r = 0; r < LandWallGridRows(); ++r)
    for (int32_t c = 0; c < LandWallGridColumns(); ++c) {
      lineCells += LandWallGridCell(r, c) == LAND_WALL_LINE || LandWallGridCell(r, c) == LAND_WALL_GATE;
      gates += LandWallGridCell(r, c) == LAND_WALL_GATE;
    }
  EXPECT_EQ(gates, 2);
  EXPECT_EQ(static_cast<int>(g_Pieces.size()), lineCells);
  int prefixed = 0;
  for (const Piece_t& piece : g_Pieces) {
    const int number = std::stoi(piece.m_sScript.substr(5));
    EXPECT_NEAR(piece.m_fAngle, static_cast<float>(number) * 10.0f, 1e-3f) << piece.m_sScript;
    EXPECT_EQ(piece.m_uFlags, 1u);
    EXPECT_EQ(piece.m_uDrop, 1u);
    EXPECT_FLOAT_EQ(piece.m_fY, 1040.0f) << "the mean height of the line's cells";
    // Cell centres: the origin is the region's corner less 8 cells of 4.
    EXPECT_FLOAT_EQ(std::fmod(piece.m_fX - (20.0f - 32.0f), 4.0f), 2.0f);
    if (piece.m_sPrefix == "gate1") {
      ++prefixed;
      EXPECT_LT(number, kLandWallFirstWallPiece) << "a gate piece";
    } else {
      EXPECT_EQ(piece.m_sPrefix, "");
    }
  }
  EXPECT_EQ(prefixed, 2);
}

TEST_F(LandWall, CellSizesAndGridsOutOfBoundsAreRefused) {
  for (const char* size : {"0", "-3"}) {
    ASSERT_TRUE(ConsoleExecuteLine((std::string("wall_cell_size ") + size).c_str()));
    EXPECT_EQ(g_fLandWallCellSize, 27.0f) << size;
  }
  // A cell so small that the grid would be millions of cells a side builds nothing.
  WriteText("tiny.txt", "wall_cell_size 0.00001\n");
  Warnings().clear();
  LandWallBuild("tiny.txt", 0, 0, 64, 64, 1);
  EXPECT_EQ(LandWallGridRows(), 0);
  ASSERT_FALSE(Warnings().empty());
  EXPECT_NE(Warnings().back().find("refused"), std::string::npos);
  // An empty name builds nothing.
  LandWallBuild("", 0, 0, 64, 64, 1);
  EXPECT_TRUE(g_Pieces.empty());
}

TEST_F(LandWall, TheMeshDrawTakesTheHeadOfTheListOnATie) {
  // Two meshes of probability 0: the draw is exactly 0, on both records' bounds; the newer wins.
  WriteText("old.bld", "wall_test_record \"old\"\n");
  WriteText("new.bld", "wall_test_record \"new\"\n");
  std::string text = "wall_cell_size 4\n";
  for (const char* piece :
       {"wall_upper_left", "wall_upper_right", "wall_lower_left", "wall_lower_right", "wall_vertical",
        "wall_vertical_inverse", "wall_horizontal", "wall_horizontal_inverse", "wall_upper_left_inverse",
        "wall_upper_right_inverse", "wall_lower_left_inverse", "wall_lower_right_inverse"})
    text += std::string(piece) + " 0\nwall_mesh \"old.bld\" 0\nwall_mesh \"new.bld\" 0\n";
  WriteText("tie.txt", text);
  LandWallBuild("tie.txt", 20, 20, 40, 40, 0);
  ASSERT_FALSE(g_Pieces.empty());
  for (const Piece_t& piece : g_Pieces) EXPECT_EQ(piece.m_sScript, "new");
}

}  // namespace
