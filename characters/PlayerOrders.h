// PlayerOrders.h -- the orders the controls and the map screen give a party member: the hovered
// character, object and ground point appended to its order list or made its single order.
//
// Main thread only.
#pragma once
#include "characters/Player.h"

// Appends {character, object, position} (references taken) to the member's order list. False, the
// list unchanged, for a full list (20 orders) or an object of the class "hx_container" that the
// list holds already.
bool AppendHoveredOrder(Player_c* player, NPC_c* character, SceneObject_c* object,
                        const D3DXVECTOR4& position);
// The single order's object or character becomes the one given (a reference taken, the old one
// dropped); the second answers whether there is one.
void SetOrderObjectFromHover(Player_c* player, SceneObject_c* object);
bool SetOrderCharacterFromHover(Player_c* player, NPC_c* character);
// The member walks at its own gait again (the map screen's walk): its movement controller no
// longer marks it a party member, until the state machine's walk state marks it again.
void RestoreWalkGait(Player_c* player);
