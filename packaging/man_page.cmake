# Writes the gzipped man page of one program (cmake -P): the program's own --help-man, which
# renders the same description as its --help, so the page and the help never differ. The program
# runs on an empty simulated bench, without input and without a display, so that nothing it does
# can open a device or wait for a key. A program that does not answer fails the build.
# Variables: PROGRAM (the executable), NAME, GZIP, OUTPUT (the .1.gz to write).
get_filename_component(work_dir "${OUTPUT}" DIRECTORY)
set(page "${work_dir}/${NAME}.1")
set(bench "${work_dir}/empty_bench.ini")
file(WRITE "${bench}" "[bench]\nboards = 0\nmodules = 0\n")
set(ENV{Z210_SIM_CONFIG} "${bench}")
unset(ENV{Z210_API_LIBRARY})
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})

execute_process(COMMAND "${PROGRAM}" --help-man INPUT_FILE /dev/null OUTPUT_FILE "${page}" ERROR_VARIABLE error
                RESULT_VARIABLE code TIMEOUT 20)
file(READ "${page}" text)
if(NOT code STREQUAL "0" OR NOT text MATCHES "^\\.TH ")
  message(FATAL_ERROR "${NAME} --help-man did not write its man page (${code}): ${error}")
endif()
execute_process(COMMAND "${GZIP}" -9nc "${page}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE gzip_code)
if(NOT gzip_code STREQUAL "0")
  message(FATAL_ERROR "gzip could not compress ${page}")
endif()
