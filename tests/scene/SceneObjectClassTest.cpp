// SceneObjectClassTest.cpp -- object classes in their registry: slots, names, flags, lookups,
// clearing, and the fatal ends of unknown names, indices beyond the slots and foreign pool memory.
#include <gtest/gtest.h>

#include <string>

#include "core/MemoryPool.h"
#include "scene/SceneObjectClass.h"
#include "scene/ScenePool.h"

namespace {

int g_classesDeleted = 0;

class CountedClass_c : public SceneObjectClass_c {
 public:
  using SceneObjectClass_c::SceneObjectClass_c;
  ~CountedClass_c() override { ++g_classesDeleted; }
};

}  // namespace

TEST(ObjectClassRegistrator, ClassesTakeTheSlotOfTheirIndex) {
  ObjectClassRegistrator_c registry;
  EXPECT_EQ(registry.NextIndex(), 0);
  EXPECT_EQ(registry.NextIndex(), 1);

  const std::string longName(40, 'n');
  auto* first = new CountedClass_c(longName.c_str(), 0, &registry);
  EXPECT_EQ(first->m_iIndex, 0);
  EXPECT_EQ(first->m_uMask, 1u);
  EXPECT_EQ(std::string(first->GetName()), longName.substr(0, 31));
  EXPECT_EQ(first->m_uFlags, 0u);
  auto* last = new SceneSpotlitClass_c("mesh", 31, &registry);
  EXPECT_EQ(last->m_uMask, 0x80000000u);
  EXPECT_EQ(last->m_uFlags, 0xAu);

  EXPECT_EQ(registry.GetClass("mesh"), last);
  EXPECT_EQ(registry.GetClassByIndex(31), last);
  EXPECT_EQ(registry.GetClassByIndex(0), first);
  EXPECT_EQ(registry.GetClassByIndex(5), nullptr);
  EXPECT_EQ(registry.GetClassByIndex(32), nullptr);
  EXPECT_EQ(registry.GetClassByIndex(-1), nullptr);

  // A destroyed class leaves its slot; Clear deletes what is left and starts the counter again.
  delete last;
  EXPECT_EQ(registry.GetClassByIndex(31), nullptr);
  g_classesDeleted = 0;
  registry.Clear();
  EXPECT_EQ(g_classesDeleted, 1);
  EXPECT_EQ(registry.GetClassByIndex(0), nullptr);
  EXPECT_EQ(registry.NextIndex(), 0);
}

TEST(ObjectClassRegistrator, AClearedRegistryFillsAllItsSlotsAgain) {
  // A module that registers every class at its start and clears them at its stop, started twice
  // in one process: the second start gets the same indices, none beyond the slots.
  ObjectClassRegistrator_c registry;
  for (int start = 0; start < 2; ++start) {
    for (int i = 0; i < ObjectClassRegistrator_c::kMaxClasses; ++i) {
      auto* made = new SceneObjectClass_c("class", registry.NextIndex(), &registry);
      EXPECT_EQ(made->m_iIndex, i) << start;
    }
    EXPECT_NE(registry.GetClassByIndex(31), nullptr);
    registry.Clear();
  }
}

TEST(ObjectClassRegistratorDeathTest, UnknownNamesAndIndicesBeyondTheSlotsAreFatal) {
  ObjectClassRegistrator_c registry;
  SceneObjectClass_c known("known", 2, &registry);
  EXPECT_EXIT(registry.GetClass("unknown"), testing::ExitedWithCode(1),
              "ObjectClassRegistrator_c::GetClass: no class with name \"unknown\"");
  EXPECT_EXIT(new SceneObjectClass_c("late", 32, &registry), testing::ExitedWithCode(1),
              "\"late\" gets index 32");
  EXPECT_EXIT(new SceneObjectClass_c("negative", -1, &registry), testing::ExitedWithCode(1), "\"negative\"");
}

TEST(ScenePoolDeathTest, MemoryThePoolDoesNotHoldIsFatal) {
  StaticMemoryPool_c pool("objects");
  pool.AddGroup(64, 4);
  void* item = pool.Alloc(48);
  ScenePoolFree(&pool, item);
  alignas(16) static char outside[64];
  EXPECT_EXIT(ScenePoolFree(&pool, outside), testing::ExitedWithCode(1), "Not a StaticMemoryPool_T pointer");
}
