// The scripted driver in a GoogleTest test.
//
// ScriptedUi makes a scripted driver current for its lifetime; every
// failure the driver meets (a dialog left open, an unexpected message box,
// a step that cannot act) is a failure of the running test, and expectations
// still unused when it goes out of scope fail too. ScriptedUiTest is a
// fixture that does this for each test:
//
//   class RangeDialogTest : public plat::testkit::ScriptedUiTest {};
//   TEST_F(RangeDialogTest, CancelReturnsCancel) {
//       Ui().ExpectDialog(102).Click(1035);
//       EXPECT_EQ(dlg.DoModal(), IDCANCEL);
//   }
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/scripted_driver.h"
#include "platform/uidriver.h"

namespace plat::testkit {

class ScriptedUi {
public:
    ScriptedUi();
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;
    ~ScriptedUi();

    ScriptedDriver& operator*() { return m_driver; }
    ScriptedDriver* operator->() { return &m_driver; }

private:
    ScriptedDriver m_driver;
    ScopedUiDriver m_scope;
};

class ScriptedUiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    ScriptedDriver& Ui() { return **m_pUi; }

private:
    std::unique_ptr<ScriptedUi> m_pUi;
};

}  // namespace plat::testkit
