// BI_JPEG and BI_PNG: a whole JPEG or PNG file stands in for the bits.
// Qt's own readers decode it; the header's size must match the image's.
#include "platform/dib/decode_parts.h"
#include "platform/dib/refuse.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace orvella::dib {

BOOL DecodeEmbeddedImage(const DibLayout& layout, std::span<const BYTE> bits, AlphaUse alpha,
                         DecodedDib& out) {
    if (bits.empty())
        return Refuse(ERROR_INVALID_DATA);
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bits.data()),
                                              static_cast<qsizetype>(bits.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // The format is named, so no other reader gets to guess at the bytes.
    QImageReader reader(&buffer, layout.compression == BI_JPEG ? "jpeg" : "png");
    reader.setAutoTransform(false);
    if (reader.size() != QSize(layout.width, layout.height))
        return Refuse(ERROR_INVALID_DATA);
    QImage decoded;
    if (!reader.read(&decoded) || decoded.size() != QSize(layout.width, layout.height))
        return Refuse(ERROR_INVALID_DATA);
    // PNG alpha is straight by definition, whatever the caller's convention.
    const bool keepAlpha = alpha != AlphaUse::Opaque && decoded.hasAlphaChannel();
    out.image = decoded.convertToFormat(keepAlpha ? QImage::Format_ARGB32_Premultiplied
                                                  : QImage::Format_ARGB32);
    if (out.image.isNull())
        return Refuse(ERROR_NOT_ENOUGH_MEMORY);
    if (!keepAlpha) {
        // Opaque, with the colours the file has under transparent pixels.
        for (int y = 0; y < out.image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(out.image.scanLine(y));
            for (int x = 0; x < out.image.width(); ++x)
                row[x] |= 0xFF000000u;
        }
        out.image.reinterpretAsFormat(QImage::Format_RGB32);
    }
    return TRUE;
}

} // namespace orvella::dib
