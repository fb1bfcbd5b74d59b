/*
 * Maps each method to its five-character id and back, by a linear scan of one table of five pairs.
 */
#include <lha/codec.h>

#include <array>
#include <utility>

namespace lha {
namespace {

constexpr std::array<std::pair<Method, std::string_view>, 5> kIds{{
    {Method::Lh0, "-lh0-"},
    {Method::Lh5, "-lh5-"},
    {Method::Lh6, "-lh6-"},
    {Method::Lh7, "-lh7-"},
    {Method::Lhd, "-lhd-"},
}};

}  // namespace

std::string_view methodId(Method method) {
    for (const auto& [m, id] : kIds)
        if (m == method) return id;
    // A method missing from the table gets the -lh0- id.
    return "-lh0-";
}

std::optional<Method> methodFromId(std::string_view id) {
    for (const auto& [m, name] : kIds)
        if (name == id) return m;
    return std::nullopt;
}

}  // namespace lha
