// rmeshdraw.cpp -- the shared materials of mesh drawing.
#include "HXRender/rmeshdraw.h"

#include "HXRender/rmode_objects.h"

namespace {

// Holds a material's place until the material kinds exist: an object on the render-object list
// with no device resources of its own.
class MeshDrawMaterial_c : public RenderObject_c {
 public:
  void DeviceLost() override {}
  void DeviceFound() override {}
};

RenderObject_c* g_apMaterials[3] = {};

}  // namespace

void MeshDrawInit() {
  MeshDrawShutdown();
  for (RenderObject_c*& material : g_apMaterials) material = new MeshDrawMaterial_c;
}

void MeshDrawShutdown() {
  for (RenderObject_c*& material : g_apMaterials) {
    RenderObjectRelease(material);
    material = nullptr;
  }
}

RenderObject_c* MeshDrawGetMaterial(int pass) {
  return pass >= 0 && pass < 3 ? g_apMaterials[pass] : nullptr;
}
