// Names of parameterized cases: each case is named after the `name` of its table row,
// so that test names say what they check and stay the same from build to build.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace headless {

// The row's name with each run of characters other than letters and digits made one
// "_", as test names must be: "Alt+C then Alt+R" gives Alt_C_then_Alt_R.
struct CaseName {
    template <typename Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name;
        bool gap = false;
        for (const char c : std::string_view(info.param.name)) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                gap = true;
                continue;
            }
            if (gap && !name.empty()) name += '_';
            name += c;
            gap = false;
        }
        return name;
    }
};

}  // namespace headless
