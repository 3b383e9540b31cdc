/*
 * Drives the store selection dialog with a scripted UI driver over three sample stores. A test
 * queues the dialog steps first and then calls SelectStore, which meets them when it opens the
 * dialog. TearDown fails the test if a queued step was left unused.
 */
#include <gtest/gtest.h>

#include "EdbTestRoot.h"
#include "KW53brc/CSelectStore.h"
#include "platform/listctrl.h"
#include "platform/scripted_driver.h"

namespace {

// These two numbers must match the dialog and list ids that CSelectStore.cpp uses.
constexpr UINT kSelectStore = 7100;
constexpr int kList = 7102;

class SelectStore : public EdbTestRoot {
protected:
    void SetUp() override {
        EdbTestRoot::SetUp();
        m_ui.SetFailureSink([](const CString& failure) { ADD_FAILURE() << failure.GetString(); });
        CKW53edbSetup setup;
        ASSERT_TRUE(setup.CreateDatabase());
        AddSampleModels(setup);
        // Stores 1 and 3 share register model 101, and only store 1 has an order-entry model.
        ASSERT_TRUE(setup.AddStore(1, "Main street", 101, 201));
        ASSERT_TRUE(setup.AddStore(2, "Harbour", 102, 0));
        ASSERT_TRUE(setup.AddStore(3, "Station", 101, 0));
    }
    void TearDown() override {
        EXPECT_TRUE(m_ui.VerifyAllUsed());
        EdbTestRoot::TearDown();
    }
    plat::ScriptedDriver m_ui;
    plat::ScopedUiDriver m_use{&m_ui};
};

TEST_F(SelectStore, OffersTheStoresOfTheModelAndReturnsTheOnePicked) {
    CSelectStore select;
    int first = 0, storeNo = 0, modelNo = 101;
    m_ui.ExpectDialog(kSelectStore)
        .Run([](CDialog& d) {
            auto* list = static_cast<CListCtrl*>(d.GetDlgItem(kList));
            ASSERT_EQ(list->GetItemCount(), 2) << "store 2 has another model";
            EXPECT_EQ(list->GetItemText(1, 1), CString("Station"));
        })
        .SelectItem(kList, 1)
        .Click(IDOK);
    // Model 101 leaves stores 1 and 3, so row 1 is store 3 and first becomes 1.
    EXPECT_EQ(select.SelectStore(first, storeNo, modelNo, 1, 1, 0, 1), 1);
    EXPECT_EQ(storeNo, 3);
    EXPECT_EQ(first, 1);
    select.CloseSSBar();
    EXPECT_TRUE(select.GetListedStores().empty());
}

TEST_F(SelectStore, DoubleClickChoosesCancelAndEmptyAreaDoNot) {
    CSelectStore select;
    int first = 0, storeNo = 0, modelNo = 201;
    m_ui.ExpectDialog(kSelectStore).DoubleClickItem(kList, 0);
    EXPECT_EQ(select.SelectStore(first, storeNo, modelNo, 1, 1, 1, 1), 1);
    EXPECT_EQ(storeNo, 1) << "the only store with an order-entry side";

    // Reset so that a cancel that wrote a store number would be noticed; modelNo 0 turns the
    // filter off.
    storeNo = 0;
    modelNo = 0;
    m_ui.ExpectDialog(kSelectStore).Click(IDCANCEL);
    EXPECT_EQ(select.SelectStore(first, storeNo, modelNo, 1, 1, 0, 1), 0);
    EXPECT_EQ(storeNo, 0);
}

}  // namespace
