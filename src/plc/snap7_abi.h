// What every declaration of a Snap7 export shares: the object handle and the
// calling convention of the library's exports.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define BRIMTOQUEL_S7API __stdcall
#else
#define BRIMTOQUEL_S7API
#endif

using S7Object = std::uintptr_t;
