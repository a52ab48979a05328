// Serializer.h -- class factories and object pointers: object graphs written to streams and back.
//
// Each persistent class has one factory, a static SerializerInstance_c<T> registered by class
// name (31 characters at most) at static start-up. An owning pointer is written once with its
// class name and its body and afterwards as a reference; non-owning pointers are written as
// references only; objects that exist outside the file are bound through the registered-object
// list. References are ids: slot numbers of one global pointer-id table of 2^20 entries, valid
// within one stream until the table is emptied (at the start of every registry transfer).
//
// Reading enters an object in the table before its body is read, so an object reached again
// from inside its own body (a cycle) or from another object (sharing) comes back as the same
// object. Each entry keeps the class of its object (the factory's that made it, or the type an
// object outside the file was bound as), and a reader that asks for an object of a class gets one
// only when the entry's class is that class or derives from it: a stream that points a reader at
// an object of another class, names a class without a factory or one that is not the class asked
// for, or holds an id outside the table sets the stream's error and gives a null object, as does
// nesting deeper than 2048 objects; label mismatches and references to objects the stream never
// carried end the program (they are the stream's error in a stream that refuses damage). Objects are kept in
// the table as the address of their own class, so a class family shares one address for every class in it
// (single inheritance). Main thread only; one stream at a time.
#pragma once
#include <concepts>
#include <type_traits>

#include "core/Serialize.h"

constexpr uint32_t kSerializerNullId = 0xFFFFFFFFu;
constexpr uint32_t kSerializerTableSize = 1u << 20;

// The class of an entry's object. It throws an object as a pointer of its own class, and a handler
// of U* catches that pointer exactly when U is the class or an unambiguous public base of it: the
// language's own test of derivation, which also moves the address to the base. Nothing escapes
// the tests below.
struct SerializerClass_t {
  void (*m_pThrowAs)(void* object);
};

template <typename T>
[[noreturn]] void SerializerThrowAs(void* object) {
  throw static_cast<T*>(object);
}

template <typename T>
inline constexpr SerializerClass_t kSerializerClassOf{&SerializerThrowAs<std::remove_cv_t<T>>};

// Whether objects of the class are Ts.
template <typename T>
bool SerializerClassIs(const SerializerClass_t* objectClass) {
  if constexpr (std::is_void_v<T>) {
    return true;
  } else {
    if (!objectClass) return false;
    try {
      objectClass->m_pThrowAs(nullptr);
    } catch (T*) {
      return true;
    } catch (...) {
    }
    return false;
  }
}

// Whether the class is T itself.
template <typename T>
bool SerializerClassIsExactly(const SerializerClass_t* objectClass) {
  return objectClass == &kSerializerClassOf<T>;
}

// An object of the class as a T, or null when the class is not T and does not derive from it.
// Every object will do as an untyped one.
template <typename T>
T* SerializerAs(void* object, const SerializerClass_t* objectClass) {
  if constexpr (std::is_void_v<T>) {
    return object;
  } else {
    if (!object || !objectClass) return nullptr;
    try {
      objectClass->m_pThrowAs(object);
    } catch (T* typed) {
      return typed;
    } catch (...) {
    }
    return nullptr;
  }
}

using SerializerAccepts_t = bool (*)(const SerializerClass_t* objectClass);

class Serializer_c {
 public:
  // Copies the name, puts the factory at the head of the factory list, empties the id table.
  explicit Serializer_c(const char* className);
  Serializer_c(const Serializer_c&) = delete;
  Serializer_c& operator=(const Serializer_c&) = delete;
  // Takes the factory off the list.
  virtual ~Serializer_c();

  // The body of the class in both directions. Reading with a null object makes one first.
  virtual void Transfer(Serializeable_c& stream, void*& object) = 0;
  // An empty object of the class, made before its body is read; null when the body makes it.
  virtual void* Create() { return nullptr; }
  // The class of the objects this factory makes.
  virtual const SerializerClass_t* GetClass() const = 0;

  // Writes an owning pointer: id, then for its first occurrence the labels around the class name
  // and the body, otherwise the label "just a pointer".
  void WriteObject(Serializeable_c& stream, void*& object);

  const char* GetClassName() const { return m_szClassName; }

 private:
  char m_szClassName[32];
};

template <typename T>
class SerializerInstance_c : public Serializer_c {
 public:
  // The body function reads or writes the fields of a T, steered by the stream's direction.
  using Body_t = void (*)(Serializeable_c& stream, T*& object);

  SerializerInstance_c(const char* className, Body_t body) : Serializer_c(className), m_pBody(body) {}

  void Transfer(Serializeable_c& stream, void*& object) override {
    T* typed = static_cast<T*>(object);
    if (stream.IsReading() && !typed) typed = static_cast<T*>(Create());
    m_pBody(stream, typed);
    object = typed;
  }

  void* Create() override {
    if constexpr (std::is_default_constructible_v<T>)
      return new T();
    else
      return nullptr;
  }

  const SerializerClass_t* GetClass() const override { return &kSerializerClassOf<T>; }

 private:
  Body_t m_pBody;
};

// The first factory of the list with exactly that class name, or null.
Serializer_c* SerializerFind(const char* className);

// An object's id: true when it was entered now, false when it was known (or is null: id -1).
// A full table ends the program with "Serializer_c Hash overflow".
bool SerializerPointerId(const void* object, uint32_t& id);
// True for -1 or when the entry at the id holds an object; false for ids outside the table.
bool SerializerIdIsSet(uint32_t id);
// Stores the object and its class in the entry at the id (ids outside the table are ignored).
void SerializerIdSet(uint32_t id, void* object, const SerializerClass_t* objectClass);
// The object of an id and its class: null for -1, an empty entry or an id outside the table.
void* SerializerIdGet(uint32_t id, const SerializerClass_t** objectClass = nullptr);
// True for null or when some entry holds the object (a full scan).
bool SerializerTableHolds(const void* object);
// On a writing stream: true for null or when the stream has carried or bound the object, found
// along its own probe path (a writer enters every object there, so no scan is needed).
bool SerializerWrittenHolds(const void* object);
// Empties the pointer-id table; a table that is already empty is not touched.
void SerializerTableClear();

// Reads an owning pointer that WriteObject wrote, as an object of a class that 'accepts' takes: an
// entry or a factory of another class sets the stream's error and gives null, and then no object
// is made. A non-null 'into' is read into instead of a new object being made, by 'intoFactory'
// only when one is given. Gives the object and sets its class; 'made' (when given) tells whether
// this read made the object (its first occurrence, not read into).
void* SerializerReadObject(Serializeable_c& stream, void* into, SerializerAccepts_t accepts,
                           const Serializer_c* intoFactory, const SerializerClass_t*& objectClass,
                           bool* made = nullptr);
// A non-owning pointer: its id, which must be of an object the stream has already carried or
// bound ("Serializer_c: Can't fixup pointer in '%s' file" otherwise). Reading gives the object
// and sets its class.
void* SerializerTransferPointer(Serializeable_c& stream, void* object, const SerializerClass_t*& objectClass);
// A pointer to an object of one known class, stored without a class name: its id, then, where the
// stream carries the object first, its body between the labels "non-poly object begin" and
// "non-poly object end", else the label "just a binary pointer" (null too, as id -1). Reading an
// id the stream has not bound runs the body with the field (the body makes the object when the
// field is null) and binds the id to the result as an object of the body's class; a bound id
// gives its object and sets its class. True when the body ran.
bool SerializerTransferBinaryPointer(Serializeable_c& stream, void*& object,
                                     void (*body)(Serializeable_c&, void*&),
                                     const SerializerClass_t* bodyClass,
                                     const SerializerClass_t*& objectClass);
// Binds an object that exists outside the file, as an object of its class, to the id the stream
// holds for it.
void SerializerTransferRegistered(Serializeable_c& stream, void* object,
                                  const SerializerClass_t* objectClass);
// Enters an object in the table when it is not there and appends it, with its class, to the
// registered list unless it is listed already (null: nothing).
void SerializerRegisterObject(void* object, const SerializerClass_t* objectClass);
// Takes an object that is about to be destroyed off the registered list, so that no later stream
// binds an id to it; nothing when it is not there.
void SerializerUnregisterObject(const void* object);
// The label "Serializer_c", a fresh table, then (when asked) the registered-object list: the
// saving and the loading run register the same objects in the same order.
void SerializerTransferRegistry(Serializeable_c& stream, bool includeList);

// Forgets what a read cut short by a fatal error left behind: the table and the nesting depth
// (for the fuzz targets, whose fatal-error hook returns to the target).
void SerializerReset();
// Empties the factory list, keeping its nodes for SerializerListRestore (the close of the main
// window, the module's shutdown).
void SerializerListClear();
// Frees the registered-object list.
void SerializerRegisteredFree();

// The class families whose objects name their own factory.
template <typename T>
concept SerializedFamily_c = requires(T* object) {
  { object->GetSerializer() } -> std::convertible_to<Serializer_c*>;
};

// Reads an owning pointer as a T (a class derived from T will do). An object the reference
// already holds is read into by its own factory: its class family's, or T's when T names none.
// True when the read made the object.
template <typename T>
bool SerializerReadObject(Serializeable_c& stream, T*& object) {
  SerializerAccepts_t accepts = &SerializerClassIs<T>;
  const Serializer_c* intoFactory = nullptr;
  if (object) {
    if constexpr (SerializedFamily_c<T>)
      intoFactory = object->GetSerializer();
    else
      accepts = &SerializerClassIsExactly<T>;
  }
  const SerializerClass_t* objectClass = nullptr;
  bool made = false;
  void* read = SerializerReadObject(stream, const_cast<std::remove_cv_t<T>*>(object), accepts, intoFactory,
                                    objectClass, &made);
  object = SerializerAs<T>(read, objectClass);
  return made && object;
}

// A non-owning pointer to a T: an object of another class is the stream's error and gives null.
template <typename T>
void SerializerTransferPointer(Serializeable_c& stream, T*& object) {
  const SerializerClass_t* objectClass = nullptr;
  void* read = SerializerTransferPointer(stream, const_cast<std::remove_cv_t<T>*>(object), objectClass);
  if (!stream.IsReading()) return;
  object = SerializerAs<T>(read, objectClass);
  if (read && !object) stream.SetError();
}

// A binary pointer to a T: a bound id of an object of another class is the stream's error and
// gives null.
template <typename T, void (*Body)(Serializeable_c&, T*&)>
bool SerializerTransferBinaryPointer(Serializeable_c& stream, T*& object) {
  void* untyped = object;
  const SerializerClass_t* objectClass = nullptr;
  const bool transferred = SerializerTransferBinaryPointer(
      stream, untyped,
      [](Serializeable_c& s, void*& o) {
        T* typed = static_cast<T*>(o);
        Body(s, typed);
        o = typed;
      },
      &kSerializerClassOf<T>, objectClass);
  if (!stream.IsReading()) return transferred;
  object = SerializerAs<T>(untyped, objectClass);
  if (untyped && !object) stream.SetError();
  return transferred;
}

// Binds an object outside the file as an object of its type.
template <typename T>
void SerializerTransferRegistered(Serializeable_c& stream, T* object) {
  SerializerTransferRegistered(stream, const_cast<std::remove_cv_t<T>*>(object), &kSerializerClassOf<T>);
}

// Registers an object outside the file as an object of its type.
template <typename T>
void SerializerRegisterObject(T* object) {
  SerializerRegisterObject(const_cast<std::remove_cv_t<T>*>(object), &kSerializerClassOf<T>);
}

// An owning pointer of a class family: reading makes the object its stream names; writing asks
// the object for its factory. True when reading made the object (where it first occurs).
template <SerializedFamily_c T>
bool SerializerTransferObject(Serializeable_c& stream, T*& object) {
  if (stream.IsReading()) return SerializerReadObject(stream, object);
  if (!object) {
    uint32_t id = kSerializerNullId;
    stream.Transfer(&id, 4);
    stream.TransferLabel("just a pointer");
    return false;
  }
  void* untyped = object;
  object->GetSerializer()->WriteObject(stream, untyped);
  return false;
}

template <SerializedFamily_c T>
Serializeable_c& operator<<(Serializeable_c& stream, T*& object) {
  SerializerTransferObject(stream, object);
  return stream;
}
