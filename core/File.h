// File.h -- the file objects of the file table: File_c, the loose-file kind and the file stream.
//
// One File_c exists for every data file the game knows, whether it is loaded or not; the file
// table (FileTable.h) keys it by its lower-case bare name, which lives in the object itself.
// A file is loaded whole on its first open and stays loaded while references are held; big
// files that are read piecewise are opened as FileStored_c streams instead. Each file has its
// own recursive lock, held while it is loaded or unloaded and while its count changes, so a
// file may also be loaded on the loader thread. Loose files are FileOnDisk_c; archive entries
// (FileInArchive_c) fill the same operations.
#pragma once
#include <cstdint>

#include "core/Memory.h"
#include "core/String.h"
#include "platform/win32/Win32Thread.h"

class FileStored_c;

constexpr int kFileNameSize = 64;     // 63 significant characters
constexpr int kFileFolderSize = 256;  // folder texts end in a backslash

class File_c {
 public:
  File_c();
  File_c(const File_c&) = delete;
  File_c& operator=(const File_c&) = delete;

  // Reloads a loaded file from its source; an unloaded file stays as it is.
  virtual void Reload() = 0;
  // The folder followed by the name (the name alone when the file has no folder).
  virtual void GetFullPath(String256_c& out);
  // Reads size bytes at the offset straight from the source; size receives what was read.
  virtual bool ReadPart(uint32_t offset, void* buffer, uint32_t& size) = 0;
  // A stream over the file, or null (the file-error list has then been run).
  virtual FileStored_c* OpenStream() = 0;
  // Frees nothing of the derived kinds; removes the file's own entry from the file table.
  virtual ~File_c();
  // Loads the whole file into the destination or, without one, into its own memory.
  virtual bool Load(void* destination) = 0;
  virtual void Unload() = 0;

  void Lock() { EnterCriticalSection(&m_Lock); }
  void Unlock() { LeaveCriticalSection(&m_Lock); }

  // Sets the name: lower case is the caller's business; cut at 63 characters.
  void SetName(const char* name);
  const char* GetName() const { return m_szName; }
  bool HasName() const { return m_szName[0] != 0; }
  void ClearName() { m_szName[0] = 0; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  uint8_t m_bTemporary = 0;      // opened by full path: outside the table, owns its folder text
  uint8_t* m_pData = nullptr;    // the loaded bytes, null while not loaded
  uint32_t m_uSize = 0;          // bytes
  char m_szName[kFileNameSize];  // the table's key points here
  char* m_pszFolder = nullptr;   // shared folder text of the folder table; null for entries
  uint64_t m_uCreationTime = 0;  // Windows file time
  int32_t m_iRefCount = 0;
  CRITICAL_SECTION m_Lock;
};

// A loose file under one of the search paths (or a temporary file opened by full path).
class FileOnDisk_c : public File_c {
 public:
  FileOnDisk_c() = default;
  void Reload() override;
  bool ReadPart(uint32_t offset, void* buffer, uint32_t& size) override;
  FileStored_c* OpenStream() override;
  ~FileOnDisk_c() override;
  // Reads the file with one sequential read. With a destination the caller has sized it for
  // the file's known size: a file whose size on disk is no longer that size is not read.
  bool Load(void* destination) override;
  void Unload() override;
};

// A stream over a file: the open handle and the file it belongs to.
class FileStored_c {
 public:
  explicit FileStored_c(File_c* owner) : m_pOwner(owner) {}
  FileStored_c(const FileStored_c&) = delete;
  FileStored_c& operator=(const FileStored_c&) = delete;

  virtual ~FileStored_c();
  // Origin 0 from the start, 1 from the current position, 2 from the end; any other origin
  // counts as from the start.
  virtual bool Seek(int32_t offset, int origin);
  virtual uint32_t Tell();
  // Reads element size * count bytes; returns the bytes read, 0 on failure.
  virtual uint32_t Read(void* buffer, uint32_t elementSize, uint32_t count);
  // Opens the owner's file for reading; a failure runs the file-error list with its name.
  virtual bool Open();
  // Closes the handle and deletes the stream.
  virtual void Close();
  // The open handle, positioned where the stream reads next (for readers that take a handle).
  HANDLE GetHandle() const { return m_hFile; }

  File_c* GetOwner() const { return m_pOwner; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 protected:
  HANDLE m_hFile = INVALID_HANDLE_VALUE;
  File_c* m_pOwner;
};
