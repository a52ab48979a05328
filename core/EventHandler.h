// EventHandler.h -- named script events and the handlers that receive them.
//
// An event is a name and a kind; a handler listens to one name of one kind. Script handlers
// (made by the script word "SetEventHandler" and for each delivered event) call the global
// script function they name; engine classes derive handlers of their own. A handler knows the
// manager it is registered in and the owner list that keeps it, so deleting it by any road takes
// it out of both.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/Memory.h"
#include "core/String.h"

class EventHandlerList_c;
class EventManager_c;
class LuaFuncArgs_c;
class LuaStateMachine_c;
class ScriptSystem_c;
class Serializeable_c;
class Serializer_c;

// The kind of the handlers that scripts make.
constexpr uint32_t kScriptEventKind = 0xFFFFFFFFu;

// An event as it travels: its name (at most 31 characters) and kind select the handlers.
struct ScriptEvent_s {
  char m_szName[32];
  uint32_t m_uKind;
};

// Fills an event record; the name is cut at 31 characters.
ScriptEvent_s ScriptEventMake(const char* name, uint32_t kind);

class EventHandler_c {
 public:
  explicit EventHandler_c(const char* name = "", uint32_t kind = kScriptEventKind);
  // Unregisters the handler and takes it out of its owner list.
  virtual ~EventHandler_c();
  EventHandler_c(const EventHandler_c&) = delete;
  EventHandler_c& operator=(const EventHandler_c&) = delete;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  virtual bool Run(const ScriptEvent_s& event, const LuaFuncArgs_c* arguments) = 0;
  virtual void Tick(double seconds) {}
  virtual void Attach(ScriptSystem_c* system) {}
  virtual Serializer_c* GetSerializer() { return nullptr; }

  const char* GetName() const { return m_Name.Get(); }
  uint32_t GetKind() const { return m_uKind; }
  void SetName(const char* name) { m_Name.Assign(name ? name : ""); }
  void SetKind(uint32_t kind) { m_uKind = kind; }
  EventManager_c* GetManager() const { return m_pManager; }
  EventHandlerList_c* GetOwnerList() const { return m_pOwnerList; }

 protected:
  String_T<32> m_Name;
  uint32_t m_uKind;

 private:
  friend class EventManager_c;
  friend class EventHandlerList_c;
  EventManager_c* m_pManager = nullptr;
  EventHandlerList_c* m_pOwnerList = nullptr;
};

// Calls the global script function it names in the state of the script system it is attached to.
class LuaEventHandler_c : public EventHandler_c {
 public:
  LuaEventHandler_c() = default;
  LuaEventHandler_c(const char* name, uint32_t kind, const char* functionName);

  // False when detached, when the function does not exist or when it fails.
  bool Run(const ScriptEvent_s& event, const LuaFuncArgs_c* arguments) override;
  // Takes the state machine of the system (none for null).
  void Attach(ScriptSystem_c* system) override;
  Serializer_c* GetSerializer() override;

  const char* GetFunctionName() const { return m_FunctionName.Get(); }
  void SetFunctionName(const char* name) { m_FunctionName.Assign(name ? name : ""); }
  LuaStateMachine_c* GetStateMachine() const { return m_pStateMachine; }

 private:
  LuaStateMachine_c* m_pStateMachine = nullptr;
  String_T<256> m_FunctionName;
};
