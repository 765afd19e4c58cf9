/*
 * Splits a path at its last slash and last dot, and joins such parts again within a fixed buffer.
 * Splitting cuts parts that are too long, whereas joining refuses a result that does not fit.
 */
#include "platform/kernel/path_split.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void CopyPart(char* out, std::size_t size, std::string_view part) {
    if (!out)
        return;
    std::size_t n = part.size() < size ? part.size() : size - 1;
    part.copy(out, n);
    out[n] = '\0';
}

} // namespace

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
    std::string_view all = path ? path : "";
    std::string_view::size_type slash = all.rfind('/');
    std::string_view::size_type nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    std::string_view name = all.substr(nameStart);
    // The dot is sought in the name alone, so a dot in a folder is ignored. "/spool/a.tar.gz"
    // gives "/spool/", "a.tar" and ".gz"; ".profile" gives an empty name and ".profile" as
    // extension.
    std::string_view::size_type dot = name.rfind('.');
    if (dot == std::string_view::npos)
        dot = name.size();
    CopyPart(drive, _MAX_DRIVE, {});
    CopyPart(dir, _MAX_DIR, all.substr(0, nameStart));
    CopyPart(fname, _MAX_FNAME, name.substr(0, dot));
    CopyPart(ext, _MAX_EXT, name.substr(dot));
}

errno_t _makepath_s(char* path, std::size_t size, const char* drive, const char* dir,
                    const char* fname, const char* ext) {
    if (!path || size == 0)
        return EINVAL;
    std::string joined = drive ? drive : "";
    if (dir && *dir) {
        joined += dir;
        if (joined.back() != '/')
            joined += '/';
    }
    if (fname)
        joined += fname;
    if (ext && *ext) {
        if (*ext != '.')
            joined += '.';
        joined += ext;
    }
    // Equality fails too, since the NUL needs one more byte.
    if (joined.size() >= size) {
        path[0] = '\0';
        return ERANGE;
    }
    std::memcpy(path, joined.c_str(), joined.size() + 1);
    return 0;
}
