/*
 * Lets the user pick a store from a modal list and returns its number. SelectStore reads the
 * stores through CKW53edbSetup, keeps those that have a model on the wanted side, and hands that
 * filtered vector to the dialog, which reports the chosen row as an index into it. A result of 0
 * with an error text means the list could not be read, while 0 with an empty text means the dialog
 * ended without a choice.
 */
#include "KW53brc/CSelectStore.h"

#include <string>

#include "BrcModule.h"
#include "KW53brc/CKW53edbModel.h"
#include "KW53brc/CKW53edbOesModel.h"
#include "KW53brc/CKW53edbSetup.h"
#include "KW53rdl/LangText.h"
#include "platform/dialog.h"
#include "platform/listctrl.h"
#include "platform/msgbox.h"

namespace {

const char kSection[] = "CmnCls";

// A key without a text shows itself, as every caption of the family does.
CString Text(const char* key) {
    CString text = LoadXmlResString(kSection, key);
    return text.IsEmpty() ? CString(key) : text;
}

class CSelectStoreDlg : public CDialog {
public:
    CSelectStoreDlg(const std::vector<STORE_EDB>& stores, int isOes)
        : CDialog(kw53brc::IDD_SELECTSTORE), m_stores(stores), m_bOes(isOes) {}

    int m_nSelected = -1;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        SetWindowText(Text("CRDD_SELECTSTORE"));
        SetDlgItemText(kw53brc::IDC_SELECTSTORE_LABEL, Text("CRDS_SELECTSTORE_MSG"));
        SetDlgItemText(IDOK, Text("CRDS_LABEL_OK"));
        SetDlgItemText(IDCANCEL, Text("CRDS_LABEL_CANCEL"));
        m_list.SubclassDlgItem(kw53brc::IDC_SELECTSTORE_LIST, this);
        m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT);
        m_list.InsertColumn(0, Text("CRDS_LIST_STORENO"), LVCFMT_LEFT, 48);
        m_list.InsertColumn(1, Text("CRDS_LIST_STORENAME"), LVCFMT_LEFT, 200);
        m_list.InsertColumn(2, Text("CRDS_LIST_MODEL"), LVCFMT_LEFT, 110);
        for (std::size_t i = 0; i < m_stores.size(); ++i) {
            const STORE_EDB& s = m_stores[i];
            // The row index has to match the index in m_stores, since OnOK hands the row back and
            // SelectStore picks the record with it. Sorting the rows would return the wrong store.
            const int item = m_list.InsertItem(static_cast<int>(i), std::to_string(s.nStoreNo).c_str());
            m_list.SetItemText(item, 1, s.szStoreName);
            // A model that is not found leaves this record zeroed, so the row shows a blank model
            // name.
            MODEL_EDB model{};
            if (m_bOes) CKW53edbOesModel().GetModelFromModelNo(s.nOesModelNo, &model);
            else CKW53edbModel().GetModelFromModelNo(s.nRegModelNo, &model);
            m_list.SetItemText(item, 2, model.szModelName);
        }
        if (!m_stores.empty()) m_list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        return TRUE;
    }

    void OnOK() override {
        POSITION pos = m_list.GetFirstSelectedItemPosition();
        const int item = pos ? m_list.GetNextSelectedItem(pos) : -1;
        // Without a selection the dialog stays open, as with an empty list.
        if (item < 0) {
            MessageBoxA(GetSafeHwnd(), Text("CRDS_SELECTSTORE_NONE"),
                        Text("CRDD_SELECTSTORE"), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        m_nSelected = item;
        EndDialog(IDOK);
    }

    void OnListDblClk(NMHDR* /*pNMHDR*/, LRESULT* pResult) {
        *pResult = 0;
        OnOK();
    }

    DECLARE_MESSAGE_MAP()

private:
    // Held by reference, so the caller's vector must outlive the dialog and stay unchanged while
    // it is open.
    const std::vector<STORE_EDB>& m_stores;
    int m_bOes;
    CListCtrl m_list;
};

BEGIN_MESSAGE_MAP(CSelectStoreDlg, CDialog)
    ON_NOTIFY(NM_DBLCLK, kw53brc::IDC_SELECTSTORE_LIST, OnListDblClk)
END_MESSAGE_MAP()

}  // namespace

int CSelectStore::SelectStore(int& first, int& storeNo, int& modelNo, int /*withModelFilter*/, int /*modal*/,
                              int isOes, int /*keepBar*/) {
    // Makes this module's state current, so that the dialog template is looked up in its own
    // resources.
    AFX_MANAGE_STATE(kw53brc::ModuleState());
    m_stores.clear();
    m_strError.Empty();
    std::vector<STORE_EDB> all;
    CKW53edbSetup setup;
    if (!setup.ListStores(&all)) {
        m_strError = setup.GetErrorText();
        return 0;
    }
    for (const STORE_EDB& s : all) {
        // With isOes set, a store with register model 102 and order-entry model 0 is skipped. A
        // modelNo of 0 or less turns the model filter off.
        const int side = isOes ? s.nOesModelNo : s.nRegModelNo;
        if (side == 0) continue;
        if (modelNo > 0 && side != modelNo) continue;
        m_stores.push_back(s);
    }
    CSelectStoreDlg dlg(m_stores, isOes);
    if (dlg.DoModal() != IDOK || dlg.m_nSelected < 0) return 0;
    first = dlg.m_nSelected;
    storeNo = m_stores[static_cast<std::size_t>(dlg.m_nSelected)].nStoreNo;
    return 1;
}

void CSelectStore::CloseSSBar() {
    m_stores.clear();
}
