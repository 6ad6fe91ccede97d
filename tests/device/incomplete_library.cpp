// A device library that lacks every operation but one, to check that the binding names what is missing.
#include "z210api.h"

extern "C" uint32_t Z210_GetLibraryVersion(void) { return 1; }
