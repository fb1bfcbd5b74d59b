/*
 * Reads one registry value whole and turns it into the data text of a REGEDIT4 value line.
 * ReadRegistryValue opens the key through OpenedKey, asks for the size, then reads the data into a
 * buffer of that size. RegDataText picks the first form that carries the bytes exactly: a quoted
 * text when fitsQuotedForm accepts it, then dword for a four-byte REG_DWORD, else hex bytes.
 * QuotedRegText escapes both the value name and quoted data, and RegValueLine joins the two with
 * "=".
 */
#include "snapshots/RegValueText.h"

#include "platform/AppInfo.h"
#include "platform/CodePageText.h"
#include "winsim/api/Registry.h"

#include <cstdio>

namespace kivora::snapshots {

namespace {

// Opened for one read and closed again.
class OpenedKey {
public:
    OpenedKey(winapi::HKEY root, const std::string& subKey)
    {
        // A failed open leaves key_ at 0, which isOpen and the destructor read as "nothing to
        // close".
        if (winapi::RegOpenKeyA(root, subKey.c_str(), &key_) != winapi::ERROR_SUCCESS)
            key_ = 0;
    }
    ~OpenedKey()
    {
        if (key_ != 0)
            winapi::RegCloseKey(key_);
    }
    // Copying is deleted so the handle is closed exactly once, by the one object that opened it.
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;

    bool isOpen() const { return key_ != 0; }
    winapi::HKEY handle() const { return key_; }

private:
    winapi::HKEY key_ = 0;
};

// Only text with every lead byte followed by its second byte reads back
// from the quoted form: a lone lead byte would take the closing quote.
bool wellFormed(std::string_view text)
{
    const int codePage = AppCodePage();
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (!IsLeadByte(static_cast<unsigned char>(text[pos]), codePage))
            continue;
        // The increment steps onto the trail byte, so the loop never tests a trail byte as a lead
        // byte; a lead byte as the last byte makes the text fail.
        if (++pos >= text.size())
            return false;
        const auto trail = static_cast<unsigned char>(text[pos]);
        if (trail < 0x40 || trail == 0x7F || trail > 0xFC)
            return false;
    }
    return true;
}

bool fitsQuotedForm(const RegValueData& value)
{
    if (value.type != winapi::REG_SZ || value.bytes.empty() || value.bytes.back() != '\0')
        return false;
    // The body leaves out the final NUL: bytes "ab\0" give "ab". Empty data, or data without that
    // NUL, has already gone to the hex form.
    const std::string_view body(value.bytes.data(), value.bytes.size() - 1);
    for (char c : body) {
        if (c == '\0' || c == '\r' || c == '\n')
            return false;
    }
    return wellFormed(body);
}

void appendHexBytes(std::string_view bytes, std::string& out)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char digits[3];
        // Three bytes hold the two digits and snprintf's terminator; byte 0xA0 after 0x01 gives
        // "01,A0".
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned char>(bytes[i]));
        if (i > 0)
            out.push_back(',');
        out += digits;
    }
}

} // namespace

ValueRead ReadRegistryValue(winapi::HKEY root, const std::string& subKey, const std::string& valueName)
{
    OpenedKey key(root, subKey);
    if (!key.isOpen())
        return {std::nullopt, ValueReadError::KeyMissing};
    // The size first, then the data; should the value grow between the two
    // calls, ask again with the new size.
    for (int attempt = 0; attempt < 3; ++attempt) {
        winapi::DWORD type = 0;
        winapi::DWORD size = 0;
        // The first query passes no buffer and only learns the type and the byte count to
        // allocate.
        if (winapi::RegQueryValueExA(key.handle(), valueName.c_str(), nullptr, &type, nullptr, &size) !=
            winapi::ERROR_SUCCESS)
            return {std::nullopt, ValueReadError::ValueMissing};
        RegValueData value{type, std::string(size, '\0')};
        const winapi::LONG result =
            winapi::RegQueryValueExA(key.handle(), valueName.c_str(), nullptr, &type,
                                     reinterpret_cast<winapi::BYTE*>(value.bytes.data()), &size);
        // ERROR_MORE_DATA means the value outgrew the size just read; the loop asks for the size
        // again, at most three times in all.
        if (result == winapi::ERROR_MORE_DATA)
            continue;
        if (result != winapi::ERROR_SUCCESS)
            return {std::nullopt, ValueReadError::ValueMissing};
        value.type = type;
        // The second query reports how many bytes it wrote, which may be fewer than were
        // allocated; the buffer is cut to match.
        value.bytes.resize(size);
        return {value, ValueReadError::ValueMissing};
    }
    return {std::nullopt, ValueReadError::ValueMissing};
}

std::string QuotedRegText(std::string_view text)
{
    std::string out = "\"";
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t length = CharLength(text, pos);
        // Only single-byte characters are escaped: a trail byte that equals a backslash or quote
        // stays as it is. The text a"b becomes "a\"b".
        if (length == 1 && (text[pos] == '\\' || text[pos] == '"'))
            out.push_back('\\');
        out.append(text.substr(pos, length));
        pos += length;
    }
    out.push_back('"');
    return out;
}

std::string RegDataText(const RegValueData& value)
{
    if (fitsQuotedForm(value))
        return QuotedRegText(std::string_view(value.bytes.data(), value.bytes.size() - 1));
    if (value.type == winapi::REG_DWORD && value.bytes.size() == 4) {
        std::uint32_t number = 0;
        // The four bytes are read as little-endian: FF 00 00 00 gives 0xFF and "dword:FF". Sixteen
        // bytes hold "dword:" plus up to eight digits.
        for (int i = 3; i >= 0; --i)
            number = (number << 8) | static_cast<unsigned char>(value.bytes[static_cast<std::size_t>(i)]);
        char digits[16];
        std::snprintf(digits, sizeof digits, "dword:%X", number);
        return digits;
    }
    std::string out;
    if (value.type == winapi::REG_BINARY) {
        out = "hex:";
    } else {
        char prefix[24];
        // The type is written in lower-case hex: REG_EXPAND_SZ, type 2, gives "hex(2):".
        std::snprintf(prefix, sizeof prefix, "hex(%x):", value.type);
        out = prefix;
    }
    appendHexBytes(value.bytes, out);
    return out;
}

std::string RegValueLine(std::string_view valueName, const RegValueData& value)
{
    return QuotedRegText(valueName) + "=" + RegDataText(value);
}

} // namespace kivora::snapshots
