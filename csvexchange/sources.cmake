list(APPEND KW53csv_SOURCES
  src/CKW53csvArchiveBase.cpp
)
list(APPEND KW53csv_SOURCES
  src/CKW53csvImport.cpp
  src/CsvImportConvert.cpp
  src/CsvImportLayout.cpp
  src/CsvImportTempFile.cpp
)
