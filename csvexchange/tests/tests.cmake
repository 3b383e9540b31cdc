kw53_add_test(KW53csv_tests
  SOURCES tests/ArchiveBaseTests.cpp
  LINKS KW53csv)
