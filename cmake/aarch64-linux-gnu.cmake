# Cross-compiles for 64-bit Arm Linux; the programs run under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(linux_triplet aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
