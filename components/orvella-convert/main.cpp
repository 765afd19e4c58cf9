// orvella-convert: see kConvertUsage.
#include "components/orvella-convert/convert_command.h"
#include "components/orvella-convert/convert_options.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/font_match.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace {

// Qt's own notices (a missing runtime folder and the like) would mix with
// the lines about files that were not written.
void QuietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "orvella-convert: %s\n", qPrintable(message));
}

} // namespace

int main(int argc, char** argv) {
    using namespace orvella::convert;
    ConvertOptions options;
    std::string error;
    if (!ParseConvertOptions({argv + 1, argv + argc}, options, error)) {
        std::fprintf(stderr, "orvella-convert: %s\n\n%s", error.c_str(), kConvertUsage);
        return 1;
    }
    if (options.help) {
        std::fputs(kConvertUsage, stdout);
        return 0;
    }
    qInstallMessageHandler(QuietQt);
    // Pages are drawn off screen: no display is needed or used.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!orvella::gdi::EnsureFontSupport()) {
        std::fputs("orvella-convert: fonts cannot be loaded\n", stderr);
        return 1;
    }
    orvella::gdi::SetDefaultAntialiasing(options.antialias);
    return RunConvert(options, stderr);
}
