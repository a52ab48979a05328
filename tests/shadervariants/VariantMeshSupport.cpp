// VariantMeshSupport.cpp -- the skinned test meshes, their constants and the camera.
#include "tests/shadervariants/VariantMeshSupport.h"

#include <cmath>

#include "HXRender/FXGlobals.h"
#include "HXRender/rshaders.h"
#include "tests/shadervariants/VariantDeviceSupport.h"

namespace test {

// Builds flat grids of packed skinned vertices and uploads the constants needed to draw them. Grid
// quantises positions, normals, texture coordinates and bone weights into SkinnedVertex_t and
// takes its triangle list from GridIndices; DrawMesh then hands both lists to the device.
// UploadBones, ObjectConstants and Camera set constants rather than return them, so they run
// before the draw that relies on them.
uint32_t Bytes(int a, int r, int g, int b) {
  return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
         static_cast<uint32_t>(b);
}

uint8_t Unit(float v) {
  return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
}

Mesh_t Grid(int n, float x0, float x1, float y0, float y1, float z, int bones) {
  Mesh_t mesh;
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      const float s = static_cast<float>(i) / n, t = static_cast<float>(j) / n;
      SkinnedVertex_t v;
      v.x = static_cast<int16_t>(std::lround((x0 + (x1 - x0) * s) * kMeshScale));
      v.y = static_cast<int16_t>(std::lround((y0 + (y1 - y0) * t) * kMeshScale));
      v.z = static_cast<int16_t>(std::lround(z * kMeshScale));
      v.w = 1;
      v.normal = Bytes(255, 128, 128, 0);  // (0, 0, -1) packed as 0.5 + 0.5 n
      v.u = static_cast<int16_t>(std::lround(2.0f * s * 2048.0f));
      v.v = static_cast<int16_t>(std::lround(2.0f * (1.0f - t) * 2048.0f));
      v.offsets = Bytes(0, 0, 3, 0);  // bone 0 first (blue), bone 1 second (green)
      // The two weight bytes add up to 255 at each vertex: s = 0.25 gives w1 = 64 and leaves 191
      // for bone 0.
      const int w1 = bones == 2 ? Unit(s) : 0;
      v.weights = Bytes(0, 0, w1, 255 - w1);
      mesh.vertices.push_back(v);
    }
  }
  GridIndices(n, &mesh.indices);
  return mesh;
}

void GridIndices(int n, std::vector<uint16_t>* indices) {
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      // For n = 2 the first cell has a = 0, b = 1, c = 3, d = 4 and yields 0, 3, 1 and 1, 3, 4.
      // Indices are 16-bit, so n may be at most 255.
      const uint16_t a = static_cast<uint16_t>(j * (n + 1) + i), b = a + 1, c = a + n + 1, d = c + 1;
      for (uint16_t k : {a, c, b, b, c, d}) indices->push_back(k);
    }
  }
}

void DrawMesh(const Mesh_t& mesh) { DrawTriangles(5, mesh.vertices, mesh.indices); }

void UploadBones(const std::vector<D3DXMATRIX>& bones) {
  for (size_t b = 0; b < bones.size(); ++b) {
    D3DXMATRIX t;
    D3DXMatrixTranspose(&t, &bones[b]);
    // D3DX keeps the translation in the fourth row, so the transpose moves it into the three rows
    // sent. Bone 1 starts at c51, which matches its stored offset of 3.
    RenderSetVertexShaderConstants(48 + 3 * static_cast<int>(b), &t.m[0][0], 3);
  }
}

void ObjectConstants(bool shadowPass) {
  D3DXMATRIX world;
  D3DXMatrixIdentity(&world);
  FXMeshInstanceInfo_t instance = {};
  instance.m_iMeshFlags = FX_MESH_SKINNED;
  instance.m_fMeshScale = kMeshScale;
  instance.m_pMatrices = &world;
  instance.m_iMatrixCount = 1;
  FXSetObjectConstants(instance, shadowPass);
}

FXApplyParams_t White() {
  FXApplyParams_t params = {};
  for (float& c : params.m_vColor) c = 1.0f;
  params.m_iAlpha = 255;
  return params;
}

void Camera() {
  const D3DXVECTOR3 eye(0.0f, 0.0f, -3.0f), at(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
  D3DXMATRIX view, projection;
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, 0.9f, 1.0f, 0.5f, 20.0f);
  FXSetViewMatrix(view);
  FXSetProjectionMatrix(projection);
  FXSetCameraPosition(eye.x, eye.y, eye.z);
}

}  // namespace test
