// ColFilterInit.cpp -- the default query filter.
#include "scene/ColWorld.h"

// Fills a filter with every class bit set, no category and the filter's own part mask in use.
void QueryFilterInit(ColFilter_t* filter) {
  filter->classMask = 0xFFFFFFFFu;
  filter->partMask = 0xFFFFFF9Fu;
  filter->category = nullptr;
  filter->partsFromMesh = 0;
  filter->includeMask = 0xFFFF801Fu;
  filter->excludeMask = 0x1000u;
}
