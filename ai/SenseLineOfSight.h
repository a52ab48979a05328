// SenseLineOfSight.h -- whether a character's owner sees a candidate, asked through the active
// brain's one-entry cache of the last seen and the last unseen character.
//
// Sight rays are dear and within one brain run many terms ask about the same candidate; the cache
// lasts until the brain clears it (at the start of every fuzzy run and at every restart).
#pragma once

class AIContext;
class NPC_c;

// False without an owner, an active brain of the owner's list, a candidate or a candidate's id;
// else the cached answer, or the line of sight at height 0.4, which the cache then records.
bool SenseLineOfSight(AIContext* context, NPC_c* candidate);
