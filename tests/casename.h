#pragma once
// A case of a test table prints as its name, so the test lists, and the CTest
// names made from them, read as the cases and stay the same from build to
// build (the default print is the case's raw bytes, pointers and all).
// Bring it into the namespace of the case structs: using orv::test::PrintTo;

#include <ostream>
#include <string_view>

namespace orv::test {

template <typename Case>
requires requires(const Case& c)
{
    std::string_view(c.name);
}
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace orv::test
