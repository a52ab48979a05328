// FileSystem.h -- the one file table: every data file found by its bare lower-case name.
//
// Every data file of the game is one File_c (File.h) in one global table keyed by its bare name:
// name and extension, lower case, without folders. The file module fills the table from the
// media folder at start-up, the archive module adds ".pk" entries, and both delete every file at
// shutdown. FileOpen loads a file whole on its first open and counts a reference; FileClose
// drops it and frees the bytes with the last one. Streams serve big files read piecewise. A name
// that is not in the table gives null (or false) without a message: the callers decide. Read
// errors reach the user only through g_FileReadErrorCallbacks. The table and its lists belong
// to the main thread; each file's own lock lets the loader thread load files too.
#pragma once
#include "core/File.h"

// Looks up the bare name (then the whole lower-cased name); loads the file on first use and
// counts a reference. Null when the name is unknown, or when the load fails and no earlier open
// holds the file.
File_c* FileOpen(const char* name);
// Drops a reference and unloads the file with the last one; a temporary file is deleted.
void FileClose(File_c* file);
// Takes a reference on a file found earlier, loading it when needed; whether the count is set.
bool FileAddRef(File_c* file);
// The bare-name lookup alone: neither loads nor counts.
File_c* FileFind(const char* name);
// Removes the file's table entry and deletes the file.
void FileRemove(File_c* file);
bool FileExists(const char* name);
// The lookup of FileOpen without loading or counting, then the file's stream.
FileStored_c* FileOpenStream(const char* name);
// A file outside the table, loaded from its full path: null when the path does not exist or
// cannot be read. Close it with FileClose or FileCloseTemporary.
File_c* FileOpenPath(const char* path);
void FileCloseTemporary(File_c* file);
// Enters a file created while the game runs (a cache, a save game, a demo record).
bool FileRegister(const char* path);
// FileClose once on every file whose extension (with its dot) is exactly this one.
void FileCloseByExtension(const char* extension);
// Appends extensions (with their dots, 7 characters at most; the list ends with null) whose
// files stay loaded from their first load until FileReleasePinned.
void FileSetPinnedExtensions(const char* extension, ...);
void FileReleasePinned();

// Adds a folder and its files (and, with recurse, its sub-folders) to the table. With
// folder-relative names a file is entered under its path below the media root. False when the
// folder is not a directory.
bool FileAddSearchPath(const char* folder, bool recurse, bool relativeNames);

// Switches the add-on set on (its files replace the base files of the same names) or off.
void FileSwitchAddon(bool on);
// Sets or reads the add-on flag without touching the table.
void FileSetAddonFlag(bool on);
bool FileGetAddonFlag();

// Closes every file below the folder once and forgets those no longer referenced, with the folder
// texts below it that no kept file uses. Whether anything was forgotten.
bool FileForgetFolder(const char* folder);

// Arms a change watch on the folder (the stand-in never reports changes; nothing reads them).
void FileTrackChanges(const char* folder);
// Closes the change watch's folder handle and event.
void FileTrackChangesClose();

// Whether a directory search for the path finds an entry.
bool FileExistsOnDisk(const char* path);
// Whether the path's attributes can be read and carry the directory bit.
bool IsDirectory(const char* path);

// The media root: the "--media " folder, else the folder named by the environment variable
// "ZELT_MEDIA", else the default value of HKEY_CURRENT_USER "Software\ZELT_MEDIA", else "."
// when "media.pk" is in the working folder; each only when it exists. Without any, empty, or
// with fatal set the program ends. A trailing separator is removed. Returns out.
String256_c& GetMediaRoot(String256_c& out, bool fatal);
// Stores the folder given by "--media " (255 characters at most); null clears it.
void SetMediaRootOverride(const char* folder);
const char* GetMediaRootOverride();
