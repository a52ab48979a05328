// ScriptEventMessage.cpp -- packing a script event for the wire.
#include "scripting/ScriptEventMessage.h"

#include <cstring>

#include "characters/NPC.h"
#include "core/LuaFuncArgs.h"
#include "core/Report.h"
#include "net/GameNetScriptMessages.h"
#include "rpg/rpgCharacter.h"

// Turns a script event into a network message, giving each argument a type tag and a 32-bit value
// at the same index of two arrays. The element's dynamic type picks the tag, and a character
// matches only when its class belongs to the given side. The first unknown element ends the
// packing with false, while a null character only draws a warning.
bool ScriptEventPack(const char* name, const LuaFuncArgs_c* arguments, ScriptCharacterSide_t side,
                     const char* origin, NetMsgScriptEvent_t* message) {
  *message = {};
  message->m_uId = NET_MSG_EVENT;
  // The copy stops one byte short of the field, and the zeroed message terminates a longer name.
  std::strncpy(message->m_Event.m_szName, name ? name : "", sizeof(message->m_Event.m_szName) - 1);
  message->m_Event.m_iArgument = -1;
  const int count = arguments ? arguments->GetCount() : 0;
  for (int i = 0; i < count; ++i) {
    const Element_t* element = arguments->GetElement(i);
    // Both character branches keep this type; the others replace it.
    int32_t type = NET_EVENT_CHARACTER;
    uint32_t value = 0;
    bool character = false, known = true;
    const void* who = nullptr;
    if (auto* integer = dynamic_cast<const ElementTyped_t<int>*>(element)) {
      type = NET_EVENT_INT;
      value = static_cast<uint32_t>(integer->m_Value);
    } else if (auto* flag = dynamic_cast<const ElementTyped_t<bool>*>(element)) {
      type = NET_EVENT_BOOL;
      value = flag->m_Value ? 1 : 0;
    } else if (auto* number = dynamic_cast<const ElementTyped_t<float>*>(element)) {
      type = NET_EVENT_FLOAT;
      // 1.0f travels as 0x3F800000; a plain conversion would send 1 and lose fractions.
      std::memcpy(&value, &number->m_Value, sizeof(value));
    } else if (auto* server = dynamic_cast<const ElementTyped_t<rpgCharacter_c*>*>(element);
               server && side == SCRIPT_CHARACTERS_SERVER) {
      character = true;
      who = server->m_Value;
      if (server->m_Value) value = server->m_Value->GetNetworkId();
    } else if (auto* client = dynamic_cast<const ElementTyped_t<NPC_c*>*>(element);
               client && side == SCRIPT_CHARACTERS_CLIENT) {
      character = true;
      who = client->m_Value;
      if (client->m_Value) value = static_cast<uint32_t>(NPC_c::IdOf(client->m_Value));
    } else {
      known = false;
    }
    if (!known) {
      Warning("%s - invalid arg %i type", origin, i);
      return false;
    }
    if (character && !who) {
      Warning("%s %s - trying to pass null character id", origin, message->m_Event.m_szName);
      value = 0xFFFFFFFFu;
    }
    message->m_aiTypes[i] = type;
    message->m_auValues[i] = value;
  }
  // The counts are set last, so a refused event leaves them zero in a partly filled message.
  message->m_iTypeCount = message->m_iValueCount = count;
  return true;
}
