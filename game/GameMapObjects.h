// GameMapObjects.h -- what the game adds to the world's classes and takes out of a map it leaves.
//
// The game's misc module pairs a collision class "staticcolmesh" with each of the game's
// interactive object classes; leaving a map removes the objects of the classes that belong to
// the running game rather than to the map's own build. Main thread only.
#pragma once

// Four mesh collision classes named "staticcolmesh", paired with the scene classes
// "hx_container", "hx_dirsign", "hx_lever" and "hx_mover" (fatal when one is not registered).
void GameMiscRegisterCollisionClasses();

// Deletes from the current scene world every object of the classes "hx_item", "motionobject",
// "actor", "decalbatch", "hx_attachedcast", "hx_scenefx", "hx_stuntman" and "hx_projectile"
// (a class not registered has none), in that order.
void GameUnloadMapObjects();
// Deletes the objects that a map change leaves behind when the party goes: those of the classes
// "hx_attachedcast", "hx_scenefx", "hx_stuntman" and "hx_projectile".
void GameDeleteMapChangeObjects();
