// CharacterEvents.h -- the events objects of client characters: small companions that react to
// what happens to their character and give special monsters their staged moments, offered by
// one class factory under the keys the character tables name.
//
// The base does nothing; each class overrides the moments it stages. The game's misc module
// registers the classes at its start and clears the factory at its stop. Main thread only.
#pragma once

#include "core/ClassFactory.h"

class hxEventsCharacter_c {
 public:
  hxEventsCharacter_c() = default;
  virtual ~hxEventsCharacter_c() = default;
  hxEventsCharacter_c(const hxEventsCharacter_c&) = delete;
  hxEventsCharacter_c& operator=(const hxEventsCharacter_c&) = delete;
  // The class's label, as the serializer writes it.
  virtual const char* GetClassName() const { return "hxEventsCharacter_c"; }
};

class hxEventsGolem_c : public hxEventsCharacter_c {
 public:
  const char* GetClassName() const override { return "hxEventsGolem_c"; }
};
class hxEventsDarkElemental_c : public hxEventsCharacter_c {
 public:
  const char* GetClassName() const override { return "hxEventsDarkElemental_c"; }
};
class hxEventsRaisedUndead_c : public hxEventsCharacter_c {
 public:
  const char* GetClassName() const override { return "hxEventsRaisedUndead_c"; }
};
class hxEventsZombie_c : public hxEventsCharacter_c {
 public:
  const char* GetClassName() const override { return "hxEventsZombie_c"; }
};
class hxEventsChamion_c : public hxEventsCharacter_c {
 public:
  const char* GetClassName() const override { return "hxEventsChamion_c"; }
};

using CharacterEventsFactory_t = ClassFactory_c<hxEventsCharacter_c, ArgList0_t>;
// The one factory of the events classes.
CharacterEventsFactory_t& CharacterEventsFactory();
// The five classes under "golem", "dark_elemental", "summon_raise_undead", "zombie02" and
// "champion", in that order.
void CharacterEventsRegisterAll();
