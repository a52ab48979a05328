// rpgCharacterEventHandler.cpp -- a character's script handler: its run and its attach.
#include "scripting/rpgCharacterEventHandler.h"

#include "core/LuaFuncArgs.h"
#include "scripting/ServerScriptSystem.h"

rpgCharacterEventHandler_c::rpgCharacterEventHandler_c(const char* event, const char* function,
                                                       rpgCharacter_c* character)
    : LuaEventHandler_c(event, kScriptEventKind, function), m_pCharacter(character) {}

bool rpgCharacterEventHandler_c::Run(const ScriptEvent_s& event, const LuaFuncArgs_c* arguments) {
  // A handler read from a save whose character did not come back stays inert.
  if (!m_pServerScripts || !m_pCharacter) return false;
  LuaFuncArgs_c list;
  list.AddRpgCharacter(m_pCharacter);
  const int count = arguments ? arguments->GetCount() : 0;
  for (int i = 0; i < count; ++i) {
    Element_t* element = arguments->GetElement(i);
    Element_t* copy = element ? element->Clone() : nullptr;
    if (!list.Add(copy)) {
      delete copy;
      m_pServerScripts->ReportError(
          "rpgCharacterEventHandler_c::Run %s: argument %i dropped, the list is full", event.m_szName, i + 1);
      break;
    }
  }
  // The call may end this handler (its function may delete the character): nothing of it is read
  // afterwards.
  ServerScriptSystem_c* scripts = m_pServerScripts;
  const String_T<256> function(GetFunctionName());
  return scripts->CallForCharacter(m_pCharacter, function.Get(), &list);
}

void rpgCharacterEventHandler_c::Attach(ScriptSystem_c* system) {
  LuaEventHandler_c::Attach(system);
  m_pServerScripts = dynamic_cast<ServerScriptSystem_c*>(system);
}
