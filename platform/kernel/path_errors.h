// Windows tells a missing folder (ERROR_PATH_NOT_FOUND) from a missing last
// part (ERROR_FILE_NOT_FOUND); errno says ENOENT for both.
#pragma once

namespace orvella {

// Sets the last error from errno for a call on `path` that just failed.
void SetLastErrorForPath(const char* path);

} // namespace orvella
