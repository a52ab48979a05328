// MoveTargets.h -- the small geometry of movement that the controller, the player's control logic
// and the AI share: a target point kept inside the land, a character turned toward a direction at
// its own rate (and whether it faces it), the distances at which two characters touch and at
// which an attacker reaches its target, the reach toward an object, and the current speed.
//
// Directions are horizontal: their y is dropped and a direction of (almost) no length counts as
// +x. Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3dx/D3DXMath.h"

class NPC_c;
class SceneObject_c;

// The action kind a movement turn carries (the controller's steering).
constexpr int32_t kTurnKindMove = 5;

// Two points whose horizontal distance squared is at most this stand at one spot: no direction
// leads from one to the other.
constexpr float kFacingSameSpot = 0.0001f;

// The horizontal unit of the vector; (1, 0, 0) when its horizontal length squared is at most
// 0.0001.
D3DXVECTOR4 HorizontalUnit(const D3DXVECTOR4& v);

// The point with x and z kept m = the character's collision radius (never below 2.0) inside the
// land; a land narrower than 2m along an axis gives its centre on that axis. y and w stay; without
// a land the point stays as it is.
D3DXVECTOR4 ClampToWorld(NPC_c* character, const D3DXVECTOR4& point);

// Turns the character toward the horizontal direction: at once when the turn is 1 degree or less
// or fullTurnTime (seconds of a whole turn) is below 0.01, else over angle x fullTurnTime / 360
// seconds. True when it faces the direction or does not turn (dead, unable to turn, or busy with
// a turn of a higher priority than kind); false when a timed turn was started, which then holds
// the priority kind.
bool TurnCharacterTowards(NPC_c* character, const D3DXVECTOR4& direction, float fullTurnTime, int32_t kind);
// At the pers's rotation_fast_speed (a whole turn in its inverse); a speed of 0 or less, or a
// character without a pers, turns at once.
bool TurnCharacterTowardsAtRate(NPC_c* character, const D3DXVECTOR4& direction);
// True at once when other is the character itself.
bool TurnCharacterTowardsCharacter(NPC_c* character, NPC_c* other, const D3DXVECTOR4& direction);
bool TurnCharacterTowardsIn(NPC_c* character, NPC_c* other, const D3DXVECTOR4& direction, float seconds);
// Whether the observer's horizontal facing is within the angle (radians) of the direction to the
// other; true for the observer itself and for another at the same horizontal spot.
bool CharacterFacesWithin(NPC_c* observer, NPC_c* other, float angle);
// Whether nothing of the current collision world but characters lies between the two characters'
// points raised by height (the other's by offset more); true without a collision world, false
// for a missing character.
bool CharacterLineOfSight(NPC_c* from, NPC_c* to, float height, float offset);

// The largest radius of the character's collision spheres; 0 without any.
float CharacterBodyRadius(NPC_c* character);
// 0 for one character, else the two body radii plus 0.1.
float ContactDistance(NPC_c* a, NPC_c* b);
// How far the attacker reaches the target with the spell of (page, index), else its selected
// spell, else its weapon's: contact plus the spell's range, 0.8 of that against a target moving
// away, never below contact; contact alone without a spell, 0 against itself.
float AttackReach(int32_t page, int32_t index, NPC_c* attacker, NPC_c* target);
// The character's collision radius plus 0.05, plus the range of its selected or weapon spell when
// withSpell is set, plus half the diagonal of the object's bounding box when it has one.
float ObjectReach(NPC_c* character, SceneObject_c* object, bool withSpell);

// (running ? run_game_speed : walk_game_speed) x the actor's animation speed factor x its scale;
// 0 without a pers.
float CurrentMoveSpeed(NPC_c* character);
