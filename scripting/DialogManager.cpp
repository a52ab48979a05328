// DialogManager.cpp -- the client's dialogue queue and the dialogue tables.
#include "scripting/DialogManager.h"

namespace {
struct DialogName_t {
  int32_t m_iIndex;
  String64_c m_szName;
};
GrowArray_T<DialogName_t, 64> g_Names;
GrowArray_T<DialogName_t, 64> g_FillingDialogs;

const char* Find(const GrowArray_T<DialogName_t, 64>& table, int32_t index) {
  for (const DialogName_t& entry : table)
    if (entry.m_iIndex == index) return entry.m_szName.Get();
  return nullptr;
}
}  // namespace

void DialogManager_c::PlayDialog(int32_t second, int32_t first, const char* name) {
  m_Queue.Push({String64_c(name ? name : ""), first, second, DIALOG_DECISION_WAITING});
}

bool DialogNameAdd(int32_t index, const char* name) {
  if (g_Names.Count() >= kDialogNames) return false;
  g_Names.Push({index, String64_c(name ? name : "")});
  return true;
}

const char* DialogNameFind(int32_t index) { return index == -1 ? nullptr : Find(g_Names, index); }

void FillingDialogAdd(int32_t index, const char* name) {
  g_FillingDialogs.Push({index, String64_c(name ? name : "")});
}

const char* FillingDialogFind(int32_t index) { return Find(g_FillingDialogs, index); }

void DialogTablesClear() {
  g_Names.Free();
  g_FillingDialogs.Free();
}
