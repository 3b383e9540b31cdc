# The file, path, time, code page and run-time loading part of the platform.
set(PLATFORM_FILES_SOURCES
  src/files/lasterror.cpp
  src/files/fsdetail.cpp
  src/files/sharemode.cpp
  src/files/posixfs.cpp
  src/files/filesystem.cpp
  src/files/atomicfile.cpp
  src/files/intent.cpp
  src/files/wholefile.cpp
  src/files/scoped.cpp
  src/files/handles.cpp
  src/files/winfile.cpp
  src/files/winpath.cpp
  src/files/posixtemp.cpp
  src/files/winfind.cpp
  src/files/shellpath.cpp
  src/files/cfileexception.cpp
  src/files/cfile.cpp
  src/files/cstdiofile.cpp
  src/files/codepage.cpp
  src/files/wintime.cpp
  src/files/loadlib.cpp
)
list(APPEND PLATFORM_TESTKIT_SOURCES
  testkit/files/tempdir.cpp
  testkit/files/faultyfs.cpp
)
