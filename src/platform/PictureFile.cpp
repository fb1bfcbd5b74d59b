#include "platform/PictureFile.h"

#include "winsim/api/Files.h"

namespace kivora {

QImage LoadPicture(const std::string& path)
{
    const auto bytes = winapi::ReadTextFile(path);
    if (!bytes)
        return {};
    QImage picture;
    // No format named: the reader goes by the content, not the extension.
    picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size()));
    return picture;
}

} // namespace kivora
