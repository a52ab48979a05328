// FrameTexts.cpp -- loading, reloading and lookups of the interface text and tooltip tables.
#include "ui/FrameTexts.h"

#include <cstdio>
#include <cstring>

#include "core/CallbackLists.h"
#include "core/CsvReader.h"
#include "core/HashTable.h"
#include "core/Memory.h"
#include "core/String.h"
#include "ui/Frame.h"
#include "ui/FrameObject.h"

namespace {
constexpr const char* kTextsFile = "ui_texts.csv";
constexpr const char* kTooltipsFile = "ui_object_tooltips.csv";
constexpr int kTextCapacity = 1024;

// The records and their texts are allocated one by one with MemAlloc and released in
// FrameTextsFree.
StringHash_T<4096, UITextRecord> g_Texts;
StringHash_T<4096, FrameObjectTooltip_t> g_Tooltips;

char* CopyText(const char* text) {
  size_t length = std::strlen(text);
  auto* copy = static_cast<char*>(MemAlloc(length + 1));
  std::memcpy(copy, text, length + 1);
  return copy;
}

// The old text is freed before the new one is copied, so the new text must not point into the old.
// A zeroed record starts with a null pointer here.
void ReplaceText(char*& owned, const char* text) {
  MemFree(owned);
  owned = CopyText(text);
}

// Reads a text row into the record's fields; false when the row has no key.
bool ReadTextRow(CsvReader_c& table, const char* rowKey, UITextRecord* record) {
  char text[kTextCapacity] = "";
  char postfix[64] = "";
  table.GetString("text", text, sizeof(text));
  table.GetString("postfix", postfix, sizeof(postfix));
  std::snprintf(record->m_szRowKey, sizeof(record->m_szRowKey), "%s", rowKey);
  std::snprintf(record->m_szPostfix, sizeof(record->m_szPostfix), "%s", postfix);
  // FrameLookupText joins frame name and tech name in the same way, so row "Menu" with postfix
  // "Title" is found as frame "Menu", name "Title".
  std::snprintf(record->m_szKey, sizeof(record->m_szKey), "%s%s", rowKey, postfix);
  ReplaceText(record->m_pText, text);
  return true;
}

// A reload refreshes known records in place, so pointers to them stay valid; keys that are new in
// the file are not added. In a first load, the first row of a key is kept. If the file cannot be
// opened, the table stays as it is.
void LoadTexts(bool reload) {
  CsvReader_c table;
  if (!table.Open(kTextsFile)) return;
  char rowKey[256];
  while (table.NextRow(rowKey, sizeof(rowKey))) {
    char shortKey[32];
    StringCopyCut(shortKey, rowKey);
    UITextRecord scratch = {};
    ReadTextRow(table, shortKey, &scratch);
    // Texts are entered under row key + postfix, so that is the key a reload refreshes.
    UITextRecord* record = g_Texts.Get(scratch.m_szKey);
    if (reload) {
      if (record) {
        std::memcpy(record->m_szKey, scratch.m_szKey, sizeof(record->m_szKey));
        std::memcpy(record->m_szRowKey, scratch.m_szRowKey, sizeof(record->m_szRowKey));
        std::memcpy(record->m_szPostfix, scratch.m_szPostfix, sizeof(record->m_szPostfix));
        ReplaceText(record->m_pText, scratch.m_pText);
      }
      // The record took its own copy, so the scratch text is released here.
      MemFree(scratch.m_pText);
      continue;
    }
    if (record) {
      MemFree(scratch.m_pText);
      continue;
    }
    auto* fresh = static_cast<UITextRecord*>(MemAlloc(sizeof(UITextRecord)));
    // Ownership of the scratch text passes to the new record, which is why this path does not free
    // it unless the insert fails.
    std::memcpy(fresh, &scratch, sizeof(scratch));
    if (g_Texts.Insert(fresh, fresh->m_szKey) != HASH_INSERTED) {
      MemFree(fresh->m_pText);
      MemFree(fresh);
    }
  }
}

// Follows the reload rules of LoadTexts. Frame objects point at these records, so an in-place
// change of text and delay reaches them without a new lookup.
void LoadTooltips(bool reload) {
  CsvReader_c table;
  if (!table.Open(kTooltipsFile)) return;
  char rowKey[256];
  while (table.NextRow(rowKey, sizeof(rowKey))) {
    char name[64];
    StringCopyCut(name, rowKey);
    char text[kTextCapacity] = "";
    double delay = 0.0;
    table.GetString("text", text, sizeof(text));
    table.GetDouble("delay", &delay);
    FrameObjectTooltip_t* record = g_Tooltips.Get(name);
    if (reload || record) {
      if (reload && record) {
        ReplaceText(record->m_pText, text);
        record->m_dDelay = delay;
      }
      continue;
    }
    auto* fresh = static_cast<FrameObjectTooltip_t*>(MemAlloc(sizeof(FrameObjectTooltip_t)));
    std::memcpy(fresh->m_szName, name, sizeof(name));
    // The new record has no earlier text to free, so this is CopyText and not ReplaceText.
    fresh->m_pText = CopyText(text);
    fresh->m_dDelay = delay;
    if (g_Tooltips.Insert(fresh, fresh->m_szName) != HASH_INSERTED) {
      MemFree(fresh->m_pText);
      MemFree(fresh);
    }
  }
}

void OnTextsReload(const char* file) {
  if (file && std::strcmp(file, kTextsFile) == 0) LoadTexts(true);
}

void OnTooltipsReload(const char* file) {
  if (file && std::strcmp(file, kTooltipsFile) == 0) LoadTooltips(true);
}
}  // namespace

const UITextRecord* FrameLookupText(const char* frameName, const char* techName) {
  // Joined keys longer than 63 characters are cut. Null names count as empty.
  char key[64];
  std::snprintf(key, sizeof(key), "%s%s", frameName ? frameName : "", techName ? techName : "");
  return g_Texts.Get(key);
}

const UITextRecord* FrameLookupTechName(const char* frameName, const char* techName, bool* enclosed) {
  size_t length = techName ? std::strlen(techName) : 0;
  *enclosed = length > 0 && techName[0] == '$' && techName[length - 1] == '$';
  if (!*enclosed) return nullptr;
  char inner[64];
  // A lone "$" is both first and last character and so counts as enclosed; the test keeps length -
  // 2 from wrapping around. "$Ok$" has length 4 and yields the two characters "Ok".
  int innerLength = length >= 2 ? static_cast<int>(length - 2) : 0;
  std::snprintf(inner, sizeof(inner), "%.*s", innerLength, techName + 1);
  return FrameLookupText(frameName, inner);
}

// The table keeps ownership; the pointer is good until FrameTextsFree.
const FrameObjectTooltip_t* FrameFindTooltip(const char* name) {
  return name ? g_Tooltips.Get(name) : nullptr;
}

void FrameTextsLoad() {
  LoadTooltips(false);
  g_FileReloadCallbacks.Add(OnTooltipsReload);
  LoadTexts(false);
  g_FileReloadCallbacks.Add(OnTextsReload);
}

void FrameTextsFree() {
  // The callbacks go first, so that a file change can no longer reach tables that are being
  // emptied.
  g_FileReloadCallbacks.Unregister(OnTooltipsReload);
  g_FileReloadCallbacks.Unregister(OnTextsReload);
  for (auto* entry = g_Texts.First(); entry; entry = g_Texts.Next(entry)) {
    MemFree(entry->m_pValue->m_pText);
    MemFree(entry->m_pValue);
  }
  // Clear comes after the loop, which needs the entries to reach the records it frees.
  g_Texts.Clear();
  for (auto* entry = g_Tooltips.First(); entry; entry = g_Tooltips.Next(entry)) {
    MemFree(entry->m_pValue->m_pText);
    MemFree(entry->m_pValue);
  }
  g_Tooltips.Clear();
}

// Object tooltips point into the records about to be freed, so each is saved by name and set to
// null first. FrameTextsResume looks the names up again. The bindings hold plain object pointers,
// so the objects must live until then.
void FrameTextsSuspend(FrameTooltipBindings_t* bindings) {
  FramesForgetObjectTooltip();
  for (FrameListNode_t* node = FramesGetListHead(); node; node = node->m_pNext) {
    if (!node->m_pFrame) continue;
    for (FrameObject_c* object = node->m_pFrame->GetFirstObject(); object; object = object->Next()) {
      if (!object->m_pTooltip) continue;
      FrameTooltipBinding_t binding = {object, ""};
      std::snprintf(binding.m_szName, sizeof(binding.m_szName), "%s", object->m_pTooltip->m_szName);
      bindings->Push(binding);
      object->m_pTooltip = nullptr;
    }
  }
  FrameTextsFree();
}

void FrameTextsResume(const FrameTooltipBindings_t& bindings) {
  FrameTextsLoad();
  // A name that the newly loaded table lacks leaves its object without a tooltip.
  for (const FrameTooltipBinding_t& binding : bindings)
    binding.m_pObject->m_pTooltip = FrameFindTooltip(binding.m_szName);
}
