# Cross-building for 64-bit Windows with Debian's mingw-w64 (the posix-threads compilers, which
# std::thread and std::mutex need):
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VORTAN_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VORTAN_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VORTAN_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VORTAN_MINGW_PREFIX}-windres)

# A Qt for Windows given in CMAKE_PREFIX_PATH (its own folder, or MSYS2's) is a root of its own.
set(CMAKE_FIND_ROOT_PATH /usr/${VORTAN_MINGW_PREFIX} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under wine where it is there, through a start that repeats what wine failed
# to start at all.
find_program(VORTAN_WINE wine)
if(VORTAN_WINE)
  get_filename_component(VORTAN_WINE_TEST_START ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows-test-start ABSOLUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VORTAN_WINE_TEST_START})
endif()
