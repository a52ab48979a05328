// Serialize.h -- the binary stream family of every file format of the system's own.
//
// A stream carries a version word (major in the high 16 bits, minor in the low 16), then what
// its owner transfers. The same owner code writes and reads a structure: the stream's direction
// decides whether bytes go out or come in. Labels (a 4-byte hash of a text) and chunks {CRC-32
// of a label, length counting itself, body} let a reader check where it is and skip what it
// does not read; one chunk is open at a time. Errors are sticky: after the first failure every
// transfer returns false without touching its buffer, and the owner tests the flag at the end.
// A wrong label, a wrong chunk label or another major version ends the program, unless the
// stream refuses damage (a reader of files from outside the program, such as saved games): then
// they are the stream's error. A newer minor version makes Open return false. Readers never read
// outside their file's bytes.
//
// Readable_c reads a file of the file table, loaded whole, and holds one reference on it from
// construction to Close. Writeable_c writes a temporary file beside the named one and renames it
// over the old file at Close when nothing failed, so a failed or cut-off write never replaces
// what was saved before. Main thread, or one stream per thread.
#pragma once
#include <cstdint>
#include <type_traits>

#include "core/Memory.h"
#include "core/String.h"
#include "platform/win32/Win32Types.h"

class File_c;

// The label hash: each byte sign-extended, lower-cased, rotated left by its position and XORed
// into the sum; an empty label gives 0.
uint32_t LabelHash(const char* label);

class Serializeable_c {
 public:
  Serializeable_c(bool reading, uint32_t version) : m_bReading(reading ? 1 : 0), m_uVersion(version) {}
  Serializeable_c(const Serializeable_c&) = delete;
  Serializeable_c& operator=(const Serializeable_c&) = delete;

  virtual ~Serializeable_c() = default;
  virtual bool BeginChunk(const char* label) = 0;
  virtual void EndChunk() = 0;
  // The header: a writer writes its version; a reader checks the stored one and takes it.
  virtual bool Open();
  virtual bool Close() { return true; }
  // Moves n bytes in the stream's direction; a null buffer skips them (a reader) or leaves a gap
  // (a writer).
  virtual bool Transfer(void* buffer, uint32_t n) = 0;
  virtual const char* GetFileName() = 0;
  virtual uint32_t GetSize() = 0;
  // Bytes read so far; -1 for streams that do not count.
  virtual uint32_t GetPosition() { return 0xFFFFFFFFu; }

  // A label: its LabelHash; a reader that finds another one ends the program.
  bool TransferLabel(const char* label);
  // A label by its CRC-32, as chunks begin.
  bool TransferLabelCrc32(const char* label);
  // A text of a buffer of the given capacity: its length (at most capacity - 1), then that many
  // bytes and one more. A stored length that does not fit the buffer is the stream's error.
  bool TransferString(char* buffer, uint32_t capacity);
  template <int N>
  bool TransferString(String_T<N>& text) {
    return TransferString(text.GetBuffer(), N);
  }
  uint32_t ReadU32();
  bool Transfer12(void* buffer) { return Transfer(buffer, 12); }
  // A scalar or a fixed record, as Transfer with its size.
  template <typename T>
  bool TransferValue(T& value) {
    static_assert(std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>, "pointers never go to a stream");
    return Transfer(&value, sizeof(T));
  }

  // What a reader has left to read (all bits set where a stream cannot tell). Owners test a
  // count read from a stream with CheckCount before they size anything by it.
  uint32_t BytesLeft();
  // False, with the error flag set, when count records of at least bytesEach bytes cannot fit
  // in what is left.
  bool CheckCount(uint32_t count, uint32_t bytesEach);

  // From now on a wrong label or version, and a reference to an object the stream never carried,
  // set the error flag instead of ending the program.
  void SetRefusesDamage() { m_bRefusesDamage = 1; }
  bool RefusesDamage() const { return m_bRefusesDamage != 0; }

  bool IsReading() const { return m_bReading != 0; }
  bool HasError() const { return m_bError != 0; }
  void SetError() { m_bError = 1; }
  uint32_t GetVersion() const { return m_uVersion; }

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

 protected:
  uint8_t m_bReading;
  uint8_t m_bError = 0;
  uint8_t m_bRefusesDamage = 0;
  uint32_t m_uVersion;
};

class Readable_c : public Serializeable_c {
 public:
  // Takes over the caller's reference on a file opened with FileOpen (or null).
  Readable_c(File_c* file, uint32_t version);
  ~Readable_c() override;
  bool BeginChunk(const char* label) override;
  void EndChunk() override;
  bool Open() override;
  bool Close() override;
  bool Transfer(void* buffer, uint32_t n) override;
  const char* GetFileName() override;
  uint32_t GetSize() override;
  uint32_t GetPosition() override;

 private:
  File_c* m_pFile;
  const uint8_t* m_pCursor = nullptr;
  const uint8_t* m_pChunkLength = nullptr;  // the open chunk's length field; null when none is open
  uint32_t m_uChunkLabelCrc = 0;
};

class Writeable_c : public Serializeable_c {
 public:
  // Makes every missing folder of the name's path and creates the temporary file "<name>.writing".
  // A name longer than 255 characters is refused (Open fails, nothing is made): a cut name would
  // be another file.
  Writeable_c(const char* fileName, uint32_t version);
  ~Writeable_c() override;
  bool BeginChunk(const char* label) override;
  void EndChunk() override;
  bool Open() override;
  // Closes the file and, when nothing failed, renames it over the named file; false when the
  // stream failed (the named file is then left as it was).
  bool Close() override;
  bool Transfer(void* buffer, uint32_t n) override;
  const char* GetFileName() override { return m_szFileName; }
  uint32_t GetSize() override;

 private:
  int64_t m_iChunkLengthPos = -1;  // -1 when no chunk is open
  uint32_t m_uChunkLabelCrc = 0;
  HANDLE m_hFile;
  String256_c m_szFileName;
  String_T<256 + 8> m_szTempName;  // the name and ".writing", never cut
};
