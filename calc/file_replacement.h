#pragma once
// Saving over a file without putting it at risk: the new contents are written
// through the text-file layer into a temporary file in the same folder, which
// takes the old file's place only once it is complete.

#include <functional>
#include <string>

#include "calc/text_file.h"

namespace calc {

// Writes the file at `path` with `write_contents`, which receives a text_file
// already open for writing and must not close it.  A symbolic link is followed
// and its final target replaced; an existing file keeps its permissions.  On
// any failure the earlier file is left as it was, the temporary file is
// removed and the io_error of the text-file layer is raised.
void write_file_replacing(const std::string& path,
                          const std::function<void(text_file&)>& write_contents);

}  // namespace calc
