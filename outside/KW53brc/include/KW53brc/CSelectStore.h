// CSelectStore: the store selection of the family.
//
// Shows the stores of the database in a modal list (number, name, model) and
// lets the user pick one. With a model number given, only the stores whose
// model of the chosen side is that model are offered, since only their
// program files fit. CloseSSBar is called after every selection; it closes
// the selection and forgets what was listed.
#pragma once

#include <vector>

#include "KW53brc/KW53brcExport.h"
#include "KW53brc/STORE_EDB.h"
#include "platform/cstring.h"

class KW53BRC_API CSelectStore {
public:
    CSelectStore() = default;
    CSelectStore(const CSelectStore&) = delete;
    CSelectStore& operator=(const CSelectStore&) = delete;
    ~CSelectStore() = default;

    // 1 when the user chose a store: storeNo is its number, first its index
    // in the list. modelNo above 0 limits the list to stores of that model
    // on the side isOes chooses. withModelFilter, modal and keepBar are the
    // family's call flags; the selection is always modal here.
    int SelectStore(int& first, int& storeNo, int& modelNo, int withModelFilter, int modal, int isOes, int keepBar);
    void CloseSSBar();

    // The stores listed by the last SelectStore, in list order.
    const std::vector<STORE_EDB>& GetListedStores() const { return m_stores; }
    // Why the last SelectStore gave 0 without showing the list (the store
    // database cannot be read: it names the file and why); empty when the
    // user cancelled or chose.
    const CString& GetErrorText() const { return m_strError; }

private:
    std::vector<STORE_EDB> m_stores;
    CString m_strError;
};
