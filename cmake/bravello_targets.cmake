# How the suite's targets are made: the warnings every target is built with, and the helpers
# for a target, a program, a module and a helper program. Included from the top-level
# CMakeLists.txt before any folder, so that every folder finds them whatever its name.

set(BRAVELLO_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-qual)
if(BRAVELLO_WERROR)
  list(APPEND BRAVELLO_WARNINGS -Werror)
endif()

# Every program of the suite goes into one directory, so that each finds the others beside it:
# bin/ of the build, lib/bravello/ of an installation.
set(BRAVELLO_PROGRAM_DIR ${CMAKE_BINARY_DIR}/bin)
set(BRAVELLO_INSTALL_PROGRAM_DIR lib/bravello)

# A release build is hardened as Debian builds its packages (dpkg-buildflags): checked string
# and memory functions, a guard on the stack, and the relocations read-only before main().
set(BRAVELLO_RELEASE_HARDENING $<$<CONFIG:Release>:-D_FORTIFY_SOURCE=2 -fstack-protector-strong>)
set(BRAVELLO_RELEASE_LINKING $<$<CONFIG:Release>:-Wl,-z,relro -Wl,-z,now>)

# A library or program of the suite, its tests, fuzzers or tools: built with the warnings.
function(bravello_target target)
  target_compile_options(${target} PRIVATE ${BRAVELLO_WARNINGS} ${BRAVELLO_RELEASE_HARDENING})
endfunction()

# A program of the suite, named as the suite starts it: built with the warnings into the
# programs' directory, and installed there. The C++ runtime is linked in: loading and relocating
# the shared one costs about a millisecond of every start, as much as the rest of it before the
# first frame. (Not in the sanitizer builds, whose interceptors need the shared one.)
function(bravello_program target)
  bravello_target(${target})
  if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  target_link_options(${target} PRIVATE ${BRAVELLO_RELEASE_LINKING})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${BRAVELLO_PROGRAM_DIR})
  install(TARGETS ${target} RUNTIME DESTINATION ${BRAVELLO_INSTALL_PROGRAM_DIR})
  # The compilers' notes (.comment) go too, as Debian's strip takes them out.
  if(CMAKE_OBJCOPY)
    install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${BRAVELLO_INSTALL_PROGRAM_DIR}/${target}\")")
  endif()
endfunction()

# A program of the sources of `dir`: every one but main.cpp in the library `lib` (for the
# scenario tests) on `base`, and the program `exe` of its main.cpp.
function(bravello_program_of_library lib dir exe base)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX ".*/main\\.cpp$")
  add_library(${lib} STATIC ${srcs})
  target_link_libraries(${lib} PUBLIC ${base})
  bravello_target(${lib})
  add_executable(${exe} ${dir}/main.cpp)
  target_link_libraries(${exe} PRIVATE ${lib} bravello_launch)
  bravello_program(${exe})
endfunction()

# A module (MARDEK, PELWIN) of the folder `dir`, on the shared library.
function(bravello_module lib dir exe)
  bravello_program_of_library(${lib} ${dir} ${exe} bravello_core)
endfunction()

# A helper program (VESKAL, TALBEN, NUBRIK), called from its folder under src/tools, on the
# helpers' screens.
function(bravello_tool_program lib exe)
  bravello_program_of_library(${lib} ${CMAKE_CURRENT_SOURCE_DIR} ${exe} bravello_tool)
endfunction()
