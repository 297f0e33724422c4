#pragma once
// The file-name part of a path, as the report name takes it from the path of
// the pipe catalogue.

#include <string>

namespace calc {

// The text after the last '/' or '\' (both separate folders, whatever the
// platform); the whole path when it holds neither; empty for an empty path
// or one that ends with a separator.
std::string file_name_part(const std::string& path);

}  // namespace calc
