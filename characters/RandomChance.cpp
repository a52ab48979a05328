// RandomChance.cpp -- draws with a probability.
#include "characters/RandomChance.h"

#include "core/RandomGenerator.h"
#include "core/RandomLcg.h"

// At a probability of 1 or more this always succeeds; at 0 only a draw of exactly 0 does.
bool RandomChance(RandomGenerator_c& generator, float probability) {
  return RandomLcgFloatRange(generator.State(), 0.0f, 1.0f) <= probability;
}
