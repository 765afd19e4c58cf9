// Comparing two renderings of a page the way the fidelity report does.
#pragma once

#include <QImage>

namespace orvella::bench {

// Both reduced to fit box x box pixels (each keeps its aspect, the second
// is then scaled to the first's reduced size), composited on white.
struct Comparison {
    bool ok = false;
    double meanDifference = 0; // mean absolute difference of the channels, 0-255
    bool firstBlank = false;   // a single colour everywhere
    bool secondBlank = false;
};

Comparison Compare(const QImage& first, const QImage& second, int box);

} // namespace orvella::bench
