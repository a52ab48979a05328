// Behavior.h -- the brains of non-player characters, as far as the network's handlers and scripts
// reach them: the random horizontal direction, with the request behaviours
// (ai/BehaviorRequests.h), the behaviour base
// (ai/BehaviorBase.h), the brain base (ai/Brain.h) and the brain registries (ai/BrainRegistry.h).
// Main thread only.
#pragma once
#include "ai/BehaviorBase.h"
#include "ai/BehaviorRequests.h"
#include "ai/Brain.h"
#include "ai/BrainRegistry.h"
#include "platform/d3dx/D3DXMath.h"

class AIContext;


// A unit direction in the horizontal plane, (sin a, 0, cos a, 1), the angle a drawn uniformly
// from 0 to 2 pi from the "BehaviorRandom" generator.
D3DXVECTOR4 RandomHorizontalDirection();
