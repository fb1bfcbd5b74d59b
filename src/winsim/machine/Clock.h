#pragma once
// The machine's clock: local wall time as seconds, read with gmtime (the
// machine lives in its own time zone, which is its local time).
// WINSIM_NOW="YYYY-MM-DD HH:MM[:SS]" pins where the clock starts; it then runs on.
#include <chrono>
#include <ctime>
#include <optional>
#include <string>

namespace winsim {

class Clock {
public:
    Clock(); // reads WINSIM_NOW
    explicit Clock(std::optional<std::time_t> pinnedStart);
    std::time_t now() const;

    static std::optional<std::time_t> parse(const std::string& text);

private:
    std::optional<std::time_t> pinnedStart_;
    std::chrono::steady_clock::time_point started_;
};

} // namespace winsim
