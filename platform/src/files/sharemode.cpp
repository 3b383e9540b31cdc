#include "sharemode.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "platform/filedefs.h"
#include "platform/winerror.h"

namespace plat::detail {
namespace {

constexpr DWORD kReadAccess = GENERIC_READ | GENERIC_ALL;
constexpr DWORD kWriteAccess = GENERIC_WRITE | GENERIC_ALL;
constexpr DWORD kDeleteAccess = DELETE | GENERIC_ALL;

struct Want {
    bool bRead, bWrite, bDelete;        // access the handle has
    bool bShareRead, bShareWrite, bShareDelete;  // what it lets others have
    bool Any() const { return bRead || bWrite || bDelete; }
};

Want MakeWant(DWORD dwAccess, DWORD dwShare) {
    return Want{(dwAccess & kReadAccess) != 0,        (dwAccess & kWriteAccess) != 0,
                (dwAccess & kDeleteAccess) != 0,      (dwShare & FILE_SHARE_READ) != 0,
                (dwShare & FILE_SHARE_WRITE) != 0,    (dwShare & FILE_SHARE_DELETE) != 0};
}

// Windows' rule, both ways round: what either handle has must be shared by
// the other. Handles without read, write or delete access (attribute
// queries) take part in no check, as on Windows.
bool Conflicts(const Want& held, const Want& asked) {
    if (!held.Any() || !asked.Any()) return false;
    if (asked.bRead && !held.bShareRead) return true;
    if (asked.bWrite && !held.bShareWrite) return true;
    if (asked.bDelete && !held.bShareDelete) return true;
    if (held.bRead && !asked.bShareRead) return true;
    if (held.bWrite && !asked.bShareWrite) return true;
    if (held.bDelete && !asked.bShareDelete) return true;
    return false;
}

struct Entry {
    dev_t dev;
    ino_t ino;
    Want want;
};

std::mutex& TableMutex() {
    static std::mutex s_mutex;
    return s_mutex;
}
// Open handles of this process by descriptor. Few files are open at once,
// so a scan per open is cheaper than keeping a second index.
std::map<int, Entry>& Table() {
    static auto* s_table = new std::map<int, Entry>;  // outlives static destructors
    return *s_table;
}

DWORD CheckTable(dev_t dev, ino_t ino, const Want& asked) {
    for (const auto& [fd, e] : Table()) {
        if (e.dev == dev && e.ino == ino && Conflicts(e.want, asked)) return ERROR_SHARING_VIOLATION;
    }
    return ERROR_SUCCESS;
}

// --- Cross-process markers -------------------------------------------------
//
// The marker bytes sit just below the largest offset, where no file of ours
// has data; advisory locks do not stop reads or writes there anyway.
constexpr off_t kMarkerBase = 0x7fffffff00000000LL;
enum Marker { kHasRead, kHasWrite, kHasDelete, kDeniesRead, kDeniesWrite, kDeniesDelete };

// True when another open file description holds a lock on the marker.
// Errors (no lock support) count as free: then only the table applies.
bool MarkerTaken(int fd, Marker m) {
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kMarkerBase + m;
    fl.l_len = 1;
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}

void TakeMarker(int fd, Marker m) {
    struct flock fl = {};
    fl.l_type = F_RDLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = kMarkerBase + m;
    fl.l_len = 1;
    // A shared lock never conflicts with the shared locks of others; a
    // failure here means no lock support, which leaves only the table.
    (void)fcntl(fd, F_OFD_SETLK, &fl);
}

bool OthersConflict(int fd, const Want& asked) {
    if (!asked.Any()) return false;
    return (asked.bRead && MarkerTaken(fd, kDeniesRead)) || (asked.bWrite && MarkerTaken(fd, kDeniesWrite)) ||
           (asked.bDelete && MarkerTaken(fd, kDeniesDelete)) || (!asked.bShareRead && MarkerTaken(fd, kHasRead)) ||
           (!asked.bShareWrite && MarkerTaken(fd, kHasWrite)) ||
           (!asked.bShareDelete && MarkerTaken(fd, kHasDelete));
}

void TakeMarkers(int fd, const Want& w) {
    if (!w.Any()) return;
    if (w.bRead) TakeMarker(fd, kHasRead);
    if (w.bWrite) TakeMarker(fd, kHasWrite);
    if (w.bDelete) TakeMarker(fd, kHasDelete);
    if (!w.bShareRead) TakeMarker(fd, kDeniesRead);
    if (!w.bShareWrite) TakeMarker(fd, kDeniesWrite);
    if (!w.bShareDelete) TakeMarker(fd, kDeniesDelete);
}

// Serialises test-and-take among our processes. flock and OFD locks are
// independent on Linux, so the gate does not disturb the markers. Our own
// processes hold the gate for microseconds; a program that is not ours may
// hold a flock on the file for good, so the wait is bounded and such a hold
// counts as an exclusive one, never as a reason to hang.
class Gate {
public:
    explicit Gate(int fd) : m_fd(fd) {
        for (int nTry = 0; nTry < 200; ++nTry) {
            if (flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
                m_bHeld = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) return;  // no flock here: the markers alone
            usleep(1000);
        }
        m_bBusy = true;
    }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;
    ~Gate() {
        if (m_bHeld) (void)flock(m_fd, LOCK_UN);
    }
    bool Busy() const { return m_bBusy; }

private:
    int m_fd;
    bool m_bHeld = false;
    bool m_bBusy = false;
};

}  // namespace

DWORD AdmitShare(int fd, const struct stat& st, DWORD dwAccess, DWORD dwShare, bool bCanLock) {
    Want asked = MakeWant(dwAccess, dwShare);
    std::lock_guard<std::mutex> lock(TableMutex());
    if (CheckTable(st.st_dev, st.st_ino, asked) != ERROR_SUCCESS) return ERROR_SHARING_VIOLATION;
    if (bCanLock && asked.Any()) {
        Gate gate(fd);
        if (gate.Busy() || OthersConflict(fd, asked)) return ERROR_SHARING_VIOLATION;
        TakeMarkers(fd, asked);
    }
    Table()[fd] = Entry{st.st_dev, st.st_ino, asked};
    return ERROR_SUCCESS;
}

void ReleaseShare(int fd) {
    std::lock_guard<std::mutex> lock(TableMutex());
    Table().erase(fd);
}

DWORD CheckDeleteShare(const char* pszPath, const struct stat& st) {
    // Windows deletes and renames through a handle with delete access that
    // shares everything; only holders that refuse delete sharing object.
    Want asked = MakeWant(DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    std::lock_guard<std::mutex> lock(TableMutex());
    if (CheckTable(st.st_dev, st.st_ino, asked) != ERROR_SUCCESS) return ERROR_SHARING_VIOLATION;
    if (!S_ISREG(st.st_mode)) return ERROR_SUCCESS;
    int fd = open(pszPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return ERROR_SUCCESS;  // unreadable: other processes cannot be asked
    bool bTaken = MarkerTaken(fd, kDeniesDelete);
    close(fd);
    return bTaken ? ERROR_SHARING_VIOLATION : ERROR_SUCCESS;
}

}  // namespace plat::detail
