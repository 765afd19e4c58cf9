#include "viewer/export/rasterizer.h"

#include "platform/base/wintypes.h"
#include "platform/kernel/file_io.h"
#include "platform/kernel/file_ops.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/temp_name.h"
#include "viewer/core/debug_log.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Names already taken by another ".bmp" are passed over this many times.
constexpr int kNameAttempts = 100;

struct FreeName {
    void operator()(char* name) const { std::free(name); }
};

// A temporary name with ".bmp", its file created here so that no one else
// can take it; the reservation of the bare name is given back.
bool ClaimTempBmp(std::string& path) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::unique_ptr<char, FreeName> base(_tempnam("c:\\tmp", "temp"));
        if (!base)
            return false;
        path = std::string(base.get()) + ".bmp";
        orvella::UniqueHandle file(
            CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        const DWORD error = GetLastError();
        DeleteFileA(base.get());
        if (file)
            return true;
        if (error != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

} // namespace

char* EMF2TempBMP(const char* source, char* buffer, int nBitsPerPixel, float m_fxdpi, float m_fydpi,
                  int m_bIsGrayscale, int bSpecifyWidthHeight, int width, int height) {
    std::string path;
    if (!buffer || !ClaimTempBmp(path))
        return nullptr;
    if (path.size() >= MAX_PATH) {
        DeleteFileA(path.c_str());
        return nullptr;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    if (EMF2BMP(source, buffer, nBitsPerPixel, m_fxdpi, m_fydpi, m_bIsGrayscale,
                bSpecifyWidthHeight, width, height)) {
        WriteDebugLog("[Success] %s ==> %s\n", source, buffer);
        return buffer;
    }
    WriteDebugLog("[Error] %s ==> %s,%s:%d\n", source ? source : "", buffer, __FILE__, __LINE__);
    DeleteFileA(buffer);
    return nullptr;
}
