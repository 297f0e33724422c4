#pragma once
// Input/output errors of the text-file layer and the refusals of a table that
// does not fit (too many rows) or would not come back from its file.

#include <stdexcept>
#include <string>

namespace calc {

class io_error : public std::runtime_error {
public:
    io_error(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const noexcept { return code_; }

private:
    int code_;
};

// The io_error for an operating-system error number (errno), with the code and
// message of the system's table.
io_error io_error_from_errno(int os_error);

// io_error with one of the fixed codes (2, 3, 4, 5, 6, 101, 103, 104, 105, 106, 217, 218).
io_error io_error_from_code(int code);

// Raised when a file holds more entries than a table has room for (8192).
class table_full_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raised by a save whose rows would not read back as they are: a room's name
// must end with its only ':' and hold no line break.
class row_name_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace calc
