#pragma once
// Named mutexes of a machine, shared by all its processes: one lock file per
// name in the state folder's "mutexes" folder. Every open mutex holds a
// shared lock on its file; whoever opens the name while nobody holds it can
// take the lock exclusively for a moment, and so learns that the mutex is new.
#include "winsim/fs/Attributes.h"

#include <memory>
#include <string_view>

namespace winsim {

class Machine;

class NamedMutex {
public:
    // Opens (creating when needed) the mutex of that name. `existed` tells
    // whether another handle had it open already. Null when the state folder
    // cannot hold it; `error` then says why.
    static std::unique_ptr<NamedMutex> open(const Machine& machine, std::string_view name, bool* existed,
                                            WinError* error);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

private:
    explicit NamedMutex(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace winsim
