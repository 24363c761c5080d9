# The SCORM 1.2 package of the site: the site's files and imsmanifest.xml in
# one zip that a teacher uploads to the school's learning platform as a
# SCORM activity (Moodle, ILIAS and the platforms built on them).
#   cmake -DSITE=… -DSTAGE=… -DPACKAGE=….zip -DFILES="a;b" -P ScormPackage.cmake
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE})
set(entries "")
foreach(name IN LISTS FILES)
    get_filename_component(folder ${STAGE}/${name} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(COPY_FILE ${SITE}/${name} ${STAGE}/${name})
    string(APPEND entries "      <file href=\"${name}\"/>\n")
endforeach()
# One item, the simulation with its worksheet; it sets its lesson status
# itself (no mastery score for the platform to judge by).
file(WRITE ${STAGE}/imsmanifest.xml
"<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<manifest identifier=\"elektronenbeugung\" version=\"1.0\"
  xmlns=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2\"
  xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_rootv1p2\"
  xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"
  xsi:schemaLocation=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd\">
  <metadata>
    <schema>ADL SCORM</schema>
    <schemaversion>1.2</schemaversion>
  </metadata>
  <organizations default=\"elektronenbeugung-aufgaben\">
    <organization identifier=\"elektronenbeugung-aufgaben\">
      <title>Elektronenbeugung</title>
      <item identifier=\"simulation-aufgaben\" identifierref=\"simulation\" isvisible=\"true\">
        <title>Elektronenbeugung: Aufgaben</title>
      </item>
    </organization>
  </organizations>
  <resources>
    <resource identifier=\"simulation\" type=\"webcontent\" adlcp:scormtype=\"sco\" href=\"index.html\">
${entries}    </resource>
  </resources>
</manifest>
")
file(REMOVE ${PACKAGE})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${PACKAGE} --format=zip imsmanifest.xml ${FILES}
    WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "the package ${PACKAGE} could not be written")
endif()
