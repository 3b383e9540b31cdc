kw53_add_test(KW53csv_tests
  SOURCES tests/ArchiveBaseTests.cpp
  LINKS KW53csv)
kw53_add_test(KW53csv_import_tests
  SOURCES
    tests/CsvImportTestFixture.cpp
    tests/CsvImportTests.cpp
    tests/CsvImportFaultTests.cpp
  LINKS KW53csv KW53txt KW53brc KW53rdl KW53ini KW53CmnCls platform kw53_sample_models)
