// The 128-bit integers that the number library's inline form, the
// quantizers' roundings and the fixed-point datapath compute in. __int128 is
// a compiler extension; naming it once here, marked as one, keeps every
// other file clean under -Wpedantic.
#pragma once

__extension__ typedef __int128 int128;
__extension__ typedef unsigned __int128 uint128;
