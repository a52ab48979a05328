// WorldTestSupport.cpp -- the warning collector of the level world's tests.
#include "tests/HXWorld/WorldTestSupport.h"

#include "core/CallbackLists.h"

namespace worldtest {
namespace {
std::vector<std::string> g_warnings;
void OnWarning(const char* text) { g_warnings.push_back(text); }
}  // namespace

Warnings::Warnings() {
  g_warnings.clear();
  g_WarningCallbacks.Add(OnWarning);
}

Warnings::~Warnings() { g_WarningCallbacks.Unregister(OnWarning); }

const std::vector<std::string>& Warnings::Texts() const { return g_warnings; }

}  // namespace worldtest
