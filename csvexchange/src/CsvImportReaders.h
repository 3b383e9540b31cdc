// The definition readers of the CSV import, made for one model and side:
// the order-entry classes for the order-entry side, else the register ones.
// Each is made per call and goes with its owner.
#pragma once

#include <memory>

#include "KW53ini/CKW53iniFILEINF.h"
#include "KW53ini/CKW53iniFILE_IMPORT.h"
#include "KW53ini/CKW53iniFILExxxx.h"
#include "KW53ini/CKW53iniOesFILEINF.h"
#include "KW53ini/CKW53iniOesFILE_IMPORT.h"
#include "KW53ini/CKW53iniOesFILExxxx.h"

namespace kw53csvimport {

inline std::unique_ptr<CKW53iniRegOesFILE_IMPORT> MakeImportReader(const char* pszModelName, int nStoreNo, int isOes) {
    if (isOes) return std::make_unique<CKW53iniOesFILE_IMPORT>(pszModelName, nStoreNo, 1);
    return std::make_unique<CKW53iniFILE_IMPORT>(pszModelName, nStoreNo, 0);
}

inline std::unique_ptr<CKW53iniRegOesFILEINF> MakeFileReader(const char* pszModelName, int nStoreNo, int isOes) {
    if (isOes) return std::make_unique<CKW53iniOesFILEINF>(pszModelName, nStoreNo, 1);
    return std::make_unique<CKW53iniFILEINF>(pszModelName, nStoreNo, 0);
}

inline std::unique_ptr<CKW53iniRegOesFILExxxx> MakeFieldReader(const char* pszModelName, int nStoreNo, int isOes) {
    if (isOes) return std::make_unique<CKW53iniOesFILExxxx>(pszModelName, nStoreNo, 1);
    return std::make_unique<CKW53iniFILExxxx>(pszModelName, nStoreNo, 0);
}

}  // namespace kw53csvimport
