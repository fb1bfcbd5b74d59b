/*
 * Runs the one-step lazy parse over a range. parse() prices every byte of the range as a literal
 * once, then walks the range, asking best() at each position for the match that saves the most
 * bits. It holds one decision back so that the match at the next position can override it. Every
 * position reaches the finder in order, either through the search step or through the skip over an
 * accepted match.
 */
#include "lazy_parse.h"

namespace lha::detail {

// Starts from minSaving, so a match is chosen only when it saves strictly more bits than that.
// Among equal savings, the first one found is kept.
[[gnu::always_inline]] inline LazyParser::Choice LazyParser::best(std::size_t pos, std::size_t end, int atLeast,
                                                                  int chainShift, const Prices& prices) {
    const int room = static_cast<int>(std::min<std::size_t>(kMaxMatch, end - pos));
    const int count = finder_.find(pos, room, atLeast, *params_, chainShift, found_.data());
    Choice choice;
    choice.saving = params_->minSaving;
    for (int k = 0; k < count; ++k) {
        const Match& m = found_[static_cast<std::size_t>(k)];
        // Difference of prefix sums: for a 4-byte match at pos, covered is literalBits_[pos -
        // base_ + 4] minus literalBits_[pos - base_], the literal price of those four bytes. Since
        // room keeps the match inside the range, the index never passes end - begin.
        const auto covered = static_cast<std::uint16_t>(literalBits_[pos - base_ + static_cast<std::size_t>(m.length)] -
                                                        literalBits_[pos - base_]);
        const int saving =
            static_cast<int>(covered) - static_cast<int>(prices.length(m.length) + prices.distance(m.distance));
        if (saving > choice.saving) choice = {m.length, m.distance, saving};
    }
    return choice;
}

void LazyParser::parse(std::size_t begin, std::size_t end, const ParseParams& params, const Prices& prices,
                       TokenList& out) {
    finder_.keepSecondLatest3(params.tries3 > 1);
    finder_.linkEveryEight(!params.shortChainFirst);
    params_ = &params;
    base_ = begin;
    // The sums write index end - begin, so a range may hold at most the maxRange bytes given at
    // construction.
    literalBits_[0] = 0;
    for (std::size_t i = begin; i < end; ++i)
        literalBits_[i - begin + 1] = static_cast<std::uint16_t>(literalBits_[i - begin] + prices.literal(data_[i]));

    Choice previous;
    bool literalPending = false;
    std::size_t pos = begin;
    while (pos < end) {
        finder_.insert(pos);
        Choice current;
        // Once the pending match reaches lazyLength, no search is made. current then stays empty,
        // with saving 0, and the pending match is weighed against that.
        if (previous.length < params_->lazyLength) {
            const int chainShift = previous.length >= params_->goodLength ? 2 : 0;
            // Only a match at least as long as the one at pos - 1 is worth
            // deferring that one for; asking for no less lets the finder
            // reject most candidates on their first bytes.
            current = best(pos, end, std::max(kMinMatch - 1, previous.length - 1), chainShift, prices);
        }
        if (previous.length >= kMinMatch && current.saving <= previous.saving) {
            // The match that started at pos - 1 wins; skip over it.
            out.push_back(matchToken(previous.length, previous.distance));
            // Example: a 5-byte match from pos - 1 covers pos - 1 to pos + 3, so parsing resumes
            // at pos + 4. pos was inserted above, so only the positions after it are inserted. The
            // pending literal was this match's first byte and is dropped.
            const std::size_t matchEnd = pos - 1 + static_cast<std::size_t>(previous.length);
            finder_.insertRange(pos + 1, matchEnd);
            pos = matchEnd;
            literalPending = false;
            previous = Choice{};
            continue;
        }
        // The byte at pos - 1 lost its match or had none, so it goes out as a literal. The byte at
        // pos becomes pending, with current as its candidate.
        if (literalPending) out.push_back(data_[pos - 1]);
        literalPending = true;
        previous = current;
        ++pos;
    }
    // Nothing is pending when the loop ended on a match reaching exactly to end.
    if (literalPending) out.push_back(data_[end - 1]);
}

}  // namespace lha::detail
