// FMSample.h -- samples: the whole-file sound data of a wave, shared by every wave of one file.
//
// A sample is made on the first acquisition or play of a record and lives in the sample table
// under its file name (the key is the sample's own copy) until its reference count drops to 0
// in SoundInfoReleaseSamples, or FreeAllSamples. Waves hold a sample by an FMSampleHandle_t,
// which stops resolving once the sample is deleted; deleting a sample also stops its voices.
// Main thread only.
#pragma once
#include <cstdint>

#include "sound/SoundTables.h"

struct FSOUND_SAMPLE;

class FMSample_c {
 public:
  // A sample of the record (only type "sound"; another type is fatal), loaded, or null when its
  // file cannot be loaded.
  static FMSample_c* Create(SoundInfoTable_c* info);

  FMSample_c(const FMSample_c&) = delete;
  FMSample_c& operator=(const FMSample_c&) = delete;
  // Marks the sample's entry in the sample table deleted.
  virtual ~FMSample_c();
  virtual double GetLength() const { return 0.0; }
  virtual FSOUND_SAMPLE* GetHandle() const { return nullptr; }
  virtual bool Load() { return true; }
  virtual void Unload() {}

  SoundInfoTable_c* GetInfo() const { return m_pInfo; }
  const char* GetKey() const { return m_szKey; }
  int GetRefCount() const { return m_iRefCount; }
  void AddRef() { ++m_iRefCount; }
  int DropRef() { return --m_iRefCount; }
  int GetHandleSlot() const { return m_iHandleSlot; }

  static void* operator new(size_t size);
  static void operator delete(void* block);

 protected:
  explicit FMSample_c(SoundInfoTable_c* info);

  SoundInfoTable_c* m_pInfo;
  int32_t m_iRefCount = 1;
  FSOUND_SAMPLE* m_pSample = nullptr;
  char m_szKey[kSoundNameSize];
  int32_t m_iHandleSlot;  // the sample's place in the handle slots
};

class FMSampleWave_c : public FMSample_c {
 public:
  explicit FMSampleWave_c(SoundInfoTable_c* info) : FMSample_c(info) {}
  // Frees the library sample first.
  ~FMSampleWave_c() override;
  double GetLength() const override;
  FSOUND_SAMPLE* GetHandle() const override { return m_pSample; }
  bool Load() override;
  void Unload() override;
};

// A checked reference to a sample: the sample while it lives, null after.
struct FMSampleHandle_t {
  int32_t m_iSlot = -1;
  uint32_t m_uSerial = 0;  // the slot's serial when the handle was made
};
FMSampleHandle_t FMSampleHandleOf(FMSample_c* sample);
FMSample_c* FMSampleResolve(const FMSampleHandle_t& handle);

// Null when "cl_sound_module" is clear; the table's sample of the record's file (no reference
// added), or a new one entered into the table.
FMSample_c* GetOrCreateSample(SoundInfoTable_c* info);
bool SoundInfoAcquireSamples(SoundInfoTable_c* info);
bool SoundInfoAcquireSamplesByName(const char* name);
bool SoundInfoReleaseSamples(SoundInfoTable_c* info);
void FreeAllSamples();
// Deletes the samples that instance records created.
void FreeSamplesOfInstances();
FMSample_c* FindSample(const char* fileName);
int GetSampleCount();
