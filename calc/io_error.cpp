/*
 * Turns operating-system error numbers into io_error values that carry fixed numeric codes and
 * messages. An errno is first mapped to one fixed code, with several errno values sharing a code;
 * io_error_from_code then looks up that code's message. Any code or errno without a mapping gets a
 * formatted unknown-error text that carries its number.
 */
#include "calc/io_error.h"

#include <cerrno>
#include <cstdio>

namespace calc {

namespace {

const char* message_of(int code) {
    switch (code) {
        case 2: return "File not found";
        case 3: return "Invalid filename";
        case 4: return "Too many open files";
        case 5: return "Access denied";
        case 6: return "Invalid file handle";
        case 101: return "Disk Full";
        case 103: return "File not open";
        case 104: return "File not open for input";
        case 105: return "File not open for output";
        case 106: return "Invalid input";
        case 217: return "Control-C hit";
        case 218: return "Privileged instruction";
        // nullptr sends the caller to unknown_error.
        default: return nullptr;
    }
}

int code_of_errno(int os_error) {
    switch (os_error) {
        case ENOENT: return 2;
        case ENAMETOOLONG: return 3;
        case EMFILE:
        case ENFILE: return 4;
        case EACCES:
        case EPERM:
        case EROFS:
        case ENOTDIR:
        case EISDIR:
        case EBUSY:
        case ETXTBSY: return 5;
        case EBADF:
        case ENODEV:
        case ENXIO: return 6;
        case ENOSPC:
        case EIO:
        case EDQUOT:
        case EFBIG: return 101;
        case ENOMEM:
        case EFAULT: return 217;
        case EINVAL: return 218;
        // 0 marks an errno with no fixed code; io_error_from_errno tests for it.
        default: return 0;
    }
}

io_error unknown_error(int code) {
    char text[48];
    // %3.3d pads the number to at least three digits, so code 7 reads "007"; 48 bytes hold the
    // text for any int.
    std::snprintf(text, sizeof text, "Unknown Run-Time error : %3.3d", code);
    return io_error(code, text);
}

}  // namespace

io_error io_error_from_code(int code) {
    if (const char* message = message_of(code)) return io_error(code, message);
    return unknown_error(code);
}

// An unlisted errno keeps its own number in the unknown-error text, also when
// that number equals one of the fixed codes (EINTR is 4, ENETUNREACH is 101).
io_error io_error_from_errno(int os_error) {
    const int code = code_of_errno(os_error);
    return code != 0 ? io_error_from_code(code) : unknown_error(os_error);
}

}  // namespace calc
