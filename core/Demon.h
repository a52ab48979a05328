// Demon.h -- timed scripts: objects that fire periodically, and the manager that runs them.
//
// The manager owns its demons and keeps them in a list, the newest first. During an update a
// demon may add demons (they wait for the next update), end itself, or have the manager cleared:
// demons ended during the walk are unlinked and deleted when the walk is over, and a demon
// deleted outright during the walk is stepped over. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/Memory.h"

class DemonManager_c;
class ScriptSystem_c;
class Serializeable_c;
class Serializer_c;

class Demon_c {
 public:
  // A count with every bit set fires for ever.
  static constexpr uint32_t kForever = 0xFFFFFFFFu;

  Demon_c() = default;
  // Unlinks the demon from its manager.
  virtual ~Demon_c();
  Demon_c(const Demon_c&) = delete;
  Demon_c& operator=(const Demon_c&) = delete;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  // Runs the timed script; false ends the demon.
  virtual bool Fire(ScriptSystem_c* system) = 0;
  virtual Serializer_c* GetSerializer() { return nullptr; }

  // The fields of the base in a derived demon's stream record: time left, period, count.
  void TransferBase(Serializeable_c& stream);

  DemonManager_c* GetManager() const { return m_pManager; }
  bool HasEnded() const { return m_bEnded; }

  double m_dTimeLeft = 1.0;  // seconds until it fires
  double m_dPeriod = 1.0;    // seconds between firings
  uint32_t m_uCount = kForever;

 private:
  friend class DemonManager_c;
  Demon_c* m_pNext = nullptr;
  Demon_c* m_pPrev = nullptr;
  DemonManager_c* m_pManager = nullptr;
  bool m_bEnded = false;
};

class DemonManager_c {
 public:
  DemonManager_c() = default;
  ~DemonManager_c();
  DemonManager_c(const DemonManager_c&) = delete;
  DemonManager_c& operator=(const DemonManager_c&) = delete;

  static void* operator new(size_t size) { return MemAlloc(size); }
  static void operator delete(void* block) { MemFree(block); }

  // Links the demon at the front; the manager owns it from now on.
  void Add(Demon_c* demon);
  // Steps every demon by the time; each fires at most once per update.
  void Update(double seconds, ScriptSystem_c* system);
  // Unlinks and deletes every demon (during an update, once the update is over).
  void Clear();
  // The demons that have a serializer, as owning pointers, in list order. Reading replaces every
  // demon with the ones read.
  void Transfer(Serializeable_c& stream);

  Demon_c* GetFirst() const { return m_pHead; }
  static Demon_c* GetNext(const Demon_c* demon) { return demon->m_pNext; }
  int GetCount() const;

 private:
  friend class Demon_c;
  void Unlink(Demon_c* demon);
  void DeleteEnded();

  Demon_c* m_pHead = nullptr;
  Demon_c* m_pWalkNext = nullptr;  // the demon an update goes on with
  bool m_bUpdating = false;
};
