/*
 * Runs a table of names through IsPgmFileName twice, once with its second argument left at the
 * default and once with true, and compares each answer with its own column.
 */
#include <gtest/gtest.h>

#include "KW53txt/PgmFileName.h"

namespace {

TEST(PgmFileName, OnlyTheShapeOfAProgramFileCounts) {
    struct Case {
        const char* pszName;
        bool bExact;
        bool bAnyCase;
    };
    // A name with small letters flips only the second column; a near miss such as two or four
    // digits fails both.
    for (const Case& c : {Case{"FILE004P.TXT", true, true}, Case{"file004p.txt", false, true},
                          Case{"File999P.Txt", false, true}, Case{"FILE04P.TXT", false, false},
                          Case{"FILE0004P.TXT", false, false}, Case{"FILE00AP.TXT", false, false},
                          Case{"FILE004P.TXT.BAK", false, false}, Case{"S_FILE004P.TXT", false, false},
                          Case{"FILE004Q.TXT", false, false}, Case{"", false, false}}) {
        EXPECT_EQ(kw53txt::IsPgmFileName(c.pszName), c.bExact) << c.pszName;
        EXPECT_EQ(kw53txt::IsPgmFileName(c.pszName, true), c.bAnyCase) << c.pszName;
    }
}

}  // namespace
