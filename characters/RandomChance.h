// RandomChance.h -- a draw that succeeds with a probability, from a caller's generator.
#pragma once

class RandomGenerator_c;

// A uniform draw in [0, 1) from the generator's state (one step) not above the probability.
bool RandomChance(RandomGenerator_c& generator, float probability);
