// A folder seen through a FUSE mount (bindfs) whose file system makes no nameless
// files: a new file's content has a name of its own there while it is written.
// Where the mount cannot be made (no bindfs, no /dev/fuse, no right to mount) the
// tests that need it skip.
#pragma once
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

struct BindMount {
    std::string source, dir, why; // why it is not there; empty when it is
    explicit BindMount(const std::string &base) : source(base + "-source"), dir(base + "-mount")
    {
        std::system(("umount -l '" + dir + "' 2>/dev/null; rm -rf '" + source + "'").c_str());
        mkdir(source.c_str(), 0777);
        mkdir(dir.c_str(), 0777);
        if (std::system("command -v bindfs >/dev/null 2>&1") != 0) {
            why = "bindfs is not installed";
            return;
        }
        if (std::system(("bindfs '" + source + "' '" + dir + "' >/dev/null 2>&1").c_str()) != 0) {
            why = "the FUSE mount could not be made here";
            return;
        }
        int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY, 0600);
        if (fd >= 0) {
            close(fd);
            why = "this FUSE mount makes nameless files";
        }
    }
    ~BindMount()
    {
        umount2(dir.c_str(), MNT_DETACH);
        std::system(("rm -rf '" + source + "'; rmdir '" + dir + "' 2>/dev/null").c_str());
    }
};
