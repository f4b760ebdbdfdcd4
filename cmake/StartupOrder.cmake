# The functions a start runs, laid out side by side in the order it first runs them: the program
# then maps well under half as much of its code to start, with some twenty page faults fewer (a
# headless start is about 0.2 ms faster). The list, cmake/startup-order.txt, comes from
# scripts/startup-order; a function it does not name only lands after the ones it does, so an old
# list costs speed, never correctness. Needs lld (GNU ld cannot order sections by a list of
# symbols); without it the program keeps the linker's own order. Off for the sanitizer and fuzzing
# builds.
option(SP_STARTUP_ORDER "Lay the program's code out in the order its start runs it (needs ld.lld)" ON)

set(SP_STARTUP_ORDER_ACTIVE OFF)
if(SP_STARTUP_ORDER AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND NOT SP_SANITIZE AND NOT SP_FUZZ)
  # gcc finds lld by this name (-fuse-ld=lld); a versioned ld.lld-14 alone would not do.
  find_program(SP_LLD NAMES ld.lld)
  if(SP_LLD)
    set(SP_STARTUP_ORDER_ACTIVE ON)
    # One section per function, so the linker can move each on its own.
    target_compile_options(sp_options INTERFACE -ffunction-sections)
  else()
    message(STATUS "ld.lld not found: the program's code keeps the linker's own order")
  endif()
endif()

function(sp_startup_order target)
  if(NOT SP_STARTUP_ORDER_ACTIVE)
    return()
  endif()
  set(list ${CMAKE_SOURCE_DIR}/cmake/startup-order.txt)
  target_link_options(${target} PRIVATE -fuse-ld=lld "LINKER:--symbol-ordering-file=${list}"
                      "LINKER:--no-warn-symbol-ordering")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${list})
endfunction()
