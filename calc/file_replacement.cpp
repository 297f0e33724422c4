#include "calc/file_replacement.h"

#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "calc/io_error.h"

namespace calc {

namespace {

// As many links as the kernel follows before it reports ELOOP.
constexpr int max_link_hops = 40;

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The file a chain of symbolic links ends at, whether it exists or not, so that
// the link itself stays a link and its target gets the new contents.
std::string final_target(std::string path) {
    for (int hop = 0;; ++hop) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        if (hop == max_link_hops) throw io_error_from_errno(ELOOP);
        std::vector<char> text(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1);
        const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
        if (length < 0) throw io_error_from_errno(errno);
        const std::string target(text.data(), static_cast<std::size_t>(length));
        path = (!target.empty() && target.front() == '/') ? target : folder_of(path) + "/" + target;
    }
}

mode_t creation_mask() {
    // umask can only be read by setting it; all file work runs on one thread.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Removes the temporary file unless the save got as far as renaming it.
class temporary_file {
public:
    explicit temporary_file(std::string path) : path_(std::move(path)) {}
    temporary_file(const temporary_file&) = delete;
    temporary_file& operator=(const temporary_file&) = delete;
    ~temporary_file() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    const std::string& path() const { return path_; }
    void keep() { path_.clear(); }

private:
    std::string path_;
};

// Reserves a fresh name beside `target` (O_EXCL, so nothing there is reused).
std::string reserve_name_beside(const std::string& target) {
    std::string name = folder_of(target) + "/.~save-XXXXXX";
    const int fd = ::mkstemp(name.data());
    if (fd < 0) throw io_error_from_errno(errno);
    ::close(fd);
    return name;
}

void write_through_layer(const std::string& path, const std::function<void(text_file&)>& write_contents) {
    text_file file;  // released by its destructor when a step fails
    open_for_writing(file, path);
    write_contents(file);
    close_file(file);
}

// The contents must be on the disk before the rename makes them the file, or a
// crash could leave an empty file in place of the old one.
void flush_to_disk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw io_error_from_errno(errno);
    const int result = ::fsync(fd);
    const int fsync_error = errno;
    ::close(fd);
    if (result != 0) throw io_error_from_errno(fsync_error);
}

void flush_folder(const std::string& path) {
    const int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;  // the file is in place already; this only hastens it
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

void write_file_replacing(const std::string& path,
                          const std::function<void(text_file&)>& write_contents) {
    if (path.empty()) throw io_error_from_errno(ENOENT);
    const std::string target = final_target(path);

    struct stat status {};
    bool exists = true;
    if (::stat(target.c_str(), &status) != 0) {
        if (errno != ENOENT) throw io_error_from_errno(errno);
        exists = false;  // a missing folder is reported when the name is reserved
    }
    if (exists) {
        // The rename would succeed where writing the file itself would not:
        // check here what an in-place write would have been refused.
        if (S_ISDIR(status.st_mode)) throw io_error_from_errno(EISDIR);
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) throw io_error_from_errno(errno);
        if (!S_ISREG(status.st_mode)) {
            // A device or a pipe cannot be replaced by renaming: write to it.
            write_through_layer(target, write_contents);
            return;
        }
    }

    temporary_file temporary(reserve_name_beside(target));
    write_through_layer(temporary.path(), write_contents);

    mode_t mode = 0666 & ~creation_mask();
    if (exists) {
        mode = status.st_mode & 07777;
        // Only root can hand the file back to its owner; others keep the file
        // as their own, as any new file would be.
        if (status.st_uid != ::geteuid() || status.st_gid != ::getegid())
            (void)::chown(temporary.path().c_str(), status.st_uid, status.st_gid);
    }
    if (::chmod(temporary.path().c_str(), mode) != 0) throw io_error_from_errno(errno);
    flush_to_disk(temporary.path());
    if (::rename(temporary.path().c_str(), target.c_str()) != 0) throw io_error_from_errno(errno);
    temporary.keep();
    flush_folder(target);
}

}  // namespace calc
