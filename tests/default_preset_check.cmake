# The first command of the README on a machine with only a compiler, CMake and
# Ninja: the default preset configures and builds without GoogleTest and
# Google Benchmark (made unfindable here), and the program starts.
# cmake -DSOURCE=<source folder> -DBUILD=<folder to build in> -P default_preset_check.cmake
file(REMOVE_RECURSE "${BUILD}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" --preset default -B "${BUILD}"
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  WORKING_DIRECTORY "${SOURCE}" RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(failed)
  message(FATAL_ERROR "the default preset does not configure without the test libraries:\n${log}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD}" --target kirvel
                RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(failed)
  message(FATAL_ERROR "the default preset does not build without the test libraries:\n${log}")
endif()
execute_process(COMMAND "${BUILD}/kirvel" --version OUTPUT_VARIABLE shown RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT shown MATCHES "^kirvel ")
  message(FATAL_ERROR "the program built by the default preset does not start: status ${status}, '${shown}'")
endif()
file(REMOVE_RECURSE "${BUILD}")
