// TomCrypt.h -- the crypto library's C interface (LibTomCrypt over LibTomMath), as the login
// exchange and the crypto module use it.
//
// The engine includes this header and never the library's own. The library reaches its big
// numbers through the math descriptor ltc_mp, which the crypto module points at LibTomMath's
// (ltm_desc) before anything else runs; hashes and random sources are found by name only after
// the module has registered them. Debian's build allocates through the C heap and reads no clock
// of ours: its hooks are fixed at build time. Secrets are wiped with zeromem, which the compiler
// may not drop as it may a memset of memory that is not read again.
#pragma once
#ifndef LTM_DESC
#define LTM_DESC
#endif
#include <tomcrypt.h>
