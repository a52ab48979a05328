// DInputDevice.cpp -- a DirectInput device: format, cooperative level, acquisition, state and buffer.
#include "platform/dinput/DInputDevice.h"

#include <algorithm>
#include <cstring>

// Registers with the source, which is how input reaches Deliver and Move. The reference count
// starts at 1, owned by the creator.
DInputDevice_c::DInputDevice_c(DInputSource_t* source) : m_pSource(source) {
  DInputSourceAttach(source, this);
}

DInputDevice_c::~DInputDevice_c() {
  // After Orphan the pointer is null and there is no source left to detach from.
  if (m_pSource) DInputSourceDetach(m_pSource, this);
}

ULONG DInputDevice_c::AddRef() { return ++m_uReferences; }

ULONG DInputDevice_c::Release() {
  // Kept in a local because the member no longer exists once the object has deleted itself.
  ULONG left = --m_uReferences;
  if (left == 0) delete this;
  return left;
}

HRESULT DInputDevice_c::SetDataFormat(const DIDATAFORMAT* format) {
  if (m_bAcquired) return DIERR_ACQUIRED;
  // Formats are told apart by address, so a copy with identical contents is refused.
  // GetDeviceState relies on this when it picks the layout by comparing the same pointers.
  if (format != &c_dfDIKeyboard && format != &c_dfDIMouse2 && format != &c_dfDIJoystick2)
    return DIERR_INVALIDPARAM;
  m_pFormat = format;
  return DI_OK;
}

// Needs exactly one flag of each pair: exclusive with foreground (0x05) passes, while exclusive
// alone, or both focus flags together, is refused. Other bits such as DISCL_NOWINKEY are stored
// unchecked.
HRESULT DInputDevice_c::SetCooperativeLevel(HWND window, DWORD flags) {
  const DWORD sharing = flags & (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE);
  const DWORD focus = flags & (DISCL_FOREGROUND | DISCL_BACKGROUND);
  if (sharing == 0 || sharing == (DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE)) return DIERR_INVALIDPARAM;
  if (focus == 0 || focus == (DISCL_FOREGROUND | DISCL_BACKGROUND)) return DIERR_INVALIDPARAM;
  if (m_bAcquired) return DIERR_ACQUIRED;
  m_hWindow = window;
  m_uLevel = flags;
  if (m_pSource) m_pSource->m_uLastCooperativeLevel = flags;
  return DI_OK;
}

HRESULT DInputDevice_c::SetProperty(DWORD property, const DIPROPHEADER* header) {
  // The size checks come before the cast below: only a header that claims to be the start of a
  // full DIPROPDWORD has dwData read behind it.
  if (property != DIPROP_BUFFERSIZE || !header || header->dwSize != sizeof(DIPROPDWORD) ||
      header->dwHeaderSize != sizeof(DIPROPHEADER) || header->dwHow != DIPH_DEVICE)
    return DIERR_INVALIDPARAM;
  if (m_bAcquired) return DIERR_ACQUIRED;
  m_uBufferSize = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
  return DI_OK;
}

HRESULT DInputDevice_c::Acquire() {
  if (!m_pFormat) return DIERR_INVALIDPARAM;
  if (!m_pSource) return DIERR_INPUTLOST;
  // Tested before the already-acquired case, so even a device that holds its acquisition gets this
  // error while its window is inactive. A device with no level set skips the test.
  if ((m_uLevel & DISCL_FOREGROUND) && !DInputWindowIsActive(m_hWindow)) return DIERR_OTHERAPPHASPRIO;
  // A repeated call on a healthy acquisition keeps the buffer and the gathered movement; only a
  // new or regained one starts empty.
  if (m_bAcquired && !m_bLost) return S_FALSE;
  m_bAcquired = true;
  m_bLost = false;
  m_bOverflow = false;
  m_Buffer.clear();
  m_lMoveX = m_lMoveY = m_lMoveZ = 0;
  return DI_OK;
}

HRESULT DInputDevice_c::Unacquire() {
  if (!m_bAcquired) return DI_NOEFFECT;
  m_bAcquired = false;
  m_bLost = false;
  return DI_OK;
}

// Gate for state, data and Poll. A loss found here is remembered: reactivating the window does not
// restore reading, only another Acquire does. Since a missing source also counts as lost, callers
// may use m_pSource freely after success.
HRESULT DInputDevice_c::ReadableNow() {
  if (!m_bAcquired) return DIERR_NOTACQUIRED;
  // A foreground device loses its acquisition when its window stops being active.
  if (!m_pSource || ((m_uLevel & DISCL_FOREGROUND) && !DInputWindowIsActive(m_hWindow))) m_bLost = true;
  return m_bLost ? DIERR_INPUTLOST : DI_OK;
}

HRESULT DInputDevice_c::GetDeviceState(DWORD size, void* data) {
  // Arguments are judged before acquisition, so a wrong size reports DIERR_INVALIDPARAM even on an
  // unacquired device.
  if (!data || !m_pFormat || size != m_pFormat->dwDataSize) return DIERR_INVALIDPARAM;
  if (HRESULT result = ReadableNow(); FAILED(result)) return result;
  if (m_pFormat == &c_dfDIKeyboard) {
    std::memcpy(data, m_pSource->m_Keys, sizeof(m_pSource->m_Keys));
  } else if (m_pFormat == &c_dfDIMouse2) {
    DIMOUSESTATE2 state{m_lMoveX, m_lMoveY, m_lMoveZ, {}};
    std::memcpy(state.rgbButtons, m_pSource->m_MouseButtons, sizeof(state.rgbButtons));
    std::memcpy(data, &state, sizeof(state));
    // Movement is relative, so reading consumes it: moves of 3 and 4 read as 7, and the next read
    // gives 0. Buffered events are unaffected.
    m_lMoveX = m_lMoveY = m_lMoveZ = 0;
  } else {
    std::memcpy(data, &m_pSource->m_Joystick, sizeof(DIJOYSTATE2));
  }
  return DI_OK;
}

HRESULT DInputDevice_c::GetDeviceData(DWORD objectSize, DIDEVICEOBJECTDATA* data, DWORD* count, DWORD) {
  // A null data pointer is accepted only with a count of 0, which takes nothing but still reports
  // and clears the overflow mark.
  if (objectSize != sizeof(DIDEVICEOBJECTDATA) || !count || (!data && *count)) return DIERR_INVALIDPARAM;
  if (HRESULT result = ReadableNow(); FAILED(result)) return result;
  const DWORD taken = std::min<DWORD>(*count, static_cast<DWORD>(m_Buffer.size()));
  for (DWORD i = 0; i < taken; ++i) {
    data[i] = m_Buffer.front();
    m_Buffer.pop_front();
  }
  *count = taken;
  // Overflow is reported once. DI_BUFFEROVERFLOW equals S_FALSE, a success code, so the events
  // taken are valid and FAILED does not catch it.
  const bool overflow = m_bOverflow;
  m_bOverflow = false;
  return overflow ? DI_BUFFEROVERFLOW : DI_OK;
}

HRESULT DInputDevice_c::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context, DWORD flags) {
  if (!callback) return DIERR_INVALIDPARAM;
  if (!m_pSource) return DIERR_INPUTLOST;
  for (const DInputSourceObject_t& object : m_pSource->m_Objects) {
    // Any shared kind bit is enough: DIDFT_AXIS (3) matches an absolute axis (2). The instance
    // number above bit 7 is masked off first.
    if (flags != DIDFT_ALL && (DIDFT_GETTYPE(object.m_uKind) & flags) == 0) continue;
    DIDEVICEOBJECTINSTANCEA instance{};
    instance.dwSize = sizeof(instance);
    instance.guidType = object.m_Type;
    instance.dwOfs = object.m_uOffset;
    instance.dwType = object.m_uKind;
    // The structure starts zeroed and the copy stops one byte short, so a long name is cut but
    // still terminated.
    std::strncpy(instance.tszName, object.m_sName.c_str(), sizeof(instance.tszName) - 1);
    if (callback(&instance, context) == DIENUM_STOP) break;
  }
  return DI_OK;
}

HRESULT DInputDevice_c::EnumEffects(LPDIENUMEFFECTSCALLBACKA callback, void* context, DWORD effectType) {
  if (!callback) return DIERR_INVALIDPARAM;
  if (!m_pSource) return DIERR_INPUTLOST;
  for (const DInputSourceEffect_t& effect : m_pSource->m_Effects) {
    // Unlike the object filter, this compares the whole low byte for equality, not for shared
    // bits.
    if (effectType != DIEFT_ALL && (effect.m_uType & 0xFF) != effectType) continue;
    DIEFFECTINFOA info{};
    info.dwSize = sizeof(info);
    info.guid = effect.m_Guid;
    info.dwEffType = effect.m_uType;
    info.dwStaticParams = effect.m_uStaticParams;
    info.dwDynamicParams = effect.m_uDynamicParams;
    std::strncpy(info.tszName, effect.m_sName.c_str(), sizeof(info.tszName) - 1);
    if (callback(&info, context) == DIENUM_STOP) break;
  }
  return DI_OK;
}

HRESULT DInputDevice_c::Poll() {
  if (HRESULT result = ReadableNow(); FAILED(result)) return result;
  // A source without a poll function gets its state some other way, so there is nothing to do.
  if (!m_pSource->m_pfnPoll) return DI_NOEFFECT;
  m_pSource->m_pfnPoll(m_pSource);
  return DI_OK;
}

void DInputDevice_c::Deliver(DWORD offset, DWORD data) {
  if (!IsAcquired()) return;
  // When full, the new event is dropped and the oldest are kept. A size of 0 means buffering is
  // off, which does not count as overflow.
  if (m_Buffer.size() >= m_uBufferSize) {
    m_bOverflow = m_uBufferSize > 0;
    return;
  }
  DIDEVICEOBJECTDATA item{};
  item.dwOfs = offset;
  item.dwData = data;
  item.dwSequence = ++m_uSequence;
  m_Buffer.push_back(item);
}

// Feeds both ways of reading: the totals for GetDeviceState and one event per axis that moved. A
// move of (3, -2, 0) queues two events, the second holding -2 as 0xFFFFFFFE. With room for one,
// only X is kept and overflow is marked.
void DInputDevice_c::Move(LONG dx, LONG dy, LONG dz) {
  if (!IsAcquired()) return;
  m_lMoveX += dx;
  m_lMoveY += dy;
  m_lMoveZ += dz;
  if (dx) Deliver(DIMOFS_X, static_cast<DWORD>(dx));
  if (dy) Deliver(DIMOFS_Y, static_cast<DWORD>(dy));
  if (dz) Deliver(DIMOFS_Z, static_cast<DWORD>(dz));
}
