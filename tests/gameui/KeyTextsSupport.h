// KeyTextsSupport.h -- a localisation table in which each text is its own key, for tests that read
// which key a window or a message asked for where the text is shown (a key the table lacks gives an
// empty text).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "gameui/UITables.h"

namespace test {

// The table as "ui_localization.csv" text: one row per key, the key as its message.
inline std::string KeyTextsCsv(std::initializer_list<const char*> keys) {
  std::string csv = "@head,message\n";
  for (const char* key : keys) csv.append(key).append(",").append(key).append("\n");
  return csv;
}

// The table is the interface's texts while this lives; the texts are emptied when it ends.
class KeyTexts_c {
 public:
  explicit KeyTexts_c(std::initializer_list<const char*> keys) {
    const std::string csv = KeyTextsCsv(keys);
    m_bLoaded = UILocalizationTableLoadMemory(csv.data(), static_cast<uint32_t>(csv.size()));
  }
  ~KeyTexts_c() { UILocalizationTableClear(); }
  KeyTexts_c(const KeyTexts_c&) = delete;
  KeyTexts_c& operator=(const KeyTexts_c&) = delete;

  bool Loaded() const { return m_bLoaded; }

 private:
  bool m_bLoaded = false;
};

}  // namespace test
