// ModuleQrnConfig.cpp -- the engine's settings with their defaults, the command line and the
// language.
#include "core/ModuleQrnConfig.h"

#include <cstring>

#include "core/ModuleConsole.h"
#include "core/ModuleFile.h"
#include "core/StaticInit.h"
#include "core/String.h"
#include "platform/win32/Win32CommandLine.h"
#include "platform/win32/Win32Gdi.h"

// Ties each setting's name and default to a member of one shared structure, then reads the command
// line and the installed language. Two module objects do this: the network one binds its own three
// settings and then runs the engine module's Init, so when both start, the engine bindings are
// made once for each object, on the same variables. A player's settings are loaded later through
// the network object, and the language rule is applied after that load.
EngineSettings_t g_EngineSettings;

STATIC_INIT(STATIC_INIT_CONFIGURATION) ModuleQrnConfig_c g_ModuleQrnConfig;
// Inherits the dependencies and the shutdown of the engine configuration. Neither object names the
// other as a dependency, so neither Init may count on the other having run.
STATIC_INIT(STATIC_INIT_CONFIGURATION) ModuleQrnNetConfig_c g_ModuleQrnNetConfig;

ModuleQrnConfig_c* GetModuleQrnConfig() { return &g_ModuleQrnConfig; }
ModuleQrnNetConfig_c* GetModuleQrnNetConfig() { return &g_ModuleQrnNetConfig; }

namespace {
// The language rule writes this over whatever a settings file held.
const char* const kDefaultLanguage = "rus";

// The screen's physical width over its physical height, in millimetres.
float ScreenAspect() {
  // A null window gives the device context of the whole screen. It must be released, so both sizes
  // are read before that.
  HDC dc = GetDC(nullptr);
  int width = GetDeviceCaps(dc, HORZSIZE);
  int height = GetDeviceCaps(dc, VERTSIZE);
  ReleaseDC(nullptr, dc);
  // A height of zero cannot be divided by, so 4:3 stands in for it. A screen of 520 by 320
  // millimetres gives 1.625, whatever its resolution in pixels.
  return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 4.0f / 3.0f;
}

// Copies length bytes and adds the terminator, so word itself need not end in a zero. A longer
// word is cut: with a capacity of 256, a word of 300 characters keeps its first 255, and the zero
// goes to index 255. The capacity must be at least 1, because capacity - 1 is unsigned and would
// wrap at 0.
void CopyWord(char* out, size_t capacity, const char* word, size_t length) {
  if (length >= capacity) length = capacity - 1;
  std::memcpy(out, word, length);
  out[length] = 0;
}
}  // namespace

// Has to run after a load, not before it, since the loaded file may carry its own cl_force_lang.
// It sets the value in two places, the console variable and the program variable.
void ConfigApplyLanguageRule() {
  LanguageReadInstalled();
  ConsoleVariable_c* forced = ConsoleFindVariable("cl_force_lang");
  // When no variable of that name is found this step is skipped; the copy below still sets the
  // program variable.
  if (forced) forced->SetText(kDefaultLanguage);
  CopyWord(g_EngineSettings.m_szClForceLang, kSettingTextSize, kDefaultLanguage,
           std::strlen(kDefaultLanguage));
}

ModuleQrnConfig_c::ModuleQrnConfig_c() : Module_c("ModuleQrnConfig_c") {}
// Lets the derived network configuration pass its own module name down to the base.
ModuleQrnConfig_c::ModuleQrnConfig_c(const char* name) : Module_c(name) {}

// Also serves the network configuration, which does not override it, so both objects wait for the
// same two modules and share this one static array.
Module_c** ModuleQrnConfig_c::GetDependencies() {
  static Module_c* s_dependencies[] = {GetModuleFile(), GetModuleConsole(), nullptr};
  return s_dependencies;
}

// The order of these calls is the order of the entries in the saved settings file, so a new
// setting changes the file's layout from its place onwards. Each call stores through the address
// of a member of a global, which stays valid for the whole process.
bool ModuleQrnConfig_c::Init() {
  EngineSettings_t& s = g_EngineSettings;
  AddFloat("cl_play_anim_damage_mult", &s.m_fClPlayAnimDamageMult, 1.0f);
  AddFloat("cl_auto_save_time", &s.m_fClAutoSaveTime, 300.0f);
  AddFloat("cl_navigator_coeff", &s.m_fClNavigatorCoeff, 0.9f);
  AddFloat("cl_dialog_show_time", &s.m_fClDialogShowTime, 0.01f);
  AddFloat("cl_npc_item_search_range", &s.m_fClNpcItemSearchRange, 7.0f);
  AddFloat("cl_camera_slide_speed", &s.m_fClCameraSlideSpeed, 2.0f);
  AddFloat("cl_camera_dist_min", &s.m_fClCameraDistMin, 8.0f);
  AddFloat("cl_camera_dist_max", &s.m_fClCameraDistMax, 20.0f);
  AddFloat("cl_camera_height_min", &s.m_fClCameraHeightMin, 4.0f);
  AddFloat("cl_camera_height_max", &s.m_fClCameraHeightMax, 20.0f);
  AddFloat("cl_camera_pitch_min", &s.m_fClCameraPitchMin, 30.0f);
  AddFloat("cl_camera_pitch_avg", &s.m_fClCameraPitchAvg, 45.0f);
  AddFloat("cl_camera_pitch_max", &s.m_fClCameraPitchMax, 89.0f);
  AddFloat("cl_camera_sense_eye", &s.m_fClCameraSenseEye, 0.0f);
  AddFloat("cl_camera_sense_dist", &s.m_fClCameraSenseDist, 0.0f);
  AddFloat("cl_camera_sense_rot", &s.m_fClCameraSenseRot, 0.0f);
  AddFloat("cl_camera_sense_height", &s.m_fClCameraSenseHeight, 0.1f);
  AddFloat("cl_camera_fov", &s.m_fClCameraFov, 60.0f);
  AddFloat("cl_heal_health_limit", &s.m_fClHealHealthLimit, 50.0f);
  AddFloat("cl_building_lod_dist", &s.m_fClBuildingLodDist, 25.0f);
  AddFloat("cl_pause_helphp_threshold", &s.m_fClPauseHelphpThreshold, 0.5f);
  AddFloat("cl_pause_helpmp_threshold", &s.m_fClPauseHelpmpThreshold, 0.3f);
  AddFloat("cl_autopause_cooldown", &s.m_fClAutopauseCooldown, 0.5f);
  AddFloat("cl_volume_master", &s.m_fClVolumeMaster, 0.5f);
  AddFloat("cl_volume_music", &s.m_fClVolumeMusic, 0.5f);
  AddFloat("cl_volume_voice", &s.m_fClVolumeVoice, 0.5f);
  AddFloat("cl_volume_effects", &s.m_fClVolumeEffects, 0.5f);
  AddFloat("cl_volume_ui", &s.m_fClVolumeUi, 0.5f);
  AddFloat("cl_mouse_sens", &s.m_fClMouseSens, 1.0f);
  AddFloat("cl_wheel_sens", &s.m_fClWheelSens, 1.0f);
  AddFloat("cl_close_far_sens", &s.m_fClCloseFarSens, 1.0f);
  AddFloat("cl_mapcache", &s.m_fClMapcache, 0.0f);
  AddFloat("cl_input_delay", &s.m_fClInputDelay, 0.05f);
  AddFloat("cl_colsolver_tolerance", &s.m_fClColsolverTolerance, 0.005f);
  // The one default that is worked out at start instead of being a constant, so it can differ from
  // one machine to the next.
  AddFloat("r_aspect", &s.m_fRAspect, ScreenAspect());
  AddFloat("r_gamma", &s.m_fRGamma, 1.0f);
  AddFloat("r_gammar", &s.m_fRGammar, 0.0f);
  AddFloat("r_gammag", &s.m_fRGammag, 0.0f);
  AddFloat("r_gammab", &s.m_fRGammab, 0.0f);
  AddFloat("r_fsaa_h_sample", &s.m_fRFsaaHSample, 1.5f);
  AddFloat("r_fsaa_v_sample", &s.m_fRFsaaVSample, 1.5f);
  AddFloat("r_npc_brighten", &s.m_fRNpcBrighten, 0.6f);
  AddFloat("r_tree_blend", &s.m_fRTreeBlend, 0.2f);
  AddFloat("r_minimap_alpha", &s.m_fRMinimapAlpha, 1.0f);
  AddFloat("r_fog", &s.m_fRFog, 1.0f);
  AddFloat("r_fovamp", &s.m_fRFovamp, 0.0f);
  AddInt("cl_zhighlight", &s.m_iClZhighlight, 1);
  AddInt("cl_force_soundcard", &s.m_iClForceSoundcard, -1);
  AddInt("cl_sleep", &s.m_iClSleep, -1);
  AddInt("r_screen_resolution", &s.m_iRScreenResolution, -1);
  AddInt("r_shadowmap_size", &s.m_iRShadowmapSize, 1);
  AddInt("r_picmip", &s.m_iRPicmip, 0);
  AddInt("r_fsaa", &s.m_iRFsaa, 0);
  AddInt("r_water", &s.m_iRWater, 1);
  AddInt("r_query", &s.m_iRQuery, 0);
  AddInt("r_filter", &s.m_iRFilter, 1);
  AddInt("r_refreshrate", &s.m_iRRefreshrate, 0);
  // The switches are single bytes, unlike the four-byte integers above, so a setting that changes
  // between the two kinds needs both its member type and its call changed.
  AddBool("cl_auto_save", &s.m_bClAutoSave, true);
  AddBool("cl_always_see_items", &s.m_bClAlwaysSeeItems, false);
  AddBool("cl_hide_helmet", &s.m_bClHideHelmet, false);
  AddBool("cl_anim_cursor", &s.m_bClAnimCursor, true);
  AddBool("cl_pause_seetarget", &s.m_bClPauseSeetarget, false);
  AddBool("cl_pause_targetdone", &s.m_bClPauseTargetdone, false);
  AddBool("cl_pause_needhelphp", &s.m_bClPauseNeedhelphp, false);
  AddBool("cl_pause_needhelpmp", &s.m_bClPauseNeedhelpmp, false);
  AddBool("cl_pause_persdie", &s.m_bClPausePersdie, false);
  AddBool("cl_pause_persdamaged", &s.m_bClPausePersdamaged, false);
  AddBool("cl_pause_outofammo", &s.m_bClPauseOutofammo, true);
  AddBool("r_fullscreen", &s.m_bRFullscreen, true);
  AddBool("cl_classic_controls", &s.m_bClClassicControls, true);
  AddBool("cl_camera_adjusting", &s.m_bClCameraAdjusting, false);
  AddBool("cl_swsound", &s.m_bClSwsound, true);
  AddBool("cl_tree_transparency", &s.m_bClTreeTransparency, true);
  AddBool("cl_isometric_camera", &s.m_bClIsometricCamera, false);
  AddBool("cl_ui_tooltips", &s.m_bClUiTooltips, true);
  AddBool("cl_game_guide", &s.m_bClGameGuide, false);
  AddBool("cl_mini_names1", &s.m_bClMiniNames1, true);
  AddBool("cl_handfx", &s.m_bClHandfx, true);
  AddBool("cl_decal", &s.m_bClDecal, true);
  AddBool("cl_simplemove", &s.m_bClSimplemove, true);
  AddBool("cl_warfog", &s.m_bClWarfog, true);
  AddBool("cl_smart_camera", &s.m_bClSmartCamera, false);
  AddBool("cl_mouse_camera", &s.m_bClMouseCamera, false);
  AddBool("cl_camera_invert_h", &s.m_bClCameraInvertH, false);
  AddBool("cl_camera_invert_v", &s.m_bClCameraInvertV, false);
  AddBool("cl_camera_invert_wheel", &s.m_bClCameraInvertWheel, false);
  AddBool("cl_clicks_thru_walls", &s.m_bClClicksThruWalls, true);
  AddBool("r_shadowmap", &s.m_bRShadowmap, true);
  AddBool("r_shadowmap_4sample", &s.m_bRShadowmap4sample, true);
  AddBool("r_shadowmap_landscape", &s.m_bRShadowmapLandscape, true);
  AddBool("r_vsync", &s.m_bRVsync, false);
  AddBool("r_clouds", &s.m_bRClouds, true);
  AddBool("r_volumefog", &s.m_bRVolumefog, false);
  AddBool("r_volumefogfilter", &s.m_bRVolumefogfilter, false);
  AddBool("r_particle_usebilinear", &s.m_bRParticleUsebilinear, false);
  AddBool("cl_debug_console", &s.m_bClDebugConsole, true);
  AddBool("cl_life_boxes", &s.m_bClLifeBoxes, true);
  AddBool("cl_sound", &s.m_bClSound, true);
  AddBool("cl_sound_module", &s.m_bClSoundModule, true);
  // The array is passed with its size, which must match the member's declared length: 256 bytes
  // hold 255 characters and the terminator.
  AddString("cl_character", s.m_szClCharacter, kSettingTextSize, "victor");
  AddString("cl_account", s.m_szClAccount, kSettingTextSize, "account");
  AddString("cl_force_lang", s.m_szClForceLang, kSettingTextSize, "");
  AddString("r_path", s.m_szRPath, kSettingTextSize, "auto");
  AddString("cl_avi_path", s.m_szClAviPath, kSettingTextSize, "");
  AddString("cl_map_path", s.m_szClMapPath, kSettingTextSize, "");
  AddString("cl_net_map_path", s.m_szClNetMapPath, kSettingTextSize, "");
  // Read only after every setting above is bound. GetCommandLineA returns the whole line, the
  // program's own name included.
  ConfigReadCommandLine(GetCommandLineA());
  LanguageReadInstalled();
  return Module_c::Init();
}

void ModuleQrnConfig_c::Shutdown() {
  // The console module frees every variable in its own shutdown. As a dependency it stops after
  // this module, so the bindings are deleted first.
  Clear();
  Module_c::Shutdown();
}

ModuleQrnNetConfig_c::ModuleQrnNetConfig_c() : ModuleQrnConfig_c("ModuleQrnNetConfig_c") {}

// The network settings are bound before the base Init runs because they must head the list;
// calling the base first would move them to the end of the saved file. The base call also marks
// the module started, so it comes last.
bool ModuleQrnNetConfig_c::Init() {
  EngineSettings_t& s = g_EngineSettings;
  AddString("net_player_name", s.m_szNetPlayerName, kSettingTextSize, "Morquist client");
  AddInt("net_debug_level", &s.m_iNetDebugLevel, 0);
  AddInt("net_debug_src", &s.m_iNetDebugSrc, 0);
  return ModuleQrnConfig_c::Init();
}

// The language rule runs whether or not the load succeeded, and the caller still gets the result
// of the load.
bool ModuleQrnNetConfig_c::LoadPlayerSettings(const char* path) {
  bool loaded = Load(path);
  // Only ever set here, not cleared: a later load that succeeds leaves the flag as it was.
  if (!loaded) g_CommandLineSwitches.m_bAutoDetect = true;
  ConfigApplyLanguageRule();
  return loaded;
}
