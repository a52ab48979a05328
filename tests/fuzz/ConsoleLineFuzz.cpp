// ConsoleLineFuzz.cpp -- fuzz target: the console line parser and the text-script cutter on any
// bytes. The first byte picks the path: a single line, or a whole script of lines and blocks.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/ConsoleCommand.h"
#include "core/ConsoleScript.h"
#include "core/ConsoleVariable.h"
#include "core/ExtConCommand.h"
#include "core/ModuleExtCon.h"

namespace {
// Reads every argument as its kind says, so wrong accessors would show.
class ProbeCommand_c : public ConsoleCommand_c {
 public:
  ProbeCommand_c(const char* name, const char* signature) : ConsoleCommand_c(name, signature) {}
  void Execute(const ConArgs_c& args, bool& result) override {
    uint32_t sum = 0;
    for (int i = 0; i < args.Count(); ++i) {
      if (args.GetKind(i) == CONARG_NUMBER)
        sum += static_cast<uint32_t>(args.GetInt(i));
      else
        sum += static_cast<uint32_t>(std::strlen(args.GetString(i)));
    }
    result = (sum & 1) == 0;
  }
};

struct Point_t {
  float m_afXy[2];
  char m_szName[8];
};
Point_t g_Point;

class PointCommand_c : public ExtConCommand_c {
 public:
  PointCommand_c() : ExtConCommand_c("point") {
    AddFloatArray("xy", offsetof(Point_t, m_afXy), 2);
    AddString("name", offsetof(Point_t, m_szName), sizeof(Point_t::m_szName), "p");
  }
  void* ConstructObject() override { return &g_Point; }
};

bool Setup() {
  const char* signatures[][2] = {
      {"a", nullptr}, {"n", "n"},
      {"s", "s"},     {"sn", "sn"},
      {"ns", "nsns"}, {"many", "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn"}};
  for (const auto& s : signatures) ConsoleCommand_c::Register(new ProbeCommand_c(s[0], s[1]), false);
  ConsoleRegisterVariable("v_num", CONARG_NUMBER)->SetFloat(3.5f);
  ConsoleRegisterVariable("v_text", CONARG_STRING)->SetText("text value");
  GetModuleExtCon()->RegisterCommand(new PointCommand_c);
  // The registries free their arrays at exit; give the objects back before that.
  std::atexit([] {
    ConsoleRemoveAllCommands();
    ConsoleRemoveAllVariables();
    GetModuleExtCon()->Shutdown();
  });
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool s_ready = Setup();
  (void)s_ready;
  if (size == 0) return 0;
  if (data[0] & 1) {
    std::string line(reinterpret_cast<const char*>(data + 1), size - 1);
    ConsoleExecuteLine(line.c_str());
  } else {
    // The script cutter reads the bytes in place: any read past them is caught.
    ConsoleExecText(reinterpret_cast<const char*>(data + 1), static_cast<uint32_t>(size - 1));
  }
  return 0;
}
