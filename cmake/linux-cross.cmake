# The part shared by the toolchain files of Linux targets other than the
# host's: set linux_triplet and CMAKE_SYSTEM_PROCESSOR, then include this.
# Debian's cross compilers (g++-<triplet>) build for the target, whose
# libraries are in /usr/<triplet>; the programs run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${linux_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${linux_triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${linux_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests and test discovery run the programs under the emulator, which finds
# the target's dynamic loader and libraries under -L.
find_program(linux_cross_qemu qemu-${CMAKE_SYSTEM_PROCESSOR} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${linux_cross_qemu};-L;/usr/${linux_triplet}")
