// NetMsgClass.cpp -- the message module's field class objects.
#include "net/NetMsgClass.h"

// Checks a value's declared size and then passes it to the matching game-message encoder, with one
// static object per kind reached through constant pointers.
bool NetMsgClassEncoded_c::Write(const void* value, int32_t size, GameNetBuffer_t* buffer) {
  // The size test comes first, so a mismatched size never reaches the encoder or moves the buffer.
  // The encoder pointer is read at call time, so these objects can be constructed before it is
  // set.
  return AcceptsSize(size) && (*m_ppEncoder)->Write(value, size, buffer);
}

bool NetMsgClassEncoded_c::Read(void* value, int32_t size, GameNetBuffer_t* buffer) {
  return AcceptsSize(size) && (*m_ppEncoder)->Read(value, size, buffer);
}

namespace {
NetMsgClass_bool_c g_Bool;
NetMsgClass_int32_c g_Int32;
NetMsgClassString_c g_String;
NetMsgClass_T<uint8_t> g_Byte;
NetMsgClass_T<uint16_t> g_Word;
NetMsgClass_T<uint32_t> g_Dword;
NetMsgClass_T<float> g_Float;
NetMsgClass_T<double> g_Double;
NetMsgClass_T<Guid_c> g_Guid;
NetMsgClassVector3slow_c g_Vector3;
}  // namespace

// Callers see only the base class; the objects are static and must not be deleted.
NetMsgClass_c* const g_pNetMsgClass_bool = &g_Bool;
NetMsgClass_c* const g_pNetMsgClass_int32 = &g_Int32;
NetMsgClass_c* const g_pNetMsgClassString = &g_String;
NetMsgClass_c* const g_pNetMsgClass_BYTE = &g_Byte;
NetMsgClass_c* const g_pNetMsgClass_WORD = &g_Word;
NetMsgClass_c* const g_pNetMsgClass_DWORD = &g_Dword;
NetMsgClass_c* const g_pNetMsgClass_float = &g_Float;
NetMsgClass_c* const g_pNetMsgClass_double = &g_Double;
NetMsgClass_c* const g_pNetMsgClass_Guid = &g_Guid;
NetMsgClass_c* const g_pNetMsgClassVector3slow = &g_Vector3;
