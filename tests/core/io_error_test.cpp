/*
 * Pins down how calc::io_error turns operating-system error numbers and fixed numeric codes into a
 * code and a message. The errno table puts several errors under one code. Any number left out of
 * it falls back to an "Unknown Run-Time error" text, with the number padded to at least three
 * digits.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "calc/io_error.h"

namespace {

// One row: the errno value fed in, and the code and exact what() text expected back.
struct errno_case {
    int os_error;
    int code;
    const char* message;
};

TEST(io_error, operating_system_errors_map_to_the_codes_of_the_table) {
    // Rows from ELOOP down expect code() to be the errno number itself, so their codes hold only
    // where errno values have these numbers, as on Linux.
    const errno_case cases[] = {
        {ENOENT, 2, "File not found"},
        {ENAMETOOLONG, 3, "Invalid filename"},
        {EMFILE, 4, "Too many open files"},
        {ENFILE, 4, "Too many open files"},
        {EACCES, 5, "Access denied"},
        {EROFS, 5, "Access denied"},
        {ENOTDIR, 5, "Access denied"},
        {EISDIR, 5, "Access denied"},
        {EBADF, 6, "Invalid file handle"},
        {ENODEV, 6, "Invalid file handle"},
        {ENOSPC, 101, "Disk Full"},
        {EIO, 101, "Disk Full"},
        {ENOMEM, 217, "Control-C hit"},
        {EFAULT, 217, "Control-C hit"},
        {EINVAL, 218, "Privileged instruction"},
        {ELOOP, 40, "Unknown Run-Time error : 040"},
        // Unlisted errors whose numbers equal fixed codes keep the unknown-error text.
        {ESRCH, 3, "Unknown Run-Time error : 003"},
        {EINTR, 4, "Unknown Run-Time error : 004"},
        {ENETUNREACH, 101, "Unknown Run-Time error : 101"},
        {ECONNRESET, 104, "Unknown Run-Time error : 104"},
    };
    for (const errno_case& c : cases) {
        // Tags each failure with the errno under test, so the rows of one loop can be told apart.
        SCOPED_TRACE(c.os_error);
        const calc::io_error error = calc::io_error_from_errno(c.os_error);
        EXPECT_EQ(error.code(), c.code);
        EXPECT_EQ(std::string(error.what()), c.message);
    }
}

// io_error_from_code takes a code directly, with no errno lookup. Codes 103 to 106 have texts of
// their own, and 1234 shows that the unknown-error number is not cut to three digits.
TEST(io_error, fixed_codes_carry_their_messages) {
    EXPECT_EQ(std::string(calc::io_error_from_code(103).what()), "File not open");
    EXPECT_EQ(std::string(calc::io_error_from_code(104).what()), "File not open for input");
    EXPECT_EQ(std::string(calc::io_error_from_code(105).what()), "File not open for output");
    EXPECT_EQ(std::string(calc::io_error_from_code(106).what()), "Invalid input");
    EXPECT_EQ(std::string(calc::io_error_from_code(1234).what()), "Unknown Run-Time error : 1234");
}

}  // namespace
