// CDataList: the value lists of a settings page, built on the 15 lists of
// the setting tables.
#pragma once

#include "KW53CmnCls/CDataListBase.h"

namespace kw53bs {

class CDataList : public CDataListBase {
public:
    CDataList();
    ~CDataList() override;
    // The definition's values are always taken.
    int OnDataChanged(int nList) override;
};

}  // namespace kw53bs
