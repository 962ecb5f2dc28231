# tallyra_compile_in_batches(target size): the target's C++ sources compiled in batches of at most `size`
# (when TALLYRA_UNITY_BATCHES is on), chosen at build time by the planner, the executable target
# tallyra_batch_sources (tools/batch_sources/main.cpp), which the including project defines.
#
# A source added, removed or renamed in a built tree needs nothing but the next build: the build plans with
# the list the last configuration wrote, leaving out a source that is gone, configures again because the list
# file changed, and plans again with the new list, keeping every batch that still holds.

function(tallyra_compile_in_batches target size)
  # The target's sources are all known once its folder has been read.
  # (A deferred call's arguments are read when it runs, so the target's name is written into it now.)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL tallyra_write_batches [[${target}]] ${size})")
  if(TALLYRA_UNITY_BATCHES)
    # In a batch every source is an included file, and GCC warns of each test whose fixture is file-local.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  endif()
endfunction()

# AUTOMOC finds a source's header by the source's name (about_box.h beside about_box.cpp). A header with a moc
# macro in the folder of one of the target's sources that no source of its name stands beside (the source was
# renamed, or the class lives in its header alone) is named to the target, so that its moc is not lost; the
# folders are looked at again when a header comes or goes.
function(tallyra_name_moc_headers target sources)
  get_target_property(automoc ${target} AUTOMOC)
  if(NOT automoc)
    return()
  endif()
  set(folders "")
  foreach(source IN LISTS sources)
    cmake_path(GET source PARENT_PATH folder)
    list(APPEND folders ${folder})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  foreach(folder IN LISTS folders)
    file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
    foreach(header IN LISTS headers)
      string(REGEX REPLACE "\\.h$" ".cpp" namesake ${header})
      if(EXISTS ${namesake})
        continue()
      endif()
      file(STRINGS ${header} macros REGEX "^[ \t]*(Q_OBJECT|Q_GADGET|Q_NAMESPACE)" LIMIT_COUNT 1)
      if(macros)
        target_sources(${target} PRIVATE ${header})
      endif()
    endforeach()
  endforeach()
endfunction()

function(tallyra_write_batches target size)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  set(all "")
  set(batched "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.(cpp|cc|cxx)$" OR source MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} NORMALIZE OUTPUT_VARIABLE path)
    list(APPEND all ${path})
    # A source asked to be compiled alone, or compiled with options of its own, keeps its own unit.
    set(alone OFF)
    foreach(property SKIP_UNITY_BUILD_INCLUSION COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(value ${path} TARGET_DIRECTORY ${target} ${property})
      if(value)
        set(alone ON)
      endif()
    endforeach()
    if(NOT alone)
      list(APPEND batched ${path})
    endif()
  endforeach()
  tallyra_name_moc_headers(${target} "${all}")
  list(LENGTH batched count)
  if(NOT TALLYRA_UNITY_BATCHES OR count LESS 2)
    return()
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/batches/${target})
  list(JOIN batched "\n" listed)
  set(list_file ${out}/sources.txt)
  if(EXISTS ${list_file})
    file(READ ${list_file} before)
  endif()
  if(NOT before STREQUAL "${listed}\n")
    file(WRITE ${list_file} "${listed}\n")
  endif()
  # The plan's count of batches is an input of the configuration: the build chooses the batches before it
  # compiles anything (a configuration input is brought up to date first), and configures again when their
  # number changes, so that it compiles exactly the batch files the plan fills. A new build folder starts
  # from a guess and a seed newer than it, so that its first build plans.
  set(count_file ${out}/count.txt)
  set(seed ${out}/seed.txt)
  if(NOT EXISTS ${count_file})
    math(EXPR guess "(${count} + ${size} - 1) / ${size}")
    file(WRITE ${count_file} "${guess}\n")
    file(WRITE ${seed} "")
  endif()
  file(READ ${count_file} batches)
  string(STRIP "${batches}" batches)
  if(NOT batches MATCHES "^[1-9][0-9]*$")
    set(batches 1)
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${count_file})
  add_custom_command(OUTPUT ${out}/plan.txt ${count_file}
                     COMMAND tallyra_batch_sources plan --out ${out} --size ${size} --root ${CMAKE_SOURCE_DIR}
                             --sources ${list_file} --depfile ${out}/plan.d
                     DEPENDS tallyra_batch_sources ${list_file} ${batched} ${seed}
                     DEPFILE ${out}/plan.d
                     COMMENT "Choosing the batches of ${target}"
                     VERBATIM)
  # Its own target, so that planning waits for nothing but the planner.
  add_custom_target(${target}_batch_plan DEPENDS ${out}/plan.txt)
  set(outputs "")
  math(EXPR last "${batches} - 1")
  foreach(i RANGE ${last})
    list(APPEND outputs ${out}/batch_${i}.cxx)
  endforeach()
  add_custom_command(OUTPUT ${outputs}
                     COMMAND tallyra_batch_sources write --out ${out} --count ${batches}
                     DEPENDS tallyra_batch_sources ${out}/plan.txt
                     COMMENT "Writing the batches of ${target}"
                     VERBATIM)
  add_dependencies(${target} ${target}_batch_plan)
  set_source_files_properties(${batched} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${outputs})
endfunction()
