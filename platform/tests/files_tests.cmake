# Tests of the file, path, time, code page and run-time loading part.
if(NOT KW53_BUILD_TESTS)
  return()
endif()

# A library for LoadLibraryA to find: lib/libPlatLoadMe.so, beside the
# platform library as every library of the build is.
add_library(plat_loadme SHARED tests/files/loadme.cpp)
set_target_properties(plat_loadme PROPERTIES OUTPUT_NAME PlatLoadMe)

# A second process that opens files, to see share modes across processes.
add_executable(platform_files_openhelper tests/files/openhelper.cpp)
target_link_libraries(platform_files_openhelper PRIVATE platform)

kw53_add_test(platform_files_tests
  SOURCES
    tests/files/filesystem_tests.cpp
    tests/files/winfile_tests.cpp
    tests/files/find_tests.cpp
    tests/files/share_tests.cpp
    tests/files/shellpath_tests.cpp
    tests/files/cfile_tests.cpp
    tests/files/codepage_tests.cpp
    tests/files/wintime_tests.cpp
    tests/files/loadlib_tests.cpp
    tests/files/wholefile_tests.cpp
    tests/files/intent_tests.cpp
    tests/files/durability_tests.cpp
    tests/files/tempfolder_tests.cpp
    tests/files/systemcause_tests.cpp
  LINKS platform platform_testkit)
add_dependencies(platform_files_tests plat_loadme platform_files_openhelper)
