// BrainRegistry.h -- the process-wide brain registries of the client: brain prototypes by id, brain
// sets by name, and the brain id counter.
//
// Brain scripts make prototypes and close them into named sets; the sets own their prototypes
// until BrainSetsClear (leaving the game, travelling, the AI module's stop), which also starts
// the ids again at 0. A character's replicated brains are made again from prototypes by id.
// Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ai/MemPoolObject.h"
#include "core/String.h"

class CharacterBrain_i;
class NPC_c;

namespace ai {
class Brain_c;

constexpr int32_t kBrainSetBrains = 32;

// A named set of brain prototypes (owned). It enters the set registry on construction unless a
// set of its name is registered already.
class BrainSet_c : public MemPoolObject_c {
 public:
  explicit BrainSet_c(const char* name);
  // Destroys its prototypes and leaves the registry when it is the registered set of its name.
  ~BrainSet_c() override;
  BrainSet_c(const BrainSet_c&) = delete;
  BrainSet_c& operator=(const BrainSet_c&) = delete;

  // Takes the prototype; a set that holds 32 already destroys it and answers false.
  bool Add(Brain_c* prototype);
  Brain_c* Get(int32_t index) const;

  String_T<32> m_szName;
  // As the character's SetBrains takes them.
  CharacterBrain_i* m_apPrototypes[kBrainSetBrains] = {};
  int32_t m_iCount = 0;
};
}  // namespace ai

// The next brain id; the counter then rises by one.
int32_t BrainTakeId();
// The prototype registry by brain id, with whether the prototype may be instanced; false when
// the id is taken. Every prototype brain enters it as it is made and leaves it as it is deleted.
bool BrainPrototypeAdd(CharacterBrain_i* prototype, bool mayInstance);
void BrainPrototypeRemove(CharacterBrain_i* prototype);
CharacterBrain_i* BrainPrototypeFind(int32_t id, bool* mayInstance);
int32_t BrainPrototypeCount();
// Installs the AI's links of the characters.
void AIInstallCharacterLinks();

// The set of the name, made when there is none; null when the table is full.
ai::BrainSet_c* BrainSetAdd(const char* name);
ai::BrainSet_c* BrainSetFind(const char* name);
int32_t BrainSetCount();
// Destroys the set's prototypes and empties it.
void BrainSetClear(ai::BrainSet_c* set);
// Destroys every set (its brains first), empties the table and starts the ids again at 0. A brain
// and a behaviour the client's brain scripts left open go too: an open prototype would keep an id
// the counter hands out again.
void BrainSetsClear();
// The character's default brains: the set named like its character-table record, else the one
// named like its model setup, given with the character's SetBrains; false when neither exists.
bool CharacterLoadDefaultBrains(NPC_c* character, bool replace, bool merge);
