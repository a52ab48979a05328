// PlayerSelect.h -- the profile list of the front end: choose or delete a profile, with the time
// and place of each one's newest save beside it and the party of that save under the list.
//
// A list window of the menu frame set. Its entries and their headers live from a fill to the next
// clear; the list is refilled each time it shows and after each delete. The picture "screen" holds
// its own reference on the thumbnail it shows. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/String.h"
#include "game/PlayerMenus.h"
#include "game/SaveHeader.h"
#include "gameui/MessageBox.h"
#include "gameui/UIBaseList.h"

class FramePicture_c;
class FrameText_c;

namespace mq {

// A party row of a save list: the texts "player_%d", "lvl_%d" and "health_%d".
struct SavePartyRow_t {
  FrameText_c* m_pName = nullptr;
  FrameText_c* m_pLevel = nullptr;
  FrameText_c* m_pHealth = nullptr;
};

class UIMenuPlayerSelect_c : public UIBaseList_c,
                             public MessageBoxListener_i,
                             public PlayersProfilesAccessMixin {
 public:
  struct Entry_t {
    String256_c m_szHeaderPath;                  // the ".info" of the profile's newest save
    std::unique_ptr<FileHeader_Read> m_pHeader;  // null without a save or a readable header
    String256_c m_szText;                        // the profile's name
  };

  UIMenuPlayerSelect_c();
  explicit UIMenuPlayerSelect_c(UIFrameEmpty_t);
  ~UIMenuPlayerSelect_c() override;

  void BeginFill() override;
  void Fill() override;
  bool ConfirmSelect(int32_t row, const char* text, int32_t data) override;
  // Asks first; the list stays.
  bool ConfirmDelete(int32_t row, const char* text, int32_t data) override;
  void OnDeleteNothing() override;
  void OnSelectNothing() override;
  // The party of the new row's save; with no profile left the new-profile window follows.
  void OnSelectionChanged(int32_t previous, int32_t row) override;
  bool Close(int32_t reason) override;
  // The delete question's yes: the profile of the row selected now, when it is one.
  void OnAnswerYes() override;
  void OnAnswerNo() override {}

  std::vector<std::unique_ptr<Entry_t>> m_Entries;
  FrameTextList_c* m_pLastEnter = nullptr;
  FrameTextList_c* m_pLocation = nullptr;
  FramePicture_c* m_pScreen = nullptr;
  SavePartyRow_t m_aRows[kSavePartyRecords];

 private:
  void Bind();
  void ClearParty();
  void ShowParty(const FileHeaderData& header);
};

// The rows show the members that were present, alive and in play when the game was saved, in
// order from the first row; the other rows are emptied.
void ShowSaveParty(SavePartyRow_t* rows, const FileHeaderData& header);
void ClearSaveParty(SavePartyRow_t* rows);

}  // namespace mq
