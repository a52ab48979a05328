// Path.h -- cuts a file path into drive, folder, base name and extension, and joins them again.
//
// A drive is a letter and a colon; the folder part runs to the last backslash or slash and keeps
// it; the extension is the last dot of the last component and what follows it; the base name is
// what lies between. Each function clears its output first, fills it (255 characters at most)
// and returns it.
#pragma once
#include "core/String.h"

String256_c& PathGetDrive(const char* path, String256_c& out);
String256_c& PathGetDir(const char* path, String256_c& out);
String256_c& PathGetBaseName(const char* path, String256_c& out);
String256_c& PathGetExtension(const char* path, String256_c& out);
// The last component: base name followed by extension.
String256_c& PathGetFileName(const char* path, String256_c& out);
// The drive followed by the folder part.
String256_c& PathGetFolder(const char* path, String256_c& out);
// Rewrites the path as drive, folder part, base name and the given extension, which carries its
// dot; an empty extension removes the extension.
String256_c& PathSetExtension(String256_c& path, const char* extension);
