# Writes the Octave package morvik-<VERSION>.tar.gz to OUTPUT from the
# sources in SOURCE_DIR:  cmake -DSOURCE_DIR=... -DVERSION=... -DOUTPUT=... -P make_package.cmake
#
#   DESCRIPTION, INDEX, COPYING, NEWS
#   inst/   the classes (+quantum/, toolbox/) and the functions users call
#           beside morvik, private helpers included, found by glob so that
#           every function in the source tree is packed
#   src/    the sources of the module, the bridge and the two shared
#           libraries, and a Makefile that builds them with the project's
#           own CMake build
foreach(var SOURCE_DIR VERSION OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_package.cmake needs -D${var}=...")
  endif()
endforeach()

get_filename_component(output_dir ${OUTPUT} DIRECTORY)
set(stage_parent ${output_dir}/morvik-package-stage)
set(stage ${stage_parent}/morvik-${VERSION})
file(REMOVE_RECURSE ${stage_parent})
file(MAKE_DIRECTORY ${stage}/inst ${stage}/src)

set(packaging ${SOURCE_DIR}/packaging)
set(octave_sources ${SOURCE_DIR}/platform/octave)

file(COPY ${SOURCE_DIR}/COPYING ${SOURCE_DIR}/NEWS DESTINATION ${stage})
string(TIMESTAMP DATE "%Y-%m-%d" UTC)
configure_file(${packaging}/DESCRIPTION.in ${stage}/DESCRIPTION @ONLY)

# inst/: the classes and the functions, keeping their relative paths.
file(GLOB_RECURSE classes RELATIVE ${octave_sources} ${octave_sources}/+quantum/*.m)
file(GLOB_RECURSE functions RELATIVE ${octave_sources}/functions ${octave_sources}/functions/*.m)
foreach(name ${classes})
  configure_file(${octave_sources}/${name} ${stage}/inst/${name} COPYONLY)
endforeach()
foreach(name ${functions})
  configure_file(${octave_sources}/functions/${name} ${stage}/inst/${name} COPYONLY)
endforeach()
# The filter objects' classes (toolbox/), private helpers included.
file(GLOB_RECURSE toolbox RELATIVE ${SOURCE_DIR}/toolbox ${SOURCE_DIR}/toolbox/*.m)
foreach(name ${toolbox})
  configure_file(${SOURCE_DIR}/toolbox/${name} ${stage}/inst/${name} COPYONLY)
endforeach()

# src/: what the build of the binaries needs: the top-level CMakeLists.txt,
# cmake/ and every top-level folder with a CMakeLists.txt of its own (so
# that a new component is packed too), except the tests and the packaging;
# build folders (those with a CMakeCache.txt) are skipped. The classes and
# functions are in inst/ already.
file(COPY ${SOURCE_DIR}/CMakeLists.txt ${SOURCE_DIR}/cmake DESTINATION ${stage}/src)
file(GLOB top_level LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
foreach(folder ${top_level})
  if(EXISTS ${SOURCE_DIR}/${folder}/CMakeLists.txt AND NOT EXISTS ${SOURCE_DIR}/${folder}/CMakeCache.txt
     AND NOT folder MATCHES "^(tests|packaging|bench)$")
    file(COPY ${SOURCE_DIR}/${folder} DESTINATION ${stage}/src
         PATTERN "platform/octave/+quantum" EXCLUDE
         PATTERN "platform/octave/functions" EXCLUDE)
  endif()
endforeach()
configure_file(${packaging}/src.Makefile ${stage}/src/Makefile COPYONLY)

# INDEX: every public function (morvik, whose help file the build makes,
# the classes and the functions outside private/), under the category that
# index_categories.txt gives it. Files in a class's own package folder
# (+quantum/+quantizer/range.m) only carry a method's help and are no
# functions of their own.
set(public morvik)
foreach(name ${classes} ${functions} ${toolbox})
  if(NOT name MATCHES "(^|/)private/" AND NOT name MATCHES "^\\+[^/]+/\\+")
    string(REGEX REPLACE "\\.m$" "" name ${name})
    string(REPLACE "/" "." name ${name})
    string(REPLACE "+" "" name ${name})
    list(APPEND public ${name})
  endif()
endforeach()
list(SORT public)

file(STRINGS ${packaging}/index_categories.txt category_lines REGEX "^[^#]")
set(categories)
foreach(line ${category_lines})
  if(line MATCHES "^([^ \t]+)[ \t]+(.+[^ \t])[ \t]*$")
    set(category_of_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    list(APPEND categories "${CMAKE_MATCH_2}")
  endif()
endforeach()
list(APPEND categories "Other functions")
list(REMOVE_DUPLICATES categories)

set(index "morvik >> Bit-true fixed-point IIR filtering\n")
foreach(category ${categories})
  set(members)
  foreach(name ${public})
    set(its "Other functions")
    if(DEFINED category_of_${name})
      set(its "${category_of_${name}}")
    endif()
    if(its STREQUAL category)
      string(APPEND members "  ${name}\n")
    endif()
  endforeach()
  if(members)
    string(APPEND index "${category}\n${members}")
  endif()
endforeach()
file(WRITE ${stage}/INDEX "${index}")

execute_process(COMMAND ${CMAKE_COMMAND} -E tar czf ${OUTPUT} morvik-${VERSION}
                WORKING_DIRECTORY ${stage_parent} RESULT_VARIABLE tar_result)
file(REMOVE_RECURSE ${stage_parent})
if(NOT tar_result EQUAL 0)
  message(FATAL_ERROR "could not write ${OUTPUT}")
endif()
message(STATUS "Wrote ${OUTPUT}")
