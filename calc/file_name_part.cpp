/*
 * Takes the file name from a path by cutting off everything up to the last '/' or '\'.
 */
#include "calc/file_name_part.h"

namespace calc {

std::string file_name_part(const std::string& path) {
    const std::string::size_type last_separator = path.find_last_of("/\\");
    if (last_separator == std::string::npos) return path;
    return path.substr(last_separator + 1);
}

}  // namespace calc
