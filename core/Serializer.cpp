// Serializer.cpp -- the factory list and the owning-pointer records of the streams.
#include "core/Serializer.h"

#include <initializer_list>

#include "core/CallbackLists.h"
#include "core/ChainedListsRestore.h"
#include "core/Report.h"

namespace {

struct SerializerNode_t {
  Serializer_c* m_pSerializer;
  SerializerNode_t* m_pNext;
  SerializerNode_t* m_pPrev;
};

constinit SerializerNode_t* g_pSerializerHead = nullptr;
// What the close of the main window took out of the list, kept for SerializerListRestore.
constinit SerializerNode_t* g_pParkedHead = nullptr;

// Objects inside objects are read by recursion; a stream that nests deeper than any graph of
// the game is broken, and is refused before it can exhaust the stack.
constexpr int kMaxReadDepth = 2048;
int g_iReadDepth = 0;

// Takes the head by reference because the same code serves the live and the parked list. The node
// is freed here, so the caller must not step on from it.
void Unlink(SerializerNode_t*& head, SerializerNode_t* node) {
  if (node->m_pPrev)
    node->m_pPrev->m_pNext = node->m_pNext;
  else
    head = node->m_pNext;
  if (node->m_pNext) node->m_pNext->m_pPrev = node->m_pPrev;
  MemFree(node);
}

}  // namespace

Serializer_c::Serializer_c(const char* className) {
  String32_c name(className);
  std::memcpy(m_szClassName, name.Get(), sizeof(m_szClassName));
  auto* node = static_cast<SerializerNode_t*>(MemAlloc(sizeof(SerializerNode_t)));
  node->m_pSerializer = this;
  node->m_pPrev = nullptr;
  node->m_pNext = g_pSerializerHead;
  if (g_pSerializerHead) g_pSerializerHead->m_pPrev = node;
  g_pSerializerHead = node;
  CallbackListsAddChainClear(SerializerListClear);
  SerializerTableClear();
}

Serializer_c::~Serializer_c() {
  // A factory can be destroyed while its node is parked, so both lists are searched; a node left
  // behind would keep a dangling pointer that SerializerFind could later follow.
  for (SerializerNode_t** head : {&g_pSerializerHead, &g_pParkedHead}) {
    for (SerializerNode_t* node = *head; node; node = node->m_pNext) {
      if (node->m_pSerializer == this) {
        Unlink(*head, node);
        return;
      }
    }
  }
}

void SerializerReset() {
  g_iReadDepth = 0;
  SerializerTableClear();
}

void SerializerListClear() { ChainAppend(g_pParkedHead, g_pSerializerHead); }

void SerializerListRestore() { ChainAppend(g_pSerializerHead, g_pParkedHead); }

Serializer_c* SerializerFind(const char* className) {
  for (SerializerNode_t* node = g_pSerializerHead; node; node = node->m_pNext)
    if (std::strcmp(node->m_pSerializer->GetClassName(), className) == 0) return node->m_pSerializer;
  return nullptr;
}

void Serializer_c::WriteObject(Serializeable_c& stream, void*& object) {
  uint32_t id = kSerializerNullId;
  // SerializerPointerId fills in the id and tells whether the object is new to the stream. An
  // object reached twice is written in full once; the second time only its id and the short label
  // go out, which is what lets shared and circular references end.
  bool first = SerializerPointerId(object, id);
  stream.Transfer(&id, 4);
  if (!first) {
    stream.TransferLabel("just a pointer");
    return;
  }
  stream.TransferLabel("composite object begin");
  String32_c name(m_szClassName);
  stream.TransferString(name);
  Transfer(stream, object);
  stream.TransferLabel("composite object end");
}

void* SerializerReadObject(Serializeable_c& stream, void* into, SerializerAccepts_t accepts,
                           const Serializer_c* intoFactory, const SerializerClass_t*& objectClass,
                           bool* made) {
  objectClass = nullptr;
  if (made) *made = false;
  uint32_t id = kSerializerNullId;
  if (!stream.Transfer(&id, 4)) return nullptr;
  if (id != kSerializerNullId && id >= kSerializerTableSize) {
    stream.SetError();
    return nullptr;
  }
  if (id == kSerializerNullId || SerializerIdIsSet(id)) {
    stream.TransferLabel("just a pointer");
    void* known = SerializerIdGet(id, &objectClass);
    // The id may belong to an object of a class this caller cannot use; handing it back would let
    // it be treated as the wrong type.
    if (known && !accepts(objectClass)) {
      stream.SetError();
      return nullptr;
    }
    return known;
  }
  stream.TransferLabel("composite object begin");
  String32_c name;
  Serializer_c* serializer = stream.TransferString(name) ? SerializerFind(name) : nullptr;
  // These refusals come before Create, so a rejected record makes no object. The depth test admits
  // depths 0 to 2047, that is 2048 nested reads.
  if (!serializer || !accepts(serializer->GetClass()) || (into && intoFactory && serializer != intoFactory) ||
      g_iReadDepth >= kMaxReadDepth) {
    stream.SetError();
    return nullptr;
  }
  // The object is entered before its body is read: pointers inside the body that lead back to
  // it, or to it from other objects, find it.
  void* object = into ? into : serializer->Create();
  if (object) SerializerIdSet(id, object, serializer->GetClass());
  ++g_iReadDepth;
  serializer->Transfer(stream, object);
  --g_iReadDepth;
  // Entered again after the body, with the pointer as it stands then, so later references resolve
  // to it.
  if (object) SerializerIdSet(id, object, serializer->GetClass());
  stream.TransferLabel("composite object end");
  objectClass = serializer->GetClass();
  // True only for an object that Create made, not for one read into the caller's own. A body that
  // failed partway still ends up here, so the caller has to test the error flag and still deal
  // with the new object.
  if (made) *made = object && object != into;
  return object;
}

void* SerializerTransferPointer(Serializeable_c& stream, void* object,
                                const SerializerClass_t*& objectClass) {
  objectClass = nullptr;
  uint32_t id = kSerializerNullId;
  if (!stream.IsReading()) {
    // This kind of pointer does not carry its object: the object must already have gone out
    // through the stream, otherwise the reader would meet an id it cannot resolve. Null skips the
    // lookup and goes out as kSerializerNullId.
    if (object && SerializerPointerId(object, id))
      FatalError("Serializer_c: Can't fixup pointer in '%s' file", stream.GetFileName());
    stream.Transfer(&id, 4);
    return object;
  }
  if (!stream.Transfer(&id, 4) || id == kSerializerNullId) return nullptr;
  if (id >= kSerializerTableSize) {
    stream.SetError();
    return nullptr;
  }
  if (!SerializerIdIsSet(id)) {
    if (stream.RefusesDamage()) {
      stream.SetError();
      return nullptr;
    }
    FatalError("Serializer_c: Can't fixup pointer in '%s' file", stream.GetFileName());
  }
  return SerializerIdGet(id, &objectClass);
}

// Unlike WriteObject, this stores no class name: writer and reader must agree on the type through
// body and bodyClass. The result is true when body ran, and false when only a reference went
// through or the id was unusable.
bool SerializerTransferBinaryPointer(Serializeable_c& stream, void*& object,
                                     void (*body)(Serializeable_c&, void*&),
                                     const SerializerClass_t* bodyClass,
                                     const SerializerClass_t*& objectClass) {
  objectClass = nullptr;
  uint32_t id = kSerializerNullId;
  if (!stream.IsReading()) {
    const bool first = SerializerPointerId(object, id);
    stream.Transfer(&id, 4);
    if (!first) {
      stream.TransferLabel("just a binary pointer");
      return false;
    }
    stream.TransferLabel("non-poly object begin");
    body(stream, object);
    stream.TransferLabel("non-poly object end");
    return true;
  }
  if (!stream.Transfer(&id, 4)) return false;
  if (id != kSerializerNullId && id >= kSerializerTableSize) {
    stream.SetError();
    return false;
  }
  if (SerializerIdIsSet(id)) {
    stream.TransferLabel("just a binary pointer");
    object = SerializerIdGet(id, &objectClass);
    return false;
  }
  stream.TransferLabel("non-poly object begin");
  body(stream, object);
  stream.TransferLabel("non-poly object end");
  // The body supplies the object, so its id can be entered only now; a reference to it from inside
  // its own body would not resolve yet.
  if (object) SerializerIdSet(id, object, bodyClass);
  objectClass = bodyClass;
  return true;
}
