# Toolchain for the i386 build on an x86-64 Debian host with multiarch:
#   cmake -S . -B build-i386 -DCMAKE_TOOLCHAIN_FILE=cmake/i386-linux-gnu.cmake
# The host gcc builds 32-bit code with -m32 against the :i386 libraries
# (g++-multilib, libfltk1.3-dev:i386, libgtest-dev:i386 and the X -dev
# packages); the programs and tests run under qemu-i386, since this kernel
# does not execute 32-bit programs itself.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
# SSE arithmetic instead of the x87 unit's extended precision, so that
# doubles round as in the x86-64 build (coordinates in exports agree).
# Large-file interfaces: without them readdir() and stat() fail with
# EOVERFLOW on file systems whose directory offsets or inode numbers pass
# 32 bits.
set(CMAKE_C_FLAGS_INIT "-m32 -msse2 -mfpmath=sse -D_FILE_OFFSET_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2 -mfpmath=sse -D_FILE_OFFSET_BITS=64")
set(CMAKE_EXE_LINKER_FLAGS_INIT -m32)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -m32)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -m32)
# Libraries, headers and CMake package files of the :i386 packages.
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/lib/x86_64-linux-gnu/cmake)

# FLTK's flags for the i386 libraries (the plain fltk-config gives the
# x86-64 ones).
find_program(FLTK_CONFIG i686-linux-gnu-fltk-config REQUIRED)

# Host tools (flex, bison) stay x86-64; test programs run in the emulator,
# with the i386 loader and libraries found under / by multiarch.
find_program(QEMU_I386 qemu-i386 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_I386} -L /)
