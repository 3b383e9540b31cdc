# CSV reader and writer, error list, file list dialog, export.
if(KW53_BUILD_TESTS)
  # Through the exported classes: the export (with the file list dialog it
  # opens) and the error list.
  kw53_add_test(KW53csv_exchange_tests
    SOURCES
      tests/CsvStoreFixture.cpp
      tests/ExportTests.cpp
      tests/ErrDataInfoTests.cpp
    LINKS KW53csv KW53txt KW53brc KW53rdl KW53ini KW53CmnCls platform kw53_tiny_root)
  target_compile_definitions(KW53csv_exchange_tests PRIVATE KW53_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # The library's inner classes, compiled into the test program with their
  # own copy of the frame: the reader, the writer and the dialog.
  kw53_add_test(KW53csv_text_tests
    SOURCES
      tests/CsvStoreFixture.cpp
      tests/CsvTextTests.cpp
      tests/FileListDlgTests.cpp
      src/UiFormat.cpp
      src/CTextFileReader.cpp
      src/CTextFileWriter.cpp
      src/CFileListDlg.cpp
      src/StoreRecords.cpp
      src/Resources.cpp
    LINKS KW53ScsvUni KW53txt KW53brc KW53rdl KW53ini KW53CmnCls platform kw53_tiny_root)
  kw53_add_frame(KW53csv_text_tests SECTION "KW53csv")
  target_include_directories(KW53csv_text_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR}/include)
endif()

kw53_add_test(KW53csv_tests
  SOURCES tests/ArchiveBaseTests.cpp
  LINKS KW53csv)
kw53_add_test(KW53csv_import_tests
  SOURCES
    tests/CsvImportTestFixture.cpp
    tests/CsvImportTests.cpp
    tests/CsvImportFaultTests.cpp
    tests/CsvImportBackupTests.cpp
  LINKS KW53csv KW53txt KW53brc KW53rdl KW53ini KW53CmnCls platform kw53_tiny_root)
