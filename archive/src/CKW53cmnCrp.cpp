// Construction, the common set-up and the error report of CKW53cmnCrp.
#include "KW53crp/CKW53cmnCrp.h"

#include <cstring>

CKW53cmnCrp::CKW53cmnCrp() : m_nStoreNo(0), m_Store{}, m_Model{}, m_bUnmatchMachineType(0)
{
    std::memset(m_szCrpFilePath, 0, sizeof(m_szCrpFilePath));
    m_ModelDb.InitMemberVariable();
}

CKW53cmnCrp::CKW53cmnCrp(const CKW53cmnCrp& other) = default;
CKW53cmnCrp& CKW53cmnCrp::operator=(const CKW53cmnCrp& other) = default;
CKW53cmnCrp::~CKW53cmnCrp() = default;

int CKW53cmnCrp::SaveCrpFile(CString)
{
    return 0;
}

int CKW53cmnCrp::OpenCrpFile(CString, int*)
{
    return 0;
}

int CKW53cmnCrp::OpenCrpFileFromVarnholm(CString)
{
    return 0;
}

int CKW53cmnCrp::CloseCrpFileFromVarnholm()
{
    return 0;
}

int CKW53cmnCrp::GetCrpModelDataFromRmCode(const char*, CRPMODELDATA*)
{
    return 0;
}

int CKW53cmnCrp::IsUnmatchMachineType()
{
    return m_bUnmatchMachineType;
}

int CKW53cmnCrp::CrpFileToEcrDatas(int, const char*)
{
    return 0;
}

int CKW53cmnCrp::LoadActiveStore()
{
    return 0;
}

int CKW53cmnCrp::LoadStorePaths(char*, char*)
{
    return 0;
}

CString CKW53cmnCrp::GetLastError() const
{
    return m_strLastError;
}

void CKW53cmnCrp::ClearError()
{
    m_strLastError.Empty();
}

int CKW53cmnCrp::Fail(const CString& strWhy)
{
    if (m_strLastError.IsEmpty())
        m_strLastError = strWhy;
    return 0;
}
