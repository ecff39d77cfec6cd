# Renders each manual page as man shows it on a terminal and fails on any
# warning groff gives, or when the page does not show its name line.
# cmake -DGROFF=<groff> -DPAGES="<page>=<text it must show>;..." -P manual_check.cmake
foreach(entry ${PAGES})
  string(FIND "${entry}" "=" at)
  string(SUBSTRING "${entry}" 0 ${at} page)
  math(EXPR after "${at} + 1")
  string(SUBSTRING "${entry}" ${after} -1 expected)
  # -P-cbou: plain characters, without bold or underline by overstriking.
  execute_process(COMMAND "${GROFF}" -K utf8 -man -Tutf8 -ww -rLL=80n -P-cbou "${page}"
                  OUTPUT_VARIABLE shown ERROR_VARIABLE warnings RESULT_VARIABLE failed)
  if(failed OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "${page}: groff gave ${failed}:\n${warnings}")
  endif()
  string(FIND "${shown}" "${expected}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "${page} does not show '${expected}':\n${shown}")
  endif()
endforeach()
