// CharacterEvents.cpp -- the events classes' factory.
#include "characters/CharacterEvents.h"

namespace {
CharacterEventsFactory_t g_Factory;
}  // namespace

CharacterEventsFactory_t& CharacterEventsFactory() { return g_Factory; }

void CharacterEventsRegisterAll() {
  g_Factory.Register<hxEventsGolem_c>("golem");
  g_Factory.Register<hxEventsDarkElemental_c>("dark_elemental");
  g_Factory.Register<hxEventsRaisedUndead_c>("summon_raise_undead");
  g_Factory.Register<hxEventsZombie_c>("zombie02");
  g_Factory.Register<hxEventsChamion_c>("champion");
}
