// MeshFileTest.cpp -- mesh files of every version and kind read into meshes, the cache, cloning by
// flag, and the damaged files that fail to load.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "HXRender/rmode_buffers.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "scene/ColMesh.h"
#include "scene/MeshParts.h"
#include "scene/MeshVertexFormat.h"
#include "scene/Skeleton.h"
#include "tests/scene/MeshFixture.h"
#include "tools/CollisionMeshes.h"

namespace {

// Each test builds a mesh from a source description, writes it to the media folder and locks it
// back by name, so writer and reader are checked against each other. Well-formed files go through
// WriteMesh. WriteChanged is for files that need the built mesh altered before writing, or raw
// bytes added after it, and it writes at kMeshFileVersion.
class MeshFile : public test::MeshMediaTest {
 protected:
  // Builds the source, lets the change damage the mesh, and writes it with the optional sections
  // listed; then anything the extra writer adds at the end.
  void WriteChanged(const std::string& name, const MeshSource_t& source,
                    const std::function<void(Mesh_c*)>& change, const MeshWriteSections_t* sections = nullptr,
                    const std::function<void(Serializeable_c&)>& extra = nullptr) {
    // The file lies in the media folder but is registered once closed, so tests can then lock it
    // by its bare name.
    const std::string path = m_sMedia + "/" + name;
    Mesh_c* mesh = MeshFilesBuild(source);
    // The change acts on the built mesh, not on its source, so it can set values such as a bad
    // fragment range directly in what is written. A null change writes the mesh as built.
    if (change) change(mesh);
    {
      Writeable_c out(path.c_str(), kMeshFileVersion);
      // A failed ASSERT returns from this helper only. The calling test carries on to its own
      // checks.
      ASSERT_TRUE(out.Open());
      // A null section list leaves the choice of optional sections to the writer, while a list
      // with a count of 0 writes none of them.
      ASSERT_TRUE(mesh->Serialize(out, nullptr, sections));
      // Runs after the mesh is written and before the file is closed, so its bytes are the last in
      // the file and must start with a section label of their own.
      if (extra) extra(out);
      ASSERT_TRUE(out.Close());
    }
    mesh->Release();
    ASSERT_TRUE(FileRegister(path.c_str()));
  }
  // Copies the first fragment, changes the copy and makes it the mesh's whole fragment list. It
  // suits sources with a single fragment, such as the box and the figure; further fragments would
  // be dropped.
  static void SetFragment(Mesh_c* mesh, const std::function<void(MeshFragment_t&)>& change) {
    MeshFragment_t f = mesh->m_pFragments[0];
    change(f);
    mesh->SetFragments(&f, 1);
  }
};

// Passed with an extra writer, so that the sections it adds are the only optional ones in the
// file.
const MeshWriteSections_t kNoSections = {{}, 0};

// One row of the fixture table: the source, version and sections say how the file is written, and
// the rest is what the loaded mesh must show. The source is a function, so it is built only when
// its row runs, and plain functions and lambdas both fit.
struct FixtureCase_t {
  const char* name;
  std::function<MeshSource_t()> source;
  uint32_t version;
  MeshWriteSections_t sections;  // count -1: the writer's rule
  uint32_t flags;                // the flags after loading
  // Counts are for one copy of the mesh. A box has 6 faces of 4 vertices and 6 indices, hence 24,
  // 36 and 12 triangles, and the instanced rows expect the same numbers although their buffers
  // hold more.
  int vertices, indices, triangles, fragments, bones, boneBoxes;
  float minY, maxY;
  bool shadow;
  // A mesh whose file sets no such point must still answer, with bone 0.
  uint32_t attachBone;  // attach point 0
};

MeshSource_t Box() { return test::Box(); }

// Carries both shadow geometry and an attach point on bone 1, so one source can show either
// section surviving without the other.
MeshSource_t WithShadow() {
  MeshSource_t s = Box();
  s.m_bShadow = true;
  s.m_Attach.push_back({1, {0, 1, 0}, {0, 0, 0}, 1});
  return s;
}

// The arguments are full sizes and the box builder takes half sizes. The box stands on y = 0 and
// is 1 high: Wide(1.5, 1.9) spans x -0.75 to 0.75 and z -0.95 to 0.95.
MeshSource_t Wide(float width, float depth) {
  return MeshFilesBox(D3DXVECTOR3(0, 0.5f, 0), D3DXVECTOR3(width / 2, 0.5f, depth / 2), "wide", "white.tga");
}

TEST_F(MeshFile, FixturesGiveTheirFieldsBoundsAndFlags) {
  const MeshWriteSections_t rule = {{}, -1};
  // The order matters: with the attach points written first, the loaded mesh keeps its attach
  // point but has no shadow geometry.
  const MeshWriteSections_t attachThenShadow = {{MESH_SECTION_ATTACH, MESH_SECTION_SHADOW}, 2};
  // A plain box is packed at scale 512. With 256 stored in the header, the bounds must still come
  // out as 0 to 1, which fails if the reader ignores the stored scale.
  auto scaled = [] {
    MeshSource_t s = Box();
    s.m_uFlags = MESH_FLAG_HAS_SCALE;
    s.m_fScale = 256.0f;
    return s;
  };
  // The file only asks for instancing; the loaded mesh must also carry MESH_FLAG_INSTANCED, which
  // the load adds.
  auto wantsInstancing = [] {
    MeshSource_t s = Box();
    s.m_uFlags = MESH_FLAG_WANTS_INSTANCING;
    return s;
  };
  // Here the instanced flag is already in the file, and loading must not add the wanting flag.
  auto instancedInFile = [] {
    MeshSource_t s = Box();
    s.m_uFlags = MESH_FLAG_INSTANCED;
    return s;
  };
  auto figure = [] { return MeshFilesFigure("figure", "checker.tga"); };
  // Rows differ from the plain box in one respect each, so a failure points at its cause. The last
  // two bracket the small limit: 1.9 across is small, 2.0 is not. The strip's 10 indices give 8
  // triangles, since each index after the first two adds one. Files at 4.2 lose the bone boxes,
  // and files at 4.4 lose the shadow geometry.
  const FixtureCase_t cases[] = {
      {"static 4.8", Box, 0x00040008, rule, MESH_FLAG_SMALL, 24, 36, 12, 1, 0, 0, 0.0f, 1.0f, false, 0},
      {"static 4.7", Box, 0x00040007, rule, MESH_FLAG_SMALL, 24, 36, 12, 1, 0, 0, 0.0f, 1.0f, false, 0},
      {"static 4.6, no base vertex", Box, 0x00040006, rule, MESH_FLAG_SMALL, 24, 36, 12, 1, 0, 0, 0.0f, 1.0f,
       false, 0},
      {"static 4.2, patch-record materials", Box, 0x00040002, rule, MESH_FLAG_SMALL, 24, 36, 12, 1, 0, 0,
       0.0f, 1.0f, false, 0},
      {"position scale in the header", scaled, kMeshFileVersion, rule, MESH_FLAG_SMALL | MESH_FLAG_HAS_SCALE,
       24, 36, 12, 1, 0, 0, 0.0f, 1.0f, false, 0},
      {"skinned 4.8 with bone boxes", figure, kMeshFileVersion, rule, MESH_FLAG_SKINNED | MESH_FLAG_SMALL, 96,
       144, 48, 1, 5, 2, 0.1f, 2.16f, false, 0},
      {"skinned 4.2 without bone boxes", figure, 0x00040002, rule, MESH_FLAG_SKINNED | MESH_FLAG_SMALL, 96,
       144, 48, 1, 5, 0, 0.1f, 2.16f, false, 0},
      {"tiled", [] { return MeshFilesTiled("tower", "white.tga"); }, kMeshFileVersion, rule, MESH_FLAG_TILED,
       48, 72, 24, 2, 0, 0, 0.0f, 1.0f, false, 0},
      {"strip", [] { return MeshFilesStrip(4, 3.0f, 1.0f, "fence", "white.tga"); }, kMeshFileVersion, rule,
       MESH_FLAG_STRIPPED, 10, 10, 8, 1, 0, 0, 0.0f, 1.0f, false, 0},
      {"instancing wanted", wantsInstancing, kMeshFileVersion, rule,
       MESH_FLAG_SMALL | MESH_FLAG_WANTS_INSTANCING | MESH_FLAG_INSTANCED, 24, 36, 12, 1, 0, 0, 0.0f, 1.0f,
       false, 0},
      {"twelve copies in the file", instancedInFile, kMeshFileVersion, rule,
       MESH_FLAG_SMALL | MESH_FLAG_INSTANCED, 24, 36, 12, 1, 0, 0, 0.0f, 1.0f, false, 0},
      {"shadow geometry and attach points", WithShadow, kMeshFileVersion, rule, MESH_FLAG_SMALL, 24, 36, 12,
       1, 0, 0, 0.0f, 1.0f, true, 1},
      {"shadow geometry not written before 4.5", WithShadow, 0x00040004, rule, MESH_FLAG_SMALL, 24, 36, 12, 1,
       0, 0, 0.0f, 1.0f, false, 1},
      {"attach points before shadow geometry", WithShadow, kMeshFileVersion, attachThenShadow,
       MESH_FLAG_SMALL, 24, 36, 12, 1, 0, 0, 0.0f, 1.0f, false, 1},
      {"1.5 wide, 1.9 deep is small", [] { return Wide(1.5f, 1.9f); }, kMeshFileVersion, rule,
       MESH_FLAG_SMALL, 24, 36, 12, 1, 0, 0, 0.0f, 1.0f, false, 0},
      {"2.0 wide is not small", [] { return Wide(2.0f, 1.0f); }, kMeshFileVersion, rule, 0, 24, 36, 12, 1, 0,
       0, 0.0f, 1.0f, false, 0},
  };
  // Numbers the files, so no two rows share a name and a row can't be answered by another row's
  // file.
  int n = 0;
  for (const FixtureCase_t& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "fixture" + std::to_string(n++) + ".msh";
    // A count of -1 is only this table's mark. It is turned into a null pointer here and never
    // reaches the writer.
    WriteMesh(name, c.source(), c.version, c.sections.m_iCount < 0 ? nullptr : &c.sections);
    Mesh_c* mesh = MeshLock(name.c_str(), 0);
    // An ASSERT, since the checks below read through the pointer. One row that fails to load
    // therefore ends the whole test.
    ASSERT_NE(mesh, nullptr);
    // Compared whole, not masked, so an unexpected extra flag fails the row too.
    EXPECT_EQ(mesh->m_iFlags, c.flags);
    EXPECT_EQ(mesh->m_iVertexCount, c.vertices);
    EXPECT_EQ(mesh->m_iIndexCount, c.indices);
    EXPECT_EQ(mesh->m_iTriangleCount, c.triangles);
    EXPECT_EQ(mesh->m_iFragmentCount, c.fragments);
    EXPECT_EQ(mesh->GetBoneCount(), c.bones);
    EXPECT_EQ(mesh->GetBoneBoxCount(), c.boneBoxes);
    // The tolerance covers one step of a position packed at scale 512, which is 1/512 or about
    // 0.00195.
    EXPECT_NEAR(mesh->GetBox().min.y, c.minY, 0.002f);
    EXPECT_NEAR(mesh->GetBox().max.y, c.maxY, 0.002f);
    EXPECT_EQ(mesh->m_pShadowVertexBuffer != nullptr, c.shadow);
    EXPECT_EQ(mesh->GetAttachPoint(0).m_uBone, c.attachBone);
    EXPECT_STREQ(mesh->GetName(), name.c_str());
    // The sphere holds the box: centre at its middle, radius half its diagonal.
    const BoundingBox_t& box = mesh->GetBox();
    // For the box 1.5 wide and 1.9 deep the half sizes are 0.75, 0.5 and 0.95, so the radius is
    // the root of 1.715, about 1.31.
    const D3DXVECTOR4 half = (box.max - box.min) * 0.5f;
    EXPECT_NEAR(mesh->GetBoundingSphere().centre.y, (box.min.y + box.max.y) * 0.5f, 1e-5f);
    EXPECT_NEAR(mesh->GetBoundingSphere().radius,
                std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z), 1e-5f);
    mesh->Release();
  }
}

TEST_F(MeshFile, VerticesTakeTheirInMemoryForms) {
  WriteMesh("box.msh", Box());
  WriteMesh("figure.msh", MeshFilesFigure("figure", "checker.tga"));
  MeshSource_t wants = Box();
  wants.m_uFlags = MESH_FLAG_WANTS_INSTANCING;
  WriteMesh("bush.msh", wants);

  // Unskinned packed vertices carry the position scale in their fourth i16.
  Mesh_c* box = MeshLock("box.msh", 0);
  ASSERT_NE(box, nullptr);
  int16_t w;
  // Offset 6 skips the three i16 of the position. The value is copied out because the buffer is a
  // plain byte array.
  std::memcpy(&w, box->m_pVertexBuffer->GetSystemCopy() + 6, 2);
  EXPECT_EQ(w, 512);
  box->Release();

  // Skinned bone slots are three times the file's; the accessor gives the file's back.
  Mesh_c* figure = MeshLock("figure.msh", 0);
  ASSERT_NE(figure, nullptr);
  // Vertex 95 is the last of the figure's 96, at 24 bytes each.
  const uint8_t* last = figure->m_pVertexBuffer->GetSystemCopy() + 95 * 24;
  EXPECT_EQ(last[16], 4 * 3);  // the thigh's box comes last: bone slot 4
  uint8_t slots[4];
  // Takes the vertex format, 5, and must undo the factor of three: the stored 12 comes back as
  // slot 4.
  ASSERT_TRUE(vfmtBoneIndices(5, last, slots));
  EXPECT_EQ(slots[0], 4);
  figure->Release();

  // Copy k of an instanced mesh names its registers: 4k.
  Mesh_c* bush = MeshLock("bush.msh", 0);
  ASSERT_NE(bush, nullptr);
  // The file holds 24 vertices; loading repeats them for each possible copy.
  ASSERT_EQ(bush->m_pVertexBuffer->GetItemCount(), 24 * MESH_MAX_COPIES);
  // The first vertex of copy 5 is number 120, at 16 bytes each. Its fourth i16 holds 4 x 5 = 20,
  // where an uninstanced box holds the position scale.
  std::memcpy(&w, bush->m_pVertexBuffer->GetSystemCopy() + (24 * 5) * 16 + 6, 2);
  EXPECT_EQ(w, 20);
  // The fragment still describes a single copy, although the index buffer holds them all.
  EXPECT_EQ(bush->m_pFragments[0].m_iIndexCount, 36);
  EXPECT_EQ(bush->m_pIndexBuffer->GetItemCount(), 36 * MESH_MAX_COPIES);
  EXPECT_EQ(bush->GetIndex(36 * 2), bush->GetIndex(0) + 48) << "copy 2 is copy 0 plus 2 x 24";
  bush->Release();
}

TEST_F(MeshFile, TiledBlocksHoldTheirOwnVertices) {
  WriteMesh("tower.msh", MeshFilesTiled("tower", "white.tga", 3));
  // The script shares the mesh's base name and is written before the lock. Its dimensions are 8
  // columns by 2 rows, and it fills row 1 only.
  WriteText("tower.pvs", "pvs_dimension 8 2\npvs_row_data 1 \"A0\"\n");
  Mesh_c* mesh = MeshLock("tower.msh", 0);
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->m_iSplitBufferCount, 3);
  // A tiled mesh keeps one vertex buffer per block, so code that reads m_pVertexBuffer must first
  // allow for null.
  EXPECT_EQ(mesh->m_pVertexBuffer, nullptr);
  EXPECT_EQ(mesh->m_ppSplitBuffers[2]->GetItemCount(), 24);
  const MeshFragment_t& third = mesh->m_pFragments[2];
  EXPECT_EQ(third.m_iVertexBuffer, 2);
  // The base vertex still counts across all blocks, 2 x 24 = 48, although buffer 2 holds only its
  // own 24 vertices. An offset into that buffer has to take this into account.
  EXPECT_EQ(third.m_iBaseVertex, 48);
  EXPECT_EQ(third.m_iNumVerts, 24);
  EXPECT_EQ(Mesh_c::GetFragmentTileValue(third), 3u);
  EXPECT_EQ(mesh->m_auTileHeader[0], 3u);
  // The third block's box lies at x 1.5 .. 2.5.
  EXPECT_NEAR(third.m_vBoxMin[0], 1.5f, 1e-5f);
  EXPECT_NEAR(third.m_vBoxMax[0], 2.5f, 1e-5f);
  // The tower's visibility script fills its tile matrix.
  const BitMatrix_c& visibility = mesh->GetTileVisibility();
  EXPECT_EQ(visibility.GetHeight(), 2);
  // Get takes the column, then the row. Hex A0 is 1010 0000 in bits, read from the highest, so
  // columns 0 and 2 are set and column 1 is clear.
  EXPECT_TRUE(visibility.Get(0, 1));
  EXPECT_FALSE(visibility.Get(1, 1));
  EXPECT_TRUE(visibility.Get(2, 1));
  mesh->Release();
}

TEST_F(MeshFile, BaseVertexOffsetsEveryIndex) {
  MeshSource_t s = Box();
  // Appending puts the second box's 24 vertices and 36 indices behind the first's, with its
  // indices counting from the start of the joined vertices.
  MeshFilesAppend(&s,
                  MeshFilesBox(D3DXVECTOR3(3, 0.5f, 0), D3DXVECTOR3(0.5f, 0.5f, 0.5f), "far", "white.tga"));
  // The second box's indices relative to its first vertex.
  for (size_t i = 36; i < s.m_Indices.size(); ++i)
    s.m_Indices[i] = static_cast<uint16_t>(s.m_Indices[i] - 24);
  // Makes up for the 24 taken off above: index 0 plus 24 is again the second box's first vertex.
  s.m_Fragments[1].m_iBaseVertex = 24;
  WriteMesh("pair.msh", s);
  Mesh_c* mesh = MeshLock("pair.msh", 0);
  ASSERT_NE(mesh, nullptr);
  // A reader that ignored the base vertex would measure the first box again. The second has its
  // centre at x = 3 and a half size of 0.5, hence 2.5 to 3.5.
  EXPECT_NEAR(mesh->m_pFragments[1].m_vBoxMin[0], 2.5f, 0.002f);
  EXPECT_NEAR(mesh->GetBox().max.x, 3.5f, 0.002f);
  mesh->Release();
}

TEST_F(MeshFile, ShadowGeometryOutsideTheMeshBoxIsDropped) {
  MeshSource_t s = Box();
  s.m_bShadow = true;
  WriteChanged("shadow.msh", s, [](Mesh_c* mesh) {
    MeshFragment_t f = mesh->m_pShadowFragments[0];
    // Component 1 is y: the shadow box now reaches 5 while the mesh ends at 1.
    f.m_vBoxMax[1] = 5.0f;
    RenderVertexBuffer_c* vertices = mesh->m_pShadowVertexBuffer;
    RenderIndexBuffer_c* indices = mesh->m_pShadowIndexBuffer;
    // The mesh is handed its own buffers back. The extra references are taken first, so that
    // neither buffer can be destroyed while the mesh swaps old for new.
    vertices->AddRef();
    indices->AddRef();
    mesh->SetShadowGeometry(vertices, indices, &f, 1);
  });
  Mesh_c* mesh = MeshLock("shadow.msh", 0);
  ASSERT_NE(mesh, nullptr);
  // Only the shadow geometry goes, buffers and fragments together; the mesh itself still loads.
  EXPECT_EQ(mesh->m_pShadowVertexBuffer, nullptr);
  EXPECT_EQ(mesh->m_iShadowFragmentCount, 0);
  mesh->Release();
}

TEST_F(MeshFile, TheCacheKeysByTheBareFileName) {
  WriteMesh("crate.msh", Box());
  // Both spellings differ from the name written, so the same pointer coming back shows that letter
  // case plays no part in the key.
  Mesh_c* first = MeshLock("CRATE.msh", 0);
  Mesh_c* second = MeshLock("crate.MSH", 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second) << "loaded once";
  // A find takes no reference: the two releases at the end balance the two locks alone, and the
  // entry must then be gone.
  EXPECT_EQ(MeshCacheFind("crate.msh"), first);
  // A path with folders misses the entry made under the bare name: the file is read again, and
  // that copy does not take the entry.
  Mesh_c* byPath = MeshLock("props\\crate.msh", 0);
  ASSERT_NE(byPath, nullptr);
  EXPECT_NE(byPath, first);
  byPath->Release();
  EXPECT_EQ(MeshCacheFind("crate.msh"), first) << "the copy's destruction left the entry alone";
  second->Release();
  first->Release();
  EXPECT_EQ(MeshCacheFind("crate.msh"), nullptr);
}

TEST_F(MeshFile, PrivateFlagClonesOnlyAnExistingMesh) {
  WriteMesh("crate.msh", Box());
  // With nothing in the cache there is nothing to clone, so the flag has no effect on this first
  // lock.
  Mesh_c* loaded = MeshLock("crate.msh", MESH_LOAD_PRIVATE);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetParent(), nullptr) << "a first load is the mesh itself";
  Mesh_c* clone = MeshLock("crate.msh", MESH_LOAD_PRIVATE);
  ASSERT_NE(clone, nullptr);
  EXPECT_NE(clone, loaded);
  EXPECT_EQ(clone->GetParent(), loaded);
  // A clone shares the geometry but has materials of its own, so changing its materials leaves the
  // parent's alone. The two shared flags mark what it does not own.
  EXPECT_EQ(clone->m_pVertexBuffer, loaded->m_pVertexBuffer);
  EXPECT_NE(clone->m_ppMaterials[0], loaded->m_ppMaterials[0]) << "materials are cloned";
  EXPECT_EQ(clone->m_iFlags & (MESH_FLAG_SHARED_ARRAYS | MESH_FLAG_SHARED_SKELETON),
            MESH_FLAG_SHARED_ARRAYS | MESH_FLAG_SHARED_SKELETON);
  EXPECT_STREQ(clone->GetName(), "crate.msh");
  // One reference is the test's and the other is held by the clone, which keeps its parent alive
  // until the clone is released.
  EXPECT_EQ(loaded->GetRefCount(), 2);
  clone->Release();
  EXPECT_EQ(loaded->GetRefCount(), 1);
  loaded->Release();
}

TEST_F(MeshFile, MissingOrUnopenedFilesAreNullWhateverTheFlags) {
  // The fatal flag covers files that open and then fail to read. A file that is missing or refused
  // at opening gives null even with it.
  EXPECT_EQ(MeshLock("nothing.msh", MESH_LOAD_FATAL), nullptr);
  // The length is given because the bytes contain zeros; without it the string would end at the
  // first one. The version is stored low byte first, so these four bytes are 0x00040009.
  WriteText("newer.msh", std::string("\x09\x00\x04\x00", 4));  // version 4.9
  EXPECT_EQ(MeshLock("newer.msh", MESH_LOAD_FATAL), nullptr);
  WriteText("other.msh", std::string("\x00\x00\x05\x00", 4));
  // A different major version ends the process even without the fatal flag, unlike the newer minor
  // version above. EXPECT_EXIT runs the lock in a child process, so the test itself goes on.
  EXPECT_EXIT(MeshLock("other.msh", 0), testing::ExitedWithCode(1),
              "Serializeable_c: archive 'other.msh' is v.5.0");
}

// The offset of the first place where the label's hash stands in the bytes, or npos.
size_t LabelAt(const std::string& bytes, const char* label) {
  // Labels stand in the file as 4-byte hashes, not as text, so the search is for the hash's bytes
  // as they lie in memory.
  const uint32_t hash = LabelHash(label);
  return bytes.find(std::string(reinterpret_cast<const char*>(&hash), 4));
}

TEST_F(MeshFile, AnUnknownVertexFormatIsFatal) {
  WriteMesh("box.msh", Box());
  std::string bytes = ReadMedia("box.msh");
  // After the label: the fragment count, then the first fragment's format bits.
  const size_t at = LabelAt(bytes, "MeshFragmentsStatic");
  ASSERT_NE(at, std::string::npos);
  const uint32_t bones = MESH_VFMT_BONES | MESH_VFMT_UV2;
  // The 4 bytes of the label and the 4 of the count put the format at offset 8. Patching a good
  // file leaves everything before the format valid, so the format is what stops the load.
  std::memcpy(&bytes[at + 8], &bones, 4);
  WriteText("bones.msh", bytes);
  EXPECT_EXIT(MeshLock("bones.msh", 0), testing::ExitedWithCode(1),
              "Unknown vertex format '18' \\(known flags: BONES,UV2\\) in vfmtToEngine\\.");
}

// Each damaged file fails to load instead of giving a half-read mesh.
TEST_F(MeshFile, DamagedFilesFailToLoad) {
  // A row damages the file through change, which edits the built mesh, or through extra, which
  // appends a bad section. Either may be null, and a row that names no source gets the box.
  struct Damage_t {
    const char* name;
    std::function<void(Mesh_c*)> change;
    std::function<void(Serializeable_c&)> extra;
    MeshSource_t source = Box();
  };
  auto skinned = [] { return MeshFilesFigure("figure", "checker.tga"); };
  auto tiled = [] { return MeshFilesTiled("tower", "white.tga"); };
  // Each value breaks one rule against the box's 36 indices and 24 vertices. An index count of 40
  // runs past 36, and a base vertex of 1 moves the highest index, 23, to 24, one past the last
  // vertex.
  std::vector<Damage_t> damages = {
      {"fragment past the indices",
       [](Mesh_c* m) { SetFragment(m, [](MeshFragment_t& f) { f.m_iIndexCount = 40; }); }},
      {"negative first index",
       [](Mesh_c* m) { SetFragment(m, [](MeshFragment_t& f) { f.m_iIndexOffset = -3; }); }},
      {"base vertex past the vertices",
       [](Mesh_c* m) { SetFragment(m, [](MeshFragment_t& f) { f.m_iBaseVertex = 1; }); }},
      {"material index past the materials",
       [](Mesh_c* m) { SetFragment(m, [](MeshFragment_t& f) { f.m_iMaterial = 3; }); }},
      {"index past the vertices",
       [](Mesh_c* m) {
         // Locks one index, at position 5, and sets it to 24, the first value out of range.
         auto* index = static_cast<uint16_t*>(m->m_pIndexBuffer->Lock(5, 1, 0));
         *index = 24;
         m->m_pIndexBuffer->Unlock();
       }},
      {"vertices without a fragment",
       [](Mesh_c* m) {
         m->SetFragments(nullptr, 0);
         m->m_iVertexFormat = 0;  // the writer's stride
       }},
      {"two vertex formats",
       [](Mesh_c* m) {
         // Two copies of the same fragment that differ only in format, so everything except the
         // mixed formats stays valid.
         MeshFragment_t two[2] = {m->m_pFragments[0], m->m_pFragments[0]};
         two[1].m_iVertexFormat = 1;
         m->SetFragments(two, 2);
       }},
      {"palette past 16 slots",
       [](Mesh_c* m) { SetFragment(m, [](MeshFragment_t& f) { f.m_iSkinVariant = 17; }); }, nullptr,
       skinned()},
      {"palette entry past the bones",
       [](Mesh_c* m) { SetFragment(m, [](MeshFragment_t& f) { f.m_aPalette[6] = 5; }); }, nullptr, skinned()},
      {"tiled first vertices descending",
       [](Mesh_c* m) {
         MeshFragment_t two[2] = {m->m_pFragments[0], m->m_pFragments[1]};
         two[0].m_iBaseVertex = 10;
         two[1].m_iBaseVertex = 5;
         m->SetFragments(two, 2);
       },
       nullptr, tiled()},
      {"sphere counts not summing to the total", nullptr,
       [](Serializeable_c& out) {
         out.TransferLabel("StaticSpheres");
         uint32_t kinds = 3;
         out.TransferValue(kinds);
         // Three counts by kind, then the total: 1 + 1 + 0 is 2, but the total says 1. One sphere
         // follows, matching the total, so the sum is the only mismatch.
         uint8_t counts[4] = {1, 1, 0, 1};
         out.Transfer(counts, 4);
         BoundingSphere_t sphere(D3DXVECTOR4(0, 0, 0, 1), 1.0f);
         out.Transfer(&sphere, sizeof(sphere));
       }},
      {"more than 32 covering parts", nullptr,
       [](Serializeable_c& out) {
         out.TransferLabel("CoveringBoxes");
         // 33 parts and a total of 0. The counts that follow are all zero and agree with the
         // total, so only the limit of 32 can reject the file.
         uint32_t header[2] = {33, 0};
         out.Transfer(header, 8);
         uint32_t counts[33] = {};
         out.Transfer(counts, sizeof(counts));
       }},
      {"covering counts not summing to the total", nullptr,
       [](Serializeable_c& out) {
         out.TransferLabel("CoveringBoxes");
         // Two parts and a total of 3, then the counts 1 and 1, which sum to 2. Three boxes
         // follow, so the section is as long as its total says.
         uint32_t header[4] = {2, 3, 1, 1};
         out.Transfer(header, sizeof(header));
         BoundingBox_t boxes[3];
         out.Transfer(boxes, sizeof(boxes));
       }},
      {"a count past the bytes left", nullptr,
       [](Serializeable_c& out) {
         out.TransferLabel("AttachPoints");
         // Over 268 million records are announced and none follows, so the count has to be checked
         // against the bytes left.
         uint32_t count = 0x10000000;
         out.TransferValue(count);
       }},
  };
  int n = 0;
  for (const Damage_t& d : damages) {
    SCOPED_TRACE(d.name);
    const std::string name = "damaged" + std::to_string(n++) + ".msh";
    const MeshWriteSections_t none = {{}, 0};
    // A row with an extra writer also switches off the writer's own optional sections, leaving the
    // damaged one as the only one.
    WriteChanged(name, d.source, d.change, d.extra ? &none : nullptr, d.extra);
    EXPECT_EQ(MeshLock(name.c_str(), 0), nullptr);
    // This counts every live mesh, so it also relies on the earlier rows and the builder having
    // released theirs.
    EXPECT_EQ(MeshGetLiveCount(), 0) << "the half-read mesh is gone";
  }
  // A damaged file is the fatal "Can't lock" with flag 1.
  EXPECT_EXIT(MeshLock("damaged0.msh", MESH_LOAD_FATAL), testing::ExitedWithCode(1),
              "Can't lock mesh 'damaged0.msh'.");
}

TEST_F(MeshFile, FilesCutShortOrWithABrokenSkeletonFailToLoad) {
  WriteMesh("whole.msh", Box());
  const std::string whole = ReadMedia("whole.msh");
  // A cut inside a section fails; the end of the data before an optional section's label (no
  // whole label left) ends the file cleanly.
  const size_t optional = LabelAt(whole, "AttachPoints");
  ASSERT_NE(optional, std::string::npos);
  // Tries every length from the bare 4-byte version up to the whole file.
  for (size_t cut = 4; cut <= whole.size(); ++cut) {
    WriteText("cut.msh", whole.substr(0, cut));
    Mesh_c* mesh = MeshLock("cut.msh", 0);
    // Cuts that leave 0 to 3 bytes of the label load cleanly. At optional + 4 the label is whole
    // but its count is missing, so the load must fail.
    const bool clean = (cut >= optional && cut < optional + 4) || cut == whole.size();
    ASSERT_EQ(mesh != nullptr, clean) << "cut at " << cut << " of " << whole.size();
    // For a cut that fails to load, the pointer passed here is null.
    RenderObjectRelease(mesh);
  }

  // Bone 3 exists among the figure's five, so the index is in range and only the order of parent
  // and child is wrong.
  WriteChanged("orphan.msh", MeshFilesFigure("figure", "checker.tga"),
               [](Mesh_c* m) { const_cast<Skeleton_c*>(m->GetSkeleton())->GetBone(2).m_uParent = 3; });
  EXPECT_EQ(MeshLock("orphan.msh", 0), nullptr) << "a bone whose parent does not come first";
}

TEST_F(MeshFile, AttachRecordsPastNineArePassedOver) {
  MeshSource_t s = Box();
  WriteChanged("attach.msh", s, nullptr, &kNoSections, [](Serializeable_c& out) {
    out.TransferLabel("AttachPoints");
    // The mesh keeps points 0 to 8. Records 9 and 10 must still be read past, or the next label
    // would be looked for in the middle of a record.
    uint32_t count = 11;
    out.TransferValue(count);
    for (uint32_t i = 0; i < count; ++i) {
      // The loop number serves as both the bone and the x position, so point 8 can be told from
      // its neighbours.
      MeshAttachPoint_t point = {i, {static_cast<float>(i), 0, 0}, {0, 0, 0}, 1};
      out.Transfer(&point, sizeof(point));
    }
    out.TransferLabel("StaticSpheres");
    uint32_t kinds = 3;
    out.TransferValue(kinds);
    // A well-formed counterpart to the damaged row: 1 + 0 + 1 matches the total of 2.
    uint8_t counts[4] = {1, 0, 1, 2};
    out.Transfer(counts, 4);
    BoundingSphere_t spheres[2] = {BoundingSphere_t(D3DXVECTOR4(1, 2, 3, 1), 0.5f),
                                   BoundingSphere_t(D3DXVECTOR4(0, 1, 0, 1), 2.0f)};
    out.Transfer(spheres, sizeof(spheres));
  });
  Mesh_c* mesh = MeshLock("attach.msh", 0);
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->GetAttachPoint(8).m_uBone, 8u);
  EXPECT_EQ(mesh->GetAttachPoint(8).m_vPosition[0], 8.0f);
  int count = 0;
  const BoundingSphere_t* spheres = mesh->GetStaticSpheres(&count);
  ASSERT_EQ(count, 2) << "the section after the long attach list is read";
  EXPECT_EQ(spheres[1].radius, 2.0f);
  mesh->Release();
}

}  // namespace

namespace {

TEST_F(MeshFile, TheDefaultCollisionMeshIsTheFileMarkedAtLoading) {
  // The collision file is the mesh's base name with collision_ in front. It is written and
  // registered before the mesh is locked, because the mesh is marked at loading as having one.
  ASSERT_TRUE(CollisionMeshWrite(
      m_sMedia + "/collision_crate.cms",
      CollisionMeshBuild(kColMeshVersion,
                         {{0, CollisionSoupBox(D3DXVECTOR3(-0.5f, 0, -0.5f), D3DXVECTOR3(0.5f, 1, 0.5f))}})));
  ASSERT_TRUE(FileRegister((m_sMedia + "/collision_crate.cms").c_str()));
  WriteMesh("crate.msh", Box());
  // The same geometry without a collision file, to show that the mark comes from the file and not
  // from the mesh.
  WriteMesh("plain.msh", Box());
  Mesh_c* crate = MeshLock("crate.msh", 0);
  Mesh_c* plain = MeshLock("plain.msh", 0);
  ASSERT_TRUE(crate && plain);
  EXPECT_TRUE(crate->HasCollisionFile());
  ColMesh_t* collision = crate->GetDefaultCollisionMesh();
  ASSERT_NE(collision, nullptr);
  EXPECT_EQ(crate->GetDefaultCollisionMesh(), collision) << "loaded once";
  // Six faces of two triangles. The test never releases the collision mesh itself, only the mesh
  // it came from.
  EXPECT_EQ(collision->triangleCount, 12u);
  EXPECT_FALSE(plain->HasCollisionFile());
  EXPECT_EQ(plain->GetDefaultCollisionMesh(), nullptr);
  crate->Release();
  plain->Release();
}

TEST_F(MeshFile, TheDemoMeshesLoad) {
  ASSERT_TRUE(FileAddSearchPath((std::string(MORQUIST_SOURCE_DIR) + "/media").c_str(), true, false));
  // The module is restarted after the demo folder joins the search path, so that its part table is
  // read from there. The house's part variants below depend on it.
  MeshModuleShutdown();
  MeshModuleInit();  // the demo's part table
  for (const char* name : {"crate.msh", "barrel.msh", "fence.msh", "tower.msh", "bush.msh", "figure.msh",
                           "house.msh", "crate_cover.hxc"}) {
    SCOPED_TRACE(name);
    Mesh_c* mesh = MeshLock(name, 0);
    ASSERT_NE(mesh, nullptr);
    EXPECT_GT(mesh->m_iTriangleCount, 0);
    mesh->Release();
  }
  // Not checked for null here, since the loop above would already have ended the test if this mesh
  // had failed to load.
  Mesh_c* house = MeshLock("house.msh", 0);
  EXPECT_EQ(house->GetPartVariantCount(MeshPartFindIndex("indoor")), 2);
  house->Release();
  Mesh_c* cover = MeshLock("crate_cover.hxc", 0);
  int spheres = 0;
  cover->GetStaticSpheres(&spheres);
  EXPECT_EQ(spheres, 1);
  // A cover file loads as a mesh with a parent, and it is the parent that carries the collision
  // file mark.
  EXPECT_TRUE(cover->GetParent()->HasCollisionFile());
  cover->Release();
}

}  // namespace
