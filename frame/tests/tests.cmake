# Two small libraries built on the frame stand in for the system's libraries.
# They declare no link to KW53rdl: the frame brings the one it needs, and
# their link (no undefined symbols) fails if it does not.
if(KW53_BUILD_TESTS)
  foreach(lib A B)
    kw53_add_library(frametest${lib}
      SOURCES ${CMAKE_CURRENT_LIST_DIR}/FrameTestLib.cpp
      PUBLIC_LINKS platform)
    kw53_add_frame(frametest${lib} SECTION "Frame${lib}")
    target_compile_definitions(frametest${lib} PRIVATE FRAMETEST_PREFIX=Frame${lib})
  endforeach()
  kw53_add_test(frame_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/FrameTests.cpp ${CMAKE_CURRENT_LIST_DIR}/GuardedTests.cpp
    LINKS frametestA frametestB KW53rdl)
  target_include_directories(frame_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_include_directories(frametestA PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  target_include_directories(frametestB PRIVATE ${CMAKE_CURRENT_LIST_DIR})
endif()
