// DxDiag.h -- the DirectX diagnostic provider of the stand-in, COM-shaped as the engine calls it.
//
// The root container has one child, "DxDiag_DisplayDevices", whose children are the display
// devices ("0" here); a device's properties are read with GetProp. The property values are
// settings of the stand-in (see DxDiagControl.h) with repeatable defaults: "szDisplayMemoryEnglish"
// "256.0 MB" and "szDriverDateEnglish" today's date as m/d/yyyy. Main thread only.
#pragma once
#include <cstdint>

#include "platform/d3d9/D3D9.h"

#define CLSCTX_INPROC_SERVER 0x1u
#define DXDIAG_DX9_SDK_VERSION 111

extern const GUID CLSID_DxDiagProvider;
extern const GUID IID_IDxDiagProvider;

HRESULT CoInitialize(void* reserved);
void CoUninitialize();
// Only the DxDiag provider can be made.
HRESULT CoCreateInstance(const GUID& classId, IUnknown* outer, DWORD context, const GUID& interfaceId,
                         void** object);

enum VARTYPE : uint16_t { VT_EMPTY = 0, VT_I4 = 3, VT_BSTR = 8, VT_BOOL = 11, VT_UI4 = 19 };

// A property value; a VT_BSTR value owns its text until VariantClear.
struct VARIANT {
  VARTYPE vt;
  union {
    int32_t lVal;
    uint32_t ulVal;
    int16_t boolVal;  // -1 true, 0 false
    char16_t* bstrVal;
  };
};
void VariantInit(VARIANT* value);
HRESULT VariantClear(VARIANT* value);

struct DXDIAG_INIT_PARAMS {
  DWORD dwSize;
  DWORD dwDxDiagHeaderVersion;
  BOOL bAllowWHQLChecks;
  void* pReserved;
};

class IDxDiagContainer : public IUnknown {
 public:
  virtual HRESULT GetNumberOfChildContainers(DWORD* count) = 0;
  // The name of child `index` into a buffer of `chars` characters.
  virtual HRESULT EnumChildContainerNames(DWORD index, char16_t* name, DWORD chars) = 0;
  virtual HRESULT GetChildContainer(const char16_t* name, IDxDiagContainer** child) = 0;
  virtual HRESULT GetProp(const char16_t* name, VARIANT* value) = 0;
};

class IDxDiagProvider : public IUnknown {
 public:
  // dwSize must be the record's size and the header version DXDIAG_DX9_SDK_VERSION.
  virtual HRESULT Initialize(DXDIAG_INIT_PARAMS* params) = 0;
  virtual HRESULT GetRootContainer(IDxDiagContainer** root) = 0;
};
