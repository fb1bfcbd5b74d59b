/*
 * Converts code-page bytes to and from QStrings with two system calls each: the first, given no
 * buffer, measures the result, and the second fills a string already sized to it.
 */
#include "platform/QtText.h"

#include "winsim/api/Text.h"

namespace kivora {

QString ToQt(const std::string& bytes)
{
    // Empty input gives a null QString without calling the conversion.
    if (bytes.empty())
        return QString();
    const int size = static_cast<int>(bytes.size());
    const int length = winapi::MultiByteToWideChar(winapi::CP_ACP, 0, bytes.data(), size, nullptr, 0);
    QString text(length, QChar());
    winapi::MultiByteToWideChar(winapi::CP_ACP, 0, bytes.data(), size, reinterpret_cast<winapi::WCHAR*>(text.data()),
                                length);
    return text;
}

std::string FromQt(const QString& text)
{
    if (text.isEmpty())
        return std::string();
    const auto* wide = reinterpret_cast<const winapi::WCHAR*>(text.utf16());
    // Counts UTF-16 units, not characters, and no terminating NUL.
    const int length = static_cast<int>(text.size());
    const int size = winapi::WideCharToMultiByte(winapi::CP_ACP, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    winapi::WideCharToMultiByte(winapi::CP_ACP, 0, wide, length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

} // namespace kivora
