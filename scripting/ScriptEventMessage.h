// ScriptEventMessage.h -- a script event as NET_MSG_EVENT: each argument by its kind.
#pragma once
#include "core/ScriptCharacters.h"

class LuaFuncArgs_c;
struct NetMsgScriptEvent_t;

// Fills the message with the event and its arguments in order: integers as they are, booleans as
// 0 or 1, floats as their bits, the side's characters as their network ids (a null one as -1,
// reported as "<origin> <name> - trying to pass null character id"). An element of any other kind
// is reported as "<origin> - invalid arg <index> type" and gives false: the event goes nowhere.
bool ScriptEventPack(const char* name, const LuaFuncArgs_c* arguments, ScriptCharacterSide_t side,
                     const char* origin, NetMsgScriptEvent_t* message);
