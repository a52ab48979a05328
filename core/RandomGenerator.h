// RandomGenerator.h -- named random generators: one 32-bit state per game system, on one list.
//
// Each system draws from its own generator, so one system's draws never shift another's
// sequence. A generator given a name enters the generator list at construction (newest first);
// the demo pipes walk the list to record every named generator's state with each frame and to
// force the states back on playback. Draws use the one step rule x' = x * 1664525 + 1013904223
// (Next, and the ranges of core/RandomLcg.h over State()). The list's nodes come from MemAlloc;
// they are freed by the random module's shutdown and by CallbackListsClearAll when the main
// window closes, after which a generator's destructor finds no node. Main thread only.
#pragma once
#include <cstdint>

class RandomGenerator_c {
 public:
  // A non-null name (a literal; not copied) enters the generator at the front of the list.
  explicit RandomGenerator_c(uint32_t seed, const char* name = nullptr);
  // Removes and frees this generator's list node, if any.
  ~RandomGenerator_c();
  RandomGenerator_c(const RandomGenerator_c&) = delete;
  RandomGenerator_c& operator=(const RandomGenerator_c&) = delete;

  void SetSeed(uint32_t seed) { m_uState = seed; }
  uint32_t GetSeed() const { return m_uState; }
  const char* GetName() const { return m_pName; }

  // Steps the state once and returns the new state.
  uint32_t Next() {
    m_uState = m_uState * 1664525u + 1013904223u;
    return m_uState;
  }
  // The state word, for the shared range functions (RandomLcgRange, RandomLcgFloatRange).
  uint32_t* State() { return &m_uState; }

 private:
  uint32_t m_uState;
  const char* m_pName;
};

struct RandomGeneratorNode_t {
  RandomGenerator_c* m_pGenerator;
  const char* m_pName;
  RandomGeneratorNode_t* m_pNext;
  RandomGeneratorNode_t* m_pPrev;
};

// The head of the generator list (the most recently constructed named generator), or null.
RandomGeneratorNode_t* RandomGeneratorList();
// Empties the list (its nodes are kept for RandomGeneratorListRestore); the generators stay.
void RandomGeneratorListClear();
// The number of named generators on the list.
int RandomGeneratorCount();

// A seed from the clock: the CRC-32 of the 8 little-endian bytes of the calendar time in seconds.
uint32_t RandomSeedFromTime();
