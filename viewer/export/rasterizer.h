// The EMF rasterizer: one page metafile turned into an uncompressed BMP file.
#pragma once

#include <optional>

// Writes destination from the page file source at nBitsPerPixel (1, 4, 8,
// 16, 24 or 32; 0 for the method's default), at m_fxdpi x m_fydpi dots per
// inch when both are above 0 (else one screen pixel per pixel), or at width
// x height pixels when bSpecifyWidthHeight is set (a side below 1 follows
// the other). The method comes from "EMF2BMPMethod"/"Function" of option.ini
// and is written back. 1 when the file was written, else 0.
int EMF2BMP(const char* source, const char* destination, int nBitsPerPixel, float m_fxdpi,
            float m_fydpi, int m_bIsGrayscale, int bSpecifyWidthHeight, int width, int height);

// The same into a fresh temporary BMP whose path is copied into buffer (at
// least 260 bytes). Returns buffer; NULL on failure, with no file left.
char* EMF2TempBMP(const char* source, char* buffer, int nBitsPerPixel, float m_fxdpi, float m_fydpi,
                  int m_bIsGrayscale, int bSpecifyWidthHeight, int width, int height);

namespace orvella::raster {

struct EmfToBmpRequest {
    const char* source = nullptr;
    const char* destination = nullptr;
    int nBitsPerPixel = 0;
    float m_fxdpi = 0;
    float m_fydpi = 0;
    int m_bIsGrayscale = 0;
    int bSpecifyWidthHeight = 0;
    int width = 0;
    int height = 0;
};

// EMF2BMP with the method given (0 maps the file, anything else draws in
// memory), or read from option.ini and written back when none is given.
int ConvertEmfToBmp(const EmfToBmpRequest& request, std::optional<int> method);

} // namespace orvella::raster
