// CharacterEvents.h -- the base of the events objects of client characters: small companions that
// react to what happens to their character and give special monsters their staged moments, and
// the one class factory that offers the classes under the keys of the character records.
//
// A character holds at most one events object, owns it (deleting it with itself) and stores it
// with its own stored form. The base reacts to nothing; the classes of objects/hxEventsCharacters.h
// override the moments they stage. The handlers an object registers in a script system's event
// manager leave that manager and are deleted with the object. The game's misc module registers
// the classes at its start and clears the factory at its stop. Main thread only.
#pragma once
#include <cstdint>

#include "core/ClassFactory.h"
#include "core/EventManager.h"
#include "core/Memory.h"

class NPC_c;
class Serializeable_c;
class Serializer_c;
struct CharacterDamage_t;

class hxEventsCharacter_c {
 public:
  hxEventsCharacter_c() = default;
  // Every handler of the list leaves its manager and is deleted.
  virtual ~hxEventsCharacter_c() = default;
  hxEventsCharacter_c(const hxEventsCharacter_c&) = delete;
  hxEventsCharacter_c& operator=(const hxEventsCharacter_c&) = delete;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  // What the character tells, in this order of the table: its frame, its creation on the client,
  // the animation state machine entering and leaving a state (leave of the old before enter of the
  // new), the production of a child it asked for (after its own handling; the child), its damage
  // and the dialogues it takes part in. Notifications 5, 7 and 8 are kept for classes that react
  // to them; the character sends none of them.
  virtual void Update(double dt) {}
  virtual void OnCreated() {}
  virtual void OnAnimStateEnter(uint32_t code) {}
  virtual void OnAnimStateLeave(uint32_t code) {}
  virtual void OnNotify5() {}
  virtual void OnNotify6(NPC_c* value) {}
  virtual void OnNotify7(int32_t value) {}
  virtual void OnNotify8(int32_t value) {}
  virtual void OnDamage(const CharacterDamage_t& damage) {}
  virtual void OnDialogBegin(const char* dialog) {}
  virtual void OnDialogEnd(const char* dialog) {}
  // The factory the class is stored by, registered under the class's label.
  virtual Serializer_c* GetSerializer();

  // The class's label, as the serializer writes it.
  const char* GetClassName();

  // The base part of every stored form: the label "hxEventsCharacter_c", then the character as a
  // pointer to an object the stream has already carried (the character that stores it).
  static void SerializeBase(Serializeable_c& stream, hxEventsCharacter_c* object);
  static void Serialize(Serializeable_c& stream, hxEventsCharacter_c*& object);

  // The character it serves (its owner; set when the character takes it).
  NPC_c* m_pCharacter = nullptr;
  // The script event handlers it registered.
  EventHandlerList_c m_Handlers;
};

using CharacterEventsFactory_t = ClassFactory_c<hxEventsCharacter_c, ArgList0_t>;
// The one factory of the events classes.
CharacterEventsFactory_t& CharacterEventsFactory();
