# Helpers shared by every library folder.

# kw53_add_library(NAME DEFINE <export define> SOURCES ... PUBLIC_LINKS ...
#                   PRIVATE_LINKS ... LAYER_LINKS ...)
# A shared library with hidden default visibility whose public headers live in
# its folder's include/ directory. DEFINE is the macro that marks the build of
# the library itself, so its export macro expands to "export" inside and to
# "import" for its callers.
# LAYER_LINKS are the system's own libraries below this one: linked directly
# (so they appear as needed libraries of this one) but not passed on to this
# library's callers, whose link line thus shows exactly the layer order.
# Their headers stay visible, since this library's headers may include them.
function(kw53_add_library name)
  cmake_parse_arguments(ARG "" "DEFINE" "SOURCES;PUBLIC_LINKS;PRIVATE_LINKS;LAYER_LINKS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  if(ARG_DEFINE)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINE})
  endif()
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LINKS} PRIVATE ${ARG_PRIVATE_LINKS} ${ARG_LAYER_LINKS})
  foreach(layer IN LISTS ARG_LAYER_LINKS)
    target_include_directories(${name} PUBLIC $<TARGET_PROPERTY:${layer},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  # Unresolved symbols are a link error, not a load-time surprise.
  # Every declared link is recorded as a needed library, used yet or not, so
  # the load order is the declared layer order.
  target_link_options(${name} PRIVATE -Wl,--no-undefined -Wl,--no-as-needed)
endfunction()

# kw53_add_frame(TARGET SECTION <text section> [WINDOW_TEXT])
# Compiles the library frame into TARGET with the library's own text section.
# The frame looks its texts up in KW53rdl (LoadXmlResString), so TARGET links
# it, whether or not it declares it itself.
function(kw53_add_frame target)
  cmake_parse_arguments(ARG "WINDOW_TEXT" "SECTION" "" ${ARGN})
  target_sources(${target} PRIVATE
    ${PROJECT_SOURCE_DIR}/frame/src/ModuleFrame.cpp
    ${PROJECT_SOURCE_DIR}/frame/src/UiText.cpp)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/frame/include)
  target_link_libraries(${target} PRIVATE KW53rdl)
  target_compile_definitions(${target} PRIVATE KW53_FRAME_SECTION="${ARG_SECTION}")
  if(ARG_WINDOW_TEXT)
    target_compile_definitions(${target} PRIVATE KW53_FRAME_WINDOW_TEXT=1)
  endif()
endfunction()

# kw53_add_test(NAME SOURCES ... LINKS ...)
function(kw53_add_test name)
  if(NOT KW53_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # The test kit (fault injection, scripted driver, temporary folders) is
  # for tests only: it is never part of a shipped library.
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} platform_testkit GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
endfunction()
