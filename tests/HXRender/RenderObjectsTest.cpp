// RenderObjectsTest.cpp -- reference counts, the render-object list and the final release.
#include <gtest/gtest.h>

#include "HXRender/rmode_objects.h"
#include "tests/HXRender/RenderTestSupport.h"

namespace {

using test::LoggingRenderObject_c;
using test::RenderLog;

class RenderObjectsTest : public testing::Test {
 protected:
  void SetUp() override { RenderLog().clear(); }
  void TearDown() override { RenderFreeAllObjects(); }
};

TEST_F(RenderObjectsTest, LastReleaseDestroysAndUnlinks) {
  auto* a = new LoggingRenderObject_c("a");
  auto* b = new LoggingRenderObject_c("b");
  EXPECT_EQ(RenderGetObjectCount(), 2);
  EXPECT_EQ(RenderGetFirstObject(), b);  // new objects enter at the head
  EXPECT_EQ(b->GetNext(), a);
  EXPECT_EQ(a->GetRefCount(), 1);
  EXPECT_EQ(a->GetRestorePriority(), 0);
  EXPECT_EQ(a->AddRef(), 2);
  EXPECT_EQ(a->Release(), 1);
  EXPECT_EQ(RenderObjectRelease(a), 0);
  EXPECT_EQ(RenderLog(), std::vector<std::string>({"destroy:a"}));
  EXPECT_EQ(RenderGetObjectCount(), 1);
  EXPECT_EQ(b->GetNext(), nullptr);
  EXPECT_EQ(RenderObjectRelease(nullptr), 0);
  // Unlinking the head keeps the list whole.
  auto* c = new LoggingRenderObject_c("c");
  c->Release();
  EXPECT_EQ(RenderGetFirstObject(), b);
  b->Release();
  EXPECT_EQ(RenderGetFirstObject(), nullptr);
  EXPECT_EQ(RenderGetObjectCount(), 0);
}

// A material's Unload drops the last reference of the texture it uses.
class UserObject_c : public LoggingRenderObject_c {
 public:
  UserObject_c(const char* name, RenderObject_c* used) : LoggingRenderObject_c(name), m_pUsed(used) {}
  void Unload() override {
    LoggingRenderObject_c::Unload();
    RenderObjectRelease(m_pUsed);
    m_pUsed = nullptr;
  }
  RenderObject_c* m_pUsed;
};

TEST_F(RenderObjectsTest, FreeAllDestroysEveryObjectWhateverItsReferences) {
  auto* held = new LoggingRenderObject_c("held");
  held->AddRef();
  held->AddRef();  // three references that nobody gives back
  auto* texture = new LoggingRenderObject_c("texture");
  new UserObject_c("material", texture);  // newer than the texture: unloaded before it
  RenderFreeAllObjects();
  EXPECT_EQ(RenderGetObjectCount(), 0);
  EXPECT_EQ(RenderGetFirstObject(), nullptr);
  // Every Unload runs before anything is destroyed; then every object goes, head first.
  EXPECT_EQ(RenderLog(), std::vector<std::string>({"unload:material", "unload:texture", "unload:held",
                                                   "destroy:material", "destroy:texture", "destroy:held"}));
}

}  // namespace
