/*
 * Serves the private profile calls from the current machine's ProfileStore, which maps a file name
 * to a path and reads or writes the parsed file. Each call resolves the name and reads the file
 * again. Reads with no machine or no such file act as if the file were empty; copyList and
 * copyText apply the buffer-size rules to the answer.
 */
#include "winsim/api/Profile.h"

#include "winsim/machine/Machine.h"
#include "winsim/profile/ProfileBuffer.h"
#include "winsim/profile/ProfileNumber.h"
#include "winsim/profile/ProfileStore.h"

#include <string_view>
#include <vector>

namespace winapi {
namespace {

using winsim::profile::ProfileDocument;
using winsim::profile::ProfileStore;
using winsim::profile::WriteOutcome;

// The parsed file a call names, or nullptr when there is none.
std::shared_ptr<const ProfileDocument> documentFor(LPCSTR fileName)
{
    winsim::Machine* machine = winsim::currentMachine();
    if (!machine)
        return nullptr;
    ProfileStore store(*machine);
    auto path = store.pathFor(fileName);
    return path ? store.read(*path) : nullptr;
}

// Windows removes the trailing spaces (spaces only) of the default.
std::string_view defaultValue(LPCSTR value)
{
    // Tabs and leading spaces stay; "abc  " becomes "abc".
    std::string_view text = value ? value : "";
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

DWORD GetPrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString,
                               DWORD nSize, LPCSTR lpFileName)
{
    auto document = documentFor(lpFileName);
    // A null section asks for the section names; a null key asks for the key names of that
    // section, an empty list when the section is missing.
    if (!lpAppName)
        return winsim::profile::copyList(document ? document->sectionNames() : std::vector<std::string>(),
                                         lpReturnedString, nSize);
    if (!lpKeyName) {
        auto keys = document ? document->keyNames(lpAppName) : std::nullopt;
        return winsim::profile::copyList(keys.value_or(std::vector<std::string>()), lpReturnedString, nSize);
    }
    auto value = document ? document->value(lpAppName, lpKeyName) : std::nullopt;
    // The default is used only when the key is missing; a key present with an empty value answers
    // empty.
    return winsim::profile::copyText(value.value_or(defaultValue(lpDefault)), lpReturnedString, nSize);
}

BOOL WritePrivateProfileStringA(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpString, LPCSTR lpFileName)
{
    winsim::Machine* machine = winsim::currentMachine();
    // With every argument NULL Windows only flushes its cache and answers
    // FALSE; winsim writes through and has nothing to flush.
    if (!machine || !lpAppName)
        return 0;
    ProfileStore store(*machine);
    auto path = store.pathFor(lpFileName);
    if (!path)
        return 0;
    // A null key deletes the whole section and a null string deletes the key; otherwise the value
    // is set.
    WriteOutcome outcome = !lpKeyName  ? store.deleteSection(*path, lpAppName)
                           : !lpString ? store.deleteKey(*path, lpAppName, lpKeyName)
                                       : store.setValue(*path, lpAppName, lpKeyName, lpString);
    // A write that leaves the file as it was still counts as success.
    return outcome == WriteOutcome::written || outcome == WriteOutcome::unchanged ? 1 : 0;
}

UINT GetPrivateProfileIntA(LPCSTR lpAppName, LPCSTR lpKeyName, INT nDefault, LPCSTR lpFileName)
{
    // Null section or key answers 0, not the default.
    if (!lpAppName || !lpKeyName)
        return 0;
    auto document = documentFor(lpFileName);
    auto value = document ? document->value(lpAppName, lpKeyName) : std::nullopt;
    // Unlike the string call, an empty value falls back to the default here.
    if (!value || value->empty())
        return static_cast<UINT>(nDefault);
    return winsim::profile::parseProfileInt(*value);
}

} // namespace winapi
