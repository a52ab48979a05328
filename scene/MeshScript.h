// MeshScript.h -- mesh scripts (".hxc"): console scripts whose "clone_parent" line makes a clone of
// another mesh, which the "clone_" and "patch_" lines then change.
//
// The commands act on the current mesh, which only exists while a script runs: before its
// "clone_parent" line, and after one whose parent did not load, they do nothing and the script
// yields no mesh. "patch_box" alone acts without a current mesh: it adds a covering box to the part
// box table. A patch never writes into what the clone shares with its parent (its skeleton, its
// sphere array): the clone copies it first. Main thread only.
#pragma once

class Mesh_c;

// Registers the eight mesh script commands (static objects; registering twice keeps the first).
void MeshScriptCommandsRegister();
// Runs the script with no current mesh and gives the mesh it made (the reference is the caller's),
// or null. A script run from inside another (a "clone_parent" of a script) leaves the outer
// script's current mesh as it was.
Mesh_c* MeshScriptRun(const char* name);
// The mesh the running script patches, or null.
Mesh_c* MeshScriptCurrentMesh();
