#pragma once
// Profile (INI) files and the registry: the program's only way to them.
// Nothing here throws; reads that fail give the marker texts "no ent"
// (profile) and "err" (registry), writes give a status that callers keep
// but never test (0 = done, otherwise the Windows error of the failing step).
#include "winsim/api/Win32Types.h"

#include <cstdint>
#include <string>

class QWidget;

namespace kivora {

using winapi::HKEY;

// What a read answers when there is nothing to read: the profile marker
// (file, section or key missing) and the registry marker (key or value
// missing, or data that does not fit).
inline constexpr const char* kNoEntry = "no ent";
inline constexpr const char* kRegError = "err";

// ----- profile files -----

// The one file ReadIni, WriteIni, SaveFormPlace and LoadFormPlace work on.
// A caller that needs another file keeps the present one, switches, and
// sets the kept one back.
std::string CurrentIniFile();
void SetCurrentIniFile(const std::string& file);

// Makes `file` the current INI file for as long as it lives, and the one
// that was current before current again when it ends (or at restore()).
// Writes that belong to one file (the settings file, say) go through one,
// so that a window that has made another file current meanwhile cannot
// receive them.
class CurrentIniScope {
public:
    explicit CurrentIniScope(const std::string& file) : previous_(CurrentIniFile()) { SetCurrentIniFile(file); }
    ~CurrentIniScope() { restore(); }
    CurrentIniScope(const CurrentIniScope&) = delete;
    CurrentIniScope& operator=(const CurrentIniScope&) = delete;
    void restore()
    {
        if (!restored_)
            SetCurrentIniFile(previous_);
        restored_ = true;
    }
    const std::string& previous() const { return previous_; }

private:
    std::string previous_;
    bool restored_ = false;
};

// The entry's value, at most 255 bytes; "no ent" when the file, section or
// key is missing; "" for an entry that exists with an empty value.
std::string ReadIni(const std::string& section, const std::string& key);
// Writes key=value, creating file, section and key as needed.
void WriteIni(const std::string& section, const std::string& key, const std::string& value);

// Top, Left, Width, Height in twips under the section named after the
// window's objectName().
void SaveFormPlace(QWidget& window);
// Moves and sizes the window from that section; without saved entries the
// window is centred on the screen and keeps its size.
void LoadFormPlace(QWidget& window);

// ----- registry -----
// Each call opens an existing sub-key (never creating one), makes one
// request and closes the key.

// The value's type code as decimal text; "0" for a missing value in an
// existing key; "err" when the key cannot be opened.
std::string RegGetType(HKEY root, const std::string& subKey, const std::string& valueName);
// Up to 4 bytes as a signed little-endian number, in decimal; "err" when
// the key or value is missing or the data is longer than 4 bytes.
std::string RegGetDword(HKEY root, const std::string& subKey, const std::string& valueName);
// Up to 1024 bytes, cut at the first NUL; "err" as for RegGetDword with 1024.
std::string RegGetString(HKEY root, const std::string& subKey, const std::string& valueName);
// Up to 1024 bytes as "hex:01,A0,FF" ("hex:" for no bytes); "err" as above.
std::string RegGetBinary(HKEY root, const std::string& subKey, const std::string& valueName);

// REG_SZ: the text's bytes and one NUL.
long RegSetString(HKEY root, const std::string& subKey, const std::string& valueName, const std::string& text);
// REG_DWORD: 4 bytes, least significant first.
long RegSetDword(HKEY root, const std::string& subKey, const std::string& valueName, std::int32_t number);
// The same 4 bytes, least significant first, under type code 5.
long RegSetDword5(HKEY root, const std::string& subKey, const std::string& valueName, std::int32_t number);
long RegDeleteValue(HKEY root, const std::string& subKey, const std::string& valueName);
// The name of the direct sub-key at a 0-based index; "err" when the key
// cannot be opened or the index is at or past the end.
std::string RegEnumSubKeys(HKEY root, const std::string& subKey, int index);

} // namespace kivora
