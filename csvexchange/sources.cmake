list(APPEND KW53csv_SOURCES
  # CSV reader and writer, error list, file list dialog, export
  src/UiFormat.cpp
  src/CTextFileReader.cpp
  src/CTextFileWriter.cpp
  src/CErrDataInfo.cpp
  src/CFileListDlg.cpp
  src/CKW53csvExport.cpp
  src/StoreRecords.cpp
  # archive base
  src/CKW53csvArchiveBase.cpp
)
list(APPEND KW53csv_SOURCES
  src/CKW53csvImport.cpp
  src/CsvImportConvert.cpp
  src/CsvImportLayout.cpp
  src/CsvImportTempFile.cpp
)
