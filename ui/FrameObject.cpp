// FrameObject.cpp -- hit test, click sounds, batching of draws and the object's activation sounds.
#include "ui/FrameObject.h"

#include <cstdio>

#include "core/FloatToInt.h"
#include "sound/FMSample.h"
#include "sound/FMSound.h"
#include "sound/SoundMixer.h"
#include "ui/FrameEngine.h"

namespace {
constexpr double kSoundFadeOut = 0.5;
constexpr float kSoundSilent = 0.001f;

// The handle is not kept, so StopSound cannot reach a sound started here.
void PlayOnce(SoundInfoTable_c* record) {
  SoundMixer_c* mixer = GetSoundMixer();
  if (record && mixer) mixer->PlaySound(record, true);
}
}  // namespace

float FrameSnapToGrid(float value, float cells) {
  // Snapping twice changes nothing: 0.5 on 1024 cells gives 512.5 / 1024, which truncates to cell
  // 512 again. Update relies on this, as it rewrites the position on every call.
  double half = value > 0.0f ? 0.5 : -0.5;
  int32_t cell = DoubleToInt(static_cast<double>(value) * cells);
  return static_cast<float>((cell + half) / cells);
}

FrameObject_c::~FrameObject_c() {
  // Reported before Unlink, while the object's links still lead to its neighbours, so that open
  // passes can step past it.
  FrameEngineObjectDeleted(this);
  Unlink();
  // The playing sound goes before the sample references it may depend on.
  ReleasePlayingSound();
  ReleaseSounds();
}

void FrameObject_c::SetName(const char* name) {
  std::snprintf(m_szName, sizeof(m_szName), "%s", name ? name : "");
}

bool FrameObject_c::HitTest(int px, int py) {
  float x, y;
  FramePixelToScreen(static_cast<float>(px), static_cast<float>(py), &x, &y);
  return m_fX0 <= x && x <= m_fX0 + m_fW && m_fY0 <= y && y <= m_fY0 + m_fH;
}

bool FrameObject_c::OnClick(int mouseCode) {
  if (HasFlag(FRAME_DRAGGABLE)) return true;
  if (mouseCode != FRAME_MOUSE_LEFT_DOWN && mouseCode != FRAME_MOUSE_RIGHT_DOWN) return false;
  if (PlaysSounds()) PlayOnce(m_pClickSound);
  return true;
}

void FrameObject_c::StopSound() {
  if (!m_pPlayingSound) return;
  m_pPlayingSound->FadeVolume(0.0f, kSoundFadeOut);
  m_pPlayingSound->SetReleaseAfterFadeOut();
  // The mixer now ends the sound alone; Update no longer watches it.
  m_pPlayingSound = nullptr;
}

void FrameObject_c::PrepareDraw(FrameObject_c* previous) {
  if (previous && previous->GetType() == GetType() && previous->GetDrawKind() == GetDrawKind()) return;
  if (previous) previous->EndDraw();
  BeginDraw();
}

void FrameObject_c::Update(double dt) {
  FrameActivator_c::Update(dt);
  if (!HasFlag(FRAME_NO_SNAP)) {
    m_fX0 = FrameSnapToGrid(m_fX0, 1024.0f);
    m_fY0 = FrameSnapToGrid(m_fY0, 768.0f);
  }
  // Ends the fades begun by Notify, which keeps the handle.
  if (m_pPlayingSound && m_pPlayingSound->GetFadedVolume() < kSoundSilent) ReleasePlayingSound();
}

void FrameObject_c::Notify(int newState) {
  if (!PlaysSounds()) return;
  if (newState == FRAME_STATE_ACTIVE) {
    // The older sound is released first, or its handle would be overwritten.
    ReleasePlayingSound();
    SoundMixer_c* mixer = GetSoundMixer();
    if (m_pActiveSound && mixer) m_pPlayingSound = mixer->PlaySound(m_pActiveSound, false);
    return;
  }
  if (newState == FRAME_STATE_ACTIVATING) PlayOnce(m_pActivateSound);
  if (newState == FRAME_STATE_DEACTIVATING) PlayOnce(m_pDeactivateSound);
  if (m_pPlayingSound) m_pPlayingSound->FadeVolume(0.0f, kSoundFadeOut);
}

void FrameObject_c::ReleaseSounds() {
  // The order must match the bits of m_uSampleRefs: a value of 9 releases the activate and click
  // records. All four pointers are cleared either way.
  SoundInfoTable_c** records[] = {&m_pActivateSound, &m_pDeactivateSound, &m_pActiveSound, &m_pClickSound};
  for (int i = 0; i < 4; ++i) {
    if (*records[i] && (m_uSampleRefs & (1u << i))) SoundInfoReleaseSamples(*records[i]);
    *records[i] = nullptr;
  }
  m_uSampleRefs = 0;
}

void FrameObject_c::ReleasePlayingSound() {
  if (!m_pPlayingSound) return;
  SoundMixer_c* mixer = GetSoundMixer();
  // Without a mixer the handle is only forgotten.
  if (mixer) mixer->ReleaseSound(m_pPlayingSound);
  m_pPlayingSound = nullptr;
}
