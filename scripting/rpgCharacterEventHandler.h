// rpgCharacterEventHandler.h -- a server script handler of one character's events: the event also
// calls a Lua function with the character first, in the character's world and for its player.
//
// The handler lives in its character's handler list and in the server script system's event
// manager; it ends with its character, with the list's clearing or when a script unregisters it.
#pragma once
#include "core/EventHandler.h"
#include "core/String.h"

class ServerScriptSystem_c;
class rpgCharacter_c;

class rpgCharacterEventHandler_c : public LuaEventHandler_c {
 public:
  rpgCharacterEventHandler_c() = default;
  rpgCharacterEventHandler_c(const char* event, const char* function, rpgCharacter_c* character);

  // Calls the function with the character, then the event's arguments (a ninth is dropped with a
  // report), through ServerScriptSystem_c::CallForCharacter; false when detached or it fails.
  bool Run(const ScriptEvent_s& event, const LuaFuncArgs_c* arguments) override;
  // The base attach; the system is kept as a server script system (null for another kind).
  void Attach(ScriptSystem_c* system) override;
  Serializer_c* GetSerializer() override;

  rpgCharacter_c* GetCharacter() const { return m_pCharacter; }
  ServerScriptSystem_c* GetScripts() const { return m_pServerScripts; }

 private:
  friend void RpgCharacterEventHandlerBody(class Serializeable_c& stream,
                                           rpgCharacterEventHandler_c*& handler);
  rpgCharacter_c* m_pCharacter = nullptr;  // not owned
  ServerScriptSystem_c* m_pServerScripts = nullptr;
};
