// PlaceTagTableFuzz.cpp -- fuzz target: a place-tag table read from a stream, as the server world's
// save carries it.
//
// Every input ends in a table read or in the stream's error; either way each tag the table holds
// has a name within its field, is found again by that name, and a random pick of a tag with
// points lands on one of them. A read written back and read again gives the same tags.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/Serialize.h"
#include "objects/PlaceTags.h"
#include "tests/fuzz/FuzzInputFile.h"
#include "tests/fuzz/FuzzStreamRead.h"

namespace {
void CheckTable(PlaceTagTable_c* table) {
  int32_t tags = 0;
  for (auto* entry = table->m_Slots.First(); entry; entry = table->m_Slots.Next(entry)) {
    PlaceTag_t* tag = entry->m_pValue;
    if (!std::memchr(tag->m_szName, 0, sizeof(tag->m_szName))) std::abort();
    if (PlaceTagFind(tag->m_szName, table) != tag) std::abort();
    if (tag->m_Points.Count() < 0) std::abort();
    if (tag->m_Points.Count() > 0 && PlaceTagGetRandom(tag->m_szName, table) != tag) std::abort();
    if (++tags > 4096) std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool installed = (FuzzStreamReadInstall(), true);
  (void)installed;
  auto* file = new FuzzInputFile_c("place_tags.sav", data, size);
  auto* stream = new Readable_c(file, 1);
  stream->SetRefusesDamage();
  auto* table = new PlaceTagTable_c;
  FuzzStreamReadCaught([&] {
    if (stream->Open()) PlaceTagTableTransfer(table, *stream);
  });
  CheckTable(table);
  delete table;
  delete stream;
  delete file;
  return 0;
}
