// Constants of the -lh5- family of packed streams (-lh5-, -lh6-, -lh7-).
// They differ only in dictionary size and in the size of the position tree.
#pragma once

#include <lha/codec.h>

namespace lha::detail {

constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 256;
// Character/length alphabet: 256 literals, then match lengths 3..256.
constexpr int kNC = 256 + kMaxMatch - kMinMatch + 1;  // 510
constexpr int kCBits = 9;                             // width of the c-tree symbol count
constexpr int kNT = 19;                               // alphabet that codes the c-tree lengths
constexpr int kTBits = 5;
constexpr int kTSpecial = 3;  // after 3 t lengths a 2-bit zero run follows
constexpr int kMaxCodeBits = 16;
constexpr int kMaxNP = 17;

struct StreamParams {
    int dictBits;  // window is 1 << dictBits bytes
    int np;        // position alphabet: bit lengths 0..dictBits
    int pbits;     // width of the p-tree symbol count
};

inline StreamParams streamParams(Method method) {
    switch (method) {
    case Method::Lh5: return {13, 14, 4};
    case Method::Lh6: return {15, 16, 5};
    case Method::Lh7: return {16, 17, 5};
    default: throw FormatError("method has no packed stream");
    }
}

}  // namespace lha::detail
