// MeshInstanceTest.cpp -- mesh instances: matrices, bounds, part state and alphas, collision spheres,
// attach transforms, poses, vertex reads and the pools.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "HXRender/rmode.h"
#include "scene/Animation.h"
#include "scene/MeshParts.h"
#include "scene/RawAnimation.h"
#include "tests/scene/MeshFixture.h"

namespace {

// Checks the state that mesh instances keep, against numbers worked out from small generated
// meshes; no picture is compared. The shared SetUp writes a plain crate, a five-bone figure, a
// bush that allows copies, and a script that clones the crate and adds collision spheres and an
// attach point. Instance handles release their instances when the test body ends, before TearDown
// stops the mesh module. The last fixture repeats this setup with instance pools configured.
D3DXMATRIX Translation(float x, float y, float z) {
  D3DXMATRIX m;
  return *D3DXMatrixTranslation(&m, x, y, z);
}

// The handle gives up its reference instead of deleting the instance. unique_ptr skips the deleter
// for null, so Create can return a failed creation as an empty handle.
struct InstanceDeleter {
  void operator()(MeshInstance_c* instance) const { RenderObjectRelease(instance); }
};
using Instance = std::unique_ptr<MeshInstance_c, InstanceDeleter>;

class MeshInstance : public test::MeshMediaTest {
 protected:
  void SetUp() override {
    test::MeshMediaTest::SetUp();
    WriteMesh("crate.msh", test::Box());
    MeshSource_t figure = MeshFilesFigure("figure", "checker.tga");
    figure.m_Attach = {{2, {0, 0.5f, 0}, {0, 0, 0}, 1}, {7, {0, 0, 0}, {0, 0, 0}, 1}};
    WriteMesh("figure.msh", figure);
    MeshSource_t instanced = test::Box();
    instanced.m_uFlags = MESH_FLAG_WANTS_INSTANCING;
    WriteMesh("bush.msh", instanced);
    // The counts 1 1 2 split the four spheres into one that only attacks, one that does both and
    // two that only receive. Attack spheres are therefore 0 and 1, receive spheres 1 to 3.
    WriteText("cover.hxc",
              "clone_parent crate.msh\n"
              "patch_static_cs_count 1 1 2\n"
              "patch_static_cs 0 1 0 0.5\n"
              "patch_static_cs 1 1 0 0.6\n"
              "patch_static_cs 2 1 0 0.7\n"
              "patch_static_cs 3 1 0 0.8\n"
              "patch_attach 0 x 0 1 0 0 0 0 2\n");
  }
  static Instance Create(const char* name, uint32_t flags = 0) {
    return Instance(MeshInstanceCreate(name, flags));
  }
};

TEST_F(MeshInstance, MatricesFollowTheMeshAndTheMode) {
  Instance box = Create("crate.msh");
  Instance figure = Create("figure.msh");
  Instance copies = Create("bush.msh", MESH_INSTANCE_INSTANCED);
  ASSERT_TRUE(box && figure && copies);
  EXPECT_EQ(box->GetMatrixCapacity(), 1);
  EXPECT_EQ(figure->GetMatrixCapacity(), 5);
  EXPECT_EQ(copies->GetMatrixCapacity(), 12);
  EXPECT_EQ(Create("crate.msh", MESH_INSTANCE_INSTANCED), nullptr) << "a mesh of one copy";
  EXPECT_EQ(Create("missing.msh"), nullptr);
  EXPECT_EQ(MeshInstanceGetLiveCount(), 3);
  EXPECT_EQ(box->m_uKeyWord, 0x400u);
  EXPECT_EQ(box->m_uColor, 0xFFFFFFFFu);
  EXPECT_EQ(box->GetMesh()->GetRefCount(), 1) << "the instance holds the only reference";

  // The matrix count is the highest copy set plus one, 4 + 1 = 5, though copies 1 to 3 were not
  // set; the mask leaves those out. Bit 0 is on without a call for copy 0.
  copies->SetBoneMatrix(4, Translation(4, 0, 0));
  EXPECT_EQ(copies->m_iMatrixCount, 5);
  EXPECT_EQ(copies->m_uBoneMask, 0b10001u);
  copies->SetBoneMatrix(12, Translation(9, 9, 9));  // past the matrices: nothing
  EXPECT_EQ(copies->m_iMatrixCount, 5);
  EXPECT_EQ(copies->GetBoneMatrix(12), nullptr);
  BoundingBox_t box4;
  copies->GetInstanceBounds(&box4, 4);
  EXPECT_NEAR(box4.min.x, 3.5f, 0.002f);
}

TEST_F(MeshInstance, TransformsMoveTheBoundsAndSpheres) {
  Instance cover = Create("cover.hxc");
  ASSERT_TRUE(cover);
  D3DXMATRIX scaled;
  D3DXMatrixScaling(&scaled, 2, 2, 2);
  scaled._41 = 10;
  cover->SetTransform(&scaled);
  // The crate spans x -0.5 to 0.5 and y 0 to 1, so scale 2 and then the move by 10 give min x 10 -
  // 1 = 9 and max y 2. The sphere's radius is half the box diagonal, sqrt(3 * 0.25), doubled.
  EXPECT_NEAR(cover->GetBounds().min.x, 9.0f, 0.004f);
  EXPECT_NEAR(cover->GetBounds().max.y, 2.0f, 0.004f);
  EXPECT_NEAR(cover->GetBoundingSphere()->centre.x, 10.0f, 1e-4f);
  EXPECT_NEAR(cover->GetBoundingSphere()->radius, 2.0f * std::sqrt(0.75f), 0.004f);

  struct Kind_t {
    const char* name;
    const BoundingSphere_t* spheres;
    int count;
    float firstRadius;
  };
  int n[4];
  // The initialisers run in order, so n is filled before the loop reads it. The first radii are
  // the script's times the scale 2: 0.5, 0.6, 0.5 and 0.7, the last from sphere 2, the first that
  // only receives.
  const Kind_t kinds[] = {
      {"attack", cover->GetAttackSpheres(&n[0]), 2, 1.0f},
      {"receive", cover->GetReceiveSpheres(&n[1]), 3, 1.2f},
      {"all", cover->GetAllSpheres(&n[2]), 4, 1.0f},
      {"receivers", cover->GetSpheresOfKind(MESH_SPHERE_RECEIVERS, &n[3]), 2, 1.4f},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(kinds[i].name);
    EXPECT_EQ(n[i], kinds[i].count);
    ASSERT_NE(kinds[i].spheres, nullptr);
    EXPECT_NEAR(kinds[i].spheres[0].radius, kinds[i].firstRadius, 1e-5f);
  }
  EXPECT_NEAR(kinds[2].spheres[3].centre.x, 10.0f + 2 * 3.0f, 1e-4f);
  // The spheres follow the next transform when asked again.
  cover->SetTransform(nullptr);
  EXPECT_NEAR(cover->GetAllSpheres(&n[0])[3].centre.x, 3.0f, 1e-5f);
  EXPECT_NEAR(cover->GetBounds().min.x, -0.5f, 0.002f) << "null is identity";

  Instance plain = Create("crate.msh");
  EXPECT_EQ(plain->GetAllSpheres(&n[0]), nullptr);
  EXPECT_EQ(n[0], 0);
  EXPECT_EQ(plain->GetSpheresOfKind(MESH_SPHERE_ATTACKERS, &n[0]), nullptr);
}

TEST_F(MeshInstance, OpacityAndPartAlphasAreClampedBytes) {
  Instance box = Create("crate.msh");
  struct Case_t {
    float value;
    uint32_t byte;
    bool translucent;
  };
  // The byte is the clamped value times 255, cut off: 0.5 gives 127.5 and so 127. The part counts
  // as translucent only between the ends; alpha 0 does not set its bit.
  const Case_t cases[] = {
      {1.5f, 255, false}, {-1.0f, 0, false}, {0.5f, 127, true}, {1.0f, 255, false}, {0.0f, 0, false}};
  for (const Case_t& c : cases) {
    SCOPED_TRACE(c.value);
    box->SetAlpha(c.value);
    EXPECT_EQ(box->GetOpacity(), c.byte);
    box->SetPartAlpha(0, c.value);
    EXPECT_EQ(box->m_aPartAlpha[0], c.byte);
    EXPECT_EQ((box->m_uTranslucentMask & 1u) != 0, c.translucent);
  }
  box->SetPartAlpha(MeshPartGetCount(), 0.5f);  // outside the part table
  box->SetPartAlpha(-1, 0.5f);
  EXPECT_EQ(box->m_uTranslucentMask, 0u);
  box->SetPartAlphaByName("default", 0.5f);
  EXPECT_EQ(box->m_aPartAlpha[0], 127);
  box->SetPartAlphaByName("nothing", 0.0f);
  EXPECT_EQ(box->m_aPartAlpha[0], 127);
}

TEST_F(MeshInstance, FragmentsShowTheSelectedVariantAtTheirAlpha) {
  WriteText("meshparts.rpg", "@head,colparts\ndoor,indoor\n");
  // SetUp started the module before this table existed. The restart lets MeshModuleInit find it,
  // and has to come before house.msh is created so that door_a and door_b become variants of part
  // 1.
  MeshModuleShutdown();
  MeshModuleInit();
  MeshSource_t house = test::Box("door_a");
  MeshFilesAppend(&house, test::Box("door_b"));
  MeshFilesAppend(&house, test::Box("wall"));
  WriteMesh("house.msh", house);
  Instance house1 = Create("house.msh");
  ASSERT_TRUE(house1);
  const MeshFragment_t* f = house1->GetMesh()->m_pFragments;
  EXPECT_EQ(house1->GetPartVariantCount(1), 2);
  EXPECT_TRUE(house1->IsFragmentVisible(f[0], false));
  EXPECT_FALSE(house1->IsFragmentVisible(f[1], false));
  house1->SetPartVariant(1, 1);
  EXPECT_FALSE(house1->IsFragmentVisible(f[0], false)) << "variant 0 hidden though the part is on";
  EXPECT_TRUE(house1->IsFragmentVisible(f[1], false));
  house1->SetPartMask(0b01);
  EXPECT_FALSE(house1->IsFragmentVisible(f[1], false));
  // With true the part mask is left out of the test, so the selected variant shows although its
  // part is off. The wall is in part 0, which mask 0b01 keeps on.
  EXPECT_TRUE(house1->IsFragmentVisible(f[1], true));
  EXPECT_TRUE(house1->IsFragmentVisible(f[2], false));
  house1->SetPartMask(0xFFFFFFFFu);
  EXPECT_EQ(house1->GetPartMask(), 0b11u) << "within the mesh's own mask";

  house1->m_uColor = 128u << 24 | 0xFFFFFF;
  EXPECT_EQ(house1->GetFragmentAlpha(f[2]), 128u);
  house1->SetPartAlpha(1, 0.5f);
  // Instance alpha times part alpha over 255, cut off: 128 * 127 / 255 = 63.7, so 63. The wall's
  // part stays at 255, and the instance's 128 alone is enough to need blending.
  EXPECT_EQ(house1->GetFragmentAlpha(f[1]), 63u);
  EXPECT_TRUE(house1->FragmentNeedsBlending(f[2]));
}

TEST_F(MeshInstance, AttachTransformsNeedABoneWithinTheMatrices) {
  Instance cover = Create("cover.hxc");
  D3DXMATRIX at = Translation(5, 0, 0);
  cover->SetTransform(&at);
  const D3DXMATRIX* attach = cover->GetAttachTransform(0);
  ASSERT_NE(attach, nullptr);
  EXPECT_FLOAT_EQ(attach->_11, 2.0f) << "the record's scale";
  EXPECT_FLOAT_EQ(attach->_41, 5.0f);
  EXPECT_FLOAT_EQ(attach->_42, 1.0f);
  EXPECT_EQ(cover->GetAttachTransform(1), nullptr) << "bone 0: no attach point";
  EXPECT_EQ(cover->GetAttachTransform(9), nullptr);
  D3DXVECTOR4 position;
  // Index 1 gave no transform above; the position then falls back to the centre of the bounds, (0,
  // 0.5, 0) moved by 5.
  cover->GetAttachPosition(&position, 1);
  EXPECT_NEAR(position.x, 5.0f, 0.002f) << "the box centre";
  EXPECT_NEAR(position.y, 0.5f, 0.002f);

  Instance figure = Create("figure.msh");
  D3DXMATRIX bone = Translation(0, 3, 0);
  figure->SetBoneMatrix(2, bone);
  figure->SetTransform(&at);
  attach = figure->GetAttachTransform(0);
  ASSERT_NE(attach, nullptr);
  EXPECT_FLOAT_EQ(attach->_41, 5.0f);
  EXPECT_FLOAT_EQ(attach->_42, 3.5f) << "local, then the bone, then the world";
  EXPECT_EQ(figure->GetAttachTransform(1), nullptr) << "bone 7 of five matrices";
  D3DXMATRIX rest;
  // The rest transform leaves out both the bone matrix and the world, so only the record's own 0.5
  // remains of the 3.5.
  ASSERT_TRUE(figure->GetAttachRestTransform(0, &rest));
  EXPECT_FLOAT_EQ(rest._42, 0.5f);
}

TEST_F(MeshInstance, PosesComeFromTheSkeletonAndTheAnimationBox) {
  AnimationFigure_t figureSkin;
  AnimationFilesMakeFigure(&figureSkin);
  const AnimSkinSource_t skin = figureSkin.Skin();
  RawAnimationData_c* data = AnimationFilesMakeRaw(AnimationFilesFigureWalk(20), &skin);
  Animation_c* walk = data->CreateAnimation();
  data->Release();
  walk->SetFrame(10.0f);

  Instance figure = Create("figure.msh");
  figure->UpdatePalette(walk);
  EXPECT_EQ(&figure->GetLocalBounds(), walk->GetBounds()) << "the animation's box";
  D3DXVECTOR4 bind, posed;
  // Vertex 48 is on the head (bone 3), which the walk nods.
  int head = -1;
  // GetVertexPosition takes a place in the index list, not a vertex number, so the first index
  // that refers to vertex 48 is looked up.
  for (int i = 0; i < figure->GetMesh()->m_iIndexCount && head < 0; ++i)
    if (figure->GetVertexIndex(i) == 48) head = i;
  ASSERT_GE(head, 0);
  figure->GetVertexPosition(&posed, head);
  // This also makes the local bounds refer to the mesh's own box again, so walk can be destroyed
  // below while figure is still alive.
  figure->UpdatePalette(nullptr);
  EXPECT_EQ(&figure->GetLocalBounds(), &figure->GetMeshBounds());
  figure->GetVertexPosition(&bind, head);
  EXPECT_NEAR(bind.y, 1.84f, 0.003f);
  EXPECT_GT(std::fabs(posed.z - bind.z) + std::fabs(posed.y - bind.y), 0.01f);
  D3DXVECTOR4 normal;
  figure->GetVertexNormal(&normal, head);
  EXPECT_NEAR(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z, 1.0f, 1e-4f);

  // Without a skeleton, or as copies, nothing is posed.
  Instance box = Create("crate.msh");
  box->UpdatePalette(walk);
  EXPECT_EQ(&box->GetLocalBounds(), &box->GetMeshBounds());
  Instance copies = Create("bush.msh", MESH_INSTANCE_INSTANCED);
  // For copies the matrices are placements, not bones; if UpdatePalette wrote to them, the copies
  // would lose their positions.
  copies->SetBoneMatrix(3, Translation(1, 2, 3));
  copies->UpdatePalette(nullptr);
  EXPECT_FLOAT_EQ(copies->GetBoneMatrix(3)->_43, 3.0f);
  walk->Destroy();
}

TEST_F(MeshInstance, VertexReadsAndExactBounds) {
  Instance box = Create("crate.msh");
  D3DXVECTOR4 p;
  box->GetVertexPosition(&p, 0);
  EXPECT_NEAR(p.z, -0.5f, 0.002f);
  EXPECT_EQ(p.w, 1.0f);
  // Twelve triangles give indices 0 to 35, so 36 is the first past the end. w tells the cases
  // apart: 1 for a vertex that was read, 0 for none.
  box->GetVertexPosition(&p, 36);  // no fragment holds it
  EXPECT_EQ(p, D3DXVECTOR4(0, 0, 0, 0));
  box->GetVertexNormal(&p, 0);
  EXPECT_NEAR(p.z, -1.0f, 0.01f);

  D3DXMATRIX at = Translation(0, 0, 7);
  box->SetTransform(&at);
  box->ComputeExactBounds();
  EXPECT_NEAR(box->GetBounds().min.z, 6.5f, 0.002f);
  EXPECT_NEAR(box->GetBounds().max.y, 1.0f, 0.002f);

  RenderMeshLight_t lights[9] = {};
  const RenderMeshLight_t* records[9];
  for (int i = 0; i < 9; ++i) records[i] = &lights[i];
  // Slots from the count on are null, and five and nine lights give the same key bits. The slots
  // hold the caller's pointers, so the records have to live as long as the instance uses them.
  box->SetLights(5, records);
  EXPECT_EQ(box->m_uKeyWord & 0x300u, 0x200u);
  EXPECT_EQ(box->m_apLights[5], nullptr);
  box->SetLights(9, records);
  EXPECT_EQ(box->m_uKeyWord & 0x300u, 0x200u);
  EXPECT_EQ(box->m_apLights[7], &lights[7]);
  EXPECT_STREQ(box->GetMeshName(), "crate.msh");
  String256_c base;
  EXPECT_STREQ(box->GetMeshBaseName(base), "crate");
}

class MeshInstancePools : public MeshInstance {
 protected:
  void SetUp() override {
    // The configuration has to be in place before the base SetUp starts the mesh module. TearDown
    // clears it only after the base has shut the pools down, so later tests run without it.
    RenderSetMeshInstancePoolConfig({64, kGroups});
    MeshInstance::SetUp();
  }
  void TearDown() override {
    MeshInstance::TearDown();
    RenderSetMeshInstancePoolConfig({0, nullptr});
  }
  static constexpr int32_t kGroups[] = {64, 64, 1024, 32, 3072, 16, 0};
};

TEST_F(MeshInstancePools, InstancesComeFromThePoolsAndGoBack) {
  ASSERT_TRUE(MeshInstancePoolsActive());
  std::vector<Instance> instances;
  for (int i = 0; i < 100; ++i) instances.push_back(Create(i % 2 ? "figure.msh" : "bush.msh", i % 2 ? 0 : 4));
  EXPECT_EQ(MeshInstanceGetLiveCount(), 100);
  instances.clear();
  EXPECT_EQ(MeshInstanceGetLiveCount(), 0);

  // 49 bones need 3136 bytes of matrices: past the largest array group.
  MeshSource_t big = MeshFilesFigure("figure", "checker.tga");
  // The figure's 5 bones and the 44 added here make 49. At 64 bytes a matrix, 48 would still fit
  // the group of 3072.
  for (int i = 5; i < 49; ++i) big.m_Bones.push_back({"extra", 1, {0, 1, 0}, 0});
  WriteMesh("giant.msh", big);
  // The failed allocation ends the process, so EXPECT_EXIT runs the call in a child process and
  // matches the message against its stderr.
  EXPECT_EXIT(Create("giant.msh"), testing::ExitedWithCode(1),
              "pool meshinstdata: allocation size 3136 too big");
}

}  // namespace
