// MeshPartsTest.cpp -- the mesh-part table, materials to parts and variants, and instancing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "HXRender/rmode_buffers.h"
#include "scene/MeshParts.h"
#include "tests/scene/MeshFixture.h"

namespace {

// Checks how the part table sorts a mesh's materials and how meshes that ask for instancing are
// multiplied into MESH_MAX_COPIES copies. The part tests write a table and restart the mesh module
// with UseTable, then build meshes whose material names exercise it and read back the part and
// variant left in the materials. The table has to be in force before a mesh is locked, since the
// numbers are read straight after loading. The instancing tests write a mesh source, lock it and
// compare the built buffers with that source.
class MeshParts : public test::MeshMediaTest {
 protected:
  // Puts the header line before the rows and restarts the mesh module, which takes up the table as
  // it starts; rewriting the file alone would leave the earlier parts in force.
  void UseTable(const std::string& rows) {
    WriteText("meshparts.rpg", "@head,colparts\n" + rows);
    MeshModuleShutdown();
    MeshModuleInit();
  }
  // A mesh of one box per material name.
  Mesh_c* MeshOf(std::initializer_list<const char*> materials) {
    MeshSource_t source;
    for (const char* material : materials) {
      // An empty vertex list marks the first name, which starts the source; later boxes are
      // appended, so material i of the mesh carries the i-th name.
      if (source.m_Vertices.empty())
        source = test::Box(material);
      else
        MeshFilesAppend(&source, test::Box(material));
    }
    WriteMesh("parts" + std::to_string(m_iMeshes) + ".msh", source);
    // The counter moves on only here, after the file was written under the same number. A fresh
    // name for each call keeps a cached mesh from standing in for the new one.
    return MeshLock(("parts" + std::to_string(m_iMeshes++) + ".msh").c_str(), 0);
  }
  static uint32_t PartOf(const Mesh_c* mesh, int material) {
    // The loader leaves the part index in reserved word 0 and the variant within that part in word
    // 1.
    return mesh->m_ppMaterials[material]->m_aiReserved[0];
  }
  static uint32_t VariantOf(const Mesh_c* mesh, int material) {
    return mesh->m_ppMaterials[material]->m_aiReserved[1];
  }
  int m_iMeshes = 0;
};

TEST_F(MeshParts, TheTableNamesPartsAndTheirCollisionKinds) {
  UseTable("roof,roof\nattic,\"indoor,floor_indoor,cellar\"\nglass,TRANSPARENT\n");
  // Three rows give four parts, because index 0 is the built-in default part and the rows start at
  // 1.
  ASSERT_EQ(MeshPartGetCount(), 4);
  EXPECT_STREQ(MeshPartGetName(0), "default");
  EXPECT_EQ(MeshPartFindIndex("attic"), 2);
  EXPECT_EQ(MeshPartFindIndex("Attic"), -1) << "compared byte for byte";
  // Glass is the third row, so its mask is 1 << 3 = 8. Cellar is a collision kind in a row and not
  // a part, so its mask is empty.
  EXPECT_EQ(MeshPartMask("glass"), 8u);
  EXPECT_EQ(MeshPartMask("cellar"), 0u);
  // Mask 1 selects just the default part, which counts as outdoor.
  EXPECT_EQ(MeshPartCollisionFlags(1), MESH_PART_OUTDOOR | MESH_PART_FLOOR_OUTDOOR);
  // Bits 1 to 3 select roof, attic and glass, and the result joins their kinds. The unknown kind
  // in attic's list adds no flag and does not spoil its two neighbours.
  EXPECT_EQ(MeshPartCollisionFlags(0b1110),
            MESH_PART_ROOF | MESH_PART_INDOOR | MESH_PART_FLOOR_INDOOR | MESH_PART_TRANSPARENT);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(Warnings()[0], "Unknown colmesh part name 'cellar' in meshparts.rpg");

  std::string rows;
  for (int i = 0; i < 40; ++i) rows += "part" + std::to_string(i) + ",roof\n";
  UseTable(rows);
  // Default and 40 rows would make 41 parts. The table stops at 32, so part30 takes the last
  // index, 31, and part31 is dropped.
  EXPECT_EQ(MeshPartGetCount(), 32) << "the masks hold 32 parts";
  EXPECT_EQ(MeshPartFindIndex("part31"), -1);
}

TEST_F(MeshParts, MaterialsTakeTheFirstPartTheirNameStartsWith) {
  UseTable("roof,roof\nroof_0,roof\ndoor,indoor\n");
  struct Case_t {
    const char* material;
    uint32_t part;
  };
  // The name roof_02 starts with both roof and roof_0, and the earlier row wins. ROOF_0 matches
  // too, so case is ignored here, unlike in MeshPartFindIndex. A name that no row fits falls to
  // part 0.
  const Case_t cases[] = {{"roof_02", 1}, {"ROOF_0", 1}, {"door_oak", 3}, {"wall", 0}, {"defaults", 0}};
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.material);
    Mesh_c* mesh = MeshOf({c.material});
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(PartOf(mesh, 0), c.part);
    mesh->Release();
  }
}

TEST_F(MeshParts, NamesOfOnePartAreItsVariantsInByteOrder) {
  UseTable("door,indoor\nroof,roof\n");
  Mesh_c* mesh = MeshOf({"wall", "door_b", "Door_A", "door_b", "roof"});
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->GetPartVariantCount(1), 2) << "door_b counts once";
  EXPECT_EQ(mesh->GetPartVariantCount(2), 1);
  // The default part has a material, wall, yet counts no variants; it does show up as bit 0 of the
  // part mask below.
  EXPECT_EQ(mesh->GetPartVariantCount(0), 0);
  EXPECT_NE(mesh->m_iFlags & MESH_FLAG_PART_VARIANTS, 0u);
  EXPECT_STREQ(mesh->m_ppMaterials[2]->m_szName, "door_a") << "lower-cased by the matching";
  // Sorted by name, door_a is variant 0 and door_b variant 1, whatever the order of the materials;
  // the two door_b materials share a number.
  EXPECT_EQ(VariantOf(mesh, 2), 0u);
  EXPECT_EQ(VariantOf(mesh, 1), 1u);
  EXPECT_EQ(VariantOf(mesh, 3), 1u);
  EXPECT_EQ(VariantOf(mesh, 0), 0u);
  EXPECT_EQ(mesh->GetPartMask(), 0b111u);
  mesh->Release();

  mesh = MeshOf({"door_a", "roof"});
  ASSERT_NE(mesh, nullptr);
  // With a single name in each part there is nothing to choose between, so the flag stays off.
  EXPECT_EQ(mesh->m_iFlags & MESH_FLAG_PART_VARIANTS, 0u);
  mesh->Release();
}

TEST_F(MeshParts, StripsAndListsInstanceIntoTwelveRuns) {
  struct Case_t {
    const char* name;
    MeshSource_t source;
    int runLength;
  };
  auto strip = [](int quads) {
    MeshSource_t s = MeshFilesStrip(quads, 2.0f, 1.0f, "fence", "white.tga");
    s.m_uFlags |= MESH_FLAG_WANTS_INSTANCING;
    return s;
  };
  MeshSource_t odd = strip(2);
  odd.m_Indices.pop_back();  // five indices
  // The fragment's count has to follow the shortened index list, or it would reach one index past
  // the end.
  odd.m_Fragments[0].m_iIndexCount = 5;
  MeshSource_t list = test::Box();
  list.m_uFlags = MESH_FLAG_WANTS_INSTANCING;
  list.m_bShadow = true;
  // A strip's run gains two leading indices and one or two trailing ones: 5 + 2 + 1 = 8 and 6 + 2
  // + 2 = 10. Both are even, so a strip's winding is the same in each copy. A triangle list needs
  // no joining, and its 36 stay 36.
  const Case_t cases[] = {{"strip of 5", odd, 8}, {"strip of 6", strip(2), 10}, {"list of 36", list, 36}};
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.name);
    // The same file name serves all cases, which works because the mesh is released at the end of
    // each round, before the file is rewritten.
    WriteMesh("instanced.msh", c.source);
    Mesh_c* mesh = MeshLock("instanced.msh", 0);
    ASSERT_NE(mesh, nullptr);
    ASSERT_NE(mesh->m_iFlags & MESH_FLAG_INSTANCED, 0u);
    const MeshFragment_t& f = mesh->m_pFragments[0];
    EXPECT_EQ(f.m_iIndexCount, c.runLength);
    // The fragment describes one copy, while the index buffer holds the runs of all copies one
    // after another.
    EXPECT_EQ(mesh->m_pIndexBuffer->GetItemCount(), c.runLength * MESH_MAX_COPIES);
    const int n = static_cast<int>(c.source.m_Vertices.size());
    const int count = c.source.m_Fragments[0].m_iIndexCount;
    for (int k = 0; k < MESH_MAX_COPIES; ++k) {
      const int run = k * c.runLength;
      if (c.runLength == count) {
        // For a list, copy k repeats the source indices with n * k added, n being the vertices of
        // one copy.
        EXPECT_EQ(mesh->GetIndex(run + 1), c.source.m_Indices[1] + n * k);
        continue;
      }
      // first, first, the run, last (and last again for an even count)
      EXPECT_EQ(mesh->GetIndex(run), n * k);
      EXPECT_EQ(mesh->GetIndex(run + 1), n * k);
      // For 5 indices this is run + 7, the same slot as the next check; for 6 the two checks cover
      // run + 8 and run + 9.
      EXPECT_EQ(mesh->GetIndex(run + 2 + count), c.source.m_Indices[count - 1] + n * k);
      EXPECT_EQ(mesh->GetIndex(run + c.runLength - 1), c.source.m_Indices[count - 1] + n * k);
    }
    if (c.source.m_bShadow) {
      EXPECT_EQ(mesh->GetShadowVertexCount(), n * MESH_MAX_COPIES) << "the shadow geometry too";
      EXPECT_EQ(mesh->m_pShadowFragments[0].m_iIndexCount, 36);
    }
    mesh->Release();
  }
}

TEST_F(MeshParts, MeshesTooBigForTwelveCopiesStayAsTheyAre) {
  // Twelve copies would need 12 * 5464 = 65568 vertices, more than the 65536 that a 16-bit index
  // can tell apart.
  MeshSource_t big = MeshFilesStrip(2731, 100.0f, 1.0f, "long", "white.tga");  // 5464 vertices
  big.m_uFlags = MESH_FLAG_WANTS_INSTANCING;
  WriteMesh("long.msh", big);
  Mesh_c* mesh = MeshLock("long.msh", 0);
  ASSERT_NE(mesh, nullptr);
  // The request flag in the source is only a wish; MESH_FLAG_INSTANCED tells whether the copies
  // were built.
  EXPECT_EQ(mesh->m_iFlags & MESH_FLAG_INSTANCED, 0u);
  EXPECT_EQ(mesh->m_pVertexBuffer->GetItemCount(), 5464);
  mesh->Release();
  EXPECT_EQ(MeshInstanceCreate("long.msh", MESH_INSTANCE_INSTANCED), nullptr)
      << "an instanced draw would read twelve copies of one";

  // Vertices of another type code than the packed and packed-bump formats cannot be copied.
  MeshSource_t floats = test::Box();
  floats.m_iFormat = 9;
  floats.m_uFlags = MESH_FLAG_WANTS_INSTANCING;
  WriteMesh("floats.msh", floats);
  // The lock ends the process, so the check runs it in a child process and the test itself goes
  // on.
  EXPECT_EXIT(MeshLock("floats.msh", 0), testing::ExitedWithCode(1),
              "Unsupported vertex format when building instances");
}

}  // namespace
