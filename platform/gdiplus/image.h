// Images the graphics object draws: metafiles made from a handle.
#pragma once

#include "platform/gdiplus/gdiplus_types.h"

namespace Gdiplus {

class Image {
  public:
    virtual ~Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    Status GetLastStatus() const { return m_status; }

  protected:
    Image() = default;
    Status m_status = Ok;
};

class Metafile : public Image {
  public:
    // With deleteEmf FALSE the handle stays the caller's.
    Metafile(HENHMETAFILE hemf, BOOL deleteEmf);
    ~Metafile() override;
    HENHMETAFILE Handle() const { return m_hemf; }

  private:
    HENHMETAFILE m_hemf;
    bool m_owns;
};

} // namespace Gdiplus
