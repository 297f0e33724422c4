#pragma once
// Saving over a file without putting it at risk: the new contents are written
// through the text-file layer into a temporary file in the same folder, which
// takes the old file's place only once it is complete.  Where such a new file
// could not stand for the old one, the old one is rewritten in place.

#include <functional>
#include <string>

#include "calc/text_file.h"

namespace calc {

// Writes the file at `path` with `write_contents`, which receives a text_file
// already open for writing and must not close it.  A symbolic link is followed
// and its final target replaced; an existing file keeps its permissions, owner
// and group.  On any failure of a replacement the earlier file is left as it
// was, the temporary file is removed and the io_error of the text-file layer
// is raised.
//
// The file is written in place instead where its folder takes no new file
// while the file itself may be written, where it has other hard links, and
// where the saver may not give a new file its owner and group.  Everything is
// decided before the first byte is written; a write, close or flush that then
// fails is raised as well, and the file holds what reached it.
void write_file_replacing(const std::string& path,
                          const std::function<void(text_file&)>& write_contents);

}  // namespace calc
