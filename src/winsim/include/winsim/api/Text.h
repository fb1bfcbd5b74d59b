#pragma once
// Code-page text as a Windows program converts and walks it: ANSI bytes to
// UTF-16 and back, and which bytes start a double-byte character. The code
// pages are the machine's ANSI code page (CP_ACP), 932 (Shift-JIS) and 1252.
#include "winsim/api/Win32Types.h"

namespace winapi {

using WCHAR = char16_t;

inline constexpr UINT CP_ACP = 0;

// Converts cbMultiByte bytes (-1: up to and with the terminating NUL) to
// UTF-16. With cchWideChar 0 only the number of WCHARs needed is returned.
// 0 on failure: ERROR_INVALID_PARAMETER (no text, cbMultiByte 0, a code page
// the machine does not have) or ERROR_INSUFFICIENT_BUFFER (the buffer is
// left as it was). A byte sequence with no character becomes U+003F '?'.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int cbMultiByte, WCHAR* wideChar,
                        int cchWideChar);

// Converts cchWideChar WCHARs (-1: up to and with the terminating NUL) to the
// code page, with the same sizes and failures. A character the code page has
// no form for becomes '?'; *usedDefaultChar (when given) says whether that
// happened. The machine offers no other default character: defaultChar must
// be NULL (ERROR_INVALID_PARAMETER otherwise).
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* wideChar, int cchWideChar, LPSTR multiByte,
                        int cbMultiByte, LPCSTR defaultChar, BOOL* usedDefaultChar);

// True when the byte starts a double-byte character in the code page.
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE testChar);

} // namespace winapi
