// Win32BinaryResources.cpp -- the program's compiled-in binary resources.
#include "platform/win32/Win32Cursor.h"

extern const Win32BinaryResource_t g_aWin32BinaryResources[] = {{"", "", nullptr, 0}};
extern const int g_iWin32BinaryResourceCount = 0;
