// BitMatrixFuzz.cpp -- fuzz target: stored bit matrices and bit arrays on any bytes.
//
// The input is a stream file (version 1.0). After its header each step is one byte: even reads a
// matrix, odd a bit array, into the same two containers. A read either fails with the stream's
// error, leaving the container empty, or gives whole-byte rows within the side limit. Another
// major version is the one fatal error the input may give.
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/BitArray.h"
#include "core/MissingFile.h"
#include "core/Report.h"
#include "core/Serialize.h"
#include "tests/fuzz/FuzzInputFile.h"

namespace {

jmp_buf g_Return;
bool g_bArmed = false;

void ReturnFromFatal(const char* text) {
  constexpr char kExpected[] = "Serializeable_c: archive '";
  if (!g_bArmed || std::strncmp(text, kExpected, sizeof(kExpected) - 1) != 0) std::abort();
  // The loaders the jump leaves never close their scopes of who asks for files.
  MissingFileAskersClear();
  std::longjmp(g_Return, 1);
}

void Steps(Readable_c* stream, BitMatrix_c& matrix, BitArray_c& row) {
  for (int step = 0; step < 64 && !stream->HasError(); ++step) {
    uint8_t op = 0;
    if (!stream->TransferValue(op)) break;
    if (op % 2 == 0) {
      const bool read = matrix.Transfer(*stream);
      if (read != !stream->HasError()) std::abort();
      if (!read && matrix.GetData()) std::abort();
      if (matrix.GetWidth() % 8 || matrix.GetWidth() > kBitMatrixMaxSide ||
          matrix.GetHeight() > kBitMatrixMaxSide)
        std::abort();
      // Every bit of the matrix is readable.
      if (read && matrix.GetWidth() && matrix.GetHeight())
        (void)matrix.Get(matrix.GetWidth() - 1, matrix.GetHeight() - 1);
    } else {
      const bool read = row.Transfer(*stream);
      if (!read && row.GetSize()) std::abort();
      if (read && row.GetSize()) (void)row.Get(row.GetSize() - 1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = (SetFatalErrorHook(ReturnFromFatal), true);
  (void)s_ready;
  // Heap objects only between the jump's two ends, so nothing needs a destructor run.
  auto* file = new FuzzInputFile_c("fuzz.bin", data, size);
  auto* stream = new Readable_c(file, 0x00010000);
  auto* matrix = new BitMatrix_c;
  auto* row = new BitArray_c;
  g_bArmed = true;
  if (setjmp(g_Return) == 0) {
    if (stream->Open()) Steps(stream, *matrix, *row);
  }
  g_bArmed = false;
  delete row;
  delete matrix;
  delete stream;  // gives the file's reference back
  delete file;
  return 0;
}
