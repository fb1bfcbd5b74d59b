/*
 * Serves the registry calls on the current machine's registry, which is addressed by full path
 * strings such as "HKEY_CURRENT_USER\Software". A root handle resolves to its name; an opened key
 * gets a handle from the process-wide HandleTable, which records the machine and path. resolve
 * turns either kind back into a path, and openKey builds the open and create calls from it. Values
 * are queried, set, deleted and enumerated by path, with Windows' buffer-size rules applied here.
 */
#include "winsim/api/Registry.h"

#include "winsim/machine/Machine.h"
#include "winsim/registry/Registry.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace winapi {
namespace {

struct OpenedKey {
    // Kept so that resolve refuses a handle once another machine is current.
    winsim::Machine* machine;
    std::string path; // full path, root name first
};

// The handles that RegOpenKey and RegCreateKey hand out in this process.
class HandleTable {
public:
    HKEY add(winsim::Machine* machine, std::string path)
    {
        std::lock_guard lock(mutex_);
        // Opened-key handles are small multiples of 4, well away from the roots.
        next_ += 4;
        keys_[next_] = OpenedKey{machine, std::move(path)};
        return next_;
    }
    bool remove(HKEY key)
    {
        std::lock_guard lock(mutex_);
        return keys_.erase(key) > 0;
    }
    bool find(HKEY key, OpenedKey& found)
    {
        std::lock_guard lock(mutex_);
        auto it = keys_.find(key);
        if (it == keys_.end())
            return false;
        // Copied out, so the caller holds nothing into the map once the lock is released.
        found = it->second;
        return true;
    }

private:
    std::mutex mutex_;
    std::map<HKEY, OpenedKey> keys_;
    HKEY next_ = 0x100;
};

HandleTable& handles()
{
    // One table for the process, built on first use and shared by all threads through its mutex.
    static HandleTable table;
    return table;
}

const char* rootName(HKEY key)
{
    switch (key) {
    case HKEY_CLASSES_ROOT: return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER: return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE: return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS: return "HKEY_USERS";
    case HKEY_CURRENT_CONFIG: return "HKEY_CURRENT_CONFIG";
    default: return nullptr;
    }
}

bool isRoot(HKEY key) { return rootName(key) != nullptr; }

// The machine and full path a handle stands for; false for a handle that is
// not open on the current machine.
bool resolve(HKEY key, winsim::Machine*& machine, std::string& path)
{
    machine = winsim::currentMachine();
    if (!machine)
        return false;
    if (const char* root = rootName(key)) {
        path = root;
        return true;
    }
    OpenedKey opened;
    // A handle opened while another machine was current is treated as invalid.
    if (!handles().find(key, opened) || opened.machine != machine)
        return false;
    path = opened.path;
    return true;
}

bool isEmpty(LPCSTR text) { return text == nullptr || *text == '\0'; }

std::string valueName(LPCSTR name) { return name ? std::string(name) : std::string(); }

// RegOpenKey with an empty subkey answers the same handle; RegOpenKeyEx answers a new handle for
// it unless it is a root; Create makes missing keys.
enum class OpenMode { SameHandleForEmpty, NewHandleForEmpty, Create };

LONG openKey(HKEY key, LPCSTR subKey, HKEY* result, OpenMode mode)
{
    if (!result)
        return ERROR_INVALID_PARAMETER;
    // RegOpenKey(0, "", &h) succeeds with h = 0, even with no machine.
    if (isEmpty(subKey) && key == 0 && mode == OpenMode::SameHandleForEmpty) {
        *result = 0;
        return ERROR_SUCCESS;
    }
    winsim::Machine* machine = nullptr;
    std::string path;
    if (!resolve(key, machine, path))
        return ERROR_INVALID_HANDLE;
    // An empty subkey gives back the key's own handle for RegOpenKey, for RegCreateKey, and for
    // any root.
    if (isEmpty(subKey) && (mode != OpenMode::NewHandleForEmpty || isRoot(key))) {
        *result = key;
        return ERROR_SUCCESS;
    }
    if (!isEmpty(subKey)) {
        // A subkey must be relative; a leading backslash is refused.
        if (subKey[0] == '\\')
            return ERROR_BAD_PATHNAME;
        // HKEY_CURRENT_USER with "Software\X" becomes "HKEY_CURRENT_USER\Software\X".
        path += '\\';
        path += subKey;
    }
    auto& registry = machine->registry();
    const LONG status = mode == OpenMode::Create ? registry.createKey(path) : registry.openKey(path);
    if (status != ERROR_SUCCESS) {
        *result = 0;
        return status;
    }
    *result = handles().add(machine, path);
    return ERROR_SUCCESS;
}

} // namespace

LONG RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, HKEY* phkResult)
{
    return openKey(hKey, lpSubKey, phkResult, OpenMode::SameHandleForEmpty);
}

LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, DWORD, HKEY* phkResult)
{
    return openKey(hKey, lpSubKey, phkResult, OpenMode::NewHandleForEmpty);
}

LONG RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, HKEY* phkResult)
{
    return openKey(hKey, lpSubKey, phkResult, OpenMode::Create);
}

LONG RegCloseKey(HKEY hKey)
{
    // Closing a root always succeeds and leaves the table alone.
    if (isRoot(hKey))
        return ERROR_SUCCESS;
    return handles().remove(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, DWORD* lpReserved, DWORD* lpType, BYTE* lpData, DWORD* lpcbData)
{
    if (lpReserved || (lpData && !lpcbData))
        return ERROR_INVALID_PARAMETER;
    winsim::Machine* machine = nullptr;
    std::string path;
    if (!resolve(hKey, machine, path))
        return ERROR_INVALID_HANDLE;
    winsim::RegValue value;
    const LONG status = machine->registry().queryValue(path, valueName(lpValueName), &value);
    if (status != ERROR_SUCCESS) {
        // A size query for a missing value sets the size to 0.
        if (!lpData && lpcbData)
            *lpcbData = 0;
        return status;
    }
    if (lpType)
        *lpType = value.type;
    if (!lpcbData)
        return ERROR_SUCCESS;
    const auto size = static_cast<DWORD>(value.data.size());
    // The size is always reported. For a 5-byte value and a 4-byte buffer, lpcbData becomes 5,
    // nothing is copied and the answer is ERROR_MORE_DATA; with no buffer the same call succeeds
    // as a size query.
    const DWORD room = *lpcbData;
    *lpcbData = size;
    if (!lpData)
        return ERROR_SUCCESS;
    if (room < size)
        return ERROR_MORE_DATA;
    std::memcpy(lpData, value.data.data(), size);
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    if (!lpData && cbData > 0)
        return ERROR_INVALID_PARAMETER;
    winsim::Machine* machine = nullptr;
    std::string path;
    if (!resolve(hKey, machine, path))
        return ERROR_INVALID_HANDLE;
    // Null data with a count of 0 stores an empty value.
    const std::string data(reinterpret_cast<const char*>(lpData), lpData ? cbData : 0);
    return machine->registry().setValue(path, valueName(lpValueName), dwType, data);
}

LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName)
{
    winsim::Machine* machine = nullptr;
    std::string path;
    if (!resolve(hKey, machine, path))
        return ERROR_INVALID_HANDLE;
    return machine->registry().deleteValue(path, valueName(lpValueName));
}

LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey)
{
    winsim::Machine* machine = nullptr;
    std::string path;
    if (!resolve(hKey, machine, path))
        return ERROR_INVALID_HANDLE;
    if (!isEmpty(lpSubKey)) {
        if (lpSubKey[0] == '\\')
            return ERROR_BAD_PATHNAME;
        path += '\\';
        path += lpSubKey;
    }
    return machine->registry().deleteKey(path, !machine->isWindowsNT());
}

LONG RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName)
{
    winsim::Machine* machine = nullptr;
    std::string path;
    if (!resolve(hKey, machine, path))
        return ERROR_INVALID_HANDLE;
    std::string name;
    // The end of the enumeration is reported before the buffer is checked, so a null buffer past
    // the last key still reads as the end.
    if (LONG status = machine->registry().subKeyAt(path, dwIndex, &name); status != ERROR_SUCCESS)
        return status;
    if (!lpName)
        return ERROR_INVALID_PARAMETER;
    // The count includes the terminator: "Run" needs room for 4.
    if (name.size() + 1 > cchName)
        return ERROR_MORE_DATA;
    std::memcpy(lpName, name.c_str(), name.size() + 1);
    return ERROR_SUCCESS;
}

LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, DWORD* lpcchValueName, DWORD* lpReserved, DWORD* lpType,
                   BYTE* lpData, DWORD* lpcbData)
{
    if (!lpValueName || !lpcchValueName || lpReserved || (lpData && !lpcbData))
        return ERROR_INVALID_PARAMETER;
    winsim::Machine* machine = nullptr;
    std::string path;
    if (!resolve(hKey, machine, path))
        return ERROR_INVALID_HANDLE;
    winsim::RegValue value;
    if (LONG status = machine->registry().valueAt(path, dwIndex, &value); status != ERROR_SUCCESS)
        return status;
    const auto size = static_cast<DWORD>(value.data.size());
    if (lpType)
        *lpType = value.type;
    const DWORD room = lpcbData ? *lpcbData : 0;
    if (lpcbData)
        *lpcbData = size;
    // The name is checked before the data. On success the name count drops the terminator, so 4 in
    // for "Run" becomes 3.
    if (value.name.size() + 1 > *lpcchValueName)
        return ERROR_MORE_DATA;
    std::memcpy(lpValueName, value.name.c_str(), value.name.size() + 1);
    *lpcchValueName = static_cast<DWORD>(value.name.size());
    // When the data does not fit, the name, type and size have already been written.
    if (lpData && room < size)
        return ERROR_MORE_DATA;
    if (lpData)
        std::memcpy(lpData, value.data.data(), size);
    return ERROR_SUCCESS;
}

} // namespace winapi
