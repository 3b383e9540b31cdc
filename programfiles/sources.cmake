list(APPEND KW53txt_SOURCES
  src/CKW53txtPgmFileRW.cpp
  src/CKW53txtRegOesPgmFile.cpp
  src/CKW53txtPgmFile.cpp
  src/CKW53txtOesPgmFile.cpp
  src/CKW53txtDefaultCopy.cpp
)
list(APPEND KW53txt_SOURCES
  src/CCmnMainteBase.cpp
  src/CCmnUpdateInfo.cpp
)
list(APPEND KW53txt_SOURCES
  src/CKW53txtImport.cpp
  src/CKW53txtImportMerge.cpp
  src/RecordCheck.cpp
  src/PgmFileDigest.cpp
  src/CRangeDlg.cpp
  src/CKW53txtDbImport.cpp
)
