# Writes the cash-flow wizard's two report templates from the cash-flow window's, so that the two layouts
# cannot drift apart: the wizard's binds its datasets as "stringDSWizard" and "frxUserDataSetWizard", and
# prints its quarter and grand totals (the memos of Child17 and Child14) in the Totals font, as both print
# the year totals (Child13). Everything else is the classic layout unchanged.
#
#   cmake -DSOURCE=<resources/reports> -DTARGET=<build/reports> -P derive_wizard_templates.cmake

foreach(kind schedule preview)
  set(from "${SOURCE}/qledger_classic_${kind}.FR3")
  set(to "${TARGET}/qledger_wizard_${kind}.FR3")
  file(READ "${from}" text)

  string(REPLACE "dataset=\"stringDS\"" "dataset=\"stringDSWizard\"" text "${text}")
  string(REPLACE "dataset=\"frxUserDataSet\"" "dataset=\"frxUserDataSetWizard\"" text "${text}")

  foreach(band Child17 Child14)
    string(FIND "${text}" "<band name=\"${band}\"" begin)
    if(begin EQUAL -1)
      message(FATAL_ERROR "${from}: no band ${band} to give the Totals font")
    endif()
    string(SUBSTRING "${text}" ${begin} -1 rest)
    string(FIND "${rest}" "</band>" length)
    string(SUBSTRING "${rest}" 0 ${length} block)
    string(REGEX REPLACE " tag=\"[0-9]+\"" "" tagged "${block}")
    string(REPLACE "<memo name=" "<memo tag=\"4\" name=" tagged "${tagged}")
    string(SUBSTRING "${text}" 0 ${begin} head)
    math(EXPR after "${begin} + ${length}")
    string(SUBSTRING "${text}" ${after} -1 tail)
    set(text "${head}${tagged}${tail}")
  endforeach()

  string(REPLACE "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- Written by the build from qledger_classic_${kind}.FR3 (tools/derive_wizard_templates.cmake): change that file. -->\n"
                 text "${text}")
  # Only a changed file is rewritten, so the build does not copy it again for nothing.
  set(old "")
  if(EXISTS "${to}")
    file(READ "${to}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${to}" "${text}")
  endif()
endforeach()
