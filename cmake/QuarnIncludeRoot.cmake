# Gives `target` an include root of its own in the build tree that holds only
# `folder` (as <root>/<folder's name>, a symbolic link). Users of the target
# then reach that folder's headers by the same include lines as before, and
# nothing else that lies beside it.
function(quarn_include_root target folder)
  get_filename_component(name "${folder}" NAME)
  set(root "${CMAKE_BINARY_DIR}/include_roots/${target}")
  file(MAKE_DIRECTORY "${root}")
  file(CREATE_LINK "${folder}" "${root}/${name}" SYMBOLIC)
  target_include_directories(${target} PUBLIC "${root}")
endfunction()
