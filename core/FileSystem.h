// FileSystem.h -- the one file table: every data file found by its bare lower-case name.
#pragma once

// Whether the path's attributes can be read and carry the directory bit.
bool IsDirectory(const char* path);

// Stores the folder given by "--media " (255 characters at most); null clears it.
void SetMediaRootOverride(const char* folder);
const char* GetMediaRootOverride();
