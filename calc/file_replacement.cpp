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
    ~temporary_file() { discard(); }
    const std::string& path() const { return path_; }
    void keep() { path_.clear(); }
    void discard() {
        if (!path_.empty()) ::unlink(path_.c_str());
        path_.clear();
    }

private:
    std::string path_;
};

// Reserves a fresh name beside `target` (O_EXCL, so nothing there is reused)
// and returns its descriptor, or -1 with errno set.
int reserve_name_beside(const std::string& target, std::string& name) {
    name = folder_of(target) + "/.~save-XXXXXX";
    return ::mkstemp(name.data());
}

// Gives the still empty temporary file the owner and group of the file it is
// to replace; false where the user may not (a group member saving a file that
// another user owns), so that the file is not handed over to the saver.
bool takes_owner_of(int fd, const struct stat& original) {
    struct stat fresh {};
    if (::fstat(fd, &fresh) != 0) return false;
    if (fresh.st_uid == original.st_uid && fresh.st_gid == original.st_gid) return true;
    return ::fchown(fd, original.st_uid, original.st_gid) == 0;
}

void write_through_layer(const std::string& path, const std::function<void(text_file&)>& write_contents) {
    text_file file;  // released by its destructor when a step fails
    open_for_writing(file, path);
    write_contents(file);
    close_file(file);
}

// Before a rename the contents must be on the disk, or a crash could leave an
// empty file in place of the old one; after a write in place it reports a
// write that failed only on its way to the disk.  Opened for writing, as the
// user may write a file that they may not read.
void flush_to_disk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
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

// Rewrites the file itself, where a replacement would lose what the user had
// or cannot be made; a failure part way leaves the file short, and is raised.
void write_in_place(const std::string& target, const std::function<void(text_file&)>& write_contents) {
    write_through_layer(target, write_contents);
    flush_to_disk(target);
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
        // A new file would part this name from the file's other names.
        if (status.st_nlink > 1) {
            write_in_place(target, write_contents);
            return;
        }
    }

    std::string name;
    const int fd = reserve_name_beside(target, name);
    if (fd < 0) {
        const int error = errno;
        // A folder that takes no new file may still hold a file the user may
        // write; a full disk, though, must not cost the earlier file.
        if (exists && (error == EACCES || error == EPERM)) {
            write_in_place(target, write_contents);
            return;
        }
        throw io_error_from_errno(error);
    }
    temporary_file temporary(name);
    const bool owner_kept = !exists || takes_owner_of(fd, status);
    ::close(fd);
    if (!owner_kept) {
        temporary.discard();
        write_in_place(target, write_contents);
        return;
    }

    write_through_layer(temporary.path(), write_contents);
    const mode_t mode = exists ? (status.st_mode & 07777) : (0666 & ~creation_mask());
    if (::chmod(temporary.path().c_str(), mode) != 0) throw io_error_from_errno(errno);
    flush_to_disk(temporary.path());
    if (::rename(temporary.path().c_str(), target.c_str()) != 0) throw io_error_from_errno(errno);
    temporary.keep();
    flush_folder(target);
}

}  // namespace calc
