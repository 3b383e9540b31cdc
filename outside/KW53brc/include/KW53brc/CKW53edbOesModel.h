// CKW53edbOesModel: the model reader of the order-entry family (see
// CKW53edbModelBase).
#pragma once

#include "KW53brc/CKW53edbModelBase.h"

class KW53BRC_API CKW53edbOesModel : public CKW53edbModelBase {
public:
    CKW53edbOesModel() : CKW53edbModelBase(0) {}
};
