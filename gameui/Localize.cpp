// Localize.cpp -- the user interface's texts by key.
#include "gameui/Localize.h"

#include "gameui/UITables.h"

String256_c LocalizeUIText(const char* key) {
  const UILocalizationRec_t* row = UILocalizationTableFind(key);
  return String256_c(row ? row->m_szMessage : "");
}
