// ColQueryDefaultsTest.cpp -- the default query filter, and switching an object's collision off
// and back around a query.
#include <gtest/gtest.h>

#include "scene/ColWorld.h"
#include "scene/SceneSpotlitObject.h"
#include "tests/scene/ColWorldTestSupport.h"

using namespace coltest;

namespace {

// The two fields whose expected values are nullptr and 0 get other values before the call, so
// those checks can pass only if QueryFilterInit writes them itself. The address stored in category
// is a marker that is only compared.
TEST(ColQueryDefaults, QueryFilterInitFillsEveryWord) {
  ColFilter_t filter;
  filter.category = reinterpret_cast<SceneCategory_t*>(&filter);
  filter.partsFromMesh = 7;
  QueryFilterInit(&filter);
  EXPECT_EQ(filter.classMask, 0xFFFFFFFFu);
  EXPECT_EQ(filter.partMask, 0xFFFFFF9Fu);
  EXPECT_EQ(filter.category, nullptr);
  EXPECT_EQ(filter.partsFromMesh, 0);
  // This mask leaves out bits 5 to 14, and the exclude mask is bit 12. An object with flags 1
  // therefore passes both: 1 & 0xFFFF801F is 1, and 1 & 0x1000 is 0.
  EXPECT_EQ(filter.includeMask, 0xFFFF801Fu);
  EXPECT_EQ(filter.excludeMask, 0x1000u);
}

class SpotlitSource_c : public SceneSpotlitObject_c {
 public:
  using SceneSpotlitObject_c::SceneSpotlitObject_c;
};

TEST(ColQueryDefaults, ADisabledObjectAndItsProxyAreSkippedUntilRestored) {
  SceneObjectClass_c sceneClass("testsolid", 3, &g_SceneObjectClasses);
  ColObjectClass_c* colClass = nullptr;
  {
    struct BoxClass_c : ColObjectClass_c {
      using ColObjectClass_c::ColObjectClass_c;
      bool RayTest(ColTileList_t*, const ColFilter_t*, const D3DXVECTOR4*, const D3DXVECTOR4*) override {
        return false;
      }
      bool SweepSphere(ColTileList_t*, const ColFilter_t*, const BoundingSphere_t*,
                       const D3DXVECTOR4*) override {
        return false;
      }
      // No geometry is compared here. A true result means that the proxy's tile was reached and
      // that Admits let the proxy through, which is the part a disabled flag must change.
      bool TestBox(ColTileList_t* list, const ColFilter_t* filter, const BoundingBox_t*) override {
        for (ColTileList_t* e = list; e; e = SceneTile_c::NextEntry(e))
          if (Admits(static_cast<ColObject_c*>(e->m_pObject), filter)) return true;
        return false;
      }
      bool TestSphere(ColTileList_t*, const ColFilter_t*, const BoundingSphere_t*, ColPush_t*) override {
        return false;
      }
    };
    colClass = new BoxClass_c("testcolsolid", "testsolid");
  }
  CurrentColWorld_c world;
  auto* object = new SpotlitSource_c(&sceneClass);
  auto* proxy = new BoxColObject_c(object, Box(1, 1, 1, 3, 3, 3));
  proxy->AddRef();
  object->m_pCollisionProxy = proxy;
  world->AddObject(proxy);
  ColFilter_t filter;
  QueryFilterInit(&filter);
  const BoundingBox_t probe = Box(0, 0, 0, 4, 4, 4);
  EXPECT_TRUE(ColTestBox(nullptr, &filter, &probe, nullptr));

  // The call returns the previous setting, 0, and writes the new one to both the object and its
  // proxy. The proxy stays in the world, so the failed box test below comes from the flag and not
  // from removal.
  EXPECT_EQ(SetCollisionDisabled(object, 1), 0);
  EXPECT_EQ(object->m_bCollisionDisabled, 1);
  EXPECT_EQ(proxy->m_bDisabled, 1);
  EXPECT_FALSE(ColTestBox(nullptr, &filter, &probe, nullptr));
  EXPECT_EQ(SetCollisionDisabled(object, 0), 1) << "the old setting, to restore";
  EXPECT_TRUE(ColTestBox(nullptr, &filter, &probe, nullptr));
  EXPECT_EQ(SetCollisionDisabled(nullptr, 1), 0);

  // The link from the object is cleared before the proxy's own reference is given back, so the
  // object never points at a released proxy. The collision class goes last because the world and
  // the proxy depend on it until then.
  world->RemoveObject(proxy);
  object->m_pCollisionProxy = nullptr;
  proxy->Release();
  object->Release();
  delete colClass;
}

}  // namespace
