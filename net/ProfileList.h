// ProfileList.h -- the player profiles the single-play lobby lists: the "profiles" folder of the
// media root, the summary read from each ".prof" file, and the long reply of NET_MSG_PROFILE_DATA
// records that ends with a cleared one.
//
// A profile file is a stream of version 1.0: its kind (u32: 0 single play, 1 otherwise), then the
// chunk "GameDataProfile" with the profile's name and second text (a length byte and the bytes
// each), two values, the entry count and 40 bytes per entry. Main thread only.
#pragma once
#include <cstdint>

#include "core/Serialize.h"
#include "core/String.h"
#include "net/CommonServer.h"
#include "net/GameNetLobbyMessages.h"
#include "platform/win32/Win32FindFile.h"

constexpr uint32_t kProfileFileVersion = 0x00010000;
constexpr int32_t kProfileEntrySize = 40;

struct ProfileEntry_t {
  uint32_t m_uValue;  // shown in the list
  uint8_t m_bFlag;
  uint8_t m_abRest[kProfileEntrySize - 5];
};

struct ProfileSummary_t {
  ProfileEntry_t m_aEntries[kProfilePartyEntries];
  int32_t m_iEntryCount;
  String256_c m_szFileName;  // without extension
  String256_c m_szProfileName;
  String256_c m_szSecondText;
  uint8_t m_bSinglePlayer;  // the kind wanted: 0 when set, else 1
  uint32_t m_uValue1;
  uint32_t m_uValue2;
  char m_szTime[15];
};

// The media root's "profiles" folder, made when missing; false when it does not exist afterwards.
bool ProfilesFolder(String256_c* out);
// Reads the profile file at the path into the summary when its kind is the one the summary's flag
// wants; false for any other kind and any error. An entry count above 10 keeps the first 10.
bool ReadProfileSummary(const char* path, ProfileSummary_t* summary);
// The same from an opened-to-be stream (a file's, or an uploaded profile's).
bool ReadProfileStream(Serializeable_c& stream, ProfileSummary_t* summary);
// The search of "*.prof" in the profiles folder, or INVALID_HANDLE_VALUE.
HANDLE FindFirstProfileFile(WIN32_FIND_DATAA* found);
// The next profile file of the search that reads: its summary, the entry then passed. False when
// the search is exhausted.
bool ReadNextProfileSummary(HANDLE search, WIN32_FIND_DATAA* found, ProfileSummary_t* summary);
// "%04d%02d%02d%02d%02d%02d", each part limited to its range.
void FormatSaveTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second,
                    char out[15]);
void FillProfileData(NetMsgProfileData_t* record, const ProfileSummary_t& summary);
void ClearProfileData(NetMsgProfileData_t* record);

// The profile list's reply: one NET_MSG_PROFILE_DATA per single-play profile while the client's
// queue has room, then a cleared record.
class SendSingleProfiles_c : public GameDataSendState_c {
 public:
  SendSingleProfiles_c();
  ~SendSingleProfiles_c() override;
  bool Continue(int32_t slot, CommonServer_c* server) override;

 private:
  WIN32_FIND_DATAA m_Found = {};
  HANDLE m_hSearch;
};
