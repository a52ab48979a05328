// FileTable.h -- the file table, the folder table and the lists the file system keeps.
//
// The file table keys every known File_c by its lower-case bare name (for an archive entry, its
// name as the archive stores it); the key points at the file's own name field. The folder table
// holds one 256-byte text per folder (lower case, ending in a backslash, from MemAlloc), keyed by
// itself; files point at these texts and never own them, except temporary files. Both tables
// are filled and read on the main thread only; they never grow, and a full table is reported.
// The pinned-file list is also appended to by loads on the loader thread, so it has a lock.
#pragma once
#include "core/File.h"
#include "core/HashTable.h"
#include "core/PointerArray.h"

extern StringHash_T<131072, File_c> g_FileHash;
extern StringHash_T<4096, char> g_FolderHash;
// Folder texts that the full folder table could not take: still owned, and reachable for the
// files that point at them.
extern GrowArray_T<char*, 64> g_OverflowFolders;

// Inserts the file under its own name (the table's Insert result). Every entry of the file table
// is made through this, so emptying a table that was never filled costs nothing.
int FileTableInsert(File_c* file);

// Visits every file of the table (in no promised order); the visit must not change the table.
void FileTableForEach(void (*visit)(File_c* file));

// Enters the file under its name. A taken name clears the file's name and gives false; a full
// table also reports "file hash overflow" (the first time in the process's life).
bool FileHashInsert(File_c* file);

// The folder table's text for a folder, entering a new 256-byte copy when it is missing; null
// when the table is full.
char* FileFolderText(const char* folder);

// The folder table's text for a folder as FileFolderText gives it, or null when none is kept.
char* FileFolderFind(const char* folder);

// Deletes every file of the table and of the add-on lists and every folder text, and empties
// both tables, both lists and the pinned-file list.
void FileSystemClear();

// The add-on set: files of the sub-folders of the game-data folder (other than its add-on
// folder) stand aside in the add-on list, and the base list holds the table's files of the same
// names, which the add-on files replace while the add-on is switched on.
// Sets the game-data folder text ("\gamedata\"); the add-on folder is it followed by "addon\".
// Without it no folder belongs to the add-on set.
void FileSetGameDataFolder(const char* gameData);
const char* FileGetGameDataFolder();
// Whether a folder text names a folder of the add-on set.
bool FileIsAddonFolder(const char* folder);
// Appends the file to the add-on list (to the base list while the add-on is on); a name that list
// already holds is refused: the file's name is cleared and false returned.
bool FileAddonListAdd(File_c* file);
// Puts an archive entry in the add-on list in place of an entry of the same name, which is deleted.
void FileAddonListReplace(File_c* file);
// Appends to the base list every table file that an add-on file of the same name replaces.
void FileAddonCollectBase();
// Takes a file that is being deleted off both lists.
void FileAddonForget(File_c* file);
// Deletes the files of whichever list is not in the table and frees both lists.
void FileAddonClear();
// Takes every file that matches off both lists and deletes those the table does not hold.
void FileAddonDeleteWhere(bool (*match)(File_c* file));
// Puts back every base file that no add-on file replaces any more (its add-on files were deleted):
// it leaves the base list and takes its name in the table again.
void FileAddonRestoreBase();
// The file a table entry holds as the base table has it, the add-on switched off: the entry's own
// file, the base file that an add-on file stands in for, or null for a name only the add-on has.
File_c* FileAddonBaseOf(File_c* file);
// Whether the add-on set holds loose files of the media folder (not only archive entries).
bool FileAddonHasLooseFiles();

// Called by a whole load into a file's own memory: a file whose extension is pinned joins the
// pinned-file list and gains one reference, so it stays loaded until FileReleasePinned.
void FilePinIfPinnedExtension(File_c* file);
// Forgets the pinned extensions (the file module's shutdown).
void FileFreePinnedExtensions();
// Takes a file that is being deleted off the pinned-file list.
void FileForgetPinned(File_c* file);

using FileInsertFunction_t = bool (*)(File_c* file);

// Scans one folder (its text as the folder table holds it) and enters its files through the
// insert function; with recurse, scans its sub-folders depth first, in the order the directory
// search returns them.
void AddSubfoldersToHash(const String256_c& folder, bool recurse, bool relativeNames,
                         FileInsertFunction_t insert);
// Whether the folder (a folder text ending in a backslash) or a folder below it holds a file of
// the add-on set that a walk would find; nothing is entered anywhere.
bool FileFolderHoldsAddonFiles(const String256_c& folder);

// Names the walk skips, compared without regard to case.
void FileExcludeFolderName(const char* name);
void FileExcludeFileName(const char* name);
// Frees the texts of both exclusion sets and empties them.
void FileFreeExclusions();
