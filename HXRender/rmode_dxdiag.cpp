// rmode_dxdiag.cpp -- display memory and driver date through the DxDiag provider.
#include "HXRender/rmode_dxdiag.h"

#include <cstdio>
#include <cstring>

#include "core/Report.h"
#include "platform/dxdiag/DxDiag.h"

namespace {

// Queries the DxDiag COM provider for properties of the first display device and parses two of
// them into cached numbers. A query goes from provider to root container, to the display devices
// node, to its first child and then to the property, which is turned into text. The value -1 means
// not read yet, so a failed read is not remembered and the whole query runs again on the next
// call.
int g_iVideoMemoryMB = -1;
time_t g_tDriverDate = -1;

constexpr int kPropertyChars = 256;

void ToWide(const char* text, char16_t* wide, int size) {
  int i = 0;
  // The cast to unsigned char keeps bytes above 127 at 128..255 instead of sign-extending them.
  // Text is cut at size - 1 characters to leave room for the terminator.
  for (; text[i] && i < size - 1; ++i) wide[i] = static_cast<unsigned char>(text[i]);
  wide[i] = 0;
}

// Wide text of the property names and values is plain ASCII here; anything beyond becomes '?'.
void FromWide(const char16_t* wide, char* text, int size) {
  int i = 0;
  // A null string, which a BSTR may be, gives empty text.
  for (; wide && wide[i] && i < size - 1; ++i) text[i] = wide[i] < 0x80 ? static_cast<char>(wide[i]) : '?';
  text[i] = '\0';
}

// Returns a container the caller must release, or null after a warning.
IDxDiagContainer* GetDisplayDeviceNode(IDxDiagContainer* root) {
  IDxDiagContainer* devices = nullptr;
  if (root->GetChildContainer(u"DxDiag_DisplayDevices", &devices) != S_OK) {
    Warning("GetChildContainer() failed.");
    // Clearing the pointer lets the next test cover both a failed call and a success that gave no
    // container.
    devices = nullptr;
  }
  if (!devices) {
    Warning("GetDisplayDeviceNode(): couldn't get devices node.");
    return nullptr;
  }
  char16_t name[kPropertyChars] = {};
  IDxDiagContainer* device = nullptr;
  // Children are reached by name, so the name of child 0 is fetched first.
  if (devices->EnumChildContainerNames(0, name, kPropertyChars) != S_OK ||
      devices->GetChildContainer(name, &device) != S_OK) {
    Warning("GetChildContainer() failed.");
    device = nullptr;
  }
  // The child holds its own reference and stays valid after its parent is released.
  devices->Release();
  return device;
}

bool VariantToText(const VARIANT& value, char* text, int size) {
  switch (value.vt) {
    case VT_I4:
      std::snprintf(text, static_cast<size_t>(size), "%d", value.lVal);
      return true;
    case VT_UI4:
      std::snprintf(text, static_cast<size_t>(size), "%d", static_cast<int>(value.ulVal));
      return true;
    case VT_BOOL:
      // VARIANT_TRUE is -1, so the test is for nonzero and not for 1.
      std::snprintf(text, static_cast<size_t>(size), "%s", value.boolVal ? "true" : "false");
      return true;
    case VT_BSTR:
      FromWide(value.bstrVal, text, size);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool RenderGetDisplayDeviceProp(const char* name, char* text, int size) {
  // Must come first, as the next line writes a terminator even when the query later fails.
  if (size <= 0) return false;
  text[0] = '\0';
  CoInitialize(nullptr);
  IDxDiagProvider* provider = nullptr;
  if (CoCreateInstance(CLSID_DxDiagProvider, nullptr, CLSCTX_INPROC_SERVER, IID_IDxDiagProvider,
                       reinterpret_cast<void**>(&provider)) != S_OK ||
      !provider) {
    Warning("Failed to create IDxDiagProvider.");
    return false;
  }
  DXDIAG_INIT_PARAMS params = {};
  // The provider uses the size field to recognise the structure, so it is set before Initialize.
  params.dwSize = sizeof(params);
  params.dwDxDiagHeaderVersion = DXDIAG_DX9_SDK_VERSION;
  // Leaves out the check of driver signatures, which can be slow and may use the network.
  params.bAllowWHQLChecks = FALSE;
  params.pReserved = nullptr;
  if (provider->Initialize(&params) != S_OK) {
    Warning("Couldn't initialize IDxDiagProvider.");
    provider->Release();
    return false;
  }
  IDxDiagContainer* root = nullptr;
  if (provider->GetRootContainer(&root) != S_OK || !root) {
    Warning("Couldn't GetRootContainer from IDxDiagProvider.");
    provider->Release();
    return false;
  }

  bool ok = false;
  if (IDxDiagContainer* device = GetDisplayDeviceNode(root)) {
    char16_t wideName[kPropertyChars];
    ToWide(name, wideName, kPropertyChars);
    VARIANT value;
    // Makes the variant valid to clear even when GetProp fails and never fills it.
    VariantInit(&value);
    const int textSize = size < kPropertyChars ? size : kPropertyChars;
    if (device->GetProp(wideName, &value) == S_OK && VariantToText(value, text, textSize)) {
      ok = true;
    } else {
      Warning("GetProperty(): couldn't get property '%s'", name);
      Warning("GetDisplayDeviceProp(): couldn't get the property string.");
    }
    // Frees a string value, so it has to follow the copy into text.
    VariantClear(&value);
    device->Release();
  }
  root->Release();
  provider->Release();
  return ok;
}

int RenderVideoMemoryMB() {
  if (g_iVideoMemoryMB >= 0) return g_iVideoMemoryMB;
  char text[kPropertyChars];
  if (!RenderGetDisplayDeviceProp("szDisplayMemoryEnglish", text, sizeof(text))) {
    Warning("RenderVideoMemoryMB(): couldn't get the property string.");
    return -1;
  }
  int megabytes = 0;
  // Scanning stops at the first character that is not part of a whole number, so "256.0 MB" is cut
  // at the point. Text that starts with no number converts nothing and gives -1.
  if (std::sscanf(text, "%d", &megabytes) != 1) {
    Warning("RenderVideoMemoryMB(): error scanning memory string description (str='%s').", text);
    return -1;
  }
  g_iVideoMemoryMB = megabytes;
  return megabytes;
}

time_t RenderGetDeviceDriverDate() {
  if (g_tDriverDate >= 0) return g_tDriverDate;
  char text[kPropertyChars];
  if (!RenderGetDisplayDeviceProp("szDriverDateEnglish", text, sizeof(text))) {
    Warning("RenderGetDeviceDriverDate: couldn't get the property string");
    return -1;
  }
  int month = 0, day = 0, year = 0;
  // Anything after the year is ignored: "3/15/2006 00:00:00" gives 3, 15 and 2006.
  if (std::sscanf(text, "%d/%d/%d", &month, &day, &year) != 3) {
    Warning("RenderGetDeviceDriverDate: error scanning date (str='%s').", text);
    return -1;
  }
  std::tm date = {};
  // struct tm counts months from 0 and years from 1900, so March 2006 is stored as 2 and 106.
  date.tm_mon = month - 1;
  date.tm_mday = day;
  date.tm_year = year - 1900;
  // Lets mktime work out whether daylight saving applied on that day, which keeps the result at
  // local midnight.
  date.tm_isdst = -1;
  g_tDriverDate = std::mktime(&date);
  return g_tDriverDate;
}

void RenderDxDiagForget() {
  g_iVideoMemoryMB = -1;
  g_tDriverDate = -1;
}
