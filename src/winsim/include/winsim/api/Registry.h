#pragma once
// The registry, as a Windows program calls it. The functions work on the
// current machine (winsim::currentMachine()); without one every handle is
// invalid. Names and data are bytes in the machine's code page.
//
// Handles: the predefined roots (HKEY_LOCAL_MACHINE ...) always work and are
// never really closed; other handles come from RegOpenKey / RegCreateKey, stay
// valid until RegCloseKey and name a key by its path, so a key that is deleted
// and made again under the same name is the same key to an open handle.
//
// Results are Win32 error codes (ERROR_SUCCESS, ERROR_FILE_NOT_FOUND,
// ERROR_INVALID_HANDLE, ERROR_MORE_DATA ...). Where Windows versions differ,
// the machine's kind decides (only RegDeleteKeyA differs here).
#include "winsim/api/Win32Types.h"

namespace winapi {

// Opens an existing key. A NULL or empty lpSubKey gives hKey itself back.
// A missing key: ERROR_FILE_NOT_FOUND and *phkResult = 0. A sub-key path
// may end in backslashes but not begin with one (ERROR_BAD_PATHNAME).
LONG RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, HKEY* phkResult);
// As RegOpenKeyA, but an empty lpSubKey of an opened key gives a new handle.
LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD ulOptions, DWORD samDesired, HKEY* phkResult);
// Opens the key, creating it and any missing key above it.
// ERROR_ACCESS_DENIED where no hive can hold it (right under HKEY_USERS).
LONG RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, HKEY* phkResult);
LONG RegCloseKey(HKEY hKey);

// Type, data and size of a value (NULL or "" names the default value).
// lpData NULL: only the size is reported. A buffer that is too small:
// ERROR_MORE_DATA, the size needed in *lpcbData and the type in *lpType, the
// buffer untouched. A missing value: ERROR_FILE_NOT_FOUND (and *lpcbData = 0
// when lpData is NULL).
LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, DWORD* lpReserved, DWORD* lpType, BYTE* lpData, DWORD* lpcbData);
// Stores cbData bytes under the type code as given (a REG_SZ caller counts
// the terminating NUL). The key must exist.
LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData, DWORD cbData);
LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName);
// Deletes a sub-key (NULL or "": the key of hKey). Windows 95/98 delete it
// with everything below it; Windows NT refuses a key that has sub-keys
// (ERROR_ACCESS_DENIED).
LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey);

// The name of the sub-key at a 0-based index, NUL-terminated in cchName
// bytes. Past the end: ERROR_NO_MORE_ITEMS; a name that does not fit:
// ERROR_MORE_DATA.
LONG RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName);
// The value at a 0-based index: its name (in *lpcchValueName bytes, which
// then gets the name's length without the NUL), type and data as for
// RegQueryValueExA. A name that does not fit: ERROR_MORE_DATA with nothing
// but the type and the data size reported.
LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, DWORD* lpcchValueName, DWORD* lpReserved, DWORD* lpType,
                   BYTE* lpData, DWORD* lpcbData);

} // namespace winapi
