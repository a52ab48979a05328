// WaterSetup.cpp -- the active water: applying a settings record, the renderer's start and release.
#include "HXWorld/Water_local.h"

WaterRenderer_t g_Water;

const WaterSettings_t& WaterGetSettings() { return g_Water.m_Active; }

bool WaterIsActive() { return g_Water.m_pEnvTexture && g_Water.m_pBumpTarget; }

float WaterGetHeight() { return g_Water.m_Active.fHeight; }
