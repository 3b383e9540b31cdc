#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

#include "frame/Guarded.h"
#include "platform/cfile.h"

namespace {

using kw53frame::EStop;

// A framework exception that counts how many of its kind are alive, so a
// test sees whether the guard gave it back.
class CCountedException : public CException {
public:
    CCountedException() { ++s_nAlive; }
    ~CCountedException() override { --s_nAlive; }
    static int s_nAlive;
};
int CCountedException::s_nAlive = 0;

struct GuardCase {
    const char* pszName;
    std::function<int()> body;
    int nResult;
    const char* pszWhy;
};

TEST(FrameGuard, GivesTheBodysResultOrTheFailureWithItsWords) {
    const GuardCase cases[] = {
        {"returns", [] { return 7; }, 7, ""},
        {"no memory", []() -> int { throw std::bad_alloc(); }, 0, "not enough memory"},
        {"framework exception", []() -> int { throw new CCountedException; }, 0,
         "an unexpected error stopped the operation"},
        {"file exception", []() -> int { throw new CFileException(CFileException::hardIO); }, 0,
         "an unexpected error stopped the operation"},
        {"library's own", []() -> int { throw std::runtime_error("x"); }, 0,
         "an unexpected error stopped the operation"},
        {"anything", []() -> int { throw 3; }, 0, "an unexpected error stopped the operation"},
    };
    for (const GuardCase& c : cases) {
        CString strWhy;
        EXPECT_EQ(kw53frame::Guarded(strWhy, c.body), c.nResult) << c.pszName;
        EXPECT_STREQ(strWhy, c.pszWhy) << c.pszName;
    }
    // A catch-all used to drop the thrown object; the guard deletes it.
    EXPECT_EQ(CCountedException::s_nAlive, 0);
}

TEST(FrameGuard, AnOperationSaysItsOwnResultAndWords) {
    CString strWhy;
    const auto say = kw53frame::SayStop(strWhy, "Not enough memory.", "The import stopped.", -1);
    EXPECT_EQ(kw53frame::Guarded([]() -> int { throw std::bad_alloc(); }, say), -1);
    EXPECT_STREQ(strWhy, "Not enough memory.");
    EXPECT_EQ(kw53frame::Guarded([]() -> int { throw 1; }, say), -1);
    EXPECT_STREQ(strWhy, "The import stopped.");

    // A constructor or a void operation undoes its half step instead.
    int nAdded = 1;
    EStop seen = EStop::NoMemory;
    kw53frame::Guarded([&] { throw new CCountedException; },
                       [&](EStop stop) {
                           seen = stop;
                           nAdded = 0;
                       });
    EXPECT_EQ(seen, EStop::Unexpected);
    EXPECT_EQ(nAdded, 0);
    EXPECT_EQ(CCountedException::s_nAlive, 0);
}

}  // namespace
