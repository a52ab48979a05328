// ScriptEventTest.cpp -- events reaching script functions and handlers, and handler lists.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/LuaFuncArgs.h"
#include "tests/core/ScriptTestSupport.h"

namespace {

// Fires events at a recording script system and compares two traces: the script's own global and
// g_trace, to which NoteHandler adds a note per run or tick. Fire builds an event from a name and
// a kind, and the system calls the handlers that match both. A handler's m_Action changes the
// handlers in the middle of that walk, and g_deleted then shows when they were destroyed. Later
// tests add EventHandlerList_c, which keeps an owner's handlers and registers them with the
// manager of its system.
std::string g_trace;
int g_deleted = 0;

// An engine handler that notes its runs and may do something while it runs.
class NoteHandler : public EventHandler_c {
 public:
  NoteHandler(const char* name, uint32_t kind, const char* note) : EventHandler_c(name, kind), m_Note(note) {}
  ~NoteHandler() override { ++g_deleted; }
  bool Run(const ScriptEvent_s& event, const LuaFuncArgs_c* arguments) override {
    // Null arguments are noted as -1, so "a(-1)" means a ran without a list and "first(2)" means
    // first got two values.
    g_trace += m_Note + "(" + std::to_string(arguments ? arguments->GetCount() : -1) + ")";
    if (m_Action) m_Action();
    return true;
  }
  // The "+" keeps ticks apart from runs in the shared trace.
  void Tick(double seconds) override {
    g_trace += m_Note + "+";
    if (m_Action) m_Action();
  }
  void Attach(ScriptSystem_c* system) override { m_pSystem = system; }

  std::string m_Note;
  std::function<void()> m_Action;
  ScriptSystem_c* m_pSystem = nullptr;
};

class ScriptEventTest : public testing::Test {
 protected:
  // Both globals outlive a test, so each test has to start them afresh.
  ScriptEventTest() {
    g_trace.clear();
    g_deleted = 0;
  }
  NoteHandler* Add(const char* name, const char* note, uint32_t kind = kScriptEventKind) {
    auto* handler = new NoteHandler(name, kind, note);
    m_System.GetEventManager()->AddHandler(handler);
    return handler;
  }
  bool Fire(const char* name, uint32_t kind = kScriptEventKind, const LuaFuncArgs_c* arguments = nullptr) {
    return m_System.HandleEvent(ScriptEventMake(name, kind), arguments);
  }

  // Declared before the system, so it is built first and destroyed after it.
  test::WarningCatcher m_Warnings;
  test::RecordingScriptSystem m_System;
};

TEST_F(ScriptEventTest, AnEventReachesItsScriptFunctionThenItsHandlersInOrder) {
  // The function named like the event is called without being registered; on_door needs
  // SetEventHandler. It declares one parameter, so Lua drops the second argument and its note
  // shows only 4.
  ASSERT_TRUE(
      m_System.RunText("trace = '' function door(a, b) trace = trace .. 'door(' .. tostring(a) .. ',' .. "
                       "tostring(b) .. ')' end "
                       "function on_door(a) trace = trace .. 'on_door(' .. tostring(a) .. ')' end "
                       "Game.SetEventHandler('door', 'on_door')"));
  Add("door", "first");
  Add("door", "other kind", 7);
  Add("Door", "other case");
  Add("gate", "other name");
  Add("door", "last");

  LuaFuncArgs_c arguments;
  arguments.AddInt(4);
  arguments.AddBool(true);
  EXPECT_TRUE(Fire("door", kScriptEventKind, &arguments));
  EXPECT_EQ(m_System.Global("trace"), "door(4,true)on_door(4)");
  EXPECT_EQ(g_trace, "first(2)last(2)");

  // An empty list is passed as no arguments; an event without handlers reports that none ran.
  LuaFuncArgs_c none;
  g_trace.clear();
  EXPECT_TRUE(Fire("door", 7, &none));
  EXPECT_EQ(g_trace, "other kind(-1)");
  EXPECT_FALSE(Fire("nobody"));
  EXPECT_TRUE(m_Warnings.Texts().empty()) << m_Warnings.All();
}

TEST_F(ScriptEventTest, AScriptHandlerWhoseFunctionIsMissingOrFailsDoesNotStopTheOthers) {
  ASSERT_TRUE(
      m_System.RunText("function fails() error('handler broke') end "
                       "Game.SetEventHandler('hit', 'missing') Game.SetEventHandler('hit', 'fails')"));
  Add("hit", "engine");
  EXPECT_TRUE(Fire("hit"));
  EXPECT_EQ(g_trace, "engine(-1)");
  // A missing function is passed over without a warning, so the only text comes from 'fails'. The
  // engine handler was added after both and still ran.
  ASSERT_EQ(m_Warnings.Texts().size(), 1u);
  EXPECT_EQ(m_Warnings.Texts()[0], "LuaError: test:1: handler broke");
  // This handler was never added to a manager, so it has no system to run its function in,
  // although 'fails' exists in the fixture's state.
  LuaEventHandler_c detached("hit", kScriptEventKind, "fails");
  EXPECT_FALSE(detached.Run(ScriptEventMake("hit", kScriptEventKind), nullptr));
}

TEST_F(ScriptEventTest, HandlersChangedDuringADispatchDoNotDisturbIt) {
  EventManager_c* events = m_System.GetEventManager();
  NoteHandler* a = Add("e", "a");
  NoteHandler* b = Add("e", "b");
  NoteHandler* c = Add("e", "c");
  NoteHandler* d = Add("e", "d");
  // The walk goes a, b, c, d. While a runs, it takes itself out, c is deleted before its turn and
  // "new" joins at the end, which leaves a, b, d for this event and b, d, new for the next.
  a->m_Action = [&] {
    events->RemoveHandler(a);  // itself
    events->DeleteHandler(c);  // one still to come: skipped, freed after the walk
    Add("e", "new");           // not reached by this event
  };
  // c has been deleted by now but must still exist, because the walk is not over.
  b->m_Action = [&] { EXPECT_EQ(g_deleted, 0); };
  EXPECT_TRUE(Fire("e"));
  EXPECT_EQ(g_trace, "a(-1)b(-1)d(-1)");
  EXPECT_EQ(g_deleted, 1);
  // g_deleted is 1 from here on, so the check in b's action would fail at the second event.
  b->m_Action = nullptr;
  g_trace.clear();
  EXPECT_TRUE(Fire("e"));
  EXPECT_EQ(g_trace, "b(-1)d(-1)new(-1)");
  // RemoveHandler only unregisters, so a is the test's to free; b, d and new remain.
  delete a;
  EXPECT_EQ(events->GetCount(), 3);
  EXPECT_EQ(d->GetManager(), events);
}

TEST_F(ScriptEventTest, AHandlerDeletedOutrightDuringADispatchIsSteppedOver) {
  NoteHandler* a = Add("e", "a");
  NoteHandler* b = Add("e", "b");
  Add("e", "c");
  // b is the very next handler, the one a walk holding a plain next pointer would step to after it
  // was freed.
  a->m_Action = [&] { delete b; };  // unregisters itself in its destructor
  EXPECT_TRUE(Fire("e"));
  EXPECT_EQ(g_trace, "a(-1)c(-1)");
}

TEST_F(ScriptEventTest, ClearingEverythingFromAHandlerEndsTheWalkSafely) {
  NoteHandler* a = Add("e", "a");
  Add("e", "b");
  // The running lambda is stored inside a, so freeing a here would destroy the code's own
  // captures; both handlers go once the walk ends.
  a->m_Action = [&] {
    m_System.ClearScripts();
    EXPECT_EQ(g_deleted, 0);  // a is still running
  };
  EXPECT_TRUE(Fire("e"));
  EXPECT_EQ(g_trace, "a(-1)");
  EXPECT_EQ(g_deleted, 2);
  EXPECT_EQ(m_System.GetEventManager()->GetCount(), 0);
}

TEST_F(ScriptEventTest, UpdateTicksEveryHandlerSafelyToo) {
  NoteHandler* a = Add("x", "a");
  NoteHandler* b = Add("y", "b");
  Add("z", "c");
  // The three names differ because Update ticks handlers whatever their event; b loses its turn
  // and c keeps it.
  a->m_Action = [&] { m_System.GetEventManager()->DeleteHandler(b); };
  m_System.Update(0.5);
  EXPECT_EQ(g_trace, "a+c+");
  EXPECT_EQ(g_deleted, 1);
}

TEST_F(ScriptEventTest, AHandlerListHoldsAtMost32Handlers) {
  EventHandlerList_c list;
  list.SetOwner(&m_System);
  NoteHandler* handlers[32];
  for (int i = 0; i < 32; ++i) {
    // Each note is the handler's index, so the trace shows which ones ran: handler 4 is an "even"
    // one and writes "4".
    handlers[i] = new NoteHandler(i % 2 ? "odd" : "even", kScriptEventKind, std::to_string(i).c_str());
    ASSERT_TRUE(list.Add(handlers[i])) << i;
  }
  // This one lives on the stack, so a list that kept it after refusing it would later delete an
  // object that was not allocated with new.
  NoteHandler refused("even", kScriptEventKind, "33rd");
  EXPECT_FALSE(list.Add(&refused));
  ASSERT_EQ(m_Warnings.Texts().size(), 1u);
  EXPECT_EQ(m_Warnings.Texts()[0],
            "EventHandlerList_c::Add: the list holds 32 handlers already, handler 'even' refused");
  EXPECT_EQ(list.GetCount(), 32);
  EXPECT_EQ(refused.GetOwnerList(), nullptr);
  EXPECT_EQ(refused.GetManager(), nullptr);
  EXPECT_EQ(m_System.GetEventManager()->GetCount(), 32);

  list.RemoveByName("odd");
  EXPECT_EQ(list.GetCount(), 16);
  EXPECT_EQ(g_deleted, 16);
  // Slot 3, for example, now holds handlers[6].
  for (int i = 0; i < 16; ++i) EXPECT_EQ(list.GetHandler(i), handlers[2 * i]) << i;  // order kept
  EXPECT_TRUE(Fire("even"));
  // Twelve characters cover "0(-1)", "2(-1)" and the start of the third note, enough to see that 1
  // and 3 are gone.
  EXPECT_EQ(g_trace.substr(0, 12), "0(-1)2(-1)4(");
  EXPECT_FALSE(Fire("odd"));
  list.Clear();
  EXPECT_EQ(g_deleted, 32);
  EXPECT_EQ(m_System.GetEventManager()->GetCount(), 0);
}

TEST_F(ScriptEventTest, SetOwnerMovesTheHandlersBetweenSystems) {
  test::RecordingScriptSystem other;
  EventHandlerList_c list;
  auto* handler = new NoteHandler("e", kScriptEventKind, "h");
  list.Add(handler);  // no manager yet: only kept
  EXPECT_EQ(handler->GetManager(), nullptr);
  list.SetOwner(&m_System);
  EXPECT_EQ(handler->m_pSystem, &m_System);
  EXPECT_TRUE(Fire("e"));
  // Changing the owner unregisters the handler from the first manager and attaches it to the
  // second, so one event never reaches it through both.
  list.SetOwner(&other);
  EXPECT_EQ(handler->m_pSystem, &other);
  EXPECT_EQ(m_System.GetEventManager()->GetCount(), 0);
  EXPECT_EQ(other.GetEventManager()->GetCount(), 1);
  EXPECT_FALSE(Fire("e"));
  EXPECT_TRUE(other.HandleEvent(ScriptEventMake("e", kScriptEventKind), nullptr));
  // A null owner detaches the handler from its system, yet the list still holds it.
  list.SetOwner(nullptr);
  EXPECT_EQ(handler->m_pSystem, nullptr);
  EXPECT_EQ(other.GetEventManager()->GetCount(), 0);
  EXPECT_EQ(list.GetCount(), 1);
}

TEST_F(ScriptEventTest, ManagerClearAndOwnerListsStayConsistent) {
  // A map unload clears the manager while owners still hold their lists: the lists forget the
  // deleted handlers instead of deleting them a second time.
  EventHandlerList_c list;
  list.SetOwner(&m_System);
  list.Add(new NoteHandler("e", kScriptEventKind, "a"));
  list.Add(new NoteHandler("e", kScriptEventKind, "b"));
  m_System.ClearScripts();
  EXPECT_EQ(g_deleted, 2);
  EXPECT_EQ(list.GetCount(), 0);
  // The list is empty already, so this must leave the count at 2.
  list.Clear();
  EXPECT_EQ(g_deleted, 2);
}

TEST_F(ScriptEventTest, RemoveByNameFromInsideADispatchWaitsForTheWalk) {
  EventHandlerList_c list;
  list.SetOwner(&m_System);
  auto* first = new NoteHandler("e", kScriptEventKind, "first");
  auto* second = new NoteHandler("e", kScriptEventKind, "second");
  list.Add(first);
  list.Add(second);
  // The list empties at once while both handlers live on until the walk ends. The second is still
  // ahead in the walk but no longer runs.
  first->m_Action = [&] {
    list.RemoveByName("e");  // deletes both, itself included, once the walk is over
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(g_deleted, 0);
  };
  EXPECT_TRUE(Fire("e"));
  EXPECT_EQ(g_trace, "first(-1)");
  EXPECT_EQ(g_deleted, 2);
}

TEST_F(ScriptEventTest, EventNamesAreCutAt31Characters) {
  ScriptEvent_s event = ScriptEventMake(std::string(40, 'n').c_str(), 3);
  EXPECT_EQ(std::string(event.m_szName), std::string(31, 'n'));
  EXPECT_EQ(event.m_uKind, 3u);
  // The name has exactly the 31 characters that are left of the event's 40, so the two match.
  Add(std::string(31, 'n').c_str(), "long", 3);
  EXPECT_TRUE(m_System.HandleEvent(event, nullptr));
}

}  // namespace
