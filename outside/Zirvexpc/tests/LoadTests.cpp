// The library is found the way the archive finds it, by its Windows name,
// and its four entry points by their names.
#include <gtest/gtest.h>

#include "ZirvexTestText.h"

TEST(ZirvexLoad, WindowsNameFindsTheFourEntryPointsOfThisLibrary) {
    const ZIRVEX_ENTRIES& z = LoadedZirvex();
    // The loaded library is the one this program links: same functions.
    EXPECT_EQ(z.pfnWin1256ToIbm864, &Zirvex_Win1256_to_Ibm864);
    EXPECT_EQ(z.pfnIbm864ToWin1256, &Zirvex_Ibm864_to_Win1256);
    EXPECT_EQ(z.pfnFormat, &Zirvex_Format_Ibm864);
    EXPECT_EQ(z.pfnSetRevSpaceFlag, &Zirvex_Format_SetRevSpaceFlag);
}
