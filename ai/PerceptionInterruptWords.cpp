// PerceptionInterruptWords.cpp -- the "Perception" words of the interrupts: one brain name each,
// cut to 31 characters; the word does not look the name up.
#include "ai/PerceptionInterrupt.h"
#include "ai/PerceptionWordSupport.h"

namespace {
// Makes the interrupt words: a template checks for one brain name and has WordBuild allocate the
// term, and a macro defines the functions that the closing table lists.
template <typename Term_t>
int InterruptWord(lua_State* state, const char* argsMessage, const char* message) {
  // Checked ahead of WordBuild so that wrong arguments are reported with their own text before
  // WordFail gets the general one.
  if (!ai::WordArgsAre(state, "s")) {
    ai::WordReport(state, argsMessage);
    return ai::WordFail(state, message);
  }
  return ai::WordBuild(state, "s", message,
                       [state] { return new (std::nothrow) Term_t(lua_tostring(state, 1)); });
}

// The word is also spelled into both texts: Damage gives "PerceptionInterrupt_OnDamage : error".
#define INTERRUPT_WORD(word, kind)                                                                         \
  int PerceptionInterruptOn##word(lua_State* state) {                                                      \
    return InterruptWord<ai::PerceptionInterrupt_##kind##_c>(                                              \
        state, "PerceptionInterrupt_On" #word " : args error", "PerceptionInterrupt_On" #word " : error"); \
  }

INTERRUPT_WORD(AlertCry, AlertCry)
INTERRUPT_WORD(AlertGenerator, AlertGenerator)
INTERRUPT_WORD(Damage, Damage)
INTERRUPT_WORD(CastReceived, CastReceived)
INTERRUPT_WORD(ContainerHit, ContainerHit)
}  // namespace

// A const at namespace scope is local to its source by default; the extern declaration in
// PerceptionInterrupt.h is what makes this table linkable.
const luaL_Reg g_PerceptionInterruptWords[] = {
    {"InterruptOnAlertCry", PerceptionInterruptOnAlertCry},
    {"InterruptOnAlertGenerator", PerceptionInterruptOnAlertGenerator},
    {"InterruptOnDamage", PerceptionInterruptOnDamage},
    {"InterruptOnCastReceived", PerceptionInterruptOnCastReceived},
    {"InterruptOnContainerHit", PerceptionInterruptOnContainerHit},
    {nullptr, nullptr},
};
