# toolbox_files(<root> <files_var> <places_var>): every .m file under <root>
# (paths relative to it) and, at the same index, its place in the one flat
# Octave folder that the build and the package make: its file name, under
# private/ when it lies in a private/ folder. Subfolders of the toolbox
# sort its sources only; Octave sees one folder, so two files that would
# land on one place are an error.
function(toolbox_files root files_var places_var)
  # A configured build globs again when a file comes or goes; the packaging
  # script runs in script mode, which globs on every run anyway.
  set(configure_depends CONFIGURE_DEPENDS)
  if(CMAKE_SCRIPT_MODE_FILE)
    set(configure_depends)
  endif()
  file(GLOB_RECURSE files ${configure_depends} RELATIVE ${root} ${root}/*.m)
  list(SORT files)
  set(places)
  foreach(file ${files})
    get_filename_component(name ${file} NAME)
    if(file MATCHES "(^|/)private/[^/]+$")
      set(place private/${name})
    else()
      set(place ${name})
    endif()
    list(FIND places ${place} earlier)
    if(NOT earlier EQUAL -1)
      message(FATAL_ERROR "${root}/${file}: a second file for ${place} in the flat Octave folder")
    endif()
    list(APPEND places ${place})
  endforeach()
  set(${files_var} ${files} PARENT_SCOPE)
  set(${places_var} ${places} PARENT_SCOPE)
endfunction()
