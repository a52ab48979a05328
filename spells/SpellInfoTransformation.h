// SpellInfoTransformation.h -- the information of a spell that turns its caster into a strong
// beast: the name of the form it takes.
#pragma once
#include "core/String.h"
#include "spells/rpgSpellInfo.h"

// The client's transformation effect takes the caster's new form from the form name.
class rpgSpellInfoTransformation_c : public rpgSpellInfo_c {
 public:
  String256_c m_szFormName;  // 255 characters at most

 protected:
  explicit rpgSpellInfoTransformation_c(const char* form) { m_szFormName = form; }
};

// The dire bear's form.
class rpgSpellInfoBearForm_c : public rpgSpellInfoTransformation_c {
 public:
  rpgSpellInfoBearForm_c() : rpgSpellInfoTransformation_c("bear_strong") {}
};

// The dire wolf's form.
class rpgSpellInfoWolfForm_c : public rpgSpellInfoTransformation_c {
 public:
  rpgSpellInfoWolfForm_c() : rpgSpellInfoTransformation_c("wolf_strong") {}
};
