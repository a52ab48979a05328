// StatsWindow.h -- the character statistics beside the inventory: the bound party character's
// experience, its six attributes and 23 characteristics, the damage of its selected attack, the
// free attribute points it distributes in the window before "btn_apply" asks the game server for
// them (one NET_MSG_STAT_INCREASE per attribute), and the nine strategies "radio_totem_<N>" by
// which the server spends free points itself (NET_MSG_AUTOASSIGN_STATS).
//
// Attributes and free points count in quarter points: four make one point shown. After apply the
// window stays inactive until the server's answer resets the pending points. One window exists
// (StatsWindowCreate, on media with "mqstatistics.ui"). Main thread only.
#pragma once
#include <cstdint>

#include "core/String.h"
#include "gameui/UIPlayerUse.h"

class FrameButton_c;
class FrameMesh_c;
class FrameMultiPicture_c;
class FramePicture_c;
class FrameText_c;
class rpgCharacterInfo_c;

constexpr int32_t kStatsAttributes = 6;
constexpr int32_t kStatsCharacteristics = 23;
constexpr int32_t kStatsStrategies = 9;

struct StatsPrimaryRow_t {
  FrameText_c* m_pName = nullptr;
  FrameText_c* m_pValue = nullptr;
  FrameButton_c* m_pAdd = nullptr;
  FrameButton_c* m_pSub = nullptr;
  String256_c m_szName;  // the attribute's short name, lower-cased
  int32_t m_iAttribute = 0;
};

struct StatsDerivedRow_t {
  FrameText_c* m_pValue = nullptr;  // optional
  String256_c m_szName;
  int32_t m_iStat = 0;
  bool m_bPresent = false;
};

// The text of a characteristic's shown value v (its current value c, its base b), by its row:
// "%d/%d" of health or mana or the inventory's weight (the first value) for 0, 1 and 21, "%.2f" for
// the regenerations, "%d -" for the minimum damages, the defence 0..135 as "%d%%" of 0..90, the
// critical multiplier as "%d%%" of v x 100 + 100; empty for the speeds (16, 19, 20), which the
// window leaves or writes otherwise. Rounding is half away from zero.
String256_c FormatCharacteristic(int32_t stat, float v, float first);
// The movement word's key of a relative speed w: "speed_very_slow" below 0.4, "speed_slow" below
// 0.8, "speed_normal" below 1.2, "speed_fast" below 1.6, "speed_very_fast" below 2.0, else
// "speed_supernatural".
const char* SpeedWordKey(float w);
// The colour of a value against its base: red below, green above, white equal.
uint32_t StatColour(float current, float base);
// "%d/%d": the experience gathered over the levels passed and the whole of the current level's
// (each table value rounded half away from zero; nothing without a table, at level 100 or below 1).
String256_c FormatExperience(const rpgCharacterInfo_c* rules);

class UIStats_c : public mq::UIPlayerUse_t<UIFrame_i> {
 public:
  explicit UIStats_c(const char* layout);
  ~UIStats_c() override;

  bool OnCommand(const char* name) override;
  void Update(double dt) override;
  void OnShow() override;
  bool GetTooltip(FrameTooltip_t* record) override;
  void OnPlayerChanged(NPC_c* previous, uint32_t previousId) override;

  // The pending points cleared from the bound living character's free points.
  void ResetPending();
  // Every text again: experience, free points, the rows, the damage.
  virtual void Refresh();
  // The damage tooltip's text, empty when there is none.
  String1024_c DamageTooltip() const;

  FrameText_c* m_pExperience = nullptr;
  FrameText_c* m_pFreePoints = nullptr;
  FrameText_c* m_pDamage = nullptr;
  FramePicture_c* m_pDamageBack = nullptr;
  FrameMesh_c* m_pPointsMesh = nullptr;
  FrameButton_c* m_pApply = nullptr;
  FrameMultiPicture_c* m_apStrategies[kStatsStrategies] = {};
  StatsPrimaryRow_t m_aPrimary[kStatsAttributes];
  StatsDerivedRow_t m_aDerived[kStatsCharacteristics];
  int32_t m_aiPending[kStatsAttributes] = {};
  float m_fTotalPoints = 0.0f;
  float m_fRemainingPoints = 0.0f;
  uint32_t m_uPendingCharacter = mq::kNoPlayer;

 private:
  void RefreshPrimaryRow(const StatsPrimaryRow_t& row, const rpgCharacterInfo_c* rules);
  void RefreshDerivedRows(NPC_c* character, const rpgCharacterInfo_c* rules);
};

UIStats_c* GetStatsWindow();
void StatsWindowCreate();
// The game server answered a stat request for the player character: the pending points start
// over and the window takes input again.
void StatsWindowAnswered(NPC_c* character);
