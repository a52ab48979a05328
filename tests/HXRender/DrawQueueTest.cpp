// DrawQueueTest.cpp -- the draw queue on the null device: which list each fragment goes to, the
// order the lists are drawn in, the override materials of the shadow, depth, solid and silhouette
// draws, the lists' capacities, culling, and the sort itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "HXRender/FXGlobals.h"
#include "HXRender/rdrawqueue.h"
#include "HXRender/rmeshdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "core/ModuleQrnConfig.h"
#include "tests/HXRender/MeshTestSupport.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

constexpr int kDiffuse = 4;
constexpr int kDiffuseColor = 5;

class DrawQueue : public test::RenderNullTest {
 protected:
  void SetUp() override {
    test::RenderNullTest::SetUp();
    ASSERT_TRUE(RenderInit()) << RenderGetErrorText();
    FXSetCameraPosition(0.0f, 0.0f, 0.0f);
    m_pTextureA = test::NewTexture(0xFF808080u);
    m_pTextureB = test::NewTexture(0xFF404040u);
    ASSERT_LT(m_pTextureA->GetId(), m_pTextureB->GetId());
  }
  void TearDown() override {
    DrawQueueBegin(false);
    m_Instances.clear();
    m_Meshes.clear();
    RenderObjectRelease(m_pTextureA);
    RenderObjectRelease(m_pTextureB);
    test::RenderNullTest::TearDown();
  }

  // A mesh of one fragment of a new material (released with the mesh).
  test::TestMesh_c& MeshOf(uint32_t meshId, int kind, RenderTextureObject_c* texture) {
    m_Meshes.push_back(std::make_unique<test::TestMesh_c>(meshId));
    test::TestMesh_c& mesh = *m_Meshes.back();
    FXMaterial_c* material = test::NewMaterial(kind, texture);
    mesh.AddMaterial(material);
    RenderObjectRelease(material);
    mesh.AddFragment(0);
    return mesh;
  }
  RenderMeshInstance_c* InstanceOf(test::TestMesh_c& mesh, int matrices = 1) {
    m_Instances.push_back(std::make_unique<test::TestInstance_c>(mesh, matrices));
    return m_Instances.back()->m_pInstance;
  }
  FXMaterial_c* MaterialOf(test::TestMesh_c& mesh, int i = 0) {
    return mesh.m_Materials[static_cast<size_t>(i)];
  }

  // The draws since the last reset, each named by the mesh whose index buffer it used and its
  // first index ("A/0").
  std::vector<std::string> DrawnFragments(
      const std::vector<std::pair<std::string, test::TestMesh_c*>>& names) {
    std::vector<std::string> drawn;
    for (const D3D9DrawRecord_t& d : Recording().Draws()) {
      std::string name = "?";
      for (const auto& [n, mesh] : names)
        if (d.pIndices == mesh->m_pIndexBuffer->GetBuffer()) name = n;
      drawn.push_back(name + "/" + std::to_string(d.uStart));
    }
    return drawn;
  }
  // What the device holds at an indexed draw: the translation's x (c18), the colour term's red
  // (c25) and the pixel shader.
  struct DeviceAtDraw_t {
    float x;
    float red;
    IDirect3DPixelShader9* pixelShader;
  };
  // Queues the instances (with the draw modes, when given), flushes the opaque list and tells
  // what the device held at each draw; the recording holds the flush's calls.
  std::vector<DeviceAtDraw_t> FlushWatchingDraws(const std::vector<RenderMeshInstance_c*>& instances,
                                                 const std::vector<uint32_t>& modes = {}) {
    std::vector<DeviceAtDraw_t> drawn;
    DrawQueueBegin(false);
    for (size_t i = 0; i < instances.size(); ++i)
      DrawQueueAddMeshInstance(instances[i], i < modes.size() ? modes[i] : 0, 0);
    D3D9SetDrawObserver(g_pD3DDevice, [&](const D3D9DrawRecord_t& draw) {
      float registers[11][4];
      g_pD3DDevice->GetVertexShaderConstantF(15, registers[0], 11);
      drawn.push_back({registers[3][0], registers[10][0], draw.pPixelShader});
    });
    Recording().Reset();
    MeshDrawBegin();
    DrawQueueFlushFirstList();
    MeshDrawEnd();
    D3D9SetDrawObserver(g_pD3DDevice, nullptr);
    return drawn;
  }
  static std::vector<RenderMeshInstance_c*> Order(DrawQueueList_e list) {
    int count = 0;
    const DrawItem_t* items = DrawQueueGetItems(list, &count);
    std::vector<RenderMeshInstance_c*> order;
    for (int i = 0; i < count; ++i) order.push_back(items[i].m_pInstance);
    return order;
  }

  RenderTexture_c* m_pTextureA = nullptr;
  RenderTexture_c* m_pTextureB = nullptr;
  std::vector<std::unique_ptr<test::TestMesh_c>> m_Meshes;
  std::vector<std::unique_ptr<test::TestInstance_c>> m_Instances;
};

// The opaque list is drawn by its key, largest first: texture, then material kind, shader key and
// mesh id. Every row has a key of its own, so the order does not depend on the sort's stability.
TEST_F(DrawQueue, OpaqueListIsDrawnInKeyOrder) {
  struct Row {
    const char* name;
    uint32_t meshId;
    int kind;
    bool textureB;
    uint32_t keyWord;
  };
  const Row rows[] = {
      {"A", 5, kDiffuse, false, 0x400}, {"B", 9, kDiffuse, false, 0x400},
      {"C", 5, kDiffuse, true, 0x400},  {"D", 5, kDiffuseColor, false, 0x400},
      {"E", 5, kDiffuse, false, 0x500},  // one group of point lights: a larger shader key
  };
  const std::vector<std::string> expected = {"C", "D", "E", "B", "A"};
  std::vector<std::pair<std::string, test::TestMesh_c*>> names;
  std::vector<RenderMeshInstance_c*> instances;
  for (const Row& r : rows) {
    test::TestMesh_c& mesh = MeshOf(r.meshId, r.kind, r.textureB ? m_pTextureB : m_pTextureA);
    RenderMeshInstance_c* instance = InstanceOf(mesh);
    instance->m_uKeyWord = r.keyWord;
    names.emplace_back(r.name, &mesh);
    instances.push_back(instance);
  }
  DrawQueueBegin(false);
  for (RenderMeshInstance_c* instance : instances) DrawQueueAddMeshInstance(instance, 0, 0);
  Recording().Reset();
  MeshDrawBegin();
  DrawQueueFlushFirstList();
  MeshDrawEnd();
  std::vector<std::string> drawn;
  for (const std::string& d : DrawnFragments(names)) drawn.push_back(d.substr(0, d.find('/')));
  EXPECT_EQ(drawn, expected);
  // Each item's words as the queue made them.
  int count = 0;
  const DrawItem_t* items = DrawQueueGetItems(DRAWQUEUE_OPAQUE, &count);
  ASSERT_EQ(count, 5);
  EXPECT_EQ(items[0].m_uTexture, static_cast<uint32_t>(m_pTextureB->GetId()));
  EXPECT_EQ(items[1].m_uSort >> 24, static_cast<uint32_t>(kDiffuseColor));
  EXPECT_EQ(items[4].m_uSort & 0x7FF, 5u);
  EXPECT_EQ(items[3].m_uSort & 0x7FF, 9u);
  EXPECT_EQ(items[0].m_uMode, 0xFF00u) << "a normal item carries alpha 255 in byte 1";
}

// Keys that differ in every part (mesh id, shader key, kind, texture ids past 32) come out of the
// flush largest first, each item once, and the items of one key and one material together. Meshes
// m and m + 16 share id, kind and texture: their items have equal keys but two materials.
TEST_F(DrawQueue, ManyKeysSortLargestFirstEachOnceMaterialsTogether) {
  std::vector<RenderTexture_c*> textures;
  for (uint32_t i = 0; i < 40; ++i) textures.push_back(test::NewTexture(0xFF000000u | i));
  ASSERT_GE(textures.back()->GetId(), 32);
  std::vector<test::TestMesh_c*> meshes;
  for (int m = 0; m < 32; ++m) {
    const int shared = m % 16;
    meshes.push_back(&MeshOf(static_cast<uint32_t>(1 + shared * 127), shared % 2 ? kDiffuse : kDiffuseColor,
                             textures[static_cast<size_t>(shared * 5 % 40)]));
  }
  const uint32_t keyWords[] = {0x400, 0x500, 0x410, 0x1400};
  std::vector<RenderMeshInstance_c*> queued;
  for (int k = 0; k < 10; ++k)
    for (test::TestMesh_c* mesh : meshes) {
      queued.push_back(InstanceOf(*mesh));
      queued.back()->m_uKeyWord = keyWords[static_cast<size_t>(k % 4)];
    }
  DrawQueueBegin(false);
  for (RenderMeshInstance_c* instance : queued) DrawQueueAddMeshInstance(instance, 0, 0);
  MeshDrawBegin();
  DrawQueueFlushFirstList();
  MeshDrawEnd();

  int count = 0;
  const DrawItem_t* items = DrawQueueGetItems(DRAWQUEUE_OPAQUE, &count);
  ASSERT_EQ(count, static_cast<int>(queued.size()));
  std::vector<RenderMeshInstance_c*> drawn = Order(DRAWQUEUE_OPAQUE);
  std::sort(drawn.begin(), drawn.end());
  std::sort(queued.begin(), queued.end());
  EXPECT_EQ(drawn, queued) << "every item once";
  std::vector<const FXMaterial_c*> runsOfKey;
  for (int i = 1; i < count; ++i) {
    ASSERT_GE(items[i - 1].Key(), items[i].Key()) << i;
    if (items[i].Key() != items[i - 1].Key()) runsOfKey.clear();
    if (runsOfKey.empty() || runsOfKey.back() != items[i - 1].m_pMaterial)
      runsOfKey.push_back(items[i - 1].m_pMaterial);
    if (items[i].m_pMaterial != runsOfKey.back()) {
      EXPECT_EQ(std::find(runsOfKey.begin(), runsOfKey.end(), items[i].m_pMaterial), runsOfKey.end())
          << "a material's items of one key split at " << i;
    }
  }
  EXPECT_EQ(items[0].Key() >> 32, static_cast<uint64_t>(textures[35]->GetId()));
  DrawQueueBegin(false);
  for (RenderTexture_c* texture : textures) RenderObjectRelease(texture);
}

TEST_F(DrawQueue, OpacityDecidesBetweenTheListsAndThePasses) {
  test::TestMesh_c& mesh = MeshOf(1, kDiffuse, m_pTextureA);
  RenderMeshInstance_c* faint = InstanceOf(mesh);
  faint->m_uColor = 0x04FFFFFFu;
  RenderMeshInstance_c* faded = InstanceOf(mesh);
  faded->m_uColor = 0xC8FFFFFFu;
  DrawQueueBegin(false);
  DrawQueueAddMeshInstance(faint, 0, 0);
  DrawQueueAddMeshInstance(faded, 0, 0);
  EXPECT_TRUE(Order(DRAWQUEUE_OPAQUE).empty());
  EXPECT_EQ(Order(DRAWQUEUE_BLEND), std::vector<RenderMeshInstance_c*>{faded}) << "opacity 4 is not drawn";
  int count = 0;
  const DrawItem_t* item = DrawQueueGetItems(DRAWQUEUE_BLEND, &count);
  EXPECT_EQ(item->Layer(), DRAW_LAYER_FADED);
  EXPECT_EQ(item->Alpha(), 200u);
  // A shadow pass takes every opacity.
  DrawQueueBegin(true);
  MaterialOf(mesh)->SetFlags(FX_FLAG_CASTS_SHADOWS);
  DrawQueueAddMeshInstance(faint, 0, 0);
  EXPECT_EQ(Order(DRAWQUEUE_OPAQUE), std::vector<RenderMeshInstance_c*>{faint});
  EXPECT_EQ(DrawQueueGetItems(DRAWQUEUE_OPAQUE, &count)->m_uSort >> 24, 0u) << "no kind in a shadow pass";
}

// Blend groups are drawn from the farthest to the nearest; in a group the faded items fill the
// depth first (colour writes off, the solid material), then draw their colour where the depth is
// equal, then the blended items follow.
TEST_F(DrawQueue, BlendGroupsFarToNearFadedBeforeBlended) {
  test::TestMesh_c& mesh = MeshOf(1, kDiffuse, m_pTextureA);
  FXMaterial_c* blending = test::NewMaterial(kDiffuse, m_pTextureA);
  blending->m_iBlend = 3;
  blending->m_iLayer = 2;
  mesh.AddMaterial(blending);
  RenderObjectRelease(blending);
  mesh.AddFragment(1);  // first index 6
  mesh.Fragment(0).m_iMaterial = 0;
  struct Row {
    const char* name;
    int32_t distance;
  };
  const Row rows[] = {{"near", 7}, {"far", 30}, {"middle", 15}};
  std::vector<std::pair<std::string, test::TestMesh_c*>> names = {{"m", &mesh}};
  std::vector<RenderMeshInstance_c*> instances;
  DrawQueueBegin(false);
  for (const Row& r : rows) {
    RenderMeshInstance_c* instance = InstanceOf(mesh);
    instance->m_uColor = 0x80FFFFFFu;
    instances.push_back(instance);
    DrawQueueAddMeshInstance(instance, 0, r.distance);
  }
  int groups = 0;
  const BlendGroup_t* group = DrawQueueGetBlendGroups(&groups);
  ASSERT_EQ(groups, 3);
  EXPECT_EQ(group[0].m_fDistance, 7.0f) << "a caller's distance is taken as it is";
  EXPECT_EQ(group[0].m_iFaded, 1);
  EXPECT_EQ(group[0].m_iBlended, 1);
  Recording().Reset();
  MeshDrawBegin();
  DrawQueueFlushOtherLists(false);
  MeshDrawEnd();
  group = DrawQueueGetBlendGroups(&groups);
  EXPECT_EQ(group[0].m_pInstance, instances[1]);
  EXPECT_EQ(group[1].m_pInstance, instances[2]);
  EXPECT_EQ(group[2].m_pInstance, instances[0]);
  int count = 0;
  const DrawItem_t* items = DrawQueueGetItems(DRAWQUEUE_BLEND, &count);
  EXPECT_EQ(items[0].Layer(), 2u) << "the blended item first in its group's range";
  EXPECT_EQ(items[1].Layer(), DRAW_LAYER_FADED);
  // Per group: depth of the faded fragment, its colour, the blended fragment.
  std::vector<std::string> one = {"m/0", "m/0", "m/6"};
  std::vector<std::string> expected;
  for (int g = 0; g < 3; ++g) expected.insert(expected.end(), one.begin(), one.end());
  EXPECT_EQ(DrawnFragments(names), expected);
  std::vector<uint64_t> writes = test::StateAtDraws(Recording(), D3DRS_COLORWRITEENABLE);
  EXPECT_EQ(writes[0], 0u);
  EXPECT_EQ(writes[1], 15u);
  EXPECT_EQ(test::StateAtDraws(Recording(), D3DRS_ZFUNC)[1], static_cast<uint64_t>(D3DCMP_EQUAL));
}

TEST_F(DrawQueue, PerItemSortDrawsBlendedFragmentsByTheirOwnDistance) {
  test::TestMesh_c& mesh = MeshOf(1, kDiffuse, m_pTextureA);
  MaterialOf(mesh)->m_iBlend = 3;
  FXSetCameraPosition(0.0f, 0.0f, 0.0f);
  std::vector<RenderMeshInstance_c*> instances;
  DrawQueueBegin(false);
  const float z[3] = {5.0f, 20.0f, 10.0f};
  for (float d : z) {
    RenderMeshInstance_c* instance = InstanceOf(mesh);
    m_Instances.back()->Translate(0.0f, 0.0f, d);
    instances.push_back(instance);
    DrawQueueAddMeshInstance(instance, 0, 0);
  }
  int groups = 0;
  EXPECT_EQ(DrawQueueGetBlendGroups(&groups)[0].m_fDistance, 25.0f) << "squared distance to the box centre";
  MeshDrawBegin();
  DrawQueueFlushOtherLists(true);
  MeshDrawEnd();
  int entries = 0;
  const BlendSortEntry_t* entry = DrawQueueGetBlendSortList(&entries);
  ASSERT_EQ(entries, 3);
  EXPECT_EQ(entry[0].m_pItem->m_pInstance, instances[1]);
  EXPECT_EQ(entry[1].m_pItem->m_pInstance, instances[2]);
  EXPECT_EQ(entry[2].m_pItem->m_pInstance, instances[0]);
  EXPECT_EQ(entry[0].m_fDistance, 400.0f);
  EXPECT_EQ(Recording().Draws().size(), 3u);
}

TEST_F(DrawQueue, GlowAndHighlightCopies) {
  test::TestMesh_c& glowing = MeshOf(1, kDiffuse, m_pTextureA);
  MaterialOf(glowing)->SetFlags(FX_FLAG_GLOWS);
  test::TestMesh_c& plain = MeshOf(2, kDiffuse, m_pTextureB);
  RenderMeshInstance_c* a = InstanceOf(glowing);
  RenderMeshInstance_c* b = InstanceOf(plain);
  const uint32_t highlight = DRAW_MODE_HIGHLIGHT << 24 | 0xFF0000u;  // red
  DrawQueueBegin(false);
  DrawQueueAddMeshInstance(a, highlight, 0);
  DrawQueueAddMeshInstance(b, highlight, 0);
  int count = 0;
  const DrawItem_t* opaque = DrawQueueGetItems(DRAWQUEUE_OPAQUE, &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(opaque[0].m_uMode, 0xFF00u) << "a glowing material is drawn normally, not highlighted";
  EXPECT_EQ(opaque[1].m_uMode, highlight);
  Recording().Reset();
  MeshDrawBegin();
  DrawQueueFlushGlowList();
  MeshDrawEnd();
  const DrawItem_t* glow = DrawQueueGetItems(DRAWQUEUE_GLOW, &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(glow[0].m_pInstance, b) << "texture B sorts first";
  EXPECT_EQ(glow[1].m_uMode, 0xFF00u);
  EXPECT_EQ(Recording().Draws().size(), 2u);
  // The highlight is drawn flat in its colour where the scene's depth is equal.
  std::vector<uint64_t> zfunc = test::StateAtDraws(Recording(), D3DRS_ZFUNC);
  EXPECT_EQ(zfunc[0], static_cast<uint64_t>(D3DCMP_EQUAL));
  EXPECT_EQ(zfunc[1], static_cast<uint64_t>(D3DCMP_LESSEQUAL));
  FXMaterial_c* solid = MeshDrawGetMaterial(MESHDRAW_SOLID);
  const float* colour = static_cast<const float*>(solid->GetParam(solid->FindParam("cColor")));
  EXPECT_EQ(colour[0], 1.0f);
  EXPECT_EQ(colour[1], 0.0f);
  EXPECT_EQ(colour[3], 1.0f);
}

TEST_F(DrawQueue, SolidAndSilhouetteModesUseTheSolidMaterial) {
  test::TestMesh_c& mesh = MeshOf(1, kDiffuse, m_pTextureA);
  MaterialOf(mesh)->SetFlags(FX_FLAG_TWO_SIDED);
  RenderMeshInstance_c* solid = InstanceOf(mesh);
  RenderMeshInstance_c* silhouette = InstanceOf(mesh);
  silhouette->m_uKeyWord = 0x500;  // a key of its own, drawn first
  DrawQueueBegin(false);
  DrawQueueAddMeshInstance(solid, DRAW_MODE_SOLID << 24 | 0x0000FF, 0);
  DrawQueueAddMeshInstance(silhouette, DRAW_MODE_SILHOUETTE << 24 | 0x00FF00, 0);
  Recording().Reset();
  MeshDrawBegin();
  DrawQueueFlushFirstList();
  MeshDrawEnd();
  ASSERT_EQ(Recording().Draws().size(), 2u);
  EXPECT_EQ(test::StateAtDraws(Recording(), D3DRS_ZFUNC)[0], static_cast<uint64_t>(D3DCMP_GREATER))
      << "only where it is hidden";
  EXPECT_EQ(test::StateAtDraws(Recording(), D3DRS_ZWRITEENABLE)[0], static_cast<uint64_t>(FALSE));
  FXMaterial_c* flat = MeshDrawGetMaterial(MESHDRAW_SOLID);
  const float* colour = static_cast<const float*>(flat->GetParam(flat->FindParam("cColor")));
  EXPECT_EQ(colour[2], 1.0f) << "the last draw was the blue solid one";
  EXPECT_EQ(flat->GetMainTexture()->m_pTexture, m_pTextureA);
  EXPECT_TRUE(flat->GetFlags() & FX_FLAG_TWO_SIDED);
  EXPECT_EQ(test::StateAtDraws(Recording(), D3DRS_CULLMODE)[1], static_cast<uint64_t>(D3DCULL_NONE));
}

// Items of one material bind its shaders, constants and textures once for the run of them, and
// each is still drawn with its own instance's matrix and colour. Two meshes of one id over one
// texture give all items one key, so the sort groups them by material.
TEST_F(DrawQueue, ItemsOfOneMaterialBindItOnceAndDrawWithTheirOwnConstants) {
  test::TestMesh_c& a = MeshOf(3, kDiffuse, m_pTextureA);
  test::TestMesh_c& b = MeshOf(3, kDiffuse, m_pTextureA);
  struct Row {
    test::TestMesh_c* mesh;
    float x;
    uint32_t colour;
  };
  const std::vector<Row> rows = {{&a, 1, 0xFFFFFFFFu}, {&b, 2, 0xFFFFFFFFu}, {&a, 3, 0xFF800000u},
                                 {&b, 4, 0xFF404040u}, {&a, 5, 0xFFFFFFFFu}, {&a, 6, 0xFFFFFFFFu}};
  std::vector<RenderMeshInstance_c*> instances;
  for (const Row& r : rows) {
    instances.push_back(InstanceOf(*r.mesh));
    m_Instances.back()->Translate(r.x, 0.0f, 0.0f);
    instances.back()->m_uColor = r.colour;
  }
  // Twice, so that the texture is already on its stage, as in the flush of all of them.
  FlushWatchingDraws({instances[0], instances[1]});
  FlushWatchingDraws({instances[0], instances[1]});
  const int samplerStatesOfTwo = Count(D3D9CALL_SetSamplerState);
  const std::vector<DeviceAtDraw_t> drawn = FlushWatchingDraws(instances);
  EXPECT_EQ(Count(D3D9CALL_SetSamplerState), samplerStatesOfTwo) << "each material's textures bound once";
  ASSERT_EQ(drawn.size(), rows.size());
  int materialChanges = 0;
  for (size_t i = 0; i < drawn.size(); ++i) {
    auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.x == drawn[i].x; });
    ASSERT_NE(row, rows.end()) << "a draw with no instance's matrix: " << drawn[i].x;
    FXMaterial_c* material = MaterialOf(*row->mesh);
    const float* diffuse = static_cast<const float*>(material->GetParam(material->FindParam("cDiffuse")));
    EXPECT_FLOAT_EQ(drawn[i].red, static_cast<float>((row->colour >> 16) & 0xFF) / 255.0f * diffuse[0])
        << drawn[i].x;
    if (i > 0)
      materialChanges += row->mesh != std::find_if(rows.begin(), rows.end(), [&](const Row& r) {
                                        return r.x == drawn[i - 1].x;
                                      })->mesh;
  }
  EXPECT_EQ(materialChanges, 1) << "the items of each material follow each other";
}

// A solid item amid a material's run applies the solid material: the items after it apply theirs
// again, shaders included. The items share key and material, so each place of the solid one in
// the list is tried.
TEST_F(DrawQueue, ASolidItemInAMaterialsRunLeavesTheOthersTheirOwnShaders) {
  test::TestMesh_c& mesh = MeshOf(3, kDiffuse, m_pTextureA);
  std::vector<RenderMeshInstance_c*> instances;
  for (int i = 0; i < 5; ++i) {
    instances.push_back(InstanceOf(mesh));
    m_Instances.back()->Translate(static_cast<float>(i), 0.0f, 0.0f);
  }
  int solidBeforeOthers = 0;
  for (size_t solidAt = 0; solidAt < instances.size(); ++solidAt) {
    std::vector<uint32_t> modes(instances.size(), 0);
    modes[solidAt] = DRAW_MODE_SOLID << 24 | 0xFF;
    const std::vector<DeviceAtDraw_t> drawn = FlushWatchingDraws(instances, modes);
    ASSERT_EQ(drawn.size(), instances.size());
    const auto solid = std::find_if(drawn.begin(), drawn.end(), [&](const DeviceAtDraw_t& d) {
      return d.x == static_cast<float>(solidAt);
    });
    ASSERT_NE(solid, drawn.end());
    solidBeforeOthers += solid + 1 != drawn.end();
    const IDirect3DPixelShader9* own = drawn[solid == drawn.begin() ? 1 : 0].pixelShader;
    EXPECT_NE(own, solid->pixelShader);
    for (const DeviceAtDraw_t& d : drawn) {
      if (&d != &*solid) {
        EXPECT_EQ(d.pixelShader, own) << "solid at " << solidAt << ", item " << d.x;
      }
    }
  }
  EXPECT_GT(solidBeforeOthers, 0);
}

TEST_F(DrawQueue, ShadowPassDrawsCastersWithTheShadowMaterial) {
  test::TestMesh_c& caster = MeshOf(1, kDiffuse, m_pTextureA);
  MaterialOf(caster)->SetFlags(FX_FLAG_CASTS_SHADOWS);
  test::TestMesh_c& other = MeshOf(2, kDiffuse, m_pTextureB);
  RenderMeshInstance_c* a = InstanceOf(caster);
  RenderMeshInstance_c* b = InstanceOf(other);
  g_EngineSettings.m_iRFilter = 3;
  DrawQueueBegin(true);
  DrawQueueAddMeshInstance(a, 0, 0);
  DrawQueueAddMeshInstance(b, 0, 0);
  EXPECT_EQ(Order(DRAWQUEUE_OPAQUE), std::vector<RenderMeshInstance_c*>{a});
  Recording().Reset();
  MeshDrawBegin();
  DrawQueueFlushFirstList();
  MeshDrawEnd();
  EXPECT_EQ(Recording().Draws().size(), 1u);
  FXMaterial_c* shadow = MeshDrawGetMaterial(MESHDRAW_SHADOW);
  EXPECT_EQ(shadow->GetMainTexture()->m_pTexture, m_pTextureA);
  EXPECT_EQ(g_EngineSettings.m_iRFilter, 3) << "the filter setting comes back";
  bool pointFiltered = false;  // filter quality 0: no blending between levels
  for (const D3D9CallRecord_t& r : Recording().Calls(D3D9CALL_SetSamplerState))
    if (r.b == D3DSAMP_MIPFILTER && r.c == D3DTEXF_POINT) pointFiltered = true;
  EXPECT_TRUE(pointFiltered);

  // The depth pass takes every fragment of the enabled parts but draws only opaque instances.
  RenderMeshInstance_c* faded = InstanceOf(caster);
  faded->m_uColor = 0x80FFFFFFu;
  MaterialOf(other)->SetFlags(FX_FLAG_TWO_SIDED);
  DrawQueueBegin(true);
  DrawQueueSetDepthOnly(true);
  DrawQueueAddMeshInstance(a, 0, 0);
  DrawQueueAddMeshInstance(b, 0, 0);
  DrawQueueAddMeshInstance(faded, 0, 0);
  EXPECT_EQ(Order(DRAWQUEUE_OPAQUE).size(), 3u);
  Recording().Reset();
  MeshDrawBegin();
  DrawQueueFlushFirstList();
  MeshDrawEnd();
  DrawQueueSetDepthOnly(false);
  EXPECT_EQ(Recording().Draws().size(), 2u);
  std::vector<uint64_t> cull = test::StateAtDraws(Recording(), D3DRS_CULLMODE);
  ASSERT_EQ(cull.size(), 2u);
  EXPECT_NE(std::find(cull.begin(), cull.end(), static_cast<uint64_t>(D3DCULL_NONE)), cull.end());
  EXPECT_NE(std::find(cull.begin(), cull.end(), static_cast<uint64_t>(D3DCULL_CW)), cull.end());
  EXPECT_EQ(MeshDrawGetMaterial(MESHDRAW_DEPTH)->GetMainTexture()->m_pTexture, m_pTextureA)
      << "texture A sorts last";
}

TEST_F(DrawQueue, FullListsDropOrFallBack) {
  m_Meshes.push_back(std::make_unique<test::TestMesh_c>(1, 256, 6 * (DRAWQUEUE_OPAQUE_MAX + 1)));
  test::TestMesh_c& many = *m_Meshes.back();
  FXMaterial_c* material = test::NewMaterial(kDiffuse, m_pTextureA);
  many.AddMaterial(material);
  RenderObjectRelease(material);
  for (int i = 0; i <= DRAWQUEUE_OPAQUE_MAX; ++i) many.AddFragment(0);
  DrawQueueBegin(false);
  DrawQueueAddMeshInstance(InstanceOf(many), 0, 0);
  int count = 0;
  DrawQueueGetItems(DRAWQUEUE_OPAQUE, &count);
  EXPECT_EQ(count, DRAWQUEUE_OPAQUE_MAX) << "the 8193rd opaque item is dropped";

  MaterialOf(many)->m_iBlend = 3;
  m_Meshes.push_back(std::make_unique<test::TestMesh_c>(2, 256, 6 * (DRAWQUEUE_BLEND_MAX + 1)));
  test::TestMesh_c& blended = *m_Meshes.back();
  blended.AddMaterial(MaterialOf(many));
  for (int i = 0; i <= DRAWQUEUE_BLEND_MAX; ++i) blended.AddFragment(0);
  DrawQueueBegin(false);
  DrawQueueAddMeshInstance(InstanceOf(blended), 0, 0);
  DrawQueueGetItems(DRAWQUEUE_BLEND, &count);
  EXPECT_EQ(count, DRAWQUEUE_BLEND_MAX);
  DrawQueueGetItems(DRAWQUEUE_OPAQUE, &count);
  EXPECT_EQ(count, 1) << "the 2049th blend item goes to the opaque list";
}

TEST_F(DrawQueue, FragmentsNamingNoMaterialAreSkipped) {
  test::TestMesh_c& mesh = MeshOf(1, kDiffuse, m_pTextureA);
  mesh.AddFragment(5);
  mesh.AddFragment(-1);
  DrawQueueBegin(false);
  DrawQueueAddMeshInstance(InstanceOf(mesh), 0, 0);
  EXPECT_EQ(Order(DRAWQUEUE_OPAQUE).size(), 1u);
}

// The terrain's shadow kind has no texture slot: a mesh part of that kind is not queued, in the
// main pass or the shadow pass, while its neighbours are.
TEST_F(DrawQueue, AMaterialWithoutATextureSlotIsNotQueued) {
  test::TestMesh_c& mesh = MeshOf(1, kDiffuse, m_pTextureA);
  MaterialOf(mesh)->SetFlags(FX_FLAG_CASTS_SHADOWS);
  FXMaterial_c* terrain = FXMaterialNew(13);
  ASSERT_EQ(terrain->GetMainTextureIndex(), -1);
  terrain->SetFlags(FX_FLAG_CASTS_SHADOWS | FX_FLAG_GLOWS);
  mesh.AddFragment(mesh.AddMaterial(terrain));
  RenderObjectRelease(terrain);
  RenderMeshInstance_c* instance = InstanceOf(mesh);
  for (bool shadow : {false, true}) {
    SCOPED_TRACE(shadow ? "shadow pass" : "main pass");
    DrawQueueBegin(shadow);
    DrawQueueAddMeshInstance(instance, 0, 0);
    int count = 0;
    const DrawItem_t* items = DrawQueueGetItems(DRAWQUEUE_OPAQUE, &count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(items[0].m_pMaterial, MaterialOf(mesh));
    DrawQueueGetItems(DRAWQUEUE_GLOW, &count);
    EXPECT_EQ(count, 0);
    Recording().Reset();
    MeshDrawBegin();
    DrawQueueFlushFirstList();
    MeshDrawEnd();
    EXPECT_EQ(Recording().Draws().size(), 1u);
  }
}

TEST_F(DrawQueue, CullingByFrustumSphereAndCopies) {
  test::TestMesh_c& mesh = MeshOf(1, kDiffuse, m_pTextureA);
  ViewFrustum_t frustum = {};
  frustum.m_iPlaneCount = 1;
  frustum.m_aPlanes[0][0] = 1.0f;  // inside where x >= 0
  float sphere[8] = {};
  RenderMeshInstance_c* left = InstanceOf(mesh);
  m_Instances.back()->Translate(-5.0f, 0.0f, 0.0f);
  RenderMeshInstance_c* right = InstanceOf(mesh);
  m_Instances.back()->Translate(5.0f, 0.0f, 0.0f);
  DrawQueueBegin(false);
  DrawQueueSetCullVolume(frustum, false, sphere);
  DrawQueueAddMeshInstance(left, 0, 0);
  DrawQueueAddMeshInstance(right, 0, 0);
  EXPECT_EQ(Order(DRAWQUEUE_OPAQUE), std::vector<RenderMeshInstance_c*>{right});
  // A sphere at the origin of radius 2 misses the right instance.
  sphere[4] = 2.0f;
  DrawQueueBegin(false);
  DrawQueueSetCullVolume(frustum, true, sphere);
  DrawQueueAddMeshInstance(right, 0, 0);
  EXPECT_TRUE(Order(DRAWQUEUE_OPAQUE).empty());

  // An instance drawn as copies: only the copies in view stay, packed to the front. The copy test
  // uses the last frustum set even after the pass cleared the culling.
  RenderMeshInstance_c* copies = InstanceOf(mesh, 4);
  copies->m_bInstanced = 1;
  const float x[4] = {3.0f, -3.0f, 7.0f, -7.0f};
  for (int i = 0; i < 4; ++i) m_Instances.back()->Translate(x[i], 0.0f, 0.0f, i);
  DrawQueueSetCullVolume(frustum, false, sphere);
  DrawQueueBegin(false);
  DrawQueueAddMeshInstance(copies, 0, 0);
  EXPECT_EQ(copies->m_uCopyMask, 0b0101u);
  EXPECT_EQ(copies->m_pMatrices[0]._41, 3.0f);
  EXPECT_EQ(copies->m_pMatrices[1]._41, 7.0f);
  EXPECT_EQ(Order(DRAWQUEUE_OPAQUE).size(), 1u);
  for (int i = 0; i < 4; ++i) m_Instances.back()->Translate(-1.5f - i, 0.0f, 0.0f, i);
  DrawQueueBegin(false);
  DrawQueueAddMeshInstance(copies, 0, 0);
  EXPECT_EQ(copies->m_uCopyMask, 0u);
  EXPECT_TRUE(Order(DRAWQUEUE_OPAQUE).empty()) << "no copy in view adds nothing";
}

TEST(DrawQueueBoxes, OutsideViewVolumeAndSphere) {
  const float boxMin[4] = {-1, -1, -1, 0}, boxMax[4] = {1, 1, 1, 0};
  D3DXMATRIX identity;
  D3DXMatrixIdentity(&identity);
  ViewFrustum_t frustum = {};
  frustum.m_iPlaneCount = 2;
  const float planes[2][4] = {{0, 0, 1, -2}, {0, 1, 0, 10}};  // z >= 2, y >= -10
  for (int p = 0; p < 2; ++p)
    for (int i = 0; i < 4; ++i) frustum.m_aPlanes[p][i] = planes[p][i];
  struct Case {
    float z;
    bool outside;
  };
  const Case cases[] = {{0.0f, true}, {1.0f, false}, {0.99f, true}, {10.0f, false}};
  for (const Case& c : cases) {
    D3DXMATRIX m = identity;
    m._43 = c.z;
    EXPECT_EQ(BoxOutsideViewVolume(boxMin, boxMax, frustum, m), c.outside) << c.z;
  }
  const float empty[4] = {1, 1, -2, 0};
  EXPECT_TRUE(BoxOutsideViewVolume(boxMin, empty, ViewFrustum_t{}, identity)) << "an empty box is outside";
  EXPECT_FALSE(BoxOutsideViewVolume(boxMin, boxMax, ViewFrustum_t{}, identity));

  // Spheres: the distance to the box against the radius, in the box's space. The box is twice as
  // large in the world (the inverse halves), the sphere's centre 4 away: 1 away from the box in its
  // space, where the radius counts half.
  D3DXMATRIX inverse = identity;
  inverse._11 = inverse._22 = inverse._33 = 0.5f;
  const float touching[8] = {4, 0, 0, 0, 2.1f, 0, 0, 0};
  const float missing[8] = {4, 0, 0, 0, 1.9f, 0, 0, 0};
  EXPECT_FALSE(BoxOutsideSphere(boxMin, boxMax, touching, inverse));
  EXPECT_TRUE(BoxOutsideSphere(boxMin, boxMax, missing, inverse));
  const float inside[8] = {0.5f, 0, 0, 0, 0.0f, 0, 0, 0};
  EXPECT_FALSE(BoxOutsideSphere(boxMin, boxMax, inside, identity));
}

// The sort keeps its stack bounded on inputs that are bad for a middle pivot, and sorts them all.
TEST(DrawQueueSortTest, SortsEveryPatternLargestFirst) {
  // Around twice the scans' block of 64 items too, where the scans change from blocks to items.
  for (int n : {0, 1, 2, 3, 17, 128, 129, 300, DRAWQUEUE_OPAQUE_MAX, 200000}) {
    std::vector<std::vector<int>> patterns(8, std::vector<int>(static_cast<size_t>(n)));
    uint32_t seed = 12345;
    for (int i = 0; i < n; ++i) {
      patterns[0][static_cast<size_t>(i)] = i;                      // ascending
      patterns[1][static_cast<size_t>(i)] = n - i;                  // descending
      patterns[2][static_cast<size_t>(i)] = 7;                      // all equal
      patterns[3][static_cast<size_t>(i)] = i < n / 2 ? i : n - i;  // organ pipe
      patterns[4][static_cast<size_t>(i)] = i % 16;                 // sawtooth
      seed = seed * 1103515245u + 12345u;
      patterns[5][static_cast<size_t>(i)] = static_cast<int>(seed >> 8);      // noise
      patterns[6][static_cast<size_t>(i)] = static_cast<int>(seed >> 8) % 3;  // three values
      patterns[7][static_cast<size_t>(i)] = 1 + i % 5;                        // the middle smallest (below)
    }
    if (n > 0) patterns[7][static_cast<size_t>((n - 1) / 2)] = 0;
    for (std::vector<int>& p : patterns) {
      std::vector<int> expected = p;
      std::sort(expected.begin(), expected.end(), std::greater<int>());
      DrawQueueSort(p.data(), n, [](int a, int b) { return a > b; });
      EXPECT_EQ(p, expected) << n;
    }
  }
}

}  // namespace
