// TableFiles.cpp -- the table files of a name prefix.
#include "core/TableFiles.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "core/FileTable.h"

namespace {
// FileTableForEach is handed only the function Visit, so the result list and the prefix reach it
// through these two pointers. They serve one search at a time.
std::vector<std::string>* g_pFound = nullptr;
const char* g_pszPrefix = nullptr;

bool StartsWithNoCase(const char* text, const char* head) {
  // A text that ends first differs from the head at its terminator, so the loop stops there.
  for (; *head; ++text, ++head)
    if (std::tolower(static_cast<unsigned char>(*text)) != std::tolower(static_cast<unsigned char>(*head)))
      return false;
  return true;
}

void Visit(File_c* file) {
  if (file->HasName() && IsTableFileWithPrefix(file->GetName(), g_pszPrefix))
    g_pFound->push_back(file->GetName());
}
}  // namespace

bool IsTableFileWithPrefix(const char* name, const char* prefix) {
  if (!name || !prefix || !StartsWithNoCase(name, prefix)) return false;
  const size_t length = std::strlen(name);
  // The length test keeps the pointer to the last four characters inside the name.
  return length >= 4 && StartsWithNoCase(name + length - 4, ".csv");
}

std::vector<std::string> TableFilesWithPrefix(const char* prefix) {
  std::vector<std::string> found;
  g_pFound = &found;
  g_pszPrefix = prefix;
  FileTableForEach(Visit);
  g_pFound = nullptr;
  std::sort(found.begin(), found.end());
  // unique drops only neighbouring duplicates, so the sort has to come first.
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}
