// FMSample.cpp -- the sample table, sample loading and the acquisitions of records' samples.
#include "sound/FMSample.h"

#include <cstdio>
#include <cstring>

#include "core/CallbackLists.h"
#include "core/FileSystem.h"
#include "core/HashTable.h"
#include "core/Memory.h"
#include "core/MissingFile.h"
#include "core/ModuleQrnConfig.h"
#include "core/PointerArray.h"
#include "core/Report.h"
#include "core/String.h"
#include "platform/sound/FSound.h"

namespace {

// Keeps one loaded sample per file name and counts who needs it. Acquiring a record finds its
// sample here or loads it through Create, and releasing it drops the count and deletes the sample
// at 0. Each sample also occupies a handle slot from constructor to destructor, so a handle can be
// checked without touching a sample that may be gone. The destructor takes the sample out of both
// places, so deleting it is enough.
StringHash_T<4096, FMSample_c> g_Samples;

// Handle slots: a slot's serial changes whenever its sample goes, so old handles stop resolving.
struct HandleSlot_t {
  FMSample_c* m_pSample;
  uint32_t m_uSerial;
};
GrowArray_T<HandleSlot_t, 64> g_HandleSlots;
GrowArray_T<int32_t, 64> g_FreeHandleSlots;

// Reuses the most recently freed slot before growing the array. The serial is left as the
// destructor raised it: a slot first used with serial 1 comes back with 2, so handles from its
// first sample do not match the new one.
int32_t TakeHandleSlot(FMSample_c* sample) {
  if (g_FreeHandleSlots.Count()) {
    int32_t slot = g_FreeHandleSlots[g_FreeHandleSlots.Count() - 1];
    g_FreeHandleSlots.RemoveAt(g_FreeHandleSlots.Count() - 1);
    g_HandleSlots[slot].m_pSample = sample;
    return slot;
  }
  return g_HandleSlots.Push({sample, 1});
}

void DeleteSample(FMSample_c* sample) { delete sample; }

}  // namespace

void* FMSample_c::operator new(size_t size) { return MemAlloc(size); }
void FMSample_c::operator delete(void* block) { MemFree(block); }

FMSample_c::FMSample_c(SoundInfoTable_c* info) : m_pInfo(info), m_szKey() {
  std::snprintf(m_szKey, sizeof(m_szKey), "%s", info ? info->GetFileName() : "");
  m_iHandleSlot = TakeHandleSlot(this);
}

FMSample_c::~FMSample_c() {
  // The entry is removed only if it holds this very sample. One that failed to load or was refused
  // by the full table was never entered, and must not remove another sample stored under the same
  // key.
  auto* entry = g_Samples.Find(m_szKey);
  if (entry && entry->m_pValue == this) g_Samples.Remove(entry);
  HandleSlot_t& slot = g_HandleSlots[m_iHandleSlot];
  slot.m_pSample = nullptr;
  ++slot.m_uSerial;
  g_FreeHandleSlots.Push(m_iHandleSlot);
}

FMSample_c* FMSample_c::Create(SoundInfoTable_c* info) {
  if (!info) return nullptr;
  if (info->GetType() != SOUND_TYPE_SOUND) FatalError("FMSample_c::Create : Unsupported sample type");
  FMSample_c* sample = new FMSampleWave_c(info);
  if (!sample->Load()) {
    // Deleting the unloaded sample also gives back the handle slot its constructor took.
    delete sample;
    return nullptr;
  }
  NotifyResourceLoad(info->GetFileName());
  return sample;
}

FMSampleWave_c::~FMSampleWave_c() { Unload(); }

// Converts a count of samples to seconds at 44100 per second: 88200 gives 2.0.
double FMSampleWave_c::GetLength() const { return FSOUND_Sample_GetLength(m_pSample) / 44100.0; }

bool FMSampleWave_c::Load() {
  char name[kSoundNameSize];
  std::snprintf(name, sizeof(name), "%s", m_pInfo->GetFileName());
  StringToLower(name);
  File_c* file = nullptr;
  // An Ogg file beside the wave takes precedence: "a.wav" loses its last 4 characters and becomes
  // "a.ogg". If that is absent or does not open, the wave itself is tried.
  if (EndsWith(name, ".wav")) {
    char ogg[kSoundNameSize];
    std::snprintf(ogg, sizeof(ogg), "%.*s.ogg", static_cast<int>(std::strlen(name) - 4), name);
    if (FileExists(ogg)) file = FileOpen(ogg);
  }
  if (!file) file = FileOpen(name);
  if (!file) {
    // The record names a file the media lacks: the sound stays silent.
    if (!FileExists(name)) WarnMissingFile(MISSING_SOUND, m_pInfo->GetFileName());
    return false;
  }
  // The library takes the length as an int, so larger files are not passed on; they end as a
  // failed load, as empty ones do.
  if (file->m_pData && file->m_uSize > 0 && file->m_uSize <= 0x7FFFFFFF) {
    m_pSample =
        FSOUND_Sample_Load(FSOUND_FREE, reinterpret_cast<const char*>(file->m_pData),
                           m_pInfo->GetOpenMode() | FSOUND_LOADMEMORY, 0, static_cast<int>(file->m_uSize));
  }
  if (m_pSample) {
    SoundSlot_t* slot = m_pInfo->GetSlot();
    // Passing -1 leaves a default unchanged, so only the priority is set here, and only when the
    // record has a slot.
    FSOUND_Sample_SetDefaults(m_pSample, -1, -1, -1, slot ? slot->GetPriority() : -1);
  }
  // Closed only after the load, because the library reads the sample from this file's memory.
  FileClose(file);
  return m_pSample != nullptr;
}

void FMSampleWave_c::Unload() {
  FSOUND_Sample_Free(m_pSample);
  m_pSample = nullptr;
}

FMSampleHandle_t FMSampleHandleOf(FMSample_c* sample) {
  if (!sample) return {};
  return {sample->GetHandleSlot(), g_HandleSlots[sample->GetHandleSlot()].m_uSerial};
}

FMSample_c* FMSampleResolve(const FMSampleHandle_t& handle) {
  if (handle.m_iSlot < 0 || handle.m_iSlot >= g_HandleSlots.Count()) return nullptr;
  const HandleSlot_t& slot = g_HandleSlots[handle.m_iSlot];
  return slot.m_uSerial == handle.m_uSerial ? slot.m_pSample : nullptr;
}

FMSample_c* FindSample(const char* fileName) { return fileName ? g_Samples.Get(fileName) : nullptr; }

FMSample_c* GetOrCreateSample(SoundInfoTable_c* info) {
  if (!info || !g_EngineSettings.m_bClSoundModule) return nullptr;
  // An existing sample is returned with its count unchanged; a caller that means to keep it must
  // add its own reference.
  if (FMSample_c* sample = g_Samples.Get(info->GetFileName())) return sample;
  FMSample_c* sample = FMSample_c::Create(info);
  if (!sample) return nullptr;
  if (g_Samples.Insert(sample, sample->GetKey()) == HASH_TABLE_FULL) {
    // A sample the table cannot hold could never be released: it is not kept.
    Warning("GetOrCreateSample: the sample table is full, [%s] not loaded", info->GetFileName());
    delete sample;
    return nullptr;
  }
  return sample;
}

// A sample created here already starts with a count of 1, so only one found in the table gets
// AddRef. Streams succeed without a sample.
bool SoundInfoAcquireSamples(SoundInfoTable_c* info) {
  if (!info) return false;
  switch (info->GetType()) {
    case SOUND_TYPE_SOUND:
      if (FMSample_c* sample = g_Samples.Get(info->GetFileName())) {
        sample->AddRef();
        return true;
      }
      return GetOrCreateSample(info) != nullptr;
    case SOUND_TYPE_STREAM:
      return true;
    case SOUND_TYPE_ARRAY: {
      SoundArray_t* array = FindSoundArray(info->GetFileName());
      if (!array || array->GetEntryCount() == 0) return false;
      // The recursive call stands before "&& all", so a failure does not stop the later entries
      // from being acquired. If the second of three fails, the result is false, yet the first and
      // third keep their references.
      bool all = true;
      for (int i = 0; i < array->GetEntryCount(); ++i)
        all = SoundInfoAcquireSamples(array->GetEntry(i).m_pSound) && all;
      return all;
    }
    default:
      return false;
  }
}

bool SoundInfoAcquireSamplesByName(const char* name) {
  SoundInfoTable_c* info = SoundInfoFind(name);
  return info && SoundInfoAcquireSamples(info);
}

// Mirrors the acquisition: an array releases every entry even after one fails, and reports false
// if any did.
bool SoundInfoReleaseSamples(SoundInfoTable_c* info) {
  if (!info) return false;
  if (info->GetType() == SOUND_TYPE_ARRAY) {
    SoundArray_t* array = FindSoundArray(info->GetFileName());
    if (!array) return false;
    bool all = true;
    for (int i = 0; i < array->GetEntryCount(); ++i)
      all = SoundInfoReleaseSamples(array->GetEntry(i).m_pSound) && all;
    return all;
  }
  FMSample_c* sample = g_Samples.Get(info->GetFileName());
  if (!sample) return false;
  // The destructor removes the table entry, so the next lookup of this file finds nothing and
  // loads it again.
  if (sample->DropRef() <= 0) DeleteSample(sample);
  return true;
}

void FreeAllSamples() {
  // Reference counts are ignored here. The walk can go on from the entry of a deleted sample
  // because removal only marks it as deleted.
  for (auto* entry = g_Samples.First(); entry; entry = g_Samples.Next(entry)) DeleteSample(entry->m_pValue);
  g_Samples.Clear();
}

void FreeSamplesOfInstances() {
  for (auto* entry = g_Samples.First(); entry; entry = g_Samples.Next(entry))
    if (entry->m_pValue->GetInfo() && entry->m_pValue->GetInfo()->IsInstance()) DeleteSample(entry->m_pValue);
}

int GetSampleCount() {
  int n = 0;
  for (auto* entry = g_Samples.First(); entry; entry = g_Samples.Next(entry)) ++n;
  return n;
}
