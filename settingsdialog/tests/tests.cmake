if(KW53_BUILD_TESTS)
  kw53_add_test(KW53BS_tests
    SOURCES
      tests/SettingsFixture.cpp
      tests/GeneralTabTests.cpp
      tests/GeneralTabMendTests.cpp
    LINKS KW53BS KW53crp KW53txt KW53brc KW53rdl KW53ini KW53CmnCls platform platform_testkit kw53_tiny_root)
endif()
# The library's sources built into a test program, for what only its
# inside can show (the window's source of paths).
if(KW53_BUILD_TESTS)
  kw53_add_test(KW53BS_inside_tests
    SOURCES ${KW53BS_SOURCES} tests/SettingsFixture.cpp tests/GeneralTabInsideTests.cpp
    LINKS KW53crp KW53txt KW53brc KW53rdl KW53ini KW53CmnCls platform platform_testkit kw53_tiny_root)
  kw53_add_frame(KW53BS_inside_tests SECTION "KW53BS" WINDOW_TEXT)
  target_include_directories(KW53BS_inside_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src
    ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_compile_definitions(KW53BS_inside_tests PRIVATE KW53_BUILDING_KW53BS)
endif()
