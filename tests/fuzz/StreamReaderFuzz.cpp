// StreamReaderFuzz.cpp -- fuzz target: the reading stream and the factory read path on any bytes.
//
// The input is a stream file. After its header, the stream itself says what to read next: each
// step is one byte naming a transfer (values, strings, chunks, labels, owning and non-owning
// object pointers, registered objects, the registry, counted arrays). Every path must end in the
// stream's error or in one of the fatal errors the readers are meant to give, never outside the
// input's bytes.
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/File.h"
#include "core/MissingFile.h"
#include "core/Report.h"
#include "core/Serializer.h"
#include "tests/fuzz/FuzzInputFile.h"

namespace {

// The class family the stream may name; every object made is tracked and freed after the input.
struct FuzzNode_c;
FuzzNode_c* g_pLive = nullptr;

struct FuzzNode_c {
  FuzzNode_c() : m_pNextLive(g_pLive) { g_pLive = this; }
  virtual ~FuzzNode_c() = default;
  virtual Serializer_c* GetSerializer();
  uint32_t m_uValue = 0;
  FuzzNode_c* m_pFirst = nullptr;
  FuzzNode_c* m_pSecond = nullptr;
  FuzzNode_c* m_pNextLive;
};

struct FuzzLeaf_c : FuzzNode_c {
  Serializer_c* GetSerializer() override;
  char m_szName[16] = {};
};

void NodeBody(Serializeable_c& stream, FuzzNode_c*& node) {
  stream.TransferValue(node->m_uValue);
  stream << node->m_pFirst << node->m_pSecond;
}

void LeafBody(Serializeable_c& stream, FuzzLeaf_c*& leaf) {
  stream.TransferString(leaf->m_szName, sizeof(leaf->m_szName));
  FuzzNode_c* base = leaf;
  NodeBody(stream, base);
}

SerializerInstance_c<FuzzNode_c> g_NodeSerializer("FuzzNode_c", NodeBody);
SerializerInstance_c<FuzzLeaf_c> g_LeafSerializer("FuzzLeaf_c", LeafBody);
Serializer_c* FuzzNode_c::GetSerializer() { return &g_NodeSerializer; }
Serializer_c* FuzzLeaf_c::GetSerializer() { return &g_LeafSerializer; }

FuzzNode_c g_World;  // an object that exists outside the file

jmp_buf g_Return;
bool g_bArmed = false;

void ReturnFromFatal(const char* text) {
  static const char* const kExpected[] = {
      "Label '",
      "LabelCrc32 '",
      "Serializeable_c: archive '",
      "Serializer_c: Can't fixup pointer",
      "Serializer_c Hash overflow",
  };
  bool expected = false;
  for (const char* prefix : kExpected) expected |= std::strncmp(text, prefix, std::strlen(prefix)) == 0;
  if (!expected || !g_bArmed) std::abort();
  // The loaders the jump leaves never close their scopes of who asks for files.
  MissingFileAskersClear();
  std::longjmp(g_Return, 1);
}

void Steps(Readable_c& stream) {
  for (int step = 0; step < 256 && !stream.HasError(); ++step) {
    uint8_t op = 0;
    if (!stream.TransferValue(op)) return;
    switch (op % 12) {
      case 0:
        stream.ReadU32();
        break;
      case 1: {
        char text[32];
        stream.TransferString(text, sizeof(text));
        break;
      }
      case 2: {
        String256_c text;
        stream.TransferString(text);
        break;
      }
      case 3:
        stream.BeginChunk("Chunk");
        break;
      case 4:
        stream.EndChunk();
        break;
      case 5:
        stream.TransferLabel("Label");
        break;
      case 6: {
        FuzzNode_c* node = nullptr;
        stream << node;
        break;
      }
      case 7: {
        FuzzNode_c* link = nullptr;
        SerializerTransferPointer(stream, link);
        if (link) link->m_uValue++;  // whatever it points at is a live object
        break;
      }
      case 8:
        SerializerTransferRegistered(stream, &g_World);
        break;
      case 9:
        SerializerTransferRegistry(stream, (op & 0x10) != 0);
        break;
      case 10: {
        uint8_t skip = 0;
        stream.TransferValue(skip);
        stream.Transfer(nullptr, skip);
        break;
      }
      case 11: {
        uint32_t count = stream.ReadU32();
        if (!stream.CheckCount(count, 4)) break;
        for (uint32_t i = 0; i < count; ++i) stream.ReadU32();
        break;
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = [] {
    SetFatalErrorHook(ReturnFromFatal);
    SerializerRegisterObject(&g_World);
    return true;
  }();
  (void)once;
  // Heap objects only between the jump's two ends, so nothing needs a destructor run.
  auto* file = new FuzzInputFile_c("fuzz.bin", data, size);
  auto* stream = new Readable_c(file, 0x10002);
  g_bArmed = true;
  if (setjmp(g_Return) == 0) {
    if (stream->Open()) Steps(*stream);
  }
  g_bArmed = false;
  delete stream;  // gives the file's reference back
  delete file;
  SerializerReset();
  SerializerRegisteredFree();
  SerializerRegisterObject(&g_World);
  while (g_pLive) {
    FuzzNode_c* node = g_pLive;
    g_pLive = node->m_pNextLive;
    if (node != &g_World) delete node;
  }
  g_pLive = nullptr;
  return 0;
}
