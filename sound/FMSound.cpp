// FMSound.cpp -- the playing-sound base class.
#include "sound/FMSound.h"

// Nothing of its own to release: derived sounds have released theirs before this runs.
FMSound_c::~FMSound_c() = default;
