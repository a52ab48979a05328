// FileCache.h -- the file-system cache: the file table of the media folder kept in one stream file.
//
// The cache holds every folder and file found under the media root, with each file's size and
// creation time, relative to the root, so a media folder that moved is still served. It is read at
// start-up when it exists, in place of the walk, and rewritten at shutdown while it exists; it is
// never compared with the disk (delete "filesystemcache.bin" to have the folder walked again).
// The user's folders (profiles, the map cache, autosaves, backups) are never stored in it. It holds
// one table, the base table (the add-on switched off): while the media folder holds files of the
// add-on set, the cache is neither read nor written and the folder is walked.
#pragma once

// Names the cache file (255 characters); null clears the name.
void SetFileSystemCacheName(const char* name);
const char* GetFileSystemCacheName();
// Takes the file table from the cache. False (the table as it was, the name cleared when the file
// cannot be entered) when there is no readable cache; a broken cache is dropped whole.
bool FileSystemCacheRead();
// Writes the base table's folders and files under the media root to the file.
void FileSystemCacheWrite(const char* fileName);
