// ModuleQrnConfig.h -- the configuration modules: the engine's settings and their defaults, the
// command-line switches and the language of the installation.
//
// Two module objects bind the same settings: ModuleQrnConfig_c (what the engine modules depend
// on) and ModuleQrnNetConfig_c (what the player profiles depend on), whose list begins with the
// three network settings and then holds every engine setting. The player's settings file is
// loaded and saved through the network configuration's list, so it begins with net_player_name,
// net_debug_level and net_debug_src and then lists the engine settings in the order bound here.
#pragma once
#include <cstdint>

#include "core/CommandLineSwitches.h"
#include "core/Config.h"
#include "core/Language.h"
#include "core/Module.h"

constexpr uint32_t kSettingTextSize = 256;

// The program variables of the settings, one member per setting, named after it.
struct EngineSettings_t {
  // Numbers.
  float m_fClPlayAnimDamageMult;
  float m_fClAutoSaveTime;
  float m_fClNavigatorCoeff;
  float m_fClDialogShowTime;
  float m_fClNpcItemSearchRange;
  float m_fClCameraSlideSpeed;
  float m_fClCameraDistMin;
  float m_fClCameraDistMax;
  float m_fClCameraHeightMin;
  float m_fClCameraHeightMax;
  float m_fClCameraPitchMin;
  float m_fClCameraPitchAvg;
  float m_fClCameraPitchMax;
  float m_fClCameraSenseEye;
  float m_fClCameraSenseDist;
  float m_fClCameraSenseRot;
  float m_fClCameraSenseHeight;
  float m_fClCameraFov;
  float m_fClHealHealthLimit;
  float m_fClBuildingLodDist;
  float m_fClPauseHelphpThreshold;
  float m_fClPauseHelpmpThreshold;
  float m_fClAutopauseCooldown;
  float m_fClVolumeMaster;
  float m_fClVolumeMusic;
  float m_fClVolumeVoice;
  float m_fClVolumeEffects;
  float m_fClVolumeUi;
  float m_fClMouseSens;
  float m_fClWheelSens;
  float m_fClCloseFarSens;
  float m_fClMapcache;
  float m_fClInputDelay;
  float m_fClColsolverTolerance;
  float m_fRAspect;
  float m_fRGamma;
  float m_fRGammar;
  float m_fRGammag;
  float m_fRGammab;
  float m_fRFsaaHSample;
  float m_fRFsaaVSample;
  float m_fRNpcBrighten;
  float m_fRTreeBlend;
  float m_fRMinimapAlpha;
  float m_fRFog;
  float m_fRFovamp;
  // Integers.
  int32_t m_iClZhighlight;
  int32_t m_iClForceSoundcard;
  int32_t m_iClSleep;
  int32_t m_iRScreenResolution;
  int32_t m_iRShadowmapSize;
  int32_t m_iRPicmip;
  int32_t m_iRFsaa;
  int32_t m_iRWater;
  int32_t m_iRQuery;
  int32_t m_iRFilter;
  int32_t m_iRRefreshrate;
  int32_t m_iNetDebugLevel;
  int32_t m_iNetDebugSrc;
  // Switches.
  uint8_t m_bClAutoSave;
  uint8_t m_bClAlwaysSeeItems;
  uint8_t m_bClHideHelmet;
  uint8_t m_bClAnimCursor;
  uint8_t m_bClPauseSeetarget;
  uint8_t m_bClPauseTargetdone;
  uint8_t m_bClPauseNeedhelphp;
  uint8_t m_bClPauseNeedhelpmp;
  uint8_t m_bClPausePersdie;
  uint8_t m_bClPausePersdamaged;
  uint8_t m_bClPauseOutofammo;
  uint8_t m_bRFullscreen;
  uint8_t m_bClClassicControls;
  uint8_t m_bClCameraAdjusting;
  uint8_t m_bClSwsound;
  uint8_t m_bClTreeTransparency;
  uint8_t m_bClIsometricCamera;
  uint8_t m_bClUiTooltips;
  uint8_t m_bClGameGuide;
  uint8_t m_bClMiniNames1;
  uint8_t m_bClHandfx;
  uint8_t m_bClDecal;
  uint8_t m_bClSimplemove;
  uint8_t m_bClWarfog;
  uint8_t m_bClSmartCamera;
  uint8_t m_bClMouseCamera;
  uint8_t m_bClCameraInvertH;
  uint8_t m_bClCameraInvertV;
  uint8_t m_bClCameraInvertWheel;
  uint8_t m_bClClicksThruWalls;
  uint8_t m_bRShadowmap;
  uint8_t m_bRShadowmap4sample;
  uint8_t m_bRShadowmapLandscape;
  uint8_t m_bRVsync;
  uint8_t m_bRClouds;
  uint8_t m_bRVolumefog;
  uint8_t m_bRVolumefogfilter;
  uint8_t m_bRParticleUsebilinear;
  uint8_t m_bClDebugConsole;
  uint8_t m_bClLifeBoxes;
  uint8_t m_bClSound;
  uint8_t m_bClSoundModule;
  // Texts.
  char m_szClCharacter[kSettingTextSize];
  char m_szClAccount[kSettingTextSize];
  char m_szClForceLang[kSettingTextSize];
  char m_szRPath[kSettingTextSize];
  char m_szClAviPath[kSettingTextSize];
  char m_szClMapPath[kSettingTextSize];
  char m_szClNetMapPath[kSettingTextSize];
  char m_szNetPlayerName[kSettingTextSize];
};

extern EngineSettings_t g_EngineSettings;

// The rule applied after each load of a player's settings: the installed language is read again
// and cl_force_lang is set to "rus".
void ConfigApplyLanguageRule();

class ModuleQrnConfig_c : public Module_c, public Config_c {
 public:
  ModuleQrnConfig_c();
  // Binds the engine settings, reads the command line and the installed language.
  bool Init() override;
  // Deletes the bindings.
  void Shutdown() override;
  Module_c** GetDependencies() override;

 protected:
  explicit ModuleQrnConfig_c(const char* name);
};

class ModuleQrnNetConfig_c : public ModuleQrnConfig_c {
 public:
  ModuleQrnNetConfig_c();
  // Binds the network settings, then the engine settings.
  bool Init() override;

  // The player's settings file: Load, the auto-detect flag set when that fails, then the language
  // rule. The profile code applies its gamma and video settings after this.
  bool LoadPlayerSettings(const char* path);
};

ModuleQrnConfig_c* GetModuleQrnConfig();
ModuleQrnNetConfig_c* GetModuleQrnNetConfig();
