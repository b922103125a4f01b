/*
 * Opens the file for a picture by walking from the base folder one path part at a time on
 * directory descriptors, and checks the opened file before its contents change. The constructor
 * either ends with folder_ and fd_ open or throws with both closed. write then empties and fills
 * that same descriptor, so the name is not looked up again, and uses folder_ and leaf_ only to
 * remove a file it could not finish.
 */
#include "frontend/runner/picture_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/save_store.hpp"
#include "frontend/runner/resolve.hpp"

namespace frontend {

namespace {

int openFolder(int at, const char* name) {
    return ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Another game's save or recording is flock'ed; SQLite's own files (a -shm) carry POSIX locks.
bool heldByAGame(int fd) {
    // LOCK_NB makes the call return at once, and EWOULDBLOCK means another open of the file holds
    // the lock. When the call succeeds, this descriptor keeps the lock until it is closed.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) return true;
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    // F_GETLK takes no lock: it sets l_type to F_UNLCK when the write lock could be had. The
    // zeroed start and length make the probe cover the whole file.
    return ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

}  // namespace

PictureFile::PictureFile(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path asked(name);
    const std::filesystem::path normal = asked.lexically_normal();
    shown_ = folder / normal;
    const auto refuse = [&](const std::string& why) {
        // A constructor that throws gets no destructor call, so the descriptors are closed here.
        for (int* fd : {&fd_, &folder_}) {
            if (*fd >= 0) ::close(*fd);
            *fd = -1;
        }
        throw ScriptError("cannot write the snapshot " + (asked.is_absolute() ? asked : shown_).string() +
                          ": " + why);
    };
    if (asked.has_root_path())
        refuse("a picture goes inside the script's folder (or --pictures DIR): name it by a relative path");
    // Normalising has already folded the inner steps: a/../b.txt became b.txt and passes, while
    // a/../../b.txt became ../b.txt and is refused.
    if (normal.empty() || *normal.begin() == "..")
        refuse("'..' leads out of the script's folder (or --pictures DIR), where pictures go");

    folder_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0)
        refuse("the folder " + folder.string() + " cannot be opened (" + std::strerror(errno) + ")");
    std::filesystem::path walked = folder;
    for (const auto& part : normal.parent_path()) {
        walked /= part;
        const int next = openFolder(folder_, part.c_str());
        // Saved now because the fstatat below can overwrite errno before the message is built.
        const int why = errno;
        if (next < 0) {
            struct stat info {};
            const bool link =
                ::fstatat(folder_, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
            refuse(link ? walked.string() + " is a link, and no link is followed to write a picture"
                        : "the folder " + walked.string() + " cannot be opened (" + std::strerror(why) + ")");
        }
        ::close(folder_);
        folder_ = next;
    }
    leaf_ = normal.filename().string();
    struct stat info {};
    if (::fstatat(folder_, leaf_.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISLNK(info.st_mode)) refuse("it is a link, and no link is followed to write a picture");
        if (!S_ISREG(info.st_mode)) refuse("it is not a regular file (a pipe, a device or a folder?)");
    }
    // Without O_TRUNC an existing file keeps its bytes through the checks that follow. O_NONBLOCK
    // keeps the open from waiting if the name has become a pipe since the fstatat.
    fd_ = ::openat(folder_, leaf_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                   0644);
    if (fd_ < 0) refuse(std::strerror(errno));
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))
        refuse("it is not a regular file (a pipe, a device or a folder?)");
    if (heldByAGame(fd_)) refuse("a running game holds it");
    char head[64];
    const ssize_t n = ::pread(fd_, head, sizeof head, 0);
    if (n > 0) {
        const std::string kind = engine::saveFileKind(std::string_view(head, static_cast<std::size_t>(n)));
        if (!kind.empty()) refuse("it is " + kind + ", which a picture never replaces");
    }
}

PictureFile::~PictureFile() {
    if (fd_ >= 0) ::close(fd_);
    if (folder_ >= 0) ::close(folder_);
}

bool PictureFile::write(std::string_view bytes, std::string& why) {
    std::size_t done = 0;
    bool ok = ::ftruncate(fd_, 0) == 0;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for the message in why.
            if (n == 0) errno = ENOSPC;
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (ok) return true;
    why = std::strerror(errno);
    // Half a picture is no picture.
    ::unlinkat(folder_, leaf_.c_str(), 0);
    return false;
}

}  // namespace frontend
