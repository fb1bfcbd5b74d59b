#include "winsim/api/Text.h"

#include "winsim/api/Files.h"
#include "winsim/api/System.h"
#include "winsim/text/CodePage.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace winapi {
namespace {

// The code page a call names, or 0 for one the machine does not have.
int machineCodePage(UINT codePage)
{
    if (codePage == CP_ACP)
        return static_cast<int>(GetACP());
    return codePage == 932 || codePage == 1252 ? static_cast<int>(codePage) : 0;
}

int fail(DWORD error)
{
    SetLastError(error);
    return 0;
}

// Hands a converted text to the caller as the two functions do: the size
// only, or the text when it fits.
template <typename Char>
int copyOut(const std::basic_string<Char>& text, Char* buffer, int capacity)
{
    const int size = static_cast<int>(text.size());
    if (capacity == 0)
        return size;
    if (!buffer || capacity < size)
        return fail(ERROR_INSUFFICIENT_BUFFER);
    std::copy(text.begin(), text.end(), buffer);
    return size;
}

} // namespace

int MultiByteToWideChar(UINT codePage, DWORD, LPCSTR multiByte, int cbMultiByte, WCHAR* wideChar, int cchWideChar)
{
    const int cp = machineCodePage(codePage);
    if (!cp || !multiByte || cbMultiByte == 0 || cbMultiByte < -1 || cchWideChar < 0)
        return fail(ERROR_INVALID_PARAMETER);
    // -1: the text and its NUL, which converts to a NUL of its own.
    const std::size_t length = cbMultiByte == -1 ? std::strlen(multiByte) + 1 : static_cast<std::size_t>(cbMultiByte);
    const std::u16string wide =
        winsim::text::utf8ToUtf16(winsim::text::toUtf8(std::string_view(multiByte, length), cp));
    return copyOut(wide, wideChar, cchWideChar);
}

int WideCharToMultiByte(UINT codePage, DWORD, const WCHAR* wideChar, int cchWideChar, LPSTR multiByte, int cbMultiByte,
                        LPCSTR defaultChar, BOOL* usedDefaultChar)
{
    const int cp = machineCodePage(codePage);
    if (!cp || !wideChar || cchWideChar == 0 || cchWideChar < -1 || cbMultiByte < 0 || defaultChar)
        return fail(ERROR_INVALID_PARAMETER);
    std::size_t length = 0;
    if (cchWideChar == -1) {
        while (wideChar[length] != u'\0')
            ++length;
        ++length;
    } else {
        length = static_cast<std::size_t>(cchWideChar);
    }
    std::size_t replaced = 0;
    const std::string bytes = winsim::text::fromUtf8(
        winsim::text::utf16ToUtf8(std::u16string_view(wideChar, length), &replaced), cp, &replaced);
    if (usedDefaultChar)
        *usedDefaultChar = replaced > 0 ? 1 : 0;
    return copyOut(bytes, multiByte, cbMultiByte);
}

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar)
{
    const int cp = machineCodePage(codePage);
    if (!cp)
        return fail(ERROR_INVALID_PARAMETER);
    return winsim::text::isLeadByte(testChar, cp) ? 1 : 0;
}

} // namespace winapi
