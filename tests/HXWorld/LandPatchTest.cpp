// LandPatchTest.cpp -- land patches: untouched cells, boxes from the heights, and the VRML export
// of a patch.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tests/HXWorld/WorldTestSupport.h"
#include "tests/TestSupport.h"

using namespace worldtest;

TEST_F(WorldTest, PatchBoxesFollowTheHeights) {
  auto* world = new TesselWorld_c(2, 2);
  SetCurrentTesselWorld(world, false);
  world->Release();

  // Untouched land: every cell raised to 0x3FFF. A patch made before its neighbours still saw
  // their cells at 0 in its last row and column; the patch made last, and every patch after a
  // refresh, has a box of the flat height.
  for (int cz = 0; cz < 32; ++cz)
    for (int cx = 0; cx < 32; ++cx) ASSERT_EQ(LandGridCell(cx, cz)->m_iHeight, 0x3FFF);
  TesselLandObject_c* patch = world->GetLandObjectAt(1, 0);
  EXPECT_EQ(patch->m_pBox, &patch->m_Box);
  EXPECT_EQ(patch->m_Box.min, D3DXVECTOR4(16, 0, 0, 1));
  world->RefreshLandObjects();
  EXPECT_EQ(patch->m_Box.min, D3DXVECTOR4(16, 1023.9375f, 0, 1));
  EXPECT_EQ(patch->m_Box.max, D3DXVECTOR4(32, 1023.9375f + 0.002f, 16, 1));

  // Heights from 1000 to 1100 over the 17 x 17 corners of patch (0, 0), including the row and
  // column shared with its neighbours; a cell beyond them does not count.
  TesselLandObject_c* first = world->GetLandObjectAt(0, 0);
  for (int cz = 0; cz <= 16; ++cz)
    for (int cx = 0; cx <= 16; ++cx) SetRaw(cx, cz, int16_t((1000 + (cx * cz * 100) / 256) * 16));
  SetRaw(17, 3, 0);
  first->OnTransformChanged();
  EXPECT_EQ(first->m_Box.min.y, 1000.0f);
  EXPECT_EQ(first->m_Box.max.y, 1100.0f);
  world->ReleaseLandObject(first, false);

  world->ReleaseLandObject(patch, false);

  // At the grid's end the corners beyond it are not read.
  SetRaw(31, 31, 50 * 16);
  TesselLandObject_c* last = world->GetLandObjectAt(1, 1);
  last->OnTransformChanged();
  EXPECT_EQ(last->m_Box.min.y, 50.0f);
  EXPECT_FLOAT_EQ(last->m_Box.max.y, 1100.0f);
  world->ReleaseLandObject(last, false);
}

TEST_F(WorldTest, PatchVrmlIsOneFaceSetOf256PointsAnd450Triangles) {
  // A comma locale for numbers, when the machine has one: the export writes points all the same.
  const char* locale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  auto* world = new TesselWorld_c(1, 1);
  SetCurrentTesselWorld(world, false);
  world->Release();
  SetRaw(1, 0, 160);  // point 1: (1, 10, 0)
  SetRaw(0, 1, -8);   // point 16: (0, -0.5, 1)
  TesselLandObject_c* patch = world->GetLandObjectAt(0, 0);
  world->ReleaseLandObject(patch, false);

  const std::string path = test::ScratchDir() + "/patch.wrl";
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(patch->ExportVRML(file, nullptr, false));
  std::fclose(file);
  std::setlocale(LC_NUMERIC, "C");
  const std::string text = test::ReadFile(path);

  char id[32];
  std::snprintf(id, sizeof(id), "%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(patch)));
  const std::string header = std::string("DEF landobject") + id +
                             " Transform\n{\n\ttranslation 0 0 0\n\tchildren\n\t[\n\t\tShape\n\t\t{\n"
                             "\t\t\tappearance Appearance\n\t\t\t{\n\t\t\t\tmaterial Material\n\t\t\t\t{\n"
                             "\t\t\t\t\tdiffuseColor 0.8902 0.5961 0.5961\n\t\t\t\t}\n\t\t\t}\n"
                             "\t\t\tgeometry DEF landobject" +
                             id + "-FACES IndexedFaceSet\n\t\t\t{\n\t\t\t\tccw FALSE\n\t\t\t\tsolid TRUE\n" +
                             "\t\t\t\tcoord DEF landobject" + id +
                             "-COORD Coordinate\n\t\t\t\t{\n\t\t\t\t\tpoint\n\t\t\t\t\t[\n";
  ASSERT_EQ(text.substr(0, header.size()), header) << (locale ? locale : "no comma locale");
  const std::string points = "\t\t\t\t\t]\n\t\t\t\t}\n\t\t\t\tcoordIndex\n\t\t\t\t[\n";
  const size_t pointsEnd = text.find(points);
  ASSERT_NE(pointsEnd, std::string::npos);
  const std::string tail = "\t\t\t\t]\n\t\t\t}\n\t\t}\n\t]\n}\n\n";
  ASSERT_EQ(text.substr(text.size() - tail.size()), tail);

  // The points: 100 x, 100 y, -100 z, each line ending in ',' but the last.
  std::istringstream pointLines(text.substr(header.size(), pointsEnd - header.size()));
  std::string line;
  int count = 0;
  while (std::getline(pointLines, line)) {
    ASSERT_EQ(line.substr(0, 6), "\t\t\t\t\t\t");
    const char end = line.back();
    EXPECT_EQ(end, count == 255 ? ' ' : ',') << count;
    if (count == 0) {
      EXPECT_EQ(line, "\t\t\t\t\t\t0.000000 102393.750000 -0.000000,");
    }
    if (count == 1) {
      EXPECT_EQ(line, "\t\t\t\t\t\t100.000000 1000.000000 -0.000000,");
    }
    if (count == 16) {
      EXPECT_EQ(line, "\t\t\t\t\t\t0.000000 -50.000000 -100.000000,");
    }
    if (count == 255) {
      EXPECT_EQ(line, "\t\t\t\t\t\t1500.000000 102393.750000 -1500.000000 ");
    }
    ++count;
  }
  EXPECT_EQ(count, 256);

  // The faces: pairs of triangles, every index a point of the patch.
  std::istringstream faceLines(
      text.substr(pointsEnd + points.size(), text.size() - tail.size() - pointsEnd - points.size()));
  int triangles = 0, a, b, c, minus;
  char separator;
  std::string last;
  while (std::getline(faceLines, line)) {
    last = line;
    ASSERT_EQ(std::sscanf(line.c_str(), " %d, %d, %d, %d%c", &a, &b, &c, &minus, &separator), 5) << line;
    EXPECT_EQ(minus, -1);
    for (int index : {a, b, c}) EXPECT_TRUE(index >= 0 && index < 256) << line;
    if (triangles == 0) {
      EXPECT_EQ(line, "\t\t\t\t\t0, 1, 17, -1,");
    }
    if (triangles == 1) {
      EXPECT_EQ(line, "\t\t\t\t\t0, 17, 16, -1,");
    }
    ++triangles;
  }
  EXPECT_EQ(triangles, 450);
  EXPECT_EQ(last, "\t\t\t\t\t238, 255, 254, -1 ");

  // Restricted to another reference object, the patch writes nothing.
  BoxObject_c other(&m_BoxClass);
  file = std::fopen(path.c_str(), "w");
  EXPECT_TRUE(patch->ExportVRML(file, &other, true));
  std::fclose(file);
  EXPECT_EQ(test::ReadFile(path), "");
}
