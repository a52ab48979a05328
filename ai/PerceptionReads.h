// PerceptionReads.h -- what the perception and filter families read of the owner, its target
// and the characters around it: the selected target, positions and distances, the role-playing
// data, names, health, and the game clock's hour.
//
// Every read takes a null character (or a character without role-playing data) and answers the
// neutral value named, so a term never needs to test first. Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class AIContext;
class NPC_c;
class SceneObject_c;
class rpgCharacterInfo_c;

namespace ai {
// The behaviour's target: the context's selected character when one is selected and it is a
// character; else null.
NPC_c* SenseTargetOf(AIContext* context);
// The owner, null without a context.
NPC_c* SenseOwnerOf(AIContext* context);

// The scene position (w ignored) and the 3D distance between a character and a point, or two
// objects; squared too.
D3DXVECTOR4 PositionOf(const SceneObject_c* object);
float DistanceTo(const SceneObject_c* object, const D3DXVECTOR4& point);
float DistanceSquared(const SceneObject_c* a, const SceneObject_c* b);

// The role-playing data of the character, or null.
rpgCharacterInfo_c* RpgOf(const NPC_c* character);
// Its alignment (0 good, 1 evil, 2 neutral, 3 chatter; others read neutral) and its record's
// strategy (0 dealer, 1 cleric, 2 beast, 3 undefined; 0 without data).
int32_t AlignmentOf(const NPC_c* character);
int32_t StrategyOf(const NPC_c* character);
// The owner's view of the other (never of itself): EVIL to GOOD, GOOD to EVIL, CHATTER to EVIL.
bool IsEnemy(const NPC_c* owner, const NPC_c* other);
// Health, its maximum and the percentage (100 x health / maximum within 0..100, 100 without a
// maximum); mana and its maximum.
float HealthOf(const NPC_c* character);
float MaxHealthOf(const NPC_c* character);
float HealthPercentOf(const NPC_c* character);
float ChiOf(const NPC_c* character);
float MaxChiOf(const NPC_c* character);
// The character's scary points (0 without data).
float ScaryPointsOf(const NPC_c* character);
// Whether the character belongs to this client's party.
bool IsInParty(const NPC_c* character);

// The tech name (its characters.csv row's; "" without a record); the special name (its quest
// record's name when that is set, else the tech name); the display name (its custom name when
// set, else the tech name); the active brain's name, "0" without one.
const char* TechNameOf(const NPC_c* character);
const char* SpecialNameOf(const NPC_c* character);
const char* DisplayNameOf(const NPC_c* character);
const char* BrainNameOf(const NPC_c* character);

// The game clock's hour of day, 0 <= hour < 24; false without a game client.
bool GameHour(float* hour);
// The time of day the rules take: int(hour / 4), -1 without a game client.
int32_t GameTimeOfDay();
}  // namespace ai
