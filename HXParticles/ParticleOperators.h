// ParticleOperators.h -- the 52 particle operators: their codes, commands, text forms and Apply.
//
// Each operator kind is one static object that is at once the operator and its console command:
// running the command appends an entry (Update_t) for the operator to the current effect's spawn
// or tick list. An operator's layout names, in command order, the kind and parameter slot of each
// argument; the binary form of an entry (op code, then the payload), its text form and the command
// all follow that layout. The objects live for the whole run.
#pragma once
#include <cstdint>
#include <cstdio>

#include "HXParticles/Particles.h"
#include "core/ConsoleCommand.h"

class Serializeable_c;

class SpawnUpdateBase_c {
 public:
  virtual void Apply(Particle_t* particle, Update_t* entry) = 0;
  // Prints the entry as one script line.
  virtual void Write(FILE* file, const Update_t* entry) = 0;

  // Apply's work for a particle known to be alive, as a plain function the step calls without
  // the virtual call and its check; null when Apply must be called.
  void (*m_pDirectApply)(Particle_t* particle, Update_t* entry) = nullptr;
  // The operator's code when it has a tick form (ParticleTickForms.h), else 0.
  int32_t m_iTickForm = 0;
};

using UpdateApply_t = void (*)(Particle_t* particle, Update_t* entry);

struct UpdateDesc_t {
  int32_t m_iCode;
  const char* m_pCommand;  // as registered
  const char* m_pSignature;
  bool m_bSpawn;  // appends to the spawn list, else to the tick list
  // Fields in command order, two characters each: kind and slot (hex). Kinds: f float, i integer,
  // r effect reference, t texture file name; g a float of the binary form only, h a float of the
  // command and text only.
  const char* m_pLayout;
  const char* m_pHelp;
  UpdateApply_t m_pApply;
  bool m_bWritesNothing;  // the parameterless collision operators print nothing
};

class SpawnUpdateOperator_c : public SpawnUpdateBase_c, public ConsoleCommand_c {
 public:
  explicit SpawnUpdateOperator_c(const UpdateDesc_t& desc);
  void Apply(Particle_t* particle, Update_t* entry) override;
  void Write(FILE* file, const Update_t* entry) override;
  void Execute(const ConArgs_c& args, bool& result) override;
  const UpdateDesc_t& GetDesc() const { return m_Desc; }

 private:
  const UpdateDesc_t& m_Desc;
};

constexpr int kParticleOperatorCount = 52;

// 0 for an operator not in the table.
int UpdateCodeOf(const SpawnUpdateBase_c* op);
// Null for a code outside 1..52.
SpawnUpdateOperator_c* UpdateFromCode(int code);
// Enters the 52 commands with the static flag.
void ParticleOperatorsRegister();

// Reads or writes one entry. False, with the stream's error set, for an op code outside 1..52.
bool UpdateTransfer(Serializeable_c& stream, Update_t& entry);

// The module-wide work areas of Jittering and Interpolation, cleared when the module starts.
void ParticleOperatorsReset();
