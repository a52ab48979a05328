// CrtPureCall.cpp -- routes the C++ run time's pure-virtual-call trap to the installed handler.
#include "platform/crt/CrtPureCall.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {
std::atomic<_purecall_handler> g_handler{nullptr};
}

_purecall_handler _set_purecall_handler(_purecall_handler handler) { return g_handler.exchange(handler); }

// The slot of every pure virtual function in a vtable points here.
extern "C" [[noreturn]] void __cxa_pure_virtual() {
  if (_purecall_handler handler = g_handler.load()) handler();
  std::fputs("pure virtual function call\n", stderr);
  std::abort();
}
