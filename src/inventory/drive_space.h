#pragma once
// The Drives Space tab: the fixed disks with their sizes, and the totals.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/number_separators.h"
#include "platform/drive_info/drive_info.h"
#include "toolkit/toolkit.h"

namespace profiler {

/// A byte count in the unit that fits it (KB below 1 MiB, MB below 1 GiB, GB below 1 TiB, else
/// TB; powers of 1024) with two decimals and grouped digits: "74.50 GB", "1,023.50 KB". A
/// value that rounds to 1024.00 reads 1.00 of the next unit.
std::string sizeText(std::uint64_t bytes, const NumberSeparators& separators);

/// Whether a path lies on the disk reached at `place`: "C:" holds "c:\\Users", "/home" holds
/// "/home/jane" but not "/homework"; "/" holds every absolute path.
bool driveHoldsPath(std::string_view place, std::string_view path);

/// Fills lvwHD with one row per fixed disk, a separator row and the totals row. A size that
/// cannot be read leaves its cell empty and stays out of the sums. Writes no report line; returns
/// the disks it listed.
std::vector<FixedDrive> FillListview(ListView& lvwHD, DriveInfo& drives,
                                     const NumberSeparators& separators);

}  // namespace profiler
