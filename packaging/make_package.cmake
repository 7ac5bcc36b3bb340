# Writes the Octave package morvik-<VERSION>.tar.gz to OUTPUT from the
# sources in SOURCE_DIR:  cmake -DSOURCE_DIR=... -DVERSION=... -DOUTPUT=... -P make_package.cmake
#
#   DESCRIPTION, INDEX, COPYING, NEWS
#   inst/   the classes (+quantum/) and the functions users call beside
#           morvik (toolbox/, flat, its private/ helpers in private/),
#           found by glob so that every function in the source tree is
#           packed; the examples in examples/, which pkg installs into the
#           package's folder, off the path (pkg load adds that folder
#           only), where run() finds them
#   src/    the sources of the module, the bridge and the two shared
#           libraries, and a Makefile that builds them with the project's
#           own CMake build
foreach(var SOURCE_DIR VERSION OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_package.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "make_package.cmake: VERSION must be major.minor.patch, not '${VERSION}'")
endif()

get_filename_component(output_dir ${OUTPUT} DIRECTORY)
set(stage_parent ${output_dir}/morvik-package-stage)
set(stage ${stage_parent}/morvik-${VERSION})
file(REMOVE_RECURSE ${stage_parent})
file(MAKE_DIRECTORY ${stage}/inst ${stage}/src)

set(packaging ${SOURCE_DIR}/packaging)
set(class_sources ${SOURCE_DIR}/platform/quantum_classes)
set(toolbox_sources ${SOURCE_DIR}/toolbox)
include(${SOURCE_DIR}/cmake/ToolboxFiles.cmake)

file(COPY ${SOURCE_DIR}/COPYING ${SOURCE_DIR}/NEWS DESTINATION ${stage})
string(TIMESTAMP DATE "%Y-%m-%d" UTC)
configure_file(${packaging}/DESCRIPTION.in ${stage}/DESCRIPTION @ONLY)

# inst/: the classes, keeping their relative paths, and the functions in the
# flat layout of the build's octave folder.
file(GLOB_RECURSE classes RELATIVE ${class_sources} ${class_sources}/+quantum/*.m)
toolbox_files(${toolbox_sources} toolbox_paths functions)
foreach(name ${classes})
  configure_file(${class_sources}/${name} ${stage}/inst/${name} COPYONLY)
endforeach()
foreach(file name IN ZIP_LISTS toolbox_paths functions)
  configure_file(${toolbox_sources}/${file} ${stage}/inst/${name} COPYONLY)
endforeach()
file(GLOB examples ${SOURCE_DIR}/examples/*.m)
file(COPY ${examples} DESTINATION ${stage}/inst/examples)

# src/: what the build of the binaries needs: the top-level CMakeLists.txt,
# cmake/ and every top-level folder with a CMakeLists.txt of its own (so
# that a new component is packed too), except the tests, the packaging and
# the toolbox; build folders (those with a CMakeCache.txt) are skipped. The
# classes and functions are in inst/ already.
file(COPY ${SOURCE_DIR}/CMakeLists.txt ${SOURCE_DIR}/cmake DESTINATION ${stage}/src)
file(GLOB top_level LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
foreach(folder ${top_level})
  if(EXISTS ${SOURCE_DIR}/${folder}/CMakeLists.txt AND NOT EXISTS ${SOURCE_DIR}/${folder}/CMakeCache.txt
     AND NOT folder MATCHES "^(tests|packaging|bench|toolbox)$")
    file(COPY ${SOURCE_DIR}/${folder} DESTINATION ${stage}/src
         PATTERN "platform/quantum_classes/+quantum" EXCLUDE)
  endif()
endforeach()
configure_file(${packaging}/src.Makefile ${stage}/src/Makefile COPYONLY)

# INDEX: every public function (morvik, whose help file the build makes,
# the classes and the functions outside private/), under the category that
# index_categories.txt gives it. Files in a class's own package folder
# (+quantum/+quantizer/range.m) only carry a method's help and are no
# functions of their own.
set(public morvik)
foreach(name ${classes} ${functions})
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
