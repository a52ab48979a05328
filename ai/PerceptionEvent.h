// PerceptionEvent.h -- moments turned into values that fade: a dialogue begun or ended, a
// container hit, a named script event, a random mood and a time window since the last reset.
//
// Each keeps a small clock its Update advances with the step time. The dialogue and container
// terms hear their events through the running brain's fan-out only; the script-event terms
// register a handler of their own with the client script system's event manager for their whole
// life, so they hear the event whether their brain runs or not. Times are seconds; durations and
// rises or falls of 0 or less never divide (a memory of no duration reads 0). Main thread only.
#pragma once
#include "ai/Perception.h"
#include "core/EventHandler.h"
#include "core/String.h"

class EventManager_c;

namespace ai {
// A signal set to its full duration by an event and running down to 0: it reads the part left.
class PerceptionFading_c : public Perception_c {
 public:
  PerceptionFading_c(float weight, double duration) : Perception_c(weight), m_dDuration(duration) {}
  PerceptionFading_c(const PerceptionFading_c&) = default;

  // remaining := remaining - dt, kept within 0..duration; nothing once it is 0.
  void Update(double dt, AIContext*) override;
  void Reset() override { m_dRemaining = 0.0; }
  float Evaluate(AIContext*) override;
  // The event happened: the full duration again (none for a duration of 0 or less).
  void Restart() { m_dRemaining = m_dDuration > 0.0 ? m_dDuration : 0.0; }

  double m_dDuration;
  double m_dRemaining = 0.0;
};

// A dialogue of its name (any for an empty name; the names compare exactly) began.
class PerceptionAfterDialogBegin_c : public PerceptionFading_c {
 public:
  PerceptionAfterDialogBegin_c(float weight, double duration, const char* dialog)
      : PerceptionFading_c(weight, duration), m_szDialog(dialog ? dialog : "") {}
  Perception_c* Clone() const override { return new PerceptionAfterDialogBegin_c(*this); }
  void OnDialogBegin(AIContext*, const CharacterBrainNotice_t& notice) override;

  String_T<32> m_szDialog;
};

class PerceptionAfterDialogEnd_c : public PerceptionFading_c {
 public:
  PerceptionAfterDialogEnd_c(float weight, double duration, const char* dialog)
      : PerceptionFading_c(weight, duration), m_szDialog(dialog ? dialog : "") {}
  Perception_c* Clone() const override { return new PerceptionAfterDialogEnd_c(*this); }
  void OnDialogEnd(AIContext*, const CharacterBrainNotice_t& notice) override;

  String_T<32> m_szDialog;
};

// Somebody hit a container near the owner.
class PerceptionContainerHit_c : public PerceptionFading_c {
 public:
  using PerceptionFading_c::PerceptionFading_c;
  Perception_c* Clone() const override { return new PerceptionContainerHit_c(*this); }
  void OnContainerHit(AIContext*, const CharacterBrainNotice_t&) override { Restart(); }
};

// 1 for the whole duration after the hit.
class PerceptionContainerHitTrigger_c : public PerceptionContainerHit_c {
 public:
  using PerceptionContainerHit_c::PerceptionContainerHit_c;
  Perception_c* Clone() const override { return new PerceptionContainerHitTrigger_c(*this); }
  float Evaluate(AIContext* context) override {
    return PerceptionFading_c::Evaluate(context) > 0.0f ? 1.0f : 0.0f;
  }
};

class PerceptionAfterEvent_c;

// The handler an AfterEvent term registers under its event name: it tells the term, or, once the
// term is gone, does nothing. The term owns it; whichever goes first clears the other's pointer.
class EventForPerception_c : public EventHandler_c, public MemPoolObject_c {
 public:
  EventForPerception_c(const char* event, PerceptionAfterEvent_c* perception)
      : EventHandler_c(event, kScriptEventKind), m_pPerception(perception) {}
  // Clears the term's pointer to it.
  ~EventForPerception_c() override;

  // Both bases bring their own allocation; the handler lives in the AI pools (the heap when
  // they are full or missing).
  static void* operator new(size_t size) { return AIAlloc(size); }
  static void operator delete(void* block) { AIFree(block); }

  void GetTypeName(char* buffer, size_t size) const override;
  // The term's OnScriptEvent; true when the term is gone.
  bool Run(const ScriptEvent_s& event, const LuaFuncArgs_c* arguments) override;

  PerceptionAfterEvent_c* m_pPerception;
  // The manager it was added to (it may have taken it out for deleting while it dispatches).
  EventManager_c* m_pAddedTo = nullptr;
};

// A pulse after a named script event reached the client: rising from 0 to 1 over the rise time,
// then falling back to 0 over the fall time; long past before any event.
class PerceptionAfterEvent_c : public Perception_c {
 public:
  PerceptionAfterEvent_c(float weight, double rise, double fall, const char* event);
  // A clone starts long past and registers a handler of its own.
  PerceptionAfterEvent_c(const PerceptionAfterEvent_c& other);
  // Its handler leaves the manager and is deleted (after a dispatch that runs now).
  ~PerceptionAfterEvent_c() override;

  // A term whose handler went with its manager (the scripts cleared at a map change) registers
  // a new one when its brain runs again.
  void Update(double dt, AIContext*) override {
    if (!m_pHandler) Register();
    m_dElapsed += dt;
  }
  void Reset() override {
    if (!m_pHandler) Register();
    m_dElapsed = LongAgo();
  }
  Perception_c* Clone() const override { return new PerceptionAfterEvent_c(*this); }
  float Evaluate(AIContext* context) override;
  // The event arrived: elapsed := 0; true.
  virtual bool OnScriptEvent() {
    m_dElapsed = 0.0;
    return true;
  }

  // The rise and fall as they count (0 or less, or not a number: 0), and their sum.
  double Rise() const { return m_dRiseTime > 0.0 ? m_dRiseTime : 0.0; }
  double Fall() const { return m_dFallTime > 0.0 ? m_dFallTime : 0.0; }
  double Window() const { return Rise() + Fall(); }
  // Twice the window (1 s when it has none), which reads as long past.
  double LongAgo() const { return Window() > 0.0 ? 2.0 * Window() : 1.0; }

  EventForPerception_c* m_pHandler = nullptr;
  double m_dRiseTime;
  double m_dFallTime;
  String_T<32> m_szEvent;
  double m_dElapsed;

 private:
  // Makes the handler and adds it to the client script system's manager (none without a game
  // client or its scripts).
  void Register();
};

// 1 while the time since the event is at most the duration (rise = fall = half of it).
class PerceptionAfterEventTrigger_c : public PerceptionAfterEvent_c {
 public:
  PerceptionAfterEventTrigger_c(float weight, double duration, const char* event)
      : PerceptionAfterEvent_c(weight, duration * 0.5, duration * 0.5, event) {}
  PerceptionAfterEventTrigger_c(const PerceptionAfterEventTrigger_c&) = default;
  Perception_c* Clone() const override { return new PerceptionAfterEventTrigger_c(*this); }
  float Evaluate(AIContext*) override { return Window() > 0.0 && m_dElapsed <= Window() ? 1.0f : 0.0f; }
};

// base + a draw in 0..spread from "PerceptionRandom", drawn again every period (0: never), on a
// reset of its behaviour and on a restart of its brain as its flags say. Not clamped.
class PerceptionRandom_c : public Perception_c {
 public:
  PerceptionRandom_c(float base, float spread, bool onRestart, bool onReset, double period);
  PerceptionRandom_c(const PerceptionRandom_c&) = default;

  // The countdown runs by dt; when it passes 0 one new value is drawn and the countdown comes
  // back into 0..period in one step, however long the step was.
  void Update(double dt, AIContext*) override;
  void Reset() override {
    if (m_bRerollOnReset) Reroll();
  }
  void OnBrainRestart() override {
    if (m_bRerollOnRestart) Reroll();
  }
  Perception_c* Clone() const override { return new PerceptionRandom_c(*this); }
  float Evaluate(AIContext*) override { return m_fValue; }
  void Reroll();

  float m_fSpread;
  float m_fBase;
  bool m_bRerollOnRestart;
  bool m_bRerollOnReset;
  float m_fValue = 0.0f;
  double m_dPeriod;
  double m_dCountdown;
};

// 0 until t0 seconds after the last reset, rising to 1 at t1 (a step at t0 when they are equal).
class PerceptionTimeIn_c : public Perception_c {
 public:
  PerceptionTimeIn_c(float weight, double t0, double t1) : Perception_c(weight), m_dStart(t0), m_dFull(t1) {}
  PerceptionTimeIn_c(const PerceptionTimeIn_c&) = default;
  void Update(double dt, AIContext*) override { m_dElapsed += dt; }
  void Reset() override { m_dElapsed = 0.0; }
  Perception_c* Clone() const override { return new PerceptionTimeIn_c(*this); }
  float Evaluate(AIContext*) override;

  double m_dStart;
  double m_dFull;
  double m_dElapsed = 0.0;
};
}  // namespace ai

// The "Perception" words of the event, timer and random terms ("AfterDialogBegin" ... "TimeIn"),
// ending with a null name.
struct luaL_Reg;
extern const luaL_Reg g_PerceptionEventWords[];
