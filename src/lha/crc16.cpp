#include <lha/codec.h>

#include <array>

namespace lha {
namespace {

// Eight tables: table k maps a byte to its CRC contribution k bytes later,
// so eight bytes are folded in with eight lookups and no carried
// dependency between them.
constexpr std::size_t kSlice = 8;

constexpr std::array<std::array<std::uint16_t, 256>, kSlice> makeTables() {
    std::array<std::array<std::uint16_t, 256>, kSlice> tables{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned value = i;
        for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xA001u : value >> 1;
        tables[0][i] = static_cast<std::uint16_t>(value);
    }
    for (unsigned i = 0; i < 256; ++i)
        for (std::size_t k = 1; k < kSlice; ++k)
            tables[k][i] = static_cast<std::uint16_t>((tables[k - 1][i] >> 8) ^ tables[0][tables[k - 1][i] & 0xFF]);
    return tables;
}

constexpr auto kTables = makeTables();

}  // namespace

std::uint16_t crc16(std::span<const std::uint8_t> data, std::uint16_t crc) {
    const std::uint8_t* p = data.data();
    std::size_t left = data.size();
    for (; left >= kSlice; left -= kSlice, p += kSlice) {
        const unsigned low = (crc ^ p[0]) & 0xFF, high = ((crc >> 8) ^ p[1]) & 0xFF;
        crc = static_cast<std::uint16_t>(kTables[7][low] ^ kTables[6][high] ^ kTables[5][p[2]] ^ kTables[4][p[3]] ^
                                         kTables[3][p[4]] ^ kTables[2][p[5]] ^ kTables[1][p[6]] ^ kTables[0][p[7]]);
    }
    for (; left > 0; --left, ++p) crc = static_cast<std::uint16_t>(kTables[0][(crc ^ *p) & 0xFF] ^ (crc >> 8));
    return crc;
}

}  // namespace lha
