// Finding the pages of a spool file in memory: every offset from 1 on
// where the first page's 6 header bytes recur with the EMR_HEADER type and
// the " EMF" signature 40 bytes further on, all 44 bytes inside the file.
#pragma once

#include "platform/base/wintypes.h"

#include <cstddef>
#include <vector>

inline constexpr std::size_t kPagePatternBytes = 6;

// Ascending. Candidates come from a vectorised search for the signature;
// only those are compared further.
std::vector<std::size_t> FindPageStarts(const BYTE* data, std::size_t size,
                                        const BYTE (&pattern)[kPagePatternBytes]);
