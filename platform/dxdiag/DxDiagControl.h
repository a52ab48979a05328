// DxDiagControl.h -- the settings behind the DxDiag stand-in, for the platform layer and tests.
#pragma once

// Sets a property of display device 0 as text (null removes it); the typed forms give the value
// the type the real provider reports.
void DxDiagSetDisplayProperty(const char* name, const char* value);
void DxDiagSetDisplayPropertyInt(const char* name, int value);
void DxDiagSetDisplayPropertyBool(const char* name, bool value);
// Back to the defaults: "szDisplayMemoryEnglish" "256.0 MB", "szDriverDateEnglish" today's date.
void DxDiagResetDisplayProperties();

// The step of the query that fails from now on (a test of the warnings).
enum DxDiagFailure_e {
  DXDIAG_FAIL_NONE,
  DXDIAG_FAIL_CREATE,      // CoCreateInstance
  DXDIAG_FAIL_INITIALIZE,  // IDxDiagProvider::Initialize
  DXDIAG_FAIL_ROOT,        // IDxDiagProvider::GetRootContainer
  DXDIAG_FAIL_DEVICES,     // the "DxDiag_DisplayDevices" container
};
void DxDiagSetFailure(DxDiagFailure_e failure);
