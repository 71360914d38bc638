# The optimised programs are built as Debian builds its packages: with the
# hardening of dpkg-buildflags (fortify, stack protector, relro and now).
# The build type keeps choosing optimisation and debug information, so -O
# and -g are left out. Sanitizer and fuzzing builds instrument the same
# calls themselves, and fortify needs an optimised build.
option(TIVRO_DEBIAN_BUILD_FLAGS "Build optimised programs with dpkg-buildflags' hardening" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)

function(tivro_debian_build_flags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            ${DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O.*|g)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

if(TIVRO_DEBIAN_BUILD_FLAGS AND DPKG_BUILDFLAGS AND NOT TIVRO_SANITIZE AND NOT TIVRO_FUZZ
   AND CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  tivro_debian_build_flags(CPPFLAGS preprocessor_flags)
  tivro_debian_build_flags(CXXFLAGS compiler_flags)
  tivro_debian_build_flags(LDFLAGS linker_flags)
  add_compile_options(${preprocessor_flags} ${compiler_flags})
  add_link_options(${linker_flags})
  string(REPLACE ";" " " shown "${preprocessor_flags};${compiler_flags};${linker_flags}")
  message(STATUS "dpkg-buildflags' hardening: ${shown}")
endif()
