// SerializerRegistry.cpp -- objects that exist outside the file, bound to the ids a stream holds.
#include "core/PointerArray.h"
#include "core/Serializer.h"

namespace {

struct RegisteredObject_t {
  void* m_pObject;
  const SerializerClass_t* m_pClass;  // the type the object was registered as
  char m_szClassName[32];
};

GrowArray_T<RegisteredObject_t, 1024> g_registered;

void TransferRecordBody(Serializeable_c& stream, RegisteredObject_t& record) {
  if (!record.m_szClassName[0]) return;
  if (Serializer_c* serializer = SerializerFind(record.m_szClassName))
    serializer->Transfer(stream, record.m_pObject);
}

}  // namespace

void SerializerRegisterObject(void* object, const SerializerClass_t* objectClass) {
  if (!object) return;
  uint32_t id;
  SerializerPointerId(object, id);
  // Listed once. The id table may know the address from an earlier stream (an object destroyed
  // since had it): that object is listed all the same, or the list of a later save would lack it.
  for (const RegisteredObject_t& listed : g_registered)
    if (listed.m_pObject == object) return;
  RegisteredObject_t record{};
  record.m_pObject = object;
  record.m_pClass = objectClass;
  g_registered.Push(record);
}

void SerializerUnregisterObject(const void* object) {
  for (int i = g_registered.Count() - 1; i >= 0; --i)
    if (g_registered[i].m_pObject == object) g_registered.RemoveAt(i);
}

void SerializerRegisteredFree() { g_registered.Free(); }

void SerializerTransferRegistered(Serializeable_c& stream, void* object,
                                  const SerializerClass_t* objectClass) {
  stream.TransferLabel("Registered pointer");
  uint32_t id = kSerializerNullId;
  if (!stream.IsReading()) {
    SerializerPointerId(object, id);
    stream.Transfer(&id, 4);
    return;
  }
  if (!stream.Transfer(&id, 4) || id == kSerializerNullId) return;
  if (id >= kSerializerTableSize) {
    stream.SetError();
    return;
  }
  if (!SerializerIdIsSet(id)) SerializerIdSet(id, object, objectClass);
}

void SerializerTransferRegistry(Serializeable_c& stream, bool includeList) {
  stream.TransferLabel("Serializer_c");
  SerializerTableClear();
  if (!includeList) return;
  if (!stream.IsReading()) {
    uint32_t count = static_cast<uint32_t>(g_registered.Count());
    stream.Transfer(&count, 4);
    for (RegisteredObject_t& record : g_registered) {
      uint32_t id = kSerializerNullId;
      SerializerPointerId(record.m_pObject, id);
      stream.Transfer(&id, 4);
      TransferRecordBody(stream, record);
    }
    return;
  }
  uint32_t count = 0;
  if (!stream.Transfer(&count, 4) || !stream.CheckCount(count, 4) || count > INT32_MAX) {
    stream.SetError();
    return;
  }
  // The list takes the stream's count; records it grows by are empty.
  while (static_cast<uint32_t>(g_registered.Count()) > count) g_registered.RemoveAt(g_registered.Count() - 1);
  while (static_cast<uint32_t>(g_registered.Count()) < count) g_registered.Push(RegisteredObject_t{});
  for (RegisteredObject_t& record : g_registered) {
    uint32_t id = kSerializerNullId;
    if (!stream.Transfer(&id, 4)) return;
    if (id != kSerializerNullId && id >= kSerializerTableSize) {
      stream.SetError();
      return;
    }
    SerializerIdSet(id, record.m_pObject, record.m_pClass);
    TransferRecordBody(stream, record);
  }
}
