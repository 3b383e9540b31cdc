list(APPEND KW53crp_SOURCES
  src/CTextPgmConv.cpp
)
list(APPEND KW53crp_SOURCES
  src/CKW53crpArchive.cpp
  src/PackTextWriter.cpp
  src/PackTextReader.cpp
  src/BinaryConversion.cpp
  src/CrpFile.cpp
  src/ArchiveErrors.cpp
  src/CArchiveProgress.cpp
)
list(APPEND KW53crp_SOURCES
  src/CKW53cmnCrp.cpp
  src/CKW53cmnCrpSave.cpp
  src/CKW53cmnCrpOpen.cpp
  src/CMainteSwap.cpp
  src/CStoreLock.cpp
  src/StoreRecovery.cpp
  src/CKW53crpWorkLock.cpp
  src/CKW53cmnCrpLogo.cpp
)
list(APPEND KW53crp_SOURCES
  src/ActiveStoreLookup.cpp
  src/CKW53cmnCrz.cpp
  src/CKW53cmnActiveStoreInfo.cpp
)
list(APPEND KW53crp_SOURCES
  src/CKW53cmnCsv.cpp
  src/CKW53cmnStoreLock.cpp
)
