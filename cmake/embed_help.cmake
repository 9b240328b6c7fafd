# Writes OUT, a source file that holds every text file of HELP_DIR (the help documents
# and the table of help ids) under its base name, so that the installation tool brings
# them wherever it is run from.
file(GLOB files RELATIVE "${HELP_DIR}" "${HELP_DIR}/*.txt")
list(SORT files)
set(body "")
foreach(f ${files})
  file(READ "${HELP_DIR}/${f}" text)
  string(FIND "${text}" ")veqhelp\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${f} holds the end mark of the embedded text")
  endif()
  get_filename_component(name "${f}" NAME_WE)
  string(APPEND body "        {\"${name}\", R\"veqhelp(${text})veqhelp\"},\n")
endforeach()
file(WRITE "${OUT}.new"
"// Made by cmake/embed_help.cmake from the files of help/.\n"
"#include \"frame/helpdocs.h\"\n\n"
"namespace veq {\n\n"
"std::span<const HelpFile> helpFiles() {\n"
"    static const HelpFile files[] = {\n${body}    };\n"
"    return files;\n"
"}\n\n"
"}  // namespace veq\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
