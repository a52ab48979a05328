// hxObjectClasses.h -- the client's game object classes: the scene classes of projectiles,
// stunts, attached effects, items, containers, direction signs, movers and levers.
//
// The game's misc module registers them once the world's own classes are in, each taking the
// next index of the scene's class registry; the world module's stop deletes them with the rest.
// The mesh classes draw and update their objects as the scene's mesh class does. Main thread only.
#pragma once

// "hx_projectile", "hx_stuntman" and "hx_attachedcast" (drawable classes), then "hx_item",
// "hx_container", "hx_dirsign", "hx_mover" and "hx_lever" (mesh classes, entered in the
// mesh-class mask), in that order, each with its flags word as given.
void RegisterGameObjectClasses();
