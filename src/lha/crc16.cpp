#include <lha/codec.h>

#include <array>

namespace lha {
namespace {

// Four tables: table k maps a byte to its CRC contribution k bytes later,
// so four bytes are folded in with four lookups and no carried dependency
// between them.
constexpr std::array<std::array<std::uint16_t, 256>, 4> makeTables() {
    std::array<std::array<std::uint16_t, 256>, 4> tables{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned value = i;
        for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xA001u : value >> 1;
        tables[0][i] = static_cast<std::uint16_t>(value);
    }
    for (unsigned i = 0; i < 256; ++i)
        for (std::size_t k = 1; k < 4; ++k)
            tables[k][i] = static_cast<std::uint16_t>((tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFF]);
    return tables;
}

constexpr auto kTables = makeTables();

}  // namespace

std::uint16_t crc16(std::span<const std::uint8_t> data, std::uint16_t crc) {
    const std::uint8_t* p = data.data();
    std::size_t left = data.size();
    for (; left >= 4; left -= 4, p += 4) {
        const unsigned low = (crc ^ p[0]) & 0xFF, high = ((crc >> 8) ^ p[1]) & 0xFF;
        crc = static_cast<std::uint16_t>(kTables[3][low] ^ kTables[2][high] ^ kTables[1][p[2]] ^ kTables[0][p[3]]);
    }
    for (; left > 0; --left, ++p) crc = static_cast<std::uint16_t>(kTables[0][(crc ^ *p) & 0xFF] ^ (crc >> 8));
    return crc;
}

}  // namespace lha
