if(KW53_BUILD_TESTS)
  foreach(fake FakeZirvex FakeZirvexNoFormat)
    add_library(${fake} MODULE ${CMAKE_CURRENT_LIST_DIR}/${fake}.cpp)
    set_target_properties(${fake} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/testlib)
  endforeach()
  kw53_add_test(KW53crp_tests
    SOURCES
      tests/TextPgmConvTests.cpp
      tests/ArchiveFixture.cpp
      tests/ArchiveObjectTests.cpp
      tests/PackTextWriterTests.cpp
      tests/PackTextReaderTests.cpp
      tests/PackRoundTripTests.cpp
      tests/BinaryConversionTests.cpp
      tests/CrpFileTests.cpp
    LINKS KW53crp KW53csv KW53txt KW53brc KW53rdl KW53ini KW53C_Cnvw_tl platform platform_testkit kw53_tiny_root)
  add_dependencies(KW53crp_tests FakeZirvex FakeZirvexNoFormat Zirvexpc ZLINKW)
  target_compile_definitions(KW53crp_tests PRIVATE
    FAKE_ZIRVEX_PATH="$<TARGET_FILE:FakeZirvex>"
    FAKE_ZIRVEX_NOFORMAT_PATH="$<TARGET_FILE:FakeZirvexNoFormat>"
    ZIRVEX_PATH="$<TARGET_FILE:Zirvexpc>"
    KW53_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endif()
if(KW53_BUILD_TESTS)
  kw53_add_test(KW53crp_store_tests
    SOURCES
      tests/ActiveStoreFixture.cpp
      tests/CrzAndStoreInfoTests.cpp
      tests/LogoFileTests.cpp
    LINKS KW53crp KW53csv KW53txt KW53brc KW53rdl KW53ini KW53CmnCls platform platform_testkit kw53_tiny_root)
  add_dependencies(KW53crp_store_tests ZLINKW)
  # Holds a store's lock from a second process.
  add_executable(KW53crp_lockhelper tests/StoreLockHelper.cpp src/CStoreLock.cpp src/CMainteSwap.cpp src/StoreRecovery.cpp
                                    src/ArchiveErrors.cpp)
  target_include_directories(KW53crp_lockhelper PRIVATE src ${PROJECT_SOURCE_DIR}/programfiles/include)
  target_link_libraries(KW53crp_lockhelper PRIVATE KW53rdl platform)
  find_package(ZLIB REQUIRED)
  kw53_add_test(KW53crp_cmncrp_tests
    SOURCES
      tests/CmnCrpFixture.cpp
      tests/CmnCrpOpenTests.cpp
      tests/CmnCrpSaveTests.cpp
      tests/CmnCrpVarnholmTests.cpp
      tests/CmnCrpStoreTests.cpp
    LINKS KW53crp KW53txt KW53brc KW53rdl KW53ini KW53C_Cnvw_tl platform platform_testkit kw53_tiny_root ZLIB::ZLIB)
  add_dependencies(KW53crp_cmncrp_tests Zirvexpc ZLINKW KW53crp_lockhelper)
  target_compile_definitions(KW53crp_cmncrp_tests PRIVATE
    ZIRVEX_PATH="$<TARGET_FILE:Zirvexpc>"
    LOCK_HELPER_PATH="$<TARGET_FILE:KW53crp_lockhelper>")
endif()
if(KW53_BUILD_TESTS)
  # The CSV import bridge, on the CSV import's own test data root.
  kw53_add_test(KW53crp_csv_tests
    SOURCES
      ${PROJECT_SOURCE_DIR}/csvexchange/tests/CsvImportTestFixture.cpp
      tests/CmnCsvTests.cpp
    LINKS KW53crp KW53csv KW53txt KW53brc KW53rdl KW53ini KW53CmnCls platform kw53_tiny_root)
  target_include_directories(KW53crp_csv_tests PRIVATE ${PROJECT_SOURCE_DIR}/csvexchange/tests)
  add_dependencies(KW53crp_csv_tests Zirvexpc ZLINKW)
  target_compile_definitions(KW53crp_csv_tests PRIVATE ZIRVEX_PATH="$<TARGET_FILE:Zirvexpc>")
endif()
