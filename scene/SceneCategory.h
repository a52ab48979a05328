// SceneCategory.h -- scene categories: named sets of mesh names, one per ".ctg" script.
//
// The scene module's start makes one category for each ".ctg" file of the file table and runs
// the file, whose "scene_category_mesh" lines enter mesh names into it; the collision box test
// ignores the objects whose mesh names share a category with a given name. Categories are
// numbered by their place in the list. Main thread only.
#pragma once

#include "core/HashTable.h"

// One category: mesh names, each an owned copy of 256 bytes.
using SceneCategory_t = StringHash_T<4096, char>;

// Registers "scene_category_mesh", then makes and fills a category for every ".ctg" file.
void SceneCategoriesStart();
// Frees every name and category and the list.
void SceneCategoriesStop();

int SceneCategoryCount();
// The category at the index, or null.
SceneCategory_t* SceneCategoryGet(int index);
// The first category holding the mesh name, or null (also for a null name).
SceneCategory_t* SceneCategoryFind(const char* meshName);
bool SceneCategoryHolds(SceneCategory_t* category, const char* meshName);
