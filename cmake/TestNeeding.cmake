# SPDX-License-Identifier: GPL-3.0-or-later
# lignomat_add_test(NAME name NEEDS VARIABLE... COMMAND command...)
# Adds a test whose command needs what the variables hold (find_program or
# pkg_check_modules results). Where one of them is missing, the test is
# still listed and reported as skipped, naming what is missing: a machine
# without them runs fewer tests, and says so.
function(lignomat_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME" "NEEDS;COMMAND")
  set(missing "")
  foreach(variable IN LISTS arg_NEEDS)
    if(NOT ${variable})
      list(APPEND missing ${variable})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing ", " missing)
    add_test(NAME ${arg_NAME} COMMAND sh -c "echo \"$0\"; exit 77" "non lancé, introuvable(s) : ${missing}")
    set_tests_properties(${arg_NAME} PROPERTIES SKIP_RETURN_CODE 77)
  else()
    add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND})
  endif()
endfunction()
