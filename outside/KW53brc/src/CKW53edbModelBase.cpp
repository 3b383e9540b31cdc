/*
 * Looks up one model by number or by name, both through Read, which runs a single query limited to
 * the reader's family. Each lookup opens its own read-only connection, so between calls the object
 * holds just its family and the outcome of the last lookup.
 */
#include "KW53brc/CKW53edbModelBase.h"

#include <cstring>
#include <string>

#include "KW53rdl/CEdbConnection.h"
#include "platform/boundedcopy.h"

CKW53edbModelBase::~CKW53edbModelBase() = default;

void CKW53edbModelBase::InitMemberVariable() {
    m_strError.Empty();
    m_bDatabaseError = false;
}

int CKW53edbModelBase::GetModelFromModelNo(int nModelNo, MODEL_EDB* pModel) {
    return Read("model_no = ?2", nModelNo, nullptr, pModel);
}

int CKW53edbModelBase::GetModelFromModelName(const char* pszModelName, MODEL_EDB* pModel) {
    return Read("name = ?2", 0, pszModelName ? pszModelName : "", pModel);
}

int CKW53edbModelBase::Read(const char* pszWhere, long long nValue, const char* pszText, MODEL_EDB* pModel) {
    if (pModel == nullptr) return 0;
    std::memset(pModel, 0, sizeof *pModel);
    InitMemberVariable();
    CEdbConnection db;
    if (!db.Open(CEdbConnection::ReadOnly)) {
        m_strError = db.GetErrorText();
        m_bDatabaseError = true;
        return 0;
    }
    // pszWhere becomes part of the SQL itself, so pass fixed text that uses ?2; the searched value
    // is bound separately.
    const std::string strSql = std::string("SELECT model_no, name, indent_name FROM model WHERE family = ?1 AND ") +
                               pszWhere;
    CEdbStatement stmt(db, strSql.c_str());
    stmt.BindInt(1, m_nFamily);
    // A non-null pszText selects the text binding, which is why GetModelFromModelName turns a null
    // name into an empty one.
    if (pszText) stmt.BindText(2, pszText);
    else stmt.BindInt(2, nValue);
    if (!stmt.Step()) {
        // Step gives false both at the end of the rows and on an error; IsDone tells them apart.
        if (stmt.IsDone()) {
            m_strError = m_nFamily == 1 ? "The register model does not exist." : "The order-entry model does not exist.";
        } else {
            m_strError = db.GetErrorText();
            m_bDatabaseError = true;
        }
        return 0;
    }
    pModel->nModelNo = static_cast<std::int32_t>(stmt.ColumnInt(0));
    (void)plat::CopyCutting(pModel->szModelName, stmt.ColumnText(1));
    pModel->nFamily = m_nFamily;
    (void)plat::CopyCutting(pModel->szIndentName, stmt.ColumnText(2));
    return 1;
}
