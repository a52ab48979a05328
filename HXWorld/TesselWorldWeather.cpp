// TesselWorldWeather.cpp -- the level world's weather record and the particles that follow the
// camera.
#include <cstring>

#include "HXParticles/SceneParticleSystem.h"
#include "HXWorld/TesselWeather.h"
#include "HXWorld/TesselWorld.h"

namespace {
// The height origin of a map's land: a fixed weather height is counted from it.
constexpr float kHeightOrigin = 1024.0f;
}  // namespace

// Keeps a single particle system in step with the world's weather record. A new record first
// removes the old particles, then is copied in, and the particles are built from its effect name
// if asked. From then on they are moved to the camera's position plus the record's offset, and the
// move does nothing until the system exists.
void TesselWeather_t::Reset() {
  m_szEffect[0] = '\0';
  m_vOffset = D3DXVECTOR4(0.0f, 10.0f, 0.0f, 1.0f);
  m_bFixedHeight = 1;
}

void TesselWorld_c::RemoveAllObjects() {
  // Runs before the base class empties the world, so m_pWeatherParticles does not outlive the
  // object it points to.
  RemoveWeatherParticles();
  SceneLightWorld_c::RemoveAllObjects();
}

void TesselWorld_c::SetWeather(const TesselWeather_t& weather, bool create) {
  RemoveWeatherParticles();
  m_Weather.Reset();
  std::memcpy(m_Weather.m_szEffect, weather.m_szEffect, sizeof(m_Weather.m_szEffect));
  m_Weather.m_szEffect[TesselWeather_t::kNameSize - 1] = '\0';
  m_Weather.m_vOffset = weather.m_vOffset;
  m_Weather.m_bFixedHeight = weather.m_bFixedHeight;
  if (create) CreateWeatherParticles();
}

void TesselWorld_c::CreateWeatherParticles() {
  RemoveWeatherParticles();
  if (!m_Weather.m_szEffect[0]) return;
  SceneParticleSystem_c* particles = SceneParticleSystemCreate(m_Weather.m_szEffect);
  if (!particles) return;
  particles->m_uFlags |= SCENE_OBJECT_NOTIFY_NOW;
  particles->SetEnabled(true);
  AddObject(particles);
  m_pWeatherParticles = particles;
}

void TesselWorld_c::RemoveWeatherParticles() {
  SceneParticleSystem_c* particles = m_pWeatherParticles;
  m_pWeatherParticles = nullptr;
  if (particles) DeleteObject(particles);
}

void TesselWorld_c::PlaceWeatherParticles(const D3DXVECTOR4& camera) {
  if (!m_pWeatherParticles || !m_pWeatherParticles->GetSystem()) return;
  const D3DXVECTOR4& offset = m_Weather.m_vOffset;
  // With the default offset of 10 a fixed height gives 1034 wherever the camera is; otherwise a
  // camera at 1100 puts the particles at 1110.
  const float y = m_Weather.m_bFixedHeight ? offset.y + kHeightOrigin : camera.y + offset.y;
  m_pWeatherParticles->PlaceAt(D3DXVECTOR4(camera.x + offset.x, y, camera.z + offset.z, 1.0f));
  UpdateObject(m_pWeatherParticles);
}
