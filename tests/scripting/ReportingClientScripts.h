// ReportingClientScripts.h -- the client's script system with the reports of its words kept, in
// order, for the tests to read. Header only.
#pragma once
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "scripting/ClientScriptSystem.h"

namespace test {
class ReportingClientScripts_c : public ClientScriptSystem_c {
 public:
  void ReportError(const char* format, ...) override __attribute__((format(printf, 2, 3))) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    m_Reports.push_back(text);
  }
  std::vector<std::string> m_Reports;
};
}  // namespace test
