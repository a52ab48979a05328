// ItemMeshPreload.h -- the meshes of the item records locked ahead of play, while the loading
// screen shows, so that an item first made in play finds its mesh in the cache instead of reading
// its file.
//
// The kept meshes are one reference each in a growing array (capacity 1024, doubling), held until
// ReleasePreloadedItemMeshes: when the game is left and at the role-playing module's shutdown.
// Main thread only.
#pragma once
#include <cstdint>

struct rpgItemClass_t;

// Locks the mesh of each record (a null record, one without a mesh name or a mesh that fails is
// passed over) and keeps it; after each record the redraw runs (null: none), as the loading
// screen shows the progress.
void PreloadItemMeshes(const rpgItemClass_t* const* records, int32_t count, void (*redraw)());
// The same over every record of the items table.
void PreloadItemTableMeshes(void (*redraw)());
// Releases every kept mesh and empties the array.
void ReleasePreloadedItemMeshes();
// The meshes kept now.
int32_t PreloadedItemMeshCount();
