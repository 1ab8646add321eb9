// The Win32 file layer's conversion of a file time, shared by its units.
#pragma once

#include <windows.h>

#include <cstdint>

namespace archive {

// The MS-DOS local date-time of a UTC file time, clamped to the years 1980 to 2107.
int32_t file_time_to_dos(const FILETIME& utc);

}  // namespace archive
