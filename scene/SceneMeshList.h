// SceneMeshList.h -- the "meshes.sub" list of mesh names that mesh objects look their mesh up in.
//
// Read at the scene module's start from the one-column table "meshes.sub" (names of up to 63
// characters, 4096 at most) and emptied at its shutdown. Main thread only.
#pragma once

// Enters every row's key; a key already listed is reported with the warning
// "[meshes.sub] Duplicated records (%s)". A missing table leaves the list empty.
void SceneMeshListRead();
void SceneMeshListClear();
bool SceneMeshListHas(const char* meshName);
int SceneMeshListCount();
