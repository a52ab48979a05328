// ExtConBlockFuzz.cpp -- fuzz target: the definition-block reader on any bytes, read in place,
// with a command of every field kind, a construction field and a nested block; every block that
// parses is written back out and read again.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/ExtConCommand.h"
#include "core/ModuleExtCon.h"

namespace {
struct Inner_t {
  float m_fA;
  uint32_t m_uB;
};
struct Outer_t {
  float m_fF;
  int32_t m_iI;
  uint32_t m_uD;
  uint8_t m_bB;
  char m_szS[12];
  float m_afL[3];
  Inner_t m_Inner;
};
Outer_t g_Objects[2];

class InnerCommand_c : public ExtConCommand_c {
 public:
  InnerCommand_c() : ExtConCommand_c("inner") {
    AddFloat("a", offsetof(Inner_t, m_fA), 1.0f);
    AddDword("b", offsetof(Inner_t, m_uB));
  }
};

class OuterCommand_c : public ExtConCommand_c {
 public:
  OuterCommand_c() : ExtConCommand_c("outer") {
    SetConstructionFlag(true);
    AddInt("slot", OwnMemberOffset(&m_iSlot), 0);
    SetConstructionFlag(false);
    AddFloat("f", offsetof(Outer_t, m_fF), 0.5f);
    AddInt("i", offsetof(Outer_t, m_iI));
    AddDword("d", offsetof(Outer_t, m_uD), 7u);
    AddBool("b", offsetof(Outer_t, m_bB), true);
    AddString("s", offsetof(Outer_t, m_szS), sizeof(Outer_t::m_szS), "name");
    const float list[3] = {1, 2, 3};
    AddFloatArray("l", offsetof(Outer_t, m_afL), 3, list);
    Inner_t inner{2.0f, 5};
    AddCommandRecord("inner", offsetof(Outer_t, m_Inner), "inner", sizeof(Inner_t), &inner);
  }
  void* ConstructObject() override {
    if (m_iSlot < 0 || m_iSlot > 1) return nullptr;
    return &g_Objects[m_iSlot];
  }
  int32_t m_iSlot = 0;
};

// A block that nests itself: "chain { v = 1 next = { v = 2 next = { ... } } }", every level
// writing the same float, so deep input must stay bounded.
float g_fChain;
class ChainCommand_c : public ExtConCommand_c {
 public:
  ChainCommand_c() : ExtConCommand_c("chain") { AddFloat("v", 0); }
  void* ConstructObject() override { return &g_fChain; }
};

OuterCommand_c* g_pOuter = nullptr;

bool Setup() {
  GetModuleExtCon()->RegisterCommand(new InnerCommand_c);
  g_pOuter = new OuterCommand_c;
  GetModuleExtCon()->RegisterCommand(g_pOuter);
  auto* chain = new ChainCommand_c;
  GetModuleExtCon()->RegisterCommand(chain);
  chain->AddCommandRecord("next", 0, "chain", sizeof(float));
  // The registry frees its array at exit; give the commands back before that.
  std::atexit([] { GetModuleExtCon()->Shutdown(); });
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  if (!ExtConExecuteBlock(reinterpret_cast<const char*>(data), size)) return 0;
  for (const Outer_t& object : g_Objects) {
    char text[4096];
    if (ExtConWriteBlockText(text, sizeof(text), &object, g_pOuter))
      ExtConExecuteBlock(text, std::strlen(text));
  }
  return 0;
}
