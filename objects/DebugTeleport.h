// DebugTeleport.h -- where the console's "debug_teleport" sends the active party character: next
// to a named building, character or mesh of the client's scene world.
//
// Main thread only.
#pragma once
#include "platform/d3dx/D3DXMath.h"

// The point for the name, seen from the character's place: the objects of the classes "actor" and
// "building" are searched first (in class order, each list from its head), then those of "mesh"
// and "staticmesh"; the first that matches gives the point. A building matches by its main
// building's mesh name or that name's file name (without folder and extension), and gives the ground 0.1 under the middle of its
// zone of flag 1 nearest to the character, or without one its main building's point; a character
// matches by its setup name and gives its position; a mesh matches by its mesh name or file name
// (or file name) and gives its point. An object's point is the middle of its mesh's world box at the ground's
// height there. False for no world, no name or no match.
bool DebugTeleportTarget(const char* name, const D3DXVECTOR4& from, D3DXVECTOR4* target);
