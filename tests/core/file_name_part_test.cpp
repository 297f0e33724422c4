/*
 * Checks calc::file_name_part against a table of paths. The expected name is whatever follows the
 * last slash or backslash, so a path that is empty or ends in a separator gives an empty name.
 */
#include <gtest/gtest.h>

#include <string>

#include "calc/file_name_part.h"

namespace {

TEST(file_name_part, takes_the_text_after_the_last_separator_of_either_kind) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"pipes.txt", "pipes.txt"},
        {"/home/user/pipes.txt", "pipes.txt"},
        {"C:\\data\\pipes.txt", "pipes.txt"},
        {"/home/user\\win/pipes", "pipes"},
        {"/mixed/dir\\steel.txt", "steel.txt"},
        {"\\back/slash", "slash"},
        {"/home/user/", ""},
        {"C:\\data\\", ""},
        {"/", ""},
        {"\\", ""},
        {"/трубы/трубы ПП.txt", "трубы ПП.txt"},
        {"name with spaces", "name with spaces"},
        {"./.hidden", ".hidden"},
    };
    // Streaming c.path into the failure message names the failing row, since one loop covers every
    // case.
    for (const auto& c : cases) EXPECT_EQ(calc::file_name_part(c.path), std::string(c.expected)) << c.path;
}

}  // namespace
