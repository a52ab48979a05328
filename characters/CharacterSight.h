// CharacterSight.h -- whether a character stands in the sight of the one whose senses ask.
#pragma once

class AIContext;
class NPC_c;

// Whether nothing but characters lies between the character and the observer that owns the
// context: the line from the character's eye to the middle of the observer meets no world
// geometry. False without either.
bool SelfSeenTest(NPC_c* character, AIContext* context);
