// ServerGameEffect.cpp -- the game server's game effects.
#include "objects/ServerGameEffect.h"

ServerGameEffect_c::ServerGameEffect_c(int32_t id, const char* effectName, const char* tagName, int32_t world)
    : m_iId(id), m_szEffectName(effectName), m_szTagName(tagName), m_iWorld(world) {}
