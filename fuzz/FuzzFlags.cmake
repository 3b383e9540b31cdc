# Flags of a fuzzing build (KW53_BUILD_FUZZ), included by the top-level
# CMakeLists.txt before any library is added: every library is compiled with
# coverage and both sanitizers, so a fault inside a reader is seen where it
# happens and the fuzzer steers by the reader's own branches.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "KW53_BUILD_FUZZ needs clang++ (libFuzzer): use the 'fuzz' preset")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
# Our libraries are shared and refuse undefined symbols, so they take the
# sanitizer runtime as a shared library; programs find it through their rpath.
add_link_options(-fsanitize=address,undefined -shared-libsan)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-x86_64.so
                OUTPUT_VARIABLE KW53_ASAN_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(KW53_SANITIZER_LIB_DIR "${KW53_ASAN_RUNTIME}" DIRECTORY)
add_link_options(-Wl,-rpath,${KW53_SANITIZER_LIB_DIR})
# libFuzzer itself is linked as a plain archive (fuzz/CMakeLists.txt):
# -fsanitize=fuzzer would put the C++ library before the sanitizer runtime
# in a program's load order, which the runtime refuses.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.fuzzer-x86_64.a
                OUTPUT_VARIABLE KW53_FUZZER_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
