# Run by cpack on the staged files, before the .deb is made from them:
# Debian keeps manual pages and the changelog compressed (gzip -9n, so that
# the same files always give the same bytes).
file(GLOB_RECURSE compress "${CPACK_TEMPORARY_DIRECTORY}/*/share/man/*.1" "${CPACK_TEMPORARY_DIRECTORY}/*/changelog")
if(NOT compress)
  message(FATAL_ERROR "no manual page or changelog staged under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(file IN LISTS compress)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${file}: ${failed}")
  endif()
endforeach()
