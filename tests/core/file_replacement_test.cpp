#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "calc/file_replacement.h"
#include "calc/io_error.h"
#include "calc/text_file.h"
#include "child_process.h"
#include "scratch_folder.h"

namespace {

// Longer than the new contents, so a write in place must also cut the file.
const std::string old_contents(5000, 'o');
const std::string new_contents = "new contents\n";

void save(const std::string& path, const std::string& contents) {
    calc::write_file_replacing(path, [&](calc::text_file& file) { calc::write_text(file, contents); });
}

struct stat status_of(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) status.st_ino = 0;
    return status;
}

std::string names_in(const std::string& folder) {
    std::vector<std::string> all;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) all.push_back(entry.path().filename().string());
    std::sort(all.begin(), all.end());
    std::string names;
    for (const auto& n : all) names += n + " ";
    return names;
}

// Counts the failed checks of a child process and says what failed.
struct child_checks {
    int failures = 0;
    void expect(bool ok, const std::string& what) {
        if (ok) return;
        std::fprintf(stderr, "%s\n", what.c_str());
        ++failures;
    }
};

// What the user has before the save; the saving user owns the file and its folder.
struct placement_case {
    const char* name;
    mode_t file_mode;
    mode_t folder_mode;
    bool second_link;  // "other.txt", a second hard link beside the file
    bool in_place;     // the file must keep its inode
};

void PrintTo(const placement_case& c, std::ostream* out) { *out << c.name; }

class file_placement : public ::testing::TestWithParam<placement_case> {
protected:
    // Runs `save_and_check` as an ordinary user (root may write anywhere) on
    // data/house.txt, set up as the case says; the folder is made writable
    // again afterwards so that it can be removed.
    int run(const std::function<int(const std::string& folder, const std::string& path)>& save_and_check) {
        if (::chmod(scratch.root().c_str(), 0777) != 0) return -1;
        const placement_case& c = GetParam();
        const std::string folder = scratch.path("data");
        return run_in_child(
            [&]() {
                const std::string path = folder + "/house.txt";
                if (::mkdir(folder.c_str(), 0755) != 0) return 99;
                { std::ofstream(path, std::ios::binary) << old_contents; }
                if (c.second_link && ::link(path.c_str(), (folder + "/other.txt").c_str()) != 0) return 98;
                if (::chmod(path.c_str(), c.file_mode) != 0 || ::chmod(folder.c_str(), c.folder_mode) != 0) return 97;
                const int failures = save_and_check(folder, path);
                ::chmod(folder.c_str(), 0755);
                return failures;
            },
            true);
    }

    scratch_folder scratch;
};

TEST_P(file_placement, saves_the_new_contents_and_keeps_what_the_user_had) {
    const placement_case& c = GetParam();
    const int result = run([&](const std::string& folder, const std::string& path) {
        child_checks checks;
        const ino_t before = status_of(path).st_ino;
        try {
            save(path, new_contents);
        } catch (const calc::io_error& e) {
            checks.expect(false, std::string("the save failed: ") + e.what());
        }
        const struct stat after = status_of(path);
        checks.expect((after.st_ino == before) == c.in_place,
                      c.in_place ? "the file was replaced, not written in place" : "the file was not replaced");
        checks.expect((after.st_mode & 07777) == c.file_mode, "the permissions changed");
        checks.expect(after.st_nlink == (c.second_link ? 2u : 1u), "the number of links changed");
        checks.expect(names_in(folder) == (c.second_link ? "house.txt other.txt " : "house.txt "),
                      "the folder holds " + names_in(folder));
        ::chmod(path.c_str(), 0600);  // a write-only file is read back too
        checks.expect(scratch_folder::read(path) == new_contents, "the file holds other contents");
        if (c.second_link)
            checks.expect(scratch_folder::read(folder + "/other.txt") == new_contents,
                          "the other link kept the old contents");
        return checks.failures;
    });
    EXPECT_EQ(result, 0);
}

// Beyond the file-size limit the write fails: a replacement leaves the earlier
// file whole, a write in place reports the failure all the same.
TEST_P(file_placement, failed_write_is_reported) {
    const placement_case& c = GetParam();
    const int result = run([&](const std::string& folder, const std::string& path) {
        child_checks checks;
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1000, 1000};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 96;
        const int descriptors = open_descriptor_count();
        std::string message = "no error";
        try {
            save(path, std::string(20000, 'n'));
        } catch (const calc::io_error& e) {
            message = e.what();
        }
        checks.expect(message == "Disk Full", "the save ended with \"" + message + "\"");
        checks.expect(open_descriptor_count() == descriptors, "a file was left open");
        checks.expect(names_in(folder) == (c.second_link ? "house.txt other.txt " : "house.txt "),
                      "the folder holds " + names_in(folder));
        ::chmod(path.c_str(), 0600);
        if (!c.in_place) checks.expect(scratch_folder::read(path) == old_contents, "the earlier file was changed");
        return checks.failures;
    });
    EXPECT_EQ(result, 0);
}

INSTANTIATE_TEST_SUITE_P(
    cases, file_placement,
    ::testing::Values(placement_case{"ordinary_file_is_replaced", 0640, 0755, false, false},
                      placement_case{"write_only_file_is_replaced", 0200, 0755, false, false},
                      placement_case{"writable_file_in_a_read_only_folder", 0666, 0555, false, true},
                      placement_case{"file_with_a_second_hard_link", 0644, 0755, true, true},
                      placement_case{"hard_link_in_a_read_only_folder", 0644, 0555, true, true}),
    [](const ::testing::TestParamInfo<placement_case>& info) { return std::string(info.param.name); });

// A file shared through a group, and who saves it.
struct ownership_case {
    const char* name;
    uid_t owner;
    bool saved_by_member;  // an ordinary member of the group; else root
    bool in_place;         // only the owner or root may give a new file this owner
};

void PrintTo(const ownership_case& c, std::ostream* out) { *out << c.name; }

constexpr gid_t shared_group = 4242;

class file_ownership : public ::testing::TestWithParam<ownership_case> {};

TEST_P(file_ownership, keeps_owner_group_and_mode) {
    // The other tests check their files as an ordinary user when run as root;
    // this one needs root to hand the file to a user and a group at all.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give the file another owner and the shared group";
    const ownership_case& c = GetParam();
    scratch_folder folder;
    ASSERT_EQ(::chmod(folder.root().c_str(), 0777), 0);  // the folder takes the temporary file
    const std::string path = folder.write("shared.txt", old_contents);
    ASSERT_EQ(::chown(path.c_str(), c.owner, shared_group), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    const ino_t before = status_of(path).st_ino;

    const int result = run_in_child(
        [&]() {
            try {
                save(path, new_contents);
            } catch (const calc::io_error& e) {
                std::fprintf(stderr, "the save failed: %s\n", e.what());
                return 1;
            }
            return 0;
        },
        c.saved_by_member, {shared_group});

    EXPECT_EQ(result, 0);
    const struct stat after = status_of(path);
    EXPECT_EQ(after.st_uid, c.owner);
    EXPECT_EQ(after.st_gid, shared_group);
    EXPECT_EQ(after.st_mode & 07777, 0664u);
    EXPECT_EQ(after.st_ino == before, c.in_place);
    EXPECT_EQ(scratch_folder::read(path), new_contents);
    EXPECT_EQ(folder.listing(), "shared.txt ") << "a temporary file was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    cases, file_ownership,
    ::testing::Values(ownership_case{"member_saves_a_file_that_root_owns", 0, true, true},
                      ownership_case{"member_saves_their_own_shared_file", unprivileged_user, true, false},
                      ownership_case{"root_saves_a_members_file", unprivileged_user, false, false}),
    [](const ::testing::TestParamInfo<ownership_case>& info) { return std::string(info.param.name); });

}  // namespace
