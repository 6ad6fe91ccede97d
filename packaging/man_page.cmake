# Writes the gzipped man page of one program (cmake -P). The page is made by help2man from the
# program's --help when the program answers --version with one line "NAME VERSION" and --help
# with exit code 0; otherwise it is a short page naming the program, so that a program without
# those options never breaks the build. The program runs on an empty simulated bench and with
# no input, so that nothing it does can open a device or wait for a key.
# Variables: PROGRAM (the executable), NAME, DESCRIPTION (one line), VERSION, HELP2MAN (may be
# empty), GZIP, OUTPUT (the .1.gz to write).
get_filename_component(work_dir "${OUTPUT}" DIRECTORY)
set(page "${work_dir}/${NAME}.1")
set(bench "${work_dir}/empty_bench.ini")
file(WRITE "${bench}" "[bench]\nboards = 0\nmodules = 0\n")
set(ENV{Z210_SIM_CONFIG} "${bench}")
unset(ENV{Z210_API_LIBRARY})

function(answer option out_var code_var)
  execute_process(COMMAND "${PROGRAM}" ${option} INPUT_FILE /dev/null OUTPUT_VARIABLE text ERROR_QUIET
                  RESULT_VARIABLE code TIMEOUT 20)
  set(${out_var} "${text}" PARENT_SCOPE)
  set(${code_var} "${code}" PARENT_SCOPE)
endfunction()

answer(--version version_text version_code)
answer(--help help_text help_code)
set(made_by_help2man FALSE)
if(HELP2MAN AND version_code STREQUAL "0" AND help_code STREQUAL "0"
   AND version_text MATCHES "^${NAME} [^\n]+\n?$")
  # The NAME line comes in an include file: help2man reads its UTF-8 text right, unlike --name.
  set(name_section "${work_dir}/${NAME}.h2m")
  file(WRITE "${name_section}" "[NAME]\n${NAME} \\- ${DESCRIPTION}\n")
  execute_process(COMMAND "${HELP2MAN}" --no-info --locale=C.UTF-8 --section=1 "--include=${name_section}"
                          "--output=${page}" "${PROGRAM}"
                  INPUT_FILE /dev/null RESULT_VARIABLE help2man_code ERROR_VARIABLE help2man_error TIMEOUT 60)
  if(help2man_code STREQUAL "0")
    set(made_by_help2man TRUE)
  else()
    message(WARNING "help2man failed on ${NAME} (${help2man_code}): ${help2man_error}")
  endif()
endif()
if(NOT made_by_help2man)
  message(STATUS "${NAME} does not answer --version and --help: writing its short man page")
  string(TOUPPER "${NAME}" title)
  file(WRITE "${page}"
       ".TH ${title} 1 \"\" \"Z210 bench tools ${VERSION}\" \"User Commands\"\n"
       ".SH NAME\n${NAME} \\- ${DESCRIPTION}\n"
       ".SH SYNOPSIS\n.B ${NAME}\n[\\fIOPTION\\fR]...\n"
       ".SH DESCRIPTION\nThe README of the Z210 bench tools describes the program and its options.\n")
endif()
execute_process(COMMAND "${GZIP}" -9nc "${page}" OUTPUT_FILE "${OUTPUT}" RESULT_VARIABLE gzip_code)
if(NOT gzip_code STREQUAL "0")
  message(FATAL_ERROR "gzip could not compress ${page}")
endif()
