// RandomGenerator.cpp -- the generator list and the time seed.
#include "core/RandomGenerator.h"

#include <ctime>
#include <initializer_list>

#include "core/CallbackLists.h"
#include "core/ChainedListsRestore.h"
#include "core/Crc32.h"
#include "core/Memory.h"

namespace {
// Constant-initialised, so generators of any static initialiser find the list ready.
constinit RandomGeneratorNode_t* g_pGeneratorList = nullptr;
// What the close of the main window took out of the list, kept for RandomGeneratorListRestore.
constinit RandomGeneratorNode_t* g_pParkedList = nullptr;
}  // namespace

RandomGenerator_c::RandomGenerator_c(uint32_t seed, const char* name) : m_uState(seed), m_pName(name) {
  if (!name) return;
  // The close of the main window empties this list with the callback lists.
  CallbackListsAddChainClear(RandomGeneratorListClear);
  auto* node = static_cast<RandomGeneratorNode_t*>(MemAlloc(sizeof(RandomGeneratorNode_t)));
  node->m_pGenerator = this;
  node->m_pName = name;
  node->m_pPrev = nullptr;
  node->m_pNext = g_pGeneratorList;
  if (g_pGeneratorList) g_pGeneratorList->m_pPrev = node;
  g_pGeneratorList = node;
}

RandomGenerator_c::~RandomGenerator_c() {
  for (RandomGeneratorNode_t** head : {&g_pGeneratorList, &g_pParkedList}) {
    for (RandomGeneratorNode_t* node = *head; node; node = node->m_pNext) {
      if (node->m_pGenerator != this) continue;
      if (node->m_pPrev)
        node->m_pPrev->m_pNext = node->m_pNext;
      else
        *head = node->m_pNext;
      if (node->m_pNext) node->m_pNext->m_pPrev = node->m_pPrev;
      MemFree(node);
      return;
    }
  }
}

RandomGeneratorNode_t* RandomGeneratorList() { return g_pGeneratorList; }

void RandomGeneratorListClear() { ChainAppend(g_pParkedList, g_pGeneratorList); }

void RandomGeneratorListRestore() { ChainAppend(g_pGeneratorList, g_pParkedList); }

int RandomGeneratorCount() {
  int count = 0;
  for (RandomGeneratorNode_t* node = g_pGeneratorList; node; node = node->m_pNext) ++count;
  return count;
}

uint32_t RandomSeedFromTime() {
  uint64_t seconds = static_cast<uint64_t>(static_cast<int64_t>(std::time(nullptr)));
  uint8_t bytes[8];
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(seconds >> (8 * i));
  return Crc32(bytes, sizeof(bytes));
}
