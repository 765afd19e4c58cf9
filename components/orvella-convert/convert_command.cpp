/*
 * Decides where each input's BMP goes and has the rasterizer draw it there. RunConvert first
 * settles whether the output is a file or a folder, then notes the identity of the inputs, and
 * only then starts writing. Each output name is checked against earlier outputs and against the
 * inputs before Convert is called. A page that fails is reported and counted, and the rest are
 * still converted.
 */
#include "components/orvella-convert/convert_command.h"

#include "platform/kernel/locations.h"
#include "platform/kernel/path_split.h"
#include "viewer/export/rasterizer.h"

#include <set>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace orvella::convert {

namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

using FileId = std::pair<dev_t, ino_t>;

// The files the inputs are, however they are named, so that no output
// replaces a page before it is read.
std::set<FileId> InputFiles(const std::vector<std::string>& inputs) {
    std::set<FileId> ids;
    for (const std::string& input : inputs) {
        struct stat st {};
        if (stat(input.c_str(), &st) == 0)
            ids.insert({st.st_dev, st.st_ino});
    }
    return ids;
}

// Device and inode are compared, so another spelling, a symbolic link or a hard link to an input
// is recognised too. An output that does not exist yet matches nothing.
bool IsAnInput(const std::set<FileId>& inputs, const std::string& output) {
    struct stat st {};
    return stat(output.c_str(), &st) == 0 && inputs.count({st.st_dev, st.st_ino}) > 0;
}

// Folder and extension are dropped: "in/page1.emf" gives "page1.bmp".
std::string BmpNameFor(const std::string& input) {
    char stem[_MAX_FNAME] = {};
    _splitpath(input.c_str(), nullptr, nullptr, stem, nullptr);
    return std::string(stem) + ".bmp";
}

bool Convert(const ConvertOptions& o, const std::string& input, const std::string& output) {
    raster::EmfToBmpRequest request;
    // The request holds bare pointers into both strings, which outlive the call.
    request.source = input.c_str();
    request.destination = output.c_str();
    request.nBitsPerPixel = o.bits;
    request.m_fxdpi = o.xdpi;
    request.m_fydpi = o.ydpi;
    request.m_bIsGrayscale = o.gray ? 1 : 0;
    request.bSpecifyWidthHeight = o.specifySize ? 1 : 0;
    request.width = o.width;
    request.height = o.height;
    return raster::ConvertEmfToBmp(request, o.method) == 1;
}

} // namespace

int RunConvert(const ConvertOptions& o, std::FILE* err) {
    // back() needs a non-empty output. ParseConvertOptions ensures that except with --help, when
    // this function must not be called.
    const bool intoFolder = o.inputs.size() > 1 || o.output.back() == '/' || IsFolder(o.output);
    if (intoFolder && !IsFolder(o.output) && !MakeDirectories(o.output)) {
        std::fprintf(err, "orvella-convert: %s: cannot be made as a folder\n", o.output.c_str());
        return 1;
    }
    const std::string folder = o.output.back() == '/' ? o.output : o.output + "/";
    const std::set<FileId> inputs = InputFiles(o.inputs);
    std::set<std::string> written;
    int failures = 0;
    for (const std::string& input : o.inputs) {
        const std::string output = intoFolder ? folder + BmpNameFor(input) : o.output;
        // A name stays claimed even if its conversion fails. For a/1.emf and b/1.emf into out, the
        // first gets out/1.bmp and the second counts as a failure.
        if (!written.insert(output).second) {
            // Two pages of one name would overwrite each other.
            std::fprintf(err, "orvella-convert: %s: another input is written to %s\n",
                         input.c_str(), output.c_str());
            ++failures;
        } else if (IsAnInput(inputs, output)) {
            std::fprintf(err, "orvella-convert: %s: %s is an input and is not replaced\n",
                         input.c_str(), output.c_str());
            ++failures;
        } else if (!Convert(o, input, output)) {
            std::fprintf(err, "orvella-convert: %s: not converted to %s\n", input.c_str(),
                         output.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

} // namespace orvella::convert
