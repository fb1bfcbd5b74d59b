#pragma once
// Profile (INI) files, as a Windows program calls them. They work on the
// current machine (winsim::currentMachine()); without one, reads give their
// defaults and writes fail.
//
// Where Windows versions differ these follow Windows 95/98.
#include "winsim/api/Win32Types.h"

namespace winapi {

// The value of lpKeyName in section lpAppName, else lpDefault (NULL: "")
// without its trailing spaces. Names are compared without regard to case;
// a value in matching quotes loses them. A NULL lpAppName lists the file's
// sections, a NULL lpKeyName the section's keys, each name followed by a NUL
// and the list by one more. The result is cut to nSize - 1 bytes and
// NUL-terminated; the return value is the number of bytes copied without the
// NUL, and nSize - 2 when a list did not fit.
// A file name without a full path is looked for in the Windows directory.
DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                               DWORD nSize, LPCSTR lpFileName);

// Writes lpKeyName=lpString in section lpAppName, creating the file, the
// section (at the end of the file) and the key (at the end of its section)
// as needed. A NULL lpString deletes the key, a NULL lpKeyName the whole
// section. FALSE when the file cannot be written (read-only, no such
// folder) or lpAppName is NULL.
BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName);

// The value read as a decimal number (see GetPrivateProfileStringA for the
// lookup): nDefault when the key is missing or its value is empty, 0 when it
// does not start with digits (or '-' and digits). With a NULL section or key
// Windows 95/98 give 0 (NT gives nDefault).
UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName);

} // namespace winapi
