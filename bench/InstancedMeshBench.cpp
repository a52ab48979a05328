// InstancedMeshBench.cpp -- twelve placements of one mesh drawn as one instanced mesh against the
// same twelve placements as twelve mesh objects, a frame each on the GL device.
//
// A frame clears the target, queues the objects through their class's drawing, draws the opaque
// list and reads the target back, so the time includes the device's work. Each iteration times a
// frame of the instanced mesh and then one of the twelve mesh objects; the reported time is the
// instanced mesh's, "ratio" the mesh objects' time divided by it (above 1: instancing pays).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "HXRender/FXGlobals.h"
#include "HXRender/rdraw.h"
#include "HXRender/rdrawqueue.h"
#include "HXRender/rmeshdraw.h"
#include "HXRender/rmode.h"
#include "HXRender/rmode_states.h"
#include "HXRender/rmode_textures.h"
#include "HXRender/rscreen.h"
#include "core/ConsoleCoreCommands.h"
#include "core/FileSystem.h"
#include "core/ModuleQrnConfig.h"
#include "core/WinEntry.h"
#include "platform/d3d9/D3D9Control.h"
#include "platform/win32/Win32Headless.h"
#include "platform/win32/Win32Window.h"
#include "scene/MeshInstance.h"
#include "scene/MeshModule.h"
#include "scene/SceneInstancedMesh.h"
#include "scene/TesselMeshClasses.h"
#include "tools/MeshFiles.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kEdge = 128;
constexpr int kCopies = MESH_MAX_COPIES;

LRESULT BenchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

bool StartDevice() {
  Win32HeadlessReset();
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = BenchProc;
  windowClass.lpszClassName = "bench_Wnd";
  RegisterClassA(&windowClass);
  g_hWnd = CreateWindowExA(0, "bench_Wnd", "bench", WS_OVERLAPPEDWINDOW, 0, 0, kEdge, kEdge, nullptr, nullptr,
                           nullptr, nullptr);
  EngineSettings_t& s = g_EngineSettings;
  s = {};
  s.m_fRGamma = 1.0f;
  s.m_iRScreenResolution = -1;
  s.m_fRFsaaHSample = s.m_fRFsaaVSample = 1.5f;
  s.m_iRFilter = 1;
  std::snprintf(s.m_szRPath, sizeof(s.m_szRPath), "auto");
  D3D9SetBackend(D3D9_BACKEND_GL);
  RenderSetPresetMode({kEdge, kEdge, 1});
  if (!RenderInit()) return false;
  DrawInit();
  ScreenInit();
  ScreenBeginFrame();
  ConsoleRegisterCoreCommands();
  MeshModuleInit();
  const float sun[4] = {0.3f, -0.5f, 1.0f, 0.0f};
  const float light[3] = {0.8f, 0.8f, 0.8f};
  const float ambient[3] = {0.3f, 0.3f, 0.3f};
  FXSetLight(sun, light, ambient, 0.0f);
  // A view of the 4 x 3 placements from in front.
  D3DXMATRIX view, projection, viewProjection;
  D3DXMatrixTranslation(&view, -1.5f, -1.0f, 5.0f);
  D3DXMatrixOrthoLH(&projection, 5.0f, 5.0f, 0.0f, 10.0f);
  D3DXMatrixMultiply(&viewProjection, &view, &projection);
  FXSetViewProjMatrix(viewProjection);
  FXSetCameraPosition(1.5f, 1.0f, -5.0f);
  return true;
}

void StopDevice() {
  MeshModuleShutdown();
  ScreenEndFrame();
  ScreenSetBuffers(0);
  ScreenShutdown();
  DrawShutdown();
  RenderShutdown();
}

// One frame of the objects through their class; the read-back waits for the device.
double TimeFrame(SceneObjectClass_c* objectClass, std::vector<SceneObject_c*>& objects,
                 RenderOffscreenSurface_c* copy) {
  const auto start = Clock::now();
  ScreenSetTarget(SCREEN_DISPLAY_BUFFER);
  RenderClear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF202020u, 1.0f, 0);
  DrawQueueBegin(false);
  objectClass->DrawArray(1, nullptr, objects.data(), static_cast<int>(objects.size()));
  MeshDrawBegin();
  DrawQueueFlushFirstList();
  MeshDrawEnd();
  DrawQueueClear();
  RenderTarget_c* target = RenderDefaultColorBufferObject();
  target->AcquireSurface();
  g_pD3DDevice->GetRenderTargetData(target->GetSurface(), copy->GetSurface());
  D3DLOCKED_RECT locked;
  if (copy->GetSurface()->LockRect(&locked, nullptr, D3DLOCK_READONLY) == D3D_OK) {
    benchmark::DoNotOptimize(*static_cast<const uint32_t*>(locked.pBits));
    copy->GetSurface()->UnlockRect();
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_InstancedMeshVsMeshObjects(benchmark::State& state) {
  const std::string folder = "/tmp/instanced_mesh_bench_" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  MeshSource_t bush = MeshFilesBox(D3DXVECTOR3(0, 0.3f, 0), D3DXVECTOR3(0.3f, 0.3f, 0.3f), "bush", "");
  bush.m_uFlags = MESH_FLAG_WANTS_INSTANCING;
  if (!StartDevice() || !MeshFilesWrite(folder + "/bush.msh", kMeshFileVersion, bush) ||
      !FileRegister((folder + "/bush.msh").c_str())) {
    state.SkipWithError("no GL device or no mesh");
    return;
  }
  auto* meshClass =
      new TesselObjectClass_StaticMesh_c(nullptr, g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
  auto* instancedClass =
      new SceneObjectClass_InstancedMesh_c(g_SceneObjectClasses.NextIndex(), &g_SceneObjectClasses);
  SceneInstancedMesh_c* instanced = SceneInstancedMeshCreate();
  std::vector<SceneObject_c*> single = {instanced};
  std::vector<SceneObject_c*> objects;
  for (int i = 0; i < kCopies; ++i) {
    D3DXMATRIX at;
    D3DXMatrixTranslation(&at, static_cast<float>(i % 4), static_cast<float>(i / 4), 0.0f);
    instanced->AddInstance("bush.msh", at, false);
    SceneStaticMesh_c* object = SceneMeshCreate("bush.msh", 0, meshClass);
    object->SetTransform(at);
    objects.push_back(object);
  }
  RenderOffscreenSurface_c* copy = RenderCreateOffscreenSurface(kEdge, kEdge, D3DFMT_A8R8G8B8);
  // Shaders and buffers made on first use are not timed.
  TimeFrame(instancedClass, single, copy);
  TimeFrame(meshClass, objects, copy);
  double instancedTime = 0.0, objectsTime = 0.0;
  for (auto _ : state) {
    const double seconds = TimeFrame(instancedClass, single, copy);
    state.SetIterationTime(seconds);
    instancedTime += seconds;
    objectsTime += TimeFrame(meshClass, objects, copy);
  }
  state.counters["ratio"] = instancedTime > 0.0 ? objectsTime / instancedTime : 0.0;
  state.counters["us_objects"] = 1e6 * objectsTime / static_cast<double>(state.iterations());
  copy->Release();
  for (SceneObject_c* object : objects) object->Release();
  instanced->Release();
  g_SceneObjectClasses.Clear();
  StopDevice();
  MeshInstancePoolsShutdown();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_InstancedMeshVsMeshObjects)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
