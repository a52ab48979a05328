// DrawQueueBench.cpp -- a frame of the draw queue on the null device: 8,000 mesh instances of 50
// materials queued, sorted and submitted, against the same frame with the sort switched off.
//
// BM_DrawQueueFrame reports the sorted frame's time (target: under 2 ms). Each iteration then
// runs the same frame unsorted; the "ratio" counter is the unsorted frame's time divided by the
// sorted one's (above 1: sorting pays for itself in fewer state, shader and buffer changes), and
// "us_unsorted" the unsorted frame in microseconds. The instances are added in an order that
// mixes materials and meshes, as a scene walk would.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/BenchNullDevice.h"
#include "HXRender/FXGlobals.h"
#include "HXRender/FXMaterial.h"
#include "HXRender/RenderMesh.h"
#include "HXRender/rdrawqueue.h"
#include "HXRender/rmeshdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_buffers.h"
#include "HXRender/rmode_textures.h"
#include "core/ModuleQrnConfig.h"
#include "platform/d3d9/D3D9Control.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kInstances = 8000;
constexpr int kMaterials = 50;
constexpr int kMeshes = 40;
constexpr int kTextures = 25;

// Meshes of one quad fragment each (vertex format 9), 50 diffuse materials over 25 textures, and
// 8,000 instances spread over them.
class Scene_c {
 public:
  Scene_c() {
    struct Vertex_t {
      float x, y, z;
      uint32_t normal;
      int16_t u, v;
    };
    m_pVertices = RenderCreateVertexBuffer(4, sizeof(Vertex_t), 0, false, false);
    auto* v = static_cast<Vertex_t*>(m_pVertices->Lock(0, 4, 0));
    const Vertex_t quad[4] = {{0, 0, 0.5f, 0xFF808000u, 0, 2048},
                              {1, 0, 0.5f, 0xFF808000u, 2048, 2048},
                              {1, 1, 0.5f, 0xFF808000u, 2048, 0},
                              {0, 1, 0.5f, 0xFF808000u, 0, 0}};
    for (int i = 0; i < 4; ++i) v[i] = quad[i];
    m_pVertices->Unlock();
    m_pIndices = RenderCreateIndexBuffer(6, false);
    auto* index = static_cast<uint16_t*>(m_pIndices->Lock(0, 6, 0));
    const uint16_t triangles[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) index[i] = triangles[i];
    m_pIndices->Unlock();
    for (int i = 0; i < kTextures; ++i) {
      const uint32_t pixel = 0xFF000000u | static_cast<uint32_t>(i) * 0x0A0B0Cu;
      m_Textures.push_back(RenderCreateTexture(1, 1, D3DFMT_A8R8G8B8, &pixel, D3DPOOL_MANAGED, 3, 1));
    }
    for (int i = 0; i < kMaterials; ++i) {
      FXMaterial_c* material = FXMaterialNew(4);
      material->SetTextureAt(material->GetMainTextureIndex(), m_Textures[static_cast<size_t>(i % kTextures)]);
      m_Materials.push_back(material);
    }
    m_Fragment.m_iVertexFormat = 9;
    m_Fragment.m_iIndexCount = 6;
    m_Fragment.m_iNumVerts = 4;
    for (int i = 0; i < 3; ++i) {
      m_Fragment.m_vBoxMin[i] = 0.0f;
      m_Fragment.m_vBoxMax[i] = 1.0f;
    }
    // Each mesh has every material in its table; its one fragment picks one.
    m_Fragments.assign(static_cast<size_t>(kMeshes * kMaterials), m_Fragment);
    for (int mesh = 0; mesh < kMeshes; ++mesh) {
      auto record = std::make_unique<RenderMesh_c>();
      record->m_iMeshId = static_cast<uint32_t>(mesh + 1);
      record->m_iFragmentCount = 1;
      record->m_pVertexBuffer = m_pVertices;
      record->m_pIndexBuffer = m_pIndices;
      record->m_iMaterialCount = kMaterials;
      record->m_ppMaterials = m_Materials.data();
      m_Meshes.push_back(std::move(record));
    }
    // One mesh record per (mesh, material) pair in use, so each instance's fragment names its material.
    m_Matrices.resize(kInstances);
    for (int i = 0; i < kInstances; ++i) {
      int mesh = (i * 7) % kMeshes;
      int material = (i * 31 + i / 7) % kMaterials;
      RenderMesh_c* record = PairMesh(mesh, material);
      D3DXMatrixIdentity(&m_Matrices[static_cast<size_t>(i)]);
      m_Matrices[static_cast<size_t>(i)]._41 = static_cast<float>(i % 100);
      auto* instance = new RenderMeshInstance_c(record);
      instance->m_pMatrices = &m_Matrices[static_cast<size_t>(i)];
      m_Instances.push_back(instance);
    }
  }
  ~Scene_c() {
    for (RenderMeshInstance_c* instance : m_Instances) RenderObjectRelease(instance);
    for (FXMaterial_c* material : m_Materials) RenderObjectRelease(material);
    for (RenderTexture_c* texture : m_Textures) RenderObjectRelease(texture);
    RenderObjectRelease(m_pVertices);
    RenderObjectRelease(m_pIndices);
  }

  // Queues, sorts (or not) and submits every instance.
  void Frame() {
    DrawQueueBegin(false);
    for (RenderMeshInstance_c* instance : m_Instances) DrawQueueAddMeshInstance(instance, 0, 0);
    MeshDrawBegin();
    DrawQueueFlushFirstList();
    MeshDrawEnd();
    DrawQueueClear();
  }

 private:
  RenderMesh_c* PairMesh(int mesh, int material) {
    size_t key = static_cast<size_t>(mesh * kMaterials + material);
    MeshFragment_t& fragment = m_Fragments[key];
    fragment.m_iMaterial = material;
    if (!m_PairMeshes[key]) {
      m_PairMeshes[key] = std::make_unique<RenderMesh_c>(*m_Meshes[static_cast<size_t>(mesh)]);
      m_PairMeshes[key]->m_pFragments = &fragment;
    }
    return m_PairMeshes[key].get();
  }

  RenderVertexBuffer_c* m_pVertices = nullptr;
  RenderIndexBuffer_c* m_pIndices = nullptr;
  std::vector<RenderTexture_c*> m_Textures;
  std::vector<FXMaterial_c*> m_Materials;
  MeshFragment_t m_Fragment = {};
  std::vector<MeshFragment_t> m_Fragments;
  std::vector<std::unique_ptr<RenderMesh_c>> m_Meshes;
  std::unique_ptr<RenderMesh_c> m_PairMeshes[kMeshes * kMaterials];
  std::vector<D3DXMATRIX> m_Matrices;
  std::vector<RenderMeshInstance_c*> m_Instances;
};

void BM_DrawQueueFrame(benchmark::State& state) {
  if (!BenchStartNullDevice()) {
    state.SkipWithError("no null device");
    return;
  }
  {
    auto scene = std::make_unique<Scene_c>();
    FXSetCameraPosition(0.0f, 0.0f, -10.0f);
    double sorted = 0.0, unsorted = 0.0;
    for (auto _ : state) {
      DrawQueueSetSorting(true);
      auto start = Clock::now();
      scene->Frame();
      auto middle = Clock::now();
      DrawQueueSetSorting(false);
      scene->Frame();
      auto end = Clock::now();
      const double s = std::chrono::duration<double>(middle - start).count();
      sorted += s;
      unsorted += std::chrono::duration<double>(end - middle).count();
      state.SetIterationTime(s);
    }
    DrawQueueSetSorting(true);
    state.SetItemsProcessed(state.iterations() * kInstances);
    state.counters["ratio"] = sorted > 0.0 ? unsorted / sorted : 0.0;
    state.counters["us_unsorted"] =
        state.iterations() ? unsorted / static_cast<double>(state.iterations()) * 1e6 : 0.0;
  }
  RenderShutdown();
  g_hWnd = nullptr;
  Win32HeadlessReset();
}
BENCHMARK(BM_DrawQueueFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
