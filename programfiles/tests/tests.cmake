kw53_add_test(KW53txt_tests
  SOURCES
    tests/StoreFixture.cpp
    tests/PgmFileRWTests.cpp
    tests/PgmFileNameTests.cpp
    tests/LocationTests.cpp
    tests/DefaultCopyTests.cpp
    tests/StampTests.cpp
    tests/ImportFixture.cpp
    tests/ImportTests.cpp
    tests/DbImportTests.cpp
    tests/SampleImportTests.cpp
  LINKS KW53txt KW53brc KW53rdl KW53CmnCls KW53ini platform platform_testkit kw53_tiny_root)
