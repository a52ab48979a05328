// DInputDevice.h -- one DirectInput device made on an attached device (private to platform/dinput).
#pragma once
#include <deque>

#include "platform/dinput/DInputSystem.h"

class DInputDevice_c : public IDirectInputDevice8 {
 public:
  explicit DInputDevice_c(DInputSource_t* source);

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT SetDataFormat(const DIDATAFORMAT* format) override;
  HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
  HRESULT SetProperty(DWORD property, const DIPROPHEADER* header) override;
  HRESULT Acquire() override;
  HRESULT Unacquire() override;
  HRESULT GetDeviceState(DWORD size, void* data) override;
  HRESULT GetDeviceData(DWORD objectSize, DIDEVICEOBJECTDATA* data, DWORD* count, DWORD flags) override;
  HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context, DWORD flags) override;
  HRESULT EnumEffects(LPDIENUMEFFECTSCALLBACKA callback, void* context, DWORD effectType) override;
  HRESULT Poll() override;

  // An event of the source: into the buffer while acquired (dropped when the buffer is full).
  void Deliver(DWORD offset, DWORD data);
  // The source's mouse moved.
  void Move(LONG dx, LONG dy, LONG dz);
  // The acquisition is lost: reads fail with DIERR_INPUTLOST until the next Acquire.
  void Lose() { m_bLost = true; }
  bool IsAcquired() const { return m_bAcquired && !m_bLost; }
  DWORD GetBufferSize() const { return m_uBufferSize; }
  // The source is gone; the device reads nothing from now on.
  void Orphan() { m_pSource = nullptr; }

 protected:
  ~DInputDevice_c() override;

 private:
  // DI_OK when the device may be read now, otherwise why not.
  HRESULT ReadableNow();

  ULONG m_uReferences = 1;
  DInputSource_t* m_pSource;
  const DIDATAFORMAT* m_pFormat = nullptr;
  HWND m_hWindow = nullptr;
  DWORD m_uLevel = 0;
  bool m_bAcquired = false;
  bool m_bLost = false;
  bool m_bOverflow = false;
  DWORD m_uBufferSize = 0;
  DWORD m_uSequence = 0;
  std::deque<DIDEVICEOBJECTDATA> m_Buffer;
  LONG m_lMoveX = 0, m_lMoveY = 0, m_lMoveZ = 0;
};
