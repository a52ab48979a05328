// SoundTables.h -- the sound tables: slots, volume and ducking groups, the ducking matrix, the
// named sound records and the sound arrays.
//
// SoundTablesLoad reads "slots.csv", "volume.csv", "ducking.csv", "ducking_matrix.csv", the
// per-sound tables that "sound_tables.txt" lists and "soundarrays.csv", in that order (each
// table refers to the ones before it); SoundTablesFree frees them all. Every file has a reload
// callback on g_FileReloadCallbacks that reads existing rows again and adds none. Records made
// from a "_TEMPLATE_" record (instances) live from SoundInfoInstantiate to
// SoundInfoReleaseInstances, when the map that wanted them unloads. Name tables keep the first
// record of a name; later ones of the same name stay in the lists. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int kSoundNameSize = 64;  // 63 significant characters
constexpr int kSoundGroupMembers = 16;
constexpr int kSoundArrayEntries = 5;

enum SoundType_e : int32_t {
  SOUND_TYPE_SOUND = 0,
  SOUND_TYPE_STREAM = 1,
  SOUND_TYPE_ARRAY = 2,
  SOUND_TYPE_NONE = 3,
};

enum SoundArrayMode_e : int32_t {
  SOUND_ARRAY_ROUND = 0,
  SOUND_ARRAY_SHUFFLE = 1,
  SOUND_ARRAY_RANDOM = 2,
};

struct SoundSlot_t {
  char m_szName[kSoundNameSize];
  int32_t m_iIndex;
  int32_t m_iLimit;
  float m_fPreferHw;
  uint8_t m_b3D;
  uint8_t m_bAlwaysPlay;
  int32_t m_iPriority;
  uint8_t m_bHardware;

  int GetLimit() const { return m_iLimit; }
  float GetPreferHw() const { return m_fPreferHw; }
  bool Is3D() const { return m_b3D != 0; }
  bool IsAlwaysPlay() const { return m_bAlwaysPlay != 0; }
  int GetPriority() const { return m_iPriority; }
  bool IsHardware() const { return m_bHardware != 0; }
  void SetHardware(bool on) { m_bHardware = on; }
};

// A volume group or a ducking group: the slots it is made of. A member name that is no slot
// holds a null member, which matches no slot.
struct SoundGroup_t {
  int32_t m_iIndex;
  char m_szName[kSoundNameSize];
  SoundSlot_t* m_apMembers[kSoundGroupMembers];
  int32_t m_iMemberCount;

  bool HasSlot(const SoundSlot_t* slot) const;
};

class SoundInfoTable_c {
 public:
  SoundInfoTable_c();
  virtual ~SoundInfoTable_c() = default;
  virtual bool IsInstance() const { return false; }

  const char* GetName() const { return m_szName; }
  const char* GetFileName() const { return m_szFileName; }
  int GetType() const { return m_iType; }
  bool IsLooped() const { return m_bLooped != 0; }
  bool IsNonBlocking() const { return m_bNonBlocking != 0; }
  float GetVolume() const { return m_fVolume; }
  float GetFrequency() const { return m_fFrequency; }
  float GetVolumeVariation() const { return m_fVolVariation; }
  float GetFrequencyVariation() const { return m_fFreqVariation; }
  SoundSlot_t* GetSlot() const { return m_pSlot; }
  int GetDuckingGroup() const { return m_iDuckingGroup; }
  int GetVolumeGroup() const { return m_iVolumeGroup; }
  float GetMinDistance() const { return m_fMinDist; }
  float GetMaxDistance() const { return m_fMaxDist; }
  float GetAudibleDistance() const { return m_fAudibleDist; }
  // The library's open mode of the record's sample or stream: the loop bit, non-blocking for
  // streams, and the voice kind the slot's hardware flag chooses.
  uint32_t GetOpenMode() const;

  char m_szName[kSoundNameSize];
  char m_szFileName[kSoundNameSize];
  int32_t m_iType;
  uint8_t m_bLooped;
  uint8_t m_bNonBlocking;
  float m_fVolume;
  float m_fFrequency;
  float m_fVolVariation;
  float m_fFreqVariation;
  SoundSlot_t* m_pSlot;
  int32_t m_iDuckingGroup;
  int32_t m_iVolumeGroup;
  float m_fMinDist;
  float m_fMaxDist;
  float m_fAudibleDist;
};

class SoundInfoTable_Instantiated_c : public SoundInfoTable_c {
 public:
  bool IsInstance() const override { return true; }
  // Instances come from their own pool.
  static void* operator new(size_t size);
  static void operator delete(void* block);
};

struct SoundArrayEntry_t {
  SoundInfoTable_c* m_pSound;  // null when no record has the entry's name
  float m_fFadeIn;
  float m_fFadeOut;
  float m_fNextTime;
  float m_fNextRnd;
  uint8_t m_bNextFlag;  // the pause counts from the end of the sound, not its start
};

struct SoundArray_t {
  int32_t m_iMode;
  char m_szName[kSoundNameSize];
  int32_t m_iPlaylistLength;
  float m_fInitialDelay;
  float m_fInitialRandom;
  SoundArrayEntry_t m_aEntries[kSoundArrayEntries];
  int32_t m_iEntryCount;

  int GetEntryCount() const { return m_iEntryCount; }
  const SoundArrayEntry_t& GetEntry(int index) const { return m_aEntries[index]; }
};

void SoundTablesLoad();
void SoundTablesFree();

SoundInfoTable_c* SoundInfoFind(const char* name);
bool SoundInfoIsTemplate(const SoundInfoTable_c* record);
SoundInfoTable_c* SoundInfoInstantiate(const SoundInfoTable_c* templ, const char* name, const char* fileName);
// The instance named by the path's base name (no folder, no extension): the existing record of
// that name, or a new instance of the template for the path.
SoundInfoTable_c* SoundInfoGetOrInstantiate(const SoundInfoTable_c* templ, const char* path);
// Releases the mixer's sounds of instances and the samples instances created, then every
// instance.
void SoundInfoReleaseInstances();
// Records in table order, instances last.
int GetSoundInfoCount();
SoundInfoTable_c* GetSoundInfoAt(int index);

int GetSoundSlotCount();
SoundSlot_t* GetSoundSlotAt(int index);
SoundSlot_t* FindSoundSlot(const char* name);

SoundGroup_t* FindVolumeGroup(const char* name);
int GetVolumeGroupCount();
SoundGroup_t* FindDuckingGroup(const char* name);
int GetDuckingGroupCount();
// M(i, j): the factor ducking group i takes while group j is active; 1 outside the matrix.
float GetDuckingFactor(int i, int j);
// The matrix whole, M(i, j) at size x j + i (null with a size of 0 while there is none), for a
// pass over every pair.
const float* GetDuckingMatrix(int* size);

SoundArray_t* FindSoundArray(const char* name);

// "sound" 0, "stream" 1, "array" 2 (after lower-casing); any other text is fatal.
int StrToSoundType(const char* text);
// "round" 0, "shuffle" 1, "random" 2; any other text is fatal.
int StrToSAMode(const char* text);
