// SceneFixtures.cpp -- the stored-object fixture, written through the engine's light bodies.
#include "tools/SceneFixtures.h"

#include <fstream>

#include "core/BitArray.h"
#include "core/Serializer.h"
#include "scene/SceneLight.h"

namespace {

// Rotates a quarter turn about the y axis and then moves to (x, y, z), in Direct3D's row-vector
// form with the translation in the last row. Placed(1, 2, 3) takes the local point (1, 0, 0) to
// (1, 2, 2).
D3DXMATRIX Placed(float x, float y, float z) {
  return D3DXMATRIX(0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, x, y, z, 1);
}

}  // namespace

// The shared light and the owner are made first because the pair built in the loop points at both.
SceneFixtureLights_t SceneFixtureMakeLights() {
  SceneFixtureLights_t lights;
  lights.m_pShared = new SceneLight_c(D3DXVECTOR4(1, 2, 3, 1), 7.5f);
  lights.m_pShared->m_fFlickerAmplitude = 0.25f;
  lights.m_pShared->m_fFlickerSpeed = 2.0f;
  lights.m_pShared->m_bFollowsDayTime = 0;
  lights.m_pShared->SetTransform(Placed(1, 2, 3));
  lights.m_pOwner = new SceneLight_c(D3DXVECTOR4(-4, 0, 9, 1), 2.0f);

  SceneLight_c* made[2];
  for (int i = 0; i < 2; ++i) {
    SceneLight_c* light = new SceneLight_c(D3DXVECTOR4(10.0f * i, 1, 5, 1), 3.0f + i);
    light->SetTransform(Placed(10.0f * i, 1, 5));
    light->m_uFlags |= 0x4000u;
    // Stamps differ by field and by light (11, 21, 31 for the first, 12, 22, 32 for the second),
    // so a mixed-up field or light shows when the stream is read back.
    light->m_uUpdateStamp = 11u + i;
    light->m_uFrameStamp = 21u + i;
    light->m_uVisitStamp = 31u + i;
    light->SetRenderFlags(0x402u + i);
    light->m_vParams = D3DXVECTOR4(0.5f, 0.0f, 0.75f, i);
    light->m_TileRange = TileRange_t{i, i + 1, 0, 0, 2, 3, 0};
    light->m_pOwnLight = lights.m_pShared;
    // Each of the pair holds its own reference to the shared light, on top of the fixture's. The
    // owner pointer set next is stored without one.
    lights.m_pShared->AddRef();
    light->m_pOwner = lights.m_pOwner;
    made[i] = light;
  }
  lights.m_pFirst = made[0];
  lights.m_pSecond = made[1];
  return lights;
}

void SceneFixtureFreeLights(SceneFixtureLights_t& lights) {
  for (SceneLight_c* light : {lights.m_pFirst, lights.m_pSecond}) {
    // The owner was stored uncounted, so the link is cut before the light goes; the owner's single
    // reference is dropped below.
    light->m_pOwner = nullptr;
    light->Release();
  }
  lights.m_pShared->Release();
  lights.m_pOwner->Release();
  // Leaves null pointers behind. The loop above dereferences the first two lights, so the struct
  // must be filled again before another call.
  lights = SceneFixtureLights_t{};
}

bool WriteSceneObjectFixture(const std::string& path, const SceneFixtureLights_t& lights) {
  Writeable_c out(path.c_str(), kSceneFixtureVersion);
  if (!out.Open()) return false;
  SerializerTransferRegistry(out, false);
  // Must equal the number of objects in the list below, since a reader learns from it how many to
  // take.
  uint32_t count = 2;
  out.TransferValue(count);
  for (SceneObject_c* object :
       {static_cast<SceneObject_c*>(lights.m_pFirst), static_cast<SceneObject_c*>(lights.m_pSecond)})
    SerializerTransferObject(out, object);
  return !out.HasError() && out.Close();
}

bool WriteBitMatrixFixture(const std::string& path) {
  BitMatrix_c matrix;
  // Sets the bits where x % 5 equals y: row 0 gets 0, 5, 10, 15, 20 and row 4 gets 4, 9, 14, 19.
  // The largest x is 23, in row 3, which gives the width of 24.
  for (int y = 0; y < 5; ++y)
    for (int x = y; x < 24; x += 5) matrix.SetBit(x, y);
  BitArray_c row;
  // The highest index, 19, makes the array 20 bits long.
  for (int bit : {0, 3, 19}) row.Set(bit, true);
  Writeable_c out(path.c_str(), kSceneFixtureVersion);
  if (!out.Open()) return false;
  uint8_t step = 0;
  out.TransferValue(step);
  matrix.Transfer(out);
  step = 1;
  out.TransferValue(step);
  row.Transfer(out);
  return !out.HasError() && out.Close();
}

namespace {

// The demo's props: mesh names the collision box test takes as one kind.
constexpr char kPropsCategory[] =
    "# props.ctg -- small props that may stand against one another\n"
    "scene_category_mesh barrel\n"
    "scene_category_mesh crate\n"
    "scene_category_mesh fence_post\n"
    "scene_category_mesh lantern\n";

// The tower's four tiles: the ground floor sees the stairs, the stairs see every floor, the top
// sees the stairs and itself.
constexpr char kTowerPvs[] =
    "# tower.pvs -- which of the tower's tiles see which\n"
    "pvs_dimension 4 4\n"
    "pvs_row_data 0 \"C0\"\n"
    "pvs_row_data 1 \"F0\"\n"
    "pvs_row_data 2 \"70\"\n"
    "pvs_row_data 3 \"50\"\n";

// Binary mode keeps each newline a single byte on Windows. A failed open also fails the stream, so
// the one test at the end covers it.
bool WriteText(const std::string& path, const char* text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

bool WriteDemoSceneScripts(const std::string& folder) {
  return WriteText(folder + "/props.ctg", kPropsCategory) && WriteText(folder + "/tower.pvs", kTowerPvs);
}
