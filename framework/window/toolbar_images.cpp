/*
 * Pairs the nonzero command ids of a toolbar resource with its images in order; separators use up
 * no image.
 */
#include "framework/window/toolbar_images.h"

#include "framework/res/resource_tables.h"

std::unordered_map<UINT, QPixmap> LoadToolbarImages(UINT toolbarId) {
    std::unordered_map<UINT, QPixmap> images;
    const ToolbarResource* toolbar = FindToolbarResource(toolbarId);
    if (!toolbar)
        return images;
    size_t next = 0;
    for (UINT id : toolbar->buttons) {
        if (id == 0)
            continue;
        if (next >= toolbar->images.size())
            break;
        QPixmap image(toolbar->images[next++]);
        // The index has already moved on, so a wrong-sized image costs only its own button.
        if (image.width() == toolbar->imageWidth && image.height() == toolbar->imageHeight)
            images.emplace(id, image);
    }
    return images;
}
