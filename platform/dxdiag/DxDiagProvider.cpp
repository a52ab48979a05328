// DxDiagProvider.cpp -- the DxDiag provider, its containers and the display-device settings.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

#include "platform/dxdiag/DxDiag.h"
#include "platform/dxdiag/DxDiagControl.h"

const GUID CLSID_DxDiagProvider = {
    0xA65B8071, 0x3BFE, 0x4213, {0x9A, 0x5B, 0x49, 0x1D, 0xA4, 0x46, 0x1C, 0xA7}};
const GUID IID_IDxDiagProvider = {
    0x9C6B4CB0, 0x23F8, 0x49CC, {0xA3, 0xED, 0x45, 0xA5, 0x50, 0x00, 0xA6, 0xD2}};

namespace {

struct Property_t {
  VARTYPE m_eType;
  std::string m_sText;
  int32_t m_iValue;
};

std::map<std::u16string, Property_t>& Properties() {
  static std::map<std::u16string, Property_t> properties;
  static bool filled = false;
  if (!filled) {
    filled = true;
    DxDiagResetDisplayProperties();
  }
  return properties;
}

DxDiagFailure_e g_eFailure = DXDIAG_FAIL_NONE;

std::u16string Widen(const char* text) {
  std::u16string wide;
  for (; *text; ++text) wide.push_back(static_cast<unsigned char>(*text));
  return wide;
}

bool SameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

// A container is one of three levels: the root, the display-device list, one display device.
class Container_c : public IDxDiagContainer {
 public:
  enum Level_e { ROOT, DEVICES, DEVICE };
  explicit Container_c(Level_e level) : m_eLevel(level) {}

  ULONG AddRef() override { return ++m_uRefs; }
  ULONG Release() override {
    ULONG refs = --m_uRefs;
    if (refs == 0) delete this;
    return refs;
  }

  HRESULT GetNumberOfChildContainers(DWORD* count) override {
    if (!count) return E_INVALIDARG;
    *count = m_eLevel == DEVICE ? 0 : 1;
    return S_OK;
  }

  HRESULT EnumChildContainerNames(DWORD index, char16_t* name, DWORD chars) override {
    if (!name || chars == 0 || m_eLevel == DEVICE || index > 0) return E_INVALIDARG;
    const std::u16string child = m_eLevel == ROOT ? u"DxDiag_DisplayDevices" : u"0";
    if (child.size() + 1 > chars) return E_INVALIDARG;
    std::memcpy(name, child.c_str(), (child.size() + 1) * sizeof(char16_t));
    return S_OK;
  }

  HRESULT GetChildContainer(const char16_t* name, IDxDiagContainer** child) override {
    if (!name || !child) return E_INVALIDARG;
    *child = nullptr;
    const std::u16string wanted = name;
    if (m_eLevel == ROOT && wanted == u"DxDiag_DisplayDevices") {
      if (g_eFailure == DXDIAG_FAIL_DEVICES) return E_FAIL;
      *child = new Container_c(DEVICES);
      return S_OK;
    }
    if (m_eLevel == DEVICES && wanted == u"0") {
      *child = new Container_c(DEVICE);
      return S_OK;
    }
    return E_INVALIDARG;
  }

  HRESULT GetProp(const char16_t* name, VARIANT* value) override {
    if (!name || !value) return E_INVALIDARG;
    if (m_eLevel != DEVICE) return E_INVALIDARG;
    auto found = Properties().find(name);
    if (found == Properties().end()) return E_INVALIDARG;
    const Property_t& property = found->second;
    VariantClear(value);
    value->vt = property.m_eType;
    switch (property.m_eType) {
      case VT_I4:
        value->lVal = property.m_iValue;
        break;
      case VT_UI4:
        value->ulVal = static_cast<uint32_t>(property.m_iValue);
        break;
      case VT_BOOL:
        value->boolVal = property.m_iValue ? -1 : 0;
        break;
      default: {
        std::u16string wide = Widen(property.m_sText.c_str());
        value->bstrVal = new char16_t[wide.size() + 1];
        std::memcpy(value->bstrVal, wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
        break;
      }
    }
    return S_OK;
  }

 private:
  Level_e m_eLevel;
  ULONG m_uRefs = 1;
};

class Provider_c : public IDxDiagProvider {
 public:
  ULONG AddRef() override { return ++m_uRefs; }
  ULONG Release() override {
    ULONG refs = --m_uRefs;
    if (refs == 0) delete this;
    return refs;
  }

  HRESULT Initialize(DXDIAG_INIT_PARAMS* params) override {
    if (g_eFailure == DXDIAG_FAIL_INITIALIZE) return E_FAIL;
    if (!params || params->dwSize != sizeof(DXDIAG_INIT_PARAMS) ||
        params->dwDxDiagHeaderVersion != DXDIAG_DX9_SDK_VERSION)
      return E_INVALIDARG;
    m_bInitialised = true;
    return S_OK;
  }

  HRESULT GetRootContainer(IDxDiagContainer** root) override {
    if (!root) return E_INVALIDARG;
    *root = nullptr;
    if (g_eFailure == DXDIAG_FAIL_ROOT || !m_bInitialised) return E_FAIL;
    *root = new Container_c(Container_c::ROOT);
    return S_OK;
  }

 private:
  ULONG m_uRefs = 1;
  bool m_bInitialised = false;
};

}  // namespace

HRESULT CoInitialize(void*) { return S_OK; }
void CoUninitialize() {}

HRESULT CoCreateInstance(const GUID& classId, IUnknown*, DWORD, const GUID& interfaceId, void** object) {
  if (!object) return E_INVALIDARG;
  *object = nullptr;
  if (g_eFailure == DXDIAG_FAIL_CREATE) return E_FAIL;
  if (!SameGuid(classId, CLSID_DxDiagProvider) || !SameGuid(interfaceId, IID_IDxDiagProvider))
    return static_cast<HRESULT>(0x80040154u);  // REGDB_E_CLASSNOTREG
  *object = static_cast<IDxDiagProvider*>(new Provider_c);
  return S_OK;
}

void VariantInit(VARIANT* value) {
  std::memset(value, 0, sizeof(*value));
  value->vt = VT_EMPTY;
}

HRESULT VariantClear(VARIANT* value) {
  if (!value) return E_INVALIDARG;
  if (value->vt == VT_BSTR) delete[] value->bstrVal;
  VariantInit(value);
  return S_OK;
}

void DxDiagSetDisplayProperty(const char* name, const char* value) {
  if (!value) {
    Properties().erase(Widen(name));
    return;
  }
  Properties()[Widen(name)] = {VT_BSTR, value, 0};
}

void DxDiagSetDisplayPropertyInt(const char* name, int value) {
  Properties()[Widen(name)] = {VT_I4, "", value};
}

void DxDiagSetDisplayPropertyBool(const char* name, bool value) {
  Properties()[Widen(name)] = {VT_BOOL, "", value ? 1 : 0};
}

void DxDiagResetDisplayProperties() {
  std::map<std::u16string, Property_t>& properties = Properties();
  properties.clear();
  std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  char date[32];
  std::snprintf(date, sizeof(date), "%d/%d/%d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  properties[u"szDisplayMemoryEnglish"] = {VT_BSTR, "256.0 MB", 0};
  properties[u"szDriverDateEnglish"] = {VT_BSTR, date, 0};
  g_eFailure = DXDIAG_FAIL_NONE;
}

void DxDiagSetFailure(DxDiagFailure_e failure) { g_eFailure = failure; }
