// TrailsTest.cpp -- the trail queue's limit and its owners' references.
#include <gtest/gtest.h>

#include <vector>

#include "HXWorld/Trails.h"

namespace {

// Tests the global trail queue with an owner on the stack, whose Release therefore only counts
// calls. TrailAdd takes one reference per trail, and TrailsClear gives them back, calling Release
// when the count reaches zero. Queue and parameters outlast a test, so the queue tests clear first
// and the last test restores the defaults.
class CountingOwner_c : public TrailOwner_c {
 public:
  void Release() override { ++m_iReleases; }
  int m_iReleases = 0;
};

TEST(Trails, TheQueueHoldsAReferenceForEachTrailAndStopsAt256) {
  TrailsClear();
  CountingOwner_c owner;
  TrailPoint_t point = {};
  for (int i = 0; i < kTrailsMax; ++i) TrailAdd(&owner, &point);
  EXPECT_EQ(TrailCount(), 256);
  // One owner may be queued many times: its own reference plus 256 makes 257.
  EXPECT_EQ(owner.m_uRefCount, 257u);
  TrailAdd(&owner, &point);  // the 257th is ignored and takes no reference
  EXPECT_EQ(TrailCount(), 256);
  EXPECT_EQ(owner.m_uRefCount, 257u);

  TrailsClear();
  EXPECT_EQ(TrailCount(), 0);
  EXPECT_EQ(owner.m_uRefCount, 1u);
  EXPECT_EQ(owner.m_iReleases, 0);
}

TEST(Trails, AnOwnerLeftOnlyWithTheQueuesReferenceIsReleasedByTheClear) {
  TrailsClear();
  CountingOwner_c owner;
  TrailPoint_t point = {};
  TrailAdd(&owner, &point);
  --owner.m_uRefCount;  // the owner's own holder lets go
  TrailsClear();
  EXPECT_EQ(owner.m_iReleases, 1);
  EXPECT_EQ(owner.m_uRefCount, 0u);
}

TEST(Trails, ParamsKeepTheirDefaultsUntilSet) {
  EXPECT_EQ(TrailParamsGet().m_uColour, 0x00B0B0B0u);
  EXPECT_EQ(TrailParamsGet().m_fIntensity, 2.5f);
  TrailParams_t params;
  params.m_fOffsetU = 0.02f;
  TrailParamsSet(params);
  EXPECT_EQ(TrailParamsGet().m_fOffsetU, 0.02f);
  TrailParamsSet(TrailParams_t());
}

}  // namespace
