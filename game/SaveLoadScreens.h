// SaveLoadScreens.h -- the save and load screens, two list windows of "mqmenu_saveload.ui": the
// save screen writes the running game into one of the 79 manual slots, the load screen starts
// any save of the current profile (manual, quick and auto saves, newest first). Both delete a
// save after asking. Each row names the slot and the map with the time of saving beside it; the
// selected row shows the saved party and the thumbnail.
//
// The save screen only sends the request: the game server writes the save and the client's
// answer (the save-state message) ends the input block the request raised. Both are windows of
// the menu frame set; each show re-reads the headers from disk. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/String.h"
#include "game/SaveHeader.h"
#include "gameui/MessageBox.h"
#include "gameui/UIBaseList.h"

class FramePicture_c;
class FrameText_c;

namespace mq {

constexpr int32_t kSaveLoadPartyRows = 8;

struct SaveLoadEntry_t {
  String256_c m_szPath;                        // the ".info" file in the current profile's folder
  std::unique_ptr<FileHeader_Read> m_pHeader;  // null without a readable header
  String256_c m_szLabel;
};

class UISaveLoad_c : public UIBaseList_c, public MessageBoxListener_i {
 public:
  UISaveLoad_c(const char* layout, bool loadScreen);
  UISaveLoad_c(UIFrameEmpty_t, const char* layout, bool loadScreen);
  ~UISaveLoad_c() override;

  // Back and cancel close; "btn_close" closes too.
  bool OnCommand(const char* objectName) override;
  void BeginFill() override;
  // The 79 manual slots.
  void Fill() override;
  // Asks before deleting the selected save; the list stays.
  bool ConfirmDelete(int32_t row, const char* text, int32_t data) override;
  void OnNothingSelected() override;
  void OnSelectionChanged(int32_t previous, int32_t row) override;
  bool Close(int32_t reason) override;
  // Yes to the delete question.
  void OnAnswerYes() override { DeleteSelected(); }
  void OnAnswerNo() override {}

  // The entry of the selected row, or null.
  SaveLoadEntry_t* SelectedEntry();
  // Deletes the selected save's ".saved" and ".info" files and fills the list again.
  void DeleteSelected();

  std::vector<SaveLoadEntry_t> m_Entries;
  uint8_t m_bLoadScreen;
  FrameTextList_c* m_pDates = nullptr;   // "list_last_enter"
  FramePicture_c* m_pPicture = nullptr;  // "screen"
  FrameText_c* m_apNames[kSaveLoadPartyRows] = {};
  FrameText_c* m_apLevels[kSaveLoadPartyRows] = {};
  FrameText_c* m_apHealth[kSaveLoadPartyRows] = {};

 protected:
  // Reads the file's header and adds the entry (left out on the load screen without a header).
  void AddEntry(const char* fileName, const char* label);
  // Sorts the entries (headers first, newest first) and makes the rows.
  void MakeRows();

 private:
  void FindObjects();
  void ClearEntries();
  void ClearParty();
};

class UISave_c : public UISaveLoad_c {
 public:
  explicit UISave_c(const char* layout) : UISaveLoad_c(layout, false) { SetTexts(); }
  explicit UISave_c(UIFrameEmpty_t) : UISaveLoad_c(UIFrameEmpty_t{}, "mqmenu_saveload.ui", false) {}
  // Saves into the selected slot, asking first when it holds a save; the list stays.
  bool ConfirmSelect(int32_t row, const char* text, int32_t data) override;
  // Yes: the save when an overwrite was asked, else the delete.
  void OnAnswerYes() override;
  void OnAnswerNo() override { m_bOverwritePending = 0; }
  // Sends the save request for the selected slot and blocks the input until the answer.
  void SendSaveRequest();

  uint8_t m_bOverwritePending = 0;

 private:
  void SetTexts();
};

class UILoad_c : public UISaveLoad_c {
 public:
  explicit UILoad_c(const char* layout) : UISaveLoad_c(layout, true) { SetTexts(); }
  explicit UILoad_c(UIFrameEmpty_t) : UISaveLoad_c(UIFrameEmpty_t{}, "mqmenu_saveload.ui", true) {}
  // Auto saves, then quick saves, then the manual slots.
  void Fill() override;
  // Loads the selected save; the list stays.
  bool ConfirmSelect(int32_t row, const char* text, int32_t data) override;

 private:
  void SetTexts();
};

}  // namespace mq

// The save screen closed after the server's answer, when the play screen shows it.
void SaveScreenCloseAfterSave();
