# What every shipped Windows program carries: a version resource naming the
# product, and, in release builds, no debug information of its own.

# The one product version a player sees: the programs' version resources,
# the installer and its Add/Remove entry all read PROJECT_VERSION.
set(VELMORA_VERSION_MINOR ${PROJECT_VERSION_MINOR})
if(VELMORA_VERSION_MINOR STREQUAL "")
  set(VELMORA_VERSION_MINOR 0)
endif()

option(VELMORA_STRIP_RELEASE "Strip shipped programs in release builds, keeping NAME.debug beside them" ON)

# velmora_shipped_program(<target> <description>): gives the Windows program
# `target` its version resource and, in a release build, moves its debug
# information into bin/<name>.exe.debug, which the stripped program names
# (gnu-debuglink) so a debugger finds it for a crash report.
function(velmora_shipped_program target description)
  if(NOT WIN32)
    return()
  endif()
  set(VELMORA_FILE_DESCRIPTION "${description}")
  set(VELMORA_FILE_NAME "${target}.exe")
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/version.rc.in ${script} @ONLY)
  target_sources(${target} PRIVATE ${script})

  set(release_types Release RelWithDebInfo MinSizeRel)
  if(NOT VELMORA_STRIP_RELEASE OR NOT CMAKE_BUILD_TYPE IN_LIST release_types)
    return()
  endif()
  if(NOT CMAKE_OBJCOPY)
    message(WARNING "no objcopy found: ${target} keeps its debug information")
    return()
  endif()
  # The debug link is looked up by file name beside the program, so the
  # command runs in the program's folder.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE_NAME:${target}>
      $<TARGET_FILE_NAME:${target}>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-all
      --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug $<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    COMMENT "Moving the debug information of ${target} into ${target}.exe.debug"
    VERBATIM)
endfunction()
