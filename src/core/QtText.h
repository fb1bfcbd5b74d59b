#pragma once
// Byte strings of the machine's code page to and from the Qt side.
#include "platform/AppInfo.h"
#include "winsim/text/CodePage.h"

#include <QString>
#include <string>

namespace kivora {

inline QString ToQt(const std::string& bytes)
{
    return QString::fromStdString(winsim::text::toUtf8(bytes, AppCodePage()));
}
inline std::string FromQt(const QString& text) { return winsim::text::fromUtf8(text.toStdString(), AppCodePage()); }

} // namespace kivora
