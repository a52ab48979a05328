// MeshScriptTest.cpp -- mesh scripts: the clone and patch lines, what they may not touch of the parent,
// and the scripts that yield no mesh.
#include <gtest/gtest.h>

#include "core/Serialize.h"
#include "scene/MeshParts.h"
#include "scene/MeshScript.h"
#include "scene/Skeleton.h"
#include "tests/scene/MeshFixture.h"

namespace {

// Runs short mesh scripts and checks the mesh that comes out of them. A clone_parent line makes a
// clone of another mesh current, and the patch lines after it change that clone, while what they
// leave alone stays shared with the parent. Tests write and lock a script through Run, compare the
// clone with its parent and then release it. The clone holds its parent, so the parent can be
// found in the cache for as long as the clone lives. The box lines are the exception: they go
// through the console and act on the part table.
class MeshScript : public test::MeshMediaTest {
 protected:
  void SetUp() override {
    test::MeshMediaTest::SetUp();
    WriteMesh("crate.msh", test::Box());
    MeshSource_t figure = MeshFilesFigure("figure", "checker.tga");
    // Ten bones: the figure's five and five more below the pelvis.
    for (const char* name : {"extra 5", "extra 6", "extra 7", "extra 8", "extra 9"})
      figure.m_Bones.push_back({name, 1, {0.0f, 1.0f, 0.0f}, 0});
    WriteMesh("figure.msh", figure);
  }
  // Runs the script text as "<name>.hxc" and gives its mesh.
  Mesh_c* Run(const char* name, const std::string& lines, uint32_t flags = 0) {
    WriteText(std::string(name) + ".hxc", lines);
    // The caller owns the reference it gets and has to release it; null means that the script
    // yielded no mesh.
    return MeshLock((std::string(name) + ".hxc").c_str(), flags);
  }
};

TEST_F(MeshScript, CloneParentMakesAClonePatchedByTheLines) {
  // The sphere lines carry x, y, z and radius but no index: each fills the next free slot. The
  // third one therefore makes sphere 2, with centre (2, 1, 0) and radius 0.125. The count line has
  // to come first, as it sets how many slots there are.
  Mesh_c* mesh = Run("cover",
                     "clone_parent crate.msh\n"
                     "patch_static_cs_count 1 2 0\n"
                     "patch_static_cs 0 1 0 0.5\n"
                     "patch_static_cs 1 1 0 0.25\n"
                     "patch_static_cs 2 1 0 0.125\n"
                     "patch_static_cs 3 1 0 9\n"  // past the total: passed over
                     "patch_instanced 0\n");
  ASSERT_NE(mesh, nullptr);
  // The lookup adds no reference: the parent is not released here, and still the live count ends
  // at 0.
  Mesh_c* parent = MeshCacheFind("crate.msh");
  ASSERT_NE(parent, nullptr) << "the clone holds its parent";
  EXPECT_EQ(mesh->GetParent(), parent);
  // The clone uses the parent's vertex buffer itself, not a copy.
  EXPECT_EQ(mesh->m_pVertexBuffer, parent->m_pVertexBuffer);
  EXPECT_STREQ(mesh->GetName(), "cover.hxc");
  EXPECT_EQ(mesh->m_iFlags & MESH_FLAG_WANTS_INSTANCING, 0u);
  const uint8_t* counts = mesh->GetStaticSphereCounts();
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[1], 2);
  // The first three entries are the counts of the three kinds, and the fourth is their total, 1 +
  // 2 + 0 = 3.
  EXPECT_EQ(counts[3], 3);
  int total = 0;
  const BoundingSphere_t* spheres = mesh->GetStaticSpheres(&total);
  ASSERT_EQ(total, 3);
  EXPECT_EQ(spheres[2].centre.x, 2.0f);
  EXPECT_EQ(spheres[2].radius, 0.125f);
  EXPECT_EQ(spheres[2].centre.w, 1.0f);
  parent->GetStaticSpheres(&total);
  EXPECT_EQ(total, 0) << "the parent keeps its own";

  // Scripts are never cached: each lock runs the script again.
  Mesh_c* again = MeshLock("cover.hxc", 0);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, mesh);
  again->Release();
  mesh->Release();
  // Releasing both clones also lets go of the parent, which nothing else held.
  EXPECT_EQ(MeshGetLiveCount(), 0);
}

TEST_F(MeshScript, StaticSphereCountsPastAByteAreRefused) {
  // The first count line sets a known state, 1 + 0 + 1 = 2, so that a refused second line can be
  // told from one that resets the counts. The second would need 300 spheres, and a byte ends at
  // 255.
  Mesh_c* mesh = Run("many",
                     "clone_parent crate.msh\n"
                     "patch_static_cs_count 1 0 1\n"
                     "patch_static_cs_count 200 100 0\n");
  ASSERT_NE(mesh, nullptr);
  // A byte sum would give 44 and leave each kind's count past the spheres; the counts stay.
  EXPECT_EQ(mesh->GetStaticSphereCounts()[3], 2);
  EXPECT_EQ(mesh->GetStaticSphereCounts()[0], 1);
  mesh->Release();
}

TEST_F(MeshScript, AttachLinesNameBonesOrTransforms) {
  struct Case_t {
    const char* parent;
    const char* line;
    int record;
    uint32_t bone;
  };
  // A line gives the record, the bone, three position values, three angles and the scale. A number
  // in the bone's place is clamped to the bones there are, so 12 becomes 9 on this ten-bone
  // figure, and an unknown name gives 0. On the crate, which is given no bones, the field only
  // tells whether the point is in use: 1 once a position or a scale other than 1 is set.
  const Case_t cases[] = {
      {"figure.msh", "patch_attach 1 \"12\" 0 0 0 0 0 0 1", 1, 9},          // clamped to the last bone
      {"figure.msh", "patch_attach 2 \"Bip01 Head\" 0 0 0 0 0 0 1", 2, 3},  // by lower-case name
      {"figure.msh", "patch_attach 3 nobody 0 0 0 0 0 0 1", 3, 0},
      {"crate.msh", "patch_attach 4 x 0 0 0 0 0 0 1", 4, 0},    // nothing set: no attach point
      {"crate.msh", "patch_attach 5 x 0 0.5 0 0 0 0 1", 5, 1},  // a transform
      {"crate.msh", "patch_attach 6 x 0 0 0 0 0 0 1.5", 6, 1},  // a scale
  };
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.line);
    // The script name is reused with new text for each case, which works because a lock runs the
    // script again.
    Mesh_c* mesh = Run("attach", std::string("clone_parent ") + c.parent + "\n" + c.line + "\n");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetAttachPoint(c.record).m_uBone, c.bone);
    mesh->Release();
  }
  // Records 9 and -1 are out of range. They must not stop the script, so the line for record 8
  // after them still takes effect.
  Mesh_c* mesh = Run("outside",
                     "clone_parent crate.msh\n"
                     "patch_attach 9 x 1 1 1 0 0 0 1\n"
                     "patch_attach -1 x 1 1 1 0 0 0 1\n"
                     "patch_attach 8 x 0 2 0 0.5 0 0 2\n");
  ASSERT_NE(mesh, nullptr);
  const MeshAttachPoint_t& point = mesh->GetAttachPoint(8);
  EXPECT_EQ(point.m_vPosition[1], 2.0f);
  EXPECT_EQ(point.m_vAngles[0], 0.5f) << "radians as given";
  EXPECT_EQ(point.m_fScale, 2.0f);
  mesh->Release();
}

TEST_F(MeshScript, BoneFlagPatchesCopyTheSharedSkeletonFirst) {
  // Index -1 addresses all bones. It comes last and replaces what the first line gave bone 3: had
  // the patches been joined, that bone would show more than bit 64 beside its upper-body bit.
  Mesh_c* mesh = Run("flags",
                     "clone_parent figure.msh\n"
                     "patch_bone_flags 3 255\n"
                     "patch_bone_flags 10 255\n"  // past the bones: nothing
                     "patch_bone_flags -1 64\n");
  ASSERT_NE(mesh, nullptr);
  Mesh_c* parent = MeshCacheFind("figure.msh");
  ASSERT_NE(parent, nullptr);
  // The first patch gives the clone a skeleton of its own, and the cleared flag records that it is
  // no longer shared.
  EXPECT_NE(mesh->GetSkeleton(), parent->GetSkeleton());
  EXPECT_EQ(mesh->m_iFlags & MESH_FLAG_SHARED_SKELETON, 0u);
  for (int bone = 0; bone < 10; ++bone) {
    SCOPED_TRACE(bone);
    // Every bone keeps its upper-body bit and takes the other bits of the last patch.
    const uint32_t upper = parent->GetBone(bone)->m_uFlags & SKELETON_BONE_UPPER_BODY;
    EXPECT_EQ(mesh->GetBone(bone)->m_uFlags, upper | 64u);
  }
  EXPECT_EQ(parent->GetBone(3)->m_uFlags & 64u, 0u) << "the parent's skeleton is untouched";
  mesh->Release();
}

TEST_F(MeshScript, CloneSkeletonReplacesTheSkeleton) {
  Skeleton_c skeleton;
  // This skeleton has five bones against the ten of figure.msh, so the bone count alone shows
  // which of the two a mesh uses.
  AnimationFilesBuildSkeleton(&skeleton, AnimationFilesFigureBones());
  const std::string path = m_sMedia + "/figure.skl";
  ASSERT_TRUE(AnimationFilesWriteSkeleton(path, skeleton));
  // The file was written straight to disk, so it is registered for the script to find it by name.
  ASSERT_TRUE(FileRegister(path.c_str()));
  Mesh_c* mesh = Run("skeleton", "clone_parent figure.msh\nclone_skeleton figure.skl\n");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->GetBoneCount(), 5);
  EXPECT_EQ(mesh->m_iFlags & MESH_FLAG_SHARED_SKELETON, 0u);
  EXPECT_EQ(MeshCacheFind("figure.msh")->GetBoneCount(), 10);
  mesh->Release();
  // A missing skeleton file ends the process instead of yielding no mesh, unlike a missing parent.
  EXPECT_EXIT(Run("noskeleton", "clone_parent figure.msh\nclone_skeleton missing.skl\n"),
              testing::ExitedWithCode(1), "Skeleton_c::Serialize\\(\\): no known label found\\.");
}

TEST_F(MeshScript, ScriptsWithoutACurrentMeshYieldNothing) {
  // Patch lines before any clone, and after a clone of a parent that does not load, do nothing.
  EXPECT_EQ(
      Run("nothing", "patch_static_cs_count 1 0 0\npatch_attach 0 x 1 0 0 0 0 0 1\npatch_instanced 1\n"),
      nullptr);
  // The second clone_parent gives up the crate clone even though its own parent fails to load, so
  // the last line finds no current mesh.
  EXPECT_EQ(Run("noparent", "clone_parent crate.msh\nclone_parent missing.msh\npatch_instanced 1\n"),
            nullptr);
  EXPECT_EQ(MeshScriptCurrentMesh(), nullptr);
  EXPECT_EQ(MeshGetLiveCount(), 0) << "the clone made before the failing line is released";
  // MESH_LOAD_FATAL turns the null result into an exit with a message.
  EXPECT_EXIT(Run("fatal", "patch_instanced 1\n", MESH_LOAD_FATAL), testing::ExitedWithCode(1),
              "Can't lock mesh 'fatal\\.hxc'\\.");
}

TEST_F(MeshScript, ScriptsCloneScripts) {
  // Inner sets one sphere, of the third kind, with radius 3. Outer clones inner without touching
  // the spheres, so the parents form a chain from outer over inner to the crate.
  WriteText("inner.hxc", "clone_parent crate.msh\npatch_static_cs_count 0 0 1\npatch_static_cs 0 0 0 3\n");
  Mesh_c* mesh = Run("outer", "clone_parent inner.hxc\npatch_instanced 1\n");
  ASSERT_NE(mesh, nullptr);
  EXPECT_NE(mesh->m_iFlags & MESH_FLAG_WANTS_INSTANCING, 0u) << "the outer script patches its own clone";
  int total = 0;
  EXPECT_EQ(mesh->GetStaticSpheres(&total)[0].radius, 3.0f) << "shared with the inner clone";
  ASSERT_NE(mesh->GetParent(), nullptr);
  EXPECT_EQ(mesh->GetParent()->m_iFlags & MESH_FLAG_WANTS_INSTANCING, 0u);
  mesh->Release();
  // One release unwinds the whole chain, as each clone lets go of its parent in turn.
  EXPECT_EQ(MeshGetLiveCount(), 0);
}

TEST_F(MeshScript, BoxLinesCoverThePartsOfMeshesLoadedLater) {
  WriteText("meshparts.rpg", "@head,colparts\nroof,roof\n");
  MeshModuleShutdown();
  MeshModuleInit();
  // Boxes belong to the part and not to a mesh, so these lines have to run before house.msh is
  // locked. The six numbers are the minimum and the maximum corner, and a second line for the same
  // part adds a box.
  ASSERT_TRUE(ConsoleExecuteLine("patch_box roof 0 0 0 1 1 1"));
  ASSERT_TRUE(ConsoleExecuteLine("patch_box roof 0 1 0 2 2 2"));
  // An unknown part is passed over, yet the line still counts as executed.
  ASSERT_TRUE(ConsoleExecuteLine("patch_box cellar 0 0 0 1 1 1"));  // no such part: nothing
  const BoundingBox_t* boxes = nullptr;
  EXPECT_EQ(MeshPartGetBoxes(MeshPartFindIndex("roof"), &boxes), 2);
  MeshSource_t house = test::Box("wall");
  MeshFilesAppend(&house, test::Box("roof_red"));
  WriteMesh("house.msh", house);
  Mesh_c* mesh = MeshLock("house.msh", 0);
  ASSERT_NE(mesh, nullptr);
  EXPECT_NE(mesh->m_iFlags & MESH_FLAG_TABLE_BOXES, 0u);
  // The wall material falls to the default part, bit 0, and roof_red to roof, bit 1.
  EXPECT_EQ(mesh->GetPartMask(), 0b11u);
  EXPECT_EQ(mesh->GetCoveringBoxes(0, &boxes), 0);
  ASSERT_EQ(mesh->GetCoveringBoxes(1, &boxes), 2);
  EXPECT_EQ(boxes[1].max.x, 2.0f);
  EXPECT_EQ(mesh->GetCoveringBoxes(2, &boxes), 0) << "above the part mask";
  mesh->Release();
}

}  // namespace
