// WorldObjectClasses.h -- the registration of the world's scene object classes and their
// collision classes, in the order that fixes their indices.
//
// Each class takes the next index of the scene class registry in a fixed order: "landobject",
// "sound", "light", "particles", "attractor", "locator", "cutmesh", "mesh", "staticmesh",
// "gravitymesh", "motionobject", "decalbatch", "scatter", "instancedmesh", "building", "actor"
// (whose actor-list rounds join the after-opaque callbacks of the world drawing),
// "camera". A class whose own code is not in the program yet is a plain class of its name and
// flags that makes no objects, so the indices, the mesh-class mask and the pairing of collision
// classes are already those of the whole set. Main thread only.
#pragma once

// Clears the mesh-class mask, makes the scene classes, then the collision classes: the four mesh
// collision classes, "colactor" for "actor" and "collandobject" for "landobject"; at the end the
// index of "gravitymesh" joins the mesh-class mask.
void RegisterWorldObjectClasses();
